// Small dialogs the sensor dialogs and the data table open: a help text under a banner, and an index.
#include "shell/dialogs/help_index_dialogs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "shell/view/setup_picture_ctrl.h"

// Shows a help text, or asks for a whole number, in a small modal dialog. ShowHelpText and
// AskIndex create the dialog on the stack, set its public members and call ShowModal; opening then
// runs TransferDataToWindow, which moves the members into the controls. The members must therefore
// be set before the dialog is shown. The help dialog gets its final size at that moment too, since
// its text is still empty in the constructor.
Chelpdlg::Chelpdlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Vantiro Help") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CreateSetupPicture(this, wxID_ANY, IDB_BANNER), 0, wxALIGN_CENTER | wxALL, 8);
    m_pText = new wxStaticText(this, IDC_HELP_TEXT, "");
    sizer->Add(m_pText, 1, wxEXPAND | wxLEFT | wxRIGHT, 12);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    sizer->Add(ok, 0, wxALIGN_CENTER | wxALL, 10);
    SetSizer(sizer);
}

bool Chelpdlg::TransferDataToWindow() {
    m_pText->SetLabel(platform::ToWx(m_strHelpText));
    // Wrap breaks the label that is set at the time, so it follows SetLabel, and the size hints
    // come after both to fit the wrapped text.
    m_pText->Wrap(420);
    GetSizer()->SetSizeHints(this);
    return true;
}

void ShowHelpText(wxWindow* parent, const std::string& text) {
    Chelpdlg dialog(parent);
    dialog.m_strHelpText = text;
    dialog.ShowModal();
}

Cindexedit::Cindexedit(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Please enter the index") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, "Please enter the index");
    m_pGroup = group->GetStaticBox();
    m_pGroup->SetId(IDC_PROMPT_GROUP);
    group->Add(new wxStaticText(m_pGroup, wxID_ANY, "Index:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    m_pIndex = new wxTextCtrl(m_pGroup, IDC_INDEX_EDIT, "", wxDefaultPosition, wxSize(80, -1), 0,
                              wxTextValidator(wxFILTER_DIGITS));
    group->Add(m_pIndex, 1, wxALL, 6);
    sizer->Add(group, 0, wxEXPAND | wxALL, 10);
    sizer->Add(platform::OkCancelButtons(this).row, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
}

bool Cindexedit::TransferDataToWindow() {
    m_pGroup->SetLabel(platform::ToWx(m_strPrompt));
    m_pIndex->ChangeValue(wxString::Format("%d", m_nIndex));
    m_pIndex->SelectAll();
    m_pIndex->SetFocus();
    return true;
}

bool Cindexedit::TransferDataFromWindow() {
    const std::string typed = platform::FromWx(m_pIndex->GetValue().Strip(wxString::both));
    char* end = nullptr;
    errno = 0;
    const long value = typed.empty() ? 0 : std::strtol(typed.c_str(), &end, 10);
    // The empty test comes first because end is still null then. "12a" stops at the letter and is
    // refused, and so is 3000000000, by ERANGE or by INT_MAX depending on the width of long.
    if (typed.empty() || *end != '\0' || errno == ERANGE || value > INT_MAX) {
        platform::MessageBox("Please enter a whole number.", "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
        m_pIndex->SetFocus();
        m_pIndex->SelectAll();
        return false;
    }
    m_nIndex = static_cast<int>(value);
    return true;
}

// On Cancel the caller's index is left untouched. The number is not checked against a row count;
// OnEditDelete does that itself.
bool AskIndex(wxWindow* parent, const std::string& prompt, int initial, int& index) {
    Cindexedit dialog(parent);
    dialog.m_strPrompt = prompt;
    dialog.m_nIndex = initial;
    if (dialog.ShowModal() != wxID_OK) return false;
    index = dialog.m_nIndex;
    return true;
}
