// "Quick Settings for User Defined Experiments": the twenty slots of the user's own set-ups.
#pragma once

#include <string>
#include <wx/dialog.h>

#include "shell/app/user_experiments.h"

class wxCommandEvent;
class wxListBox;

class Cudexp : public wxDialog {
public:
    enum {
        IDD = 230,
        IDC_SAVE = 1061,
        IDC_CHANGE = 1062,
        IDC_EXPERIMENT_LIST = 1130,
    };

    // The titles are the view's: they stay between openings.
    Cudexp(wxWindow* parent, UserExperimentTitles& titles);

    // The choice handed back after wxID_OK: the slot's file, 1 after LOAD and 0 after SAVE, its title.
    std::string m_strFileName;
    int m_nLoad = 0;
    std::string m_strTitle;

    // Fills the title table and the list from exp.txt of the install folder; false when it cannot be read.
    bool LoadTitles();
    // Writes the list's slots to exp.txt; false (after a message) when it cannot be written.
    bool SaveTitles();

    void OnLoad(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnChange(wxCommandEvent& event);

    wxListBox* List() const { return m_pList; }

private:
    void ShowSlot(int slot);
    wxListBox* m_pList = nullptr;
    UserExperimentTitles& m_Titles;
};
