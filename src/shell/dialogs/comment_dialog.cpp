// "Insert Comment": the text of one graph comment, with the choice of deleting the comment.
#include "shell/dialogs/comment_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/dialog_buttons.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"

CCommentDlg::CCommentDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Insert Comment") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Comment :"), 0, wxRIGHT | wxTOP, 6);
    m_pEdit = new wxTextCtrl(this, IDC_COMMENT_EDIT, "", wxDefaultPosition, wxSize(300, 90), wxTE_MULTILINE);
    row->Add(m_pEdit, 1, wxEXPAND);
    sizer->Add(row, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(platform::OkCancelButtons(this).row, 0, wxRIGHT, 6);
    m_pDelete = new wxButton(this, IDC_DELETE_COMMENT, "Delete Comment");
    buttons->Add(m_pDelete, 0);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    // The text and the Delete button's state are filled in at initialisation, because the caller
    // sets the public fields after construction.
    Bind(wxEVT_INIT_DIALOG, &CCommentDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CCommentDlg::OnDeleteComment, this, IDC_DELETE_COMMENT);
    Bind(wxEVT_KEY_DOWN, &CCommentDlg::OnKeyDown, this);
}

bool CCommentDlg::TransferDataToWindow() {
    // "VR" is the placeholder of an empty comment.
    wxString text = m_strComment == "VR" ? wxString() : platform::ToWx(m_strComment);
    // The edit control works with bare LF line ends, so the stored CR LF pairs are reduced here
    // and restored in TransferDataFromWindow.
    text.Replace("\r\n", "\n");
    m_pEdit->ChangeValue(text);
    return true;
}

bool CCommentDlg::TransferDataFromWindow() {
    wxString text = m_pEdit->GetValue();
    // Reducing to LF first keeps an existing pair from being doubled: "a\r\nb" would otherwise
    // become "a\r\r\nb". An empty text stays empty and is not turned back into "VR".
    text.Replace("\r\n", "\n");
    text.Replace("\n", "\r\n");
    m_strComment = platform::FromWx(text);
    return true;
}

void CCommentDlg::OnInitDialog(wxInitDialogEvent& event) {
    // Skip lets the base class handler run as well, and that one calls TransferDataToWindow.
    event.Skip();
    m_nDeleteRequested = 0;
    m_pDelete->Enable(m_bDeleteAllowed);
    m_pEdit->SetFocus();
}

void CCommentDlg::OnDeleteComment(wxCommandEvent&) {
    if (platform::MessageBox("Delete annotation?", "Vantiro", platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return;
    // Deletion also ends with wxID_OK, so the caller must test m_nDeleteRequested before using the
    // text. EndModal bypasses the usual OK handling, hence the explicit transfer.
    m_nDeleteRequested = 1;
    TransferDataFromWindow();
    EndModal(wxID_OK);
}

void CCommentDlg::OnKeyDown(wxKeyEvent& event) {
    platform::MessageBox("KeyDown!", "Vantiro", platform::MB_OK);
    event.Skip();
}
