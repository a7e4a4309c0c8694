// The one-line text dialog: an edit with "UPDATE" and "Cancel".
#pragma once

#include <string>
#include <wx/dialog.h>

class wxTextCtrl;

class Cinputedit : public wxDialog {
public:
    enum {
        IDD = 221,
        IDC_INPUT_EDIT = 1038,
    };

    explicit Cinputedit(wxWindow* parent);

    // The text exchanged with the edit, in Windows-1252 bytes; the caller sets it and reads it back
    // after UPDATE (wxID_OK).
    std::string m_strText;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxTextCtrl* Edit() const { return m_pEdit; }

private:
    wxTextCtrl* m_pEdit = nullptr;
};
