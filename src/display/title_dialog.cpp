// The printout particulars dialog: the title, name, class and comments printed in the page header.
#include "display/title_dialog.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/message_box.h"
#include "platform/wx_services.h"

namespace {

// The edit shows LF line ends; the texts keep the CR LF that data files carry.
wxString CommentsForEdit(const std::string& comments) {
    wxString text = platform::ToWx(comments);
    text.Replace("\r\n", "\n");
    return text;
}

std::string CommentsFromEdit(const wxString& shown) {
    wxString text = shown;
    text.Replace("\r\n", "\n");
    text.Replace("\n", "\r\n");
    return platform::FromWx(text);
}

}  // namespace

CTitleDlg::CTitleDlg(wxWindow* parent)
    // A caption without a system menu or close box: OK is the way out.
    : wxDialog(parent, wxID_ANY, "Vantiro Printout", wxDefaultPosition, wxDefaultSize, wxCAPTION) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "ENTER YOUR PARTICULARS AND COMMENTS", wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL),
               0, wxALIGN_CENTER | wxALL, 10);

    // Enter stays in the title edit instead of pressing OK; the title is one line in the page header.
    m_pTitle = new wxTextCtrl(this, IDC_TITLE_EDIT, "", wxDefaultPosition, wxSize(320, -1), wxTE_PROCESS_ENTER);
    m_pName = new wxTextCtrl(this, IDC_NAME_EDIT, "", wxDefaultPosition, wxSize(320, -1));
    m_pClass = new wxTextCtrl(this, IDC_CLASS_EDIT, "", wxDefaultPosition, wxSize(320, -1));
    m_pComments = new wxTextCtrl(this, IDC_COMMENTS_EDIT, "", wxDefaultPosition, wxSize(320, 100), wxTE_MULTILINE);

    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(3);
    const std::pair<const char*, wxTextCtrl*> rows[] = {
        {"Title :", m_pTitle}, {"Name:", m_pName}, {"Class:", m_pClass}, {"Comments:", m_pComments}};
    for (const auto& [label, edit] : rows) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_RIGHT | wxALIGN_TOP | wxTOP, 4);
        grid->Add(edit, 1, wxEXPAND);
    }
    sizer->Add(grid, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    sizer->Add(ok, 0, wxALIGN_CENTER | wxALL, 10);
    SetSizerAndFit(sizer);

    m_pTitle->Bind(wxEVT_TEXT, &CTitleDlg::OnTitleChanged, this);
    Bind(wxEVT_CHAR_HOOK, &CTitleDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CTitleDlg::OnCloseWindow, this);
}

bool CTitleDlg::TransferDataToWindow() {
    m_titleShown = platform::ToWx(m_strTitle);
    m_pTitle->ChangeValue(m_titleShown);
    m_pName->ChangeValue(platform::ToWx(m_strName));
    m_pClass->ChangeValue(platform::ToWx(m_strClass));
    m_pComments->ChangeValue(CommentsForEdit(m_strComments));
    return true;
}

bool CTitleDlg::TransferDataFromWindow() {
    m_strTitle = platform::FromWx(m_pTitle->GetValue());
    m_strName = platform::FromWx(m_pName->GetValue());
    m_strClass = platform::FromWx(m_pClass->GetValue());
    m_strComments = CommentsFromEdit(m_pComments->GetValue());
    return true;
}

bool CTitleDlg::Validate() {
    if (m_pTitle->GetValue().length() > kMaxTitleLength) {
        platform::MessageBox("Please enter no more than " + std::to_string(kMaxTitleLength) + " characters.", "Vantiro",
                             platform::MB_OK | platform::MB_ICONWARNING);
        m_pTitle->SetFocus();
        m_pTitle->SelectAll();
        return false;
    }
    return wxDialog::Validate();
}

void CTitleDlg::OnTitleChanged(wxCommandEvent&) {
    // Typing or pasting cannot take the title past the limit; a longer preset may only shrink.
    const wxString now = m_pTitle->GetValue();
    if (now.length() > kMaxTitleLength && now.length() > m_titleShown.length()) {
        const long caret = m_pTitle->GetInsertionPoint() - static_cast<long>(now.length() - m_titleShown.length());
        m_pTitle->ChangeValue(m_titleShown);
        m_pTitle->SetInsertionPoint(std::max(0L, caret));
        wxBell();
        return;
    }
    m_titleShown = now;
}

void CTitleDlg::OnCharHook(wxKeyEvent& event) {
    // Escape leaves without taking the edits' texts: the members keep what the caller set.
    if (event.GetKeyCode() == WXK_ESCAPE) {
        EndDialog(wxID_CANCEL);
        return;
    }
    event.Skip();
}

void CTitleDlg::OnCloseWindow(wxCloseEvent&) { EndDialog(wxID_CANCEL); }

std::string PrintTitlePreset(const std::string& printTitle, const std::string& scopeTitle) {
    if (!printTitle.empty()) return printTitle;
    if (!scopeTitle.empty()) return scopeTitle;
    return "Experiment Title";
}

int EditPrintParticulars(wxWindow* parent, std::array<std::string, 4>& texts, const std::string& scopeTitle) {
    CTitleDlg dialog(parent);
    dialog.m_strTitle = PrintTitlePreset(texts[0], scopeTitle);
    dialog.m_strName = texts[1];
    dialog.m_strClass = texts[2];
    dialog.m_strComments = texts[3];
    const int result = dialog.ShowModal();
    texts = {dialog.m_strTitle, dialog.m_strName, dialog.m_strClass, dialog.m_strComments};
    return result;
}
