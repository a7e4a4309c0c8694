// The one-line text dialog: an edit with "UPDATE" and "Cancel".
#include "shell/dialogs/input_edit_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "platform/dialog_buttons.h"
#include "platform/wx_services.h"

// Lets the user edit one line of text: m_strText is copied into the edit, fully selected, when the
// dialog opens, and is overwritten from it on UPDATE.
Cinputedit::Cinputedit(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Vantiro") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pEdit = new wxTextCtrl(this, IDC_INPUT_EDIT, "", wxDefaultPosition, wxSize(360, -1));
    sizer->Add(m_pEdit, 0, wxEXPAND | wxALL, 10);

    sizer->Add(platform::OkCancelButtons(this, "UPDATE").row, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    m_pEdit->SetFocus();
}

bool Cinputedit::TransferDataToWindow() {
    m_pEdit->ChangeValue(platform::ToWx(m_strText));
    m_pEdit->SelectAll();
    return true;
}

bool Cinputedit::TransferDataFromWindow() {
    // Runs on UPDATE but not on Cancel, so a cancelled dialog leaves m_strText as the caller set
    // it.
    m_strText = platform::FromWx(m_pEdit->GetValue());
    return true;
}
