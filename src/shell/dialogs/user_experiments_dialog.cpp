// "Quick Settings for User Defined Experiments": the twenty slots of the user's own set-ups.
#include "shell/dialogs/user_experiments_dialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "state/quick_settings_state.h"
#include "shell/dialogs/input_edit_dialog.h"
#include "sensors/install_folder.h"
#include "shell/app/user_experiments.h"
#include "shell/app/program.h"

// Lets the user choose an experiment slot and hands the choice back through m_strFileName, m_nLoad
// and m_strTitle. The constructor fills the list from exp.txt, then LOAD and SAVE only record the
// choice and close with wxID_OK; reading or writing the settings themselves is left to whoever
// opened the dialog. CHANGE edits a title in the shared table, writes the table at once and keeps
// the dialog open. A list position doubles as the index into m_Titles, so entries must stay in
// slot order, and the table must outlive the dialog because it is held by reference.
Cudexp::Cudexp(wxWindow* parent, UserExperimentTitles& titles)
    : wxDialog(parent, wxID_ANY, "Quick Settings for User Defined Experiments"), m_Titles(titles) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "Experiment Title"), 0, wxBOTTOM, 4);
    m_pList = new wxListBox(this, IDC_EXPERIMENT_LIST, wxDefaultPosition, wxSize(360, 300));
    left->Add(m_pList, 1, wxEXPAND);
    sizer->Add(left, 1, wxEXPAND | wxALL, 10);

    auto* buttons = new wxFlexGridSizer(2, 8, 8);
    const struct {
        int id;
        const char* label;
        const char* explanation;
    } rows[] = {{wxID_OK, "LOAD", "Load the quick settings for this experiment"},
                {IDC_SAVE, "SAVE", "Save the current settings to this experiment"},
                {IDC_CHANGE, "CHANGE", "Change this experiment title"}};
    for (const auto& row : rows) {
        buttons->Add(new wxButton(this, row.id, row.label), 0, wxALIGN_CENTER_VERTICAL);
        buttons->Add(new wxStaticText(this, wxID_ANY, row.explanation), 0, wxALIGN_CENTER_VERTICAL);
    }
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(buttons);
    right->AddStretchSpacer();
    right->Add(new wxButton(this, wxID_CANCEL, "CLOSE"), 0, wxALIGN_RIGHT);
    sizer->Add(right, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    static_cast<wxButton*>(FindWindow(wxID_OK))->SetDefault();

    // OnLoad does not skip the event, so wxDialog's own OK handling does not run and the dialog
    // stays open when no slot is chosen. CLOSE has no handler here and relies on the wxID_CANCEL
    // default.
    Bind(wxEVT_BUTTON, &Cudexp::OnLoad, this, wxID_OK);
    Bind(wxEVT_BUTTON, &Cudexp::OnSave, this, IDC_SAVE);
    Bind(wxEVT_BUTTON, &Cudexp::OnChange, this, IDC_CHANGE);
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, &Cudexp::OnLoad, this);
    LoadTitles();
    // The first slot is preselected so that Enter can load it; the test avoids selecting in an
    // empty list.
    if (m_pList->GetCount() > 0) m_pList->SetSelection(0);
}

// A negative count means the file could not be read: the loop then adds nothing and the list stays
// empty. A count of 3 lists slots 0, 1 and 2 at positions 0, 1 and 2.
bool Cudexp::LoadTitles() {
    ChangeToInstallFolder(Program());
    const int count = LoadExperimentTitles(InstallFolderPath(Program()), m_Titles);
    m_pList->Clear();
    for (int slot = 0; slot < count; ++slot)
        m_pList->Append(platform::ToWx(ExperimentListEntry(slot, m_Titles[static_cast<size_t>(slot)])));
    return count >= 0;
}

// The number of slots written is the number of list entries, so a slot must be in the list before
// its title can reach the file.
bool Cudexp::SaveTitles() {
    ChangeToInstallFolder(Program());
    std::string error;
    if (SaveExperimentTitles(InstallFolderPath(Program()), m_Titles, static_cast<int>(m_pList->GetCount()), &error))
        return true;
    // The new title stays for this run; the user learns that the list on disk did not change.
    platform::MessageBox("The experiment titles could not be saved to exp.txt.\n" + error, "Vantiro",
                         platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

void Cudexp::OnLoad(wxCommandEvent&) {
    // No slot chosen, nothing to load: a file name and title exist only for a listed slot.
    const int slot = m_pList->GetSelection();
    if (slot == wxNOT_FOUND) return;
    m_strFileName = ExperimentFileName(slot);
    // Tells the caller to read the slot's file; OnSave hands back 0 with the same three fields.
    m_nLoad = 1;
    m_strTitle = m_Titles[static_cast<size_t>(slot)];
    EndModal(wxID_OK);
}

void Cudexp::OnSave(wxCommandEvent&) {
    const int slot = m_pList->GetSelection();
    if (slot == wxNOT_FOUND) {
        platform::MessageBox("Please select an Experiment to Save.", "", platform::MB_OK);
        return;
    }
    const int answer =
        platform::MessageBox("Are you sure you want to overwrite the current experiment?", "Save Current Experiment",
                             platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    // No and Cancel both return here with the dialog still open and the result fields untouched.
    if (answer != platform::IDYES) return;
    m_strFileName = ExperimentFileName(slot);
    m_nLoad = 0;
    m_strTitle = m_Titles[static_cast<size_t>(slot)];
    EndModal(wxID_OK);
}

void Cudexp::OnChange(wxCommandEvent&) {
    const int selected = m_pList->GetSelection();
    // With nothing selected the first slot is edited, which also lets a title be entered while the
    // list is empty.
    const int slot = selected == wxNOT_FOUND ? 0 : selected;
    Cinputedit edit(this);
    edit.m_strText = m_Titles[static_cast<size_t>(slot)];
    if (edit.ShowModal() == wxID_OK) {
        const std::string title = CleanTypedTitle(edit.m_strText);
        // The length is tested after cleaning, and a title of exactly kMaxExperimentTitle is still
        // accepted. A longer one is dropped and the old title stays.
        if (title.size() > kMaxExperimentTitle) {
            platform::MessageBox("An experiment title can have at most " + std::to_string(kMaxExperimentTitle) +
                                     " characters.",
                                 "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
        } else {
            m_Titles[static_cast<size_t>(slot)] = title;
            // Must come before SaveTitles, which takes its count from the list: with an empty list
            // and slot 0 the count would be 0 instead of 1.
            ShowSlot(slot);
            SaveTitles();
        }
    }
    m_pList->SetSelection(slot);
}

// Updates one entry, adding it first if needed. An empty list and slot 0 take one append; a slot
// already listed goes straight to SetString.
void Cudexp::ShowSlot(int slot) {
    // Slots before it that the list does not show yet come first, so position and slot stay equal.
    while (static_cast<int>(m_pList->GetCount()) <= slot) {
        const int next = static_cast<int>(m_pList->GetCount());
        m_pList->Append(platform::ToWx(ExperimentListEntry(next, m_Titles[static_cast<size_t>(next)])));
    }
    m_pList->SetString(static_cast<unsigned>(slot),
                       platform::ToWx(ExperimentListEntry(slot, m_Titles[static_cast<size_t>(slot)])));
}
