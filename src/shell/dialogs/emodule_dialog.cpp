// "Vantiro e Module Assigments": the chooser of the e Module assignments listed in emodule.ini.
#include "shell/dialogs/emodule_dialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "platform/dialog_buttons.h"
#include "sensors/install_folder.h"
#include "shell/app/user_experiments.h"
#include "shell/app/program.h"

Cemodule::Cemodule(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Vantiro e Module Assigments") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Vantiro e Module Assignments"), 0, wxALIGN_CENTER | wxALL, 10);
    m_pList = new wxListBox(this, IDC_ASSIGNMENT_LIST, wxDefaultPosition, wxSize(420, 320));
    sizer->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    sizer->Add(platform::OkCancelButtons(this, "LOAD", "CLOSE").row, 0, wxALIGN_CENTER | wxALL, 10);
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, &Cemodule::OnLoad, this, wxID_OK);
}

// The list is filled before the base class shows the dialog, so a failed read can return
// wxID_CANCEL without a window appearing.
int Cemodule::ShowModal() {
    ChangeToInstallFolder(Program());
    std::string text;
    if (!platform::ReadWholeFile(InstallFolderPath(Program()) + "emodule.ini", text)) {
        platform::MessageBox("Vantiro e Module is not installed yet!", "Vantiro e Module",
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return wxID_CANCEL;
    }
    // Clearing first keeps the titles from being listed twice when the same object is shown again.
    m_pList->Clear();
    for (const NumberedTitle& line : ParseNumberedTitles(text)) m_pList->Append(platform::ToWx(line.title));
    return wxDialog::ShowModal();
}

// LOAD closes the dialog even when nothing is selected, and the empty string tells the caller so.
// The title itself is returned, not its position. CLOSE does not come through here, so
// m_strSelection then keeps its earlier value.
void Cemodule::OnLoad(wxCommandEvent&) {
    const int chosen = m_pList->GetSelection();
    m_strSelection =
        chosen == wxNOT_FOUND ? std::string() : platform::FromWx(m_pList->GetString(static_cast<unsigned>(chosen)));
    EndModal(wxID_OK);
}
