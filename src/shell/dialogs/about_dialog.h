// The About box: the program's name and the program folder it works in.
#pragma once

#include <wx/dialog.h>

class wxStaticText;

class CAboutDlg : public wxDialog {
public:
    enum { IDC_FOLDER_TEXT = 1111 };
    explicit CAboutDlg(wxWindow* parent);
    // Makes the install folder current and shows it, or "Unknown Directory!".
    bool OnInitDialog();
    wxStaticText* FolderText() const { return m_pFolder; }

private:
    wxStaticText* m_pFolder = nullptr;
};

struct ModelessWindows;

// The troubleshooting assistant's window on the windows' topic; the assistant's pages come with its own
// feature.
void OpenAssistantWindow(wxWindow* parent, ModelessWindows& windows);
