// "Vantiro e Module Assigments": the chooser of the e Module assignments listed in emodule.ini.
#pragma once

#include <string>
#include <wx/dialog.h>

class wxListBox;

class Cemodule : public wxDialog {
public:
    enum {
        IDD = 235,
        IDC_ASSIGNMENT_LIST = 1130,
    };

    explicit Cemodule(wxWindow* parent);

    // The chosen assignment's title after LOAD; empty when none was chosen.
    std::string m_strSelection;

    // Reads emodule.ini of the install folder first: without it, says the module is not installed
    // and ends as cancelled without showing the dialog.
    int ShowModal() override;

    wxListBox* List() const { return m_pList; }

private:
    void OnLoad(wxCommandEvent& event);
    wxListBox* m_pList = nullptr;
};
