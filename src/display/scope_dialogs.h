// Two small dialogs of the scope view: the scope title (CTitle) and the logic scope's thresholds (Cth).
#pragma once

#include <array>
#include <string>
#include <wx/dialog.h>

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

class CTitle : public wxDialog {
public:
    enum { IDD = 273, IDC_SET_TO_DEFAULT = 1105, IDC_TITLE_EDIT = 1101 };
    explicit CTitle(wxWindow* parent);

    // Windows-1252 bytes; set before running, read after OK (empty when "Set to default" was ticked).
    std::string m_strTitle;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // The check box's click: ticked empties and disables the edit, unticked gives back the opening title.
    void OnSetToDefault();

    wxCheckBox* DefaultBox() const { return m_pDefault; }
    wxTextCtrl* TitleEdit() const { return m_pEdit; }

private:
    wxCheckBox* m_pDefault = nullptr;
    wxTextCtrl* m_pEdit = nullptr;
};

class Cth : public wxDialog {
public:
    enum {
        IDD = 275,
        IDC_THRESHOLD1 = 1253,
        IDC_THRESHOLD2 = 1254,
        IDC_THRESHOLD3 = 1255,
        IDC_UNIT1 = 1106,
        IDC_UNIT2 = 1107,
        IDC_UNIT3 = 1108
    };
    explicit Cth(wxWindow* parent);

    std::array<double, 3> m_Threshold{};   // channels 1 to 3
    std::array<std::string, 3> m_strUnit;  // the sensors' units; one beginning '<' is shown in Greek

    bool TransferDataToWindow() override;
    // Refuses (and the dialog stays open) a threshold that is not a number.
    bool TransferDataFromWindow() override;

    wxTextCtrl* ThresholdEdit(int channel) const { return m_pEdit[static_cast<size_t>(channel - 1)]; }
    wxStaticText* UnitLabel(int channel) const { return m_pUnit[static_cast<size_t>(channel - 1)]; }

private:
    std::array<wxTextCtrl*, 3> m_pEdit{};
    std::array<wxStaticText*, 3> m_pUnit{};
};

// The unit as a dialog shows it: a unit beginning '<' names Symbol-font letters, shown as Greek.
std::string UnitForDialog(const std::string& unit);
// A whole text as a double (blanks around it allowed); false for anything else.
bool ParseThresholdText(const std::string& text, double& value);
