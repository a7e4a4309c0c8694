// The dialog in which the user picks which of several loggers sharing one computer to open.
#pragma once

#include <array>
#include <optional>
#include <string>

#include <wx/dialog.h>

class wxComboBox;

class CPortSelect : public wxDialog {
public:
    enum { IDD = 293, IDC_PORT_COMBO = 1176 };

    explicit CPortSelect(wxWindow* parent);
    // The chosen name after OK ("Vantiro USB" when no entry was selected).
    const std::string& ChosenName() const { return m_NameBuffer; }

private:
    void OnOK(wxCommandEvent& event);

    wxComboBox* m_Combo = nullptr;
    std::array<std::string, 4> m_Names;
    std::string m_NameBuffer;
};

// Runs the dialog: the chosen name on OK, nothing on Cancel.
std::optional<std::string> AskLoggerPort(wxWindow* parent);
