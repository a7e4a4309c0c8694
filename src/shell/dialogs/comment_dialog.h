// "Insert Comment": the text of one graph comment, with the choice of deleting the comment.
#pragma once

#include <string>
#include <wx/dialog.h>

class wxButton;
class wxTextCtrl;

class CCommentDlg : public wxDialog {
public:
    enum {
        IDD = 302,
        IDC_COMMENT_EDIT = 1333,
        IDC_DELETE_COMMENT = 1334,
    };

    explicit CCommentDlg(wxWindow* parent);

    // The comment in Windows-1252 bytes with CR LF line ends; the caller sets it and reads it after OK.
    std::string m_strComment;
    int m_nDeleteRequested = 0;  // after OK: the comment is to be removed
    bool m_bDeleteAllowed = false;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxTextCtrl* Edit() const { return m_pEdit; }
    wxButton* DeleteButton() const { return m_pDelete; }

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnDeleteComment(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    wxTextCtrl* m_pEdit = nullptr;
    wxButton* m_pDelete = nullptr;
};
