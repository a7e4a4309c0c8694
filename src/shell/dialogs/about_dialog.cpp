// The About box and the help menu's assistant commands.
#include "shell/dialogs/about_dialog.h"

#include <climits>
#include <unistd.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "acquisition/sound_assistant_dialogs.h"
#include "platform/wx_services.h"
#include "sensors/install_folder.h"
#include "shell/view/form_test.h"
#include "shell/app/modeless_windows.h"
#include "shell/app/program.h"

// Opens the help windows: the modeless troubleshooting assistant and the modal About box. The
// assistant exists at most once per ModelessWindows, whose pointer tells whether it is open, and
// OnAssistantTopic sets the topic before calling because both the new and the reused window read
// it from there.
void OpenAssistantWindow(wxWindow* parent, ModelessWindows& windows) {
    // A second Help command turns the open assistant to its problem.
    if (windows.assistant) {
        windows.assistant->OpenProblem(windows.assistantTopic);
        windows.assistant->Raise();
        return;
    }
    windows.assistant = new CJWAssist(parent, windows.assistantTopic);
    // Serves both the Cancel button and the window's close event. Clearing the pointer lets the
    // next Help command create a new window. The windows object is captured by reference, so it
    // must outlive the assistant.
    auto close = [&windows](auto&) {
        if (!windows.assistant) return;
        windows.assistant->Destroy();
        windows.assistant = nullptr;
    };
    windows.assistant->Bind(wxEVT_BUTTON, close, wxID_CANCEL);
    windows.assistant->Bind(wxEVT_CLOSE_WINDOW, close);
    windows.assistant->Show();
}

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "About Vantiro") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Vantiro Version 6.0"), 0, wxALL, 10);
    m_pFolder = new wxStaticText(this, IDC_FOLDER_TEXT, "");
    sizer->Add(m_pFolder, 0, wxLEFT | wxRIGHT, 10);
    sizer->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_CENTER | wxALL, 10);
    SetSizer(sizer);
    // Runs after the label exists and before the size hints, so that the dialog is sized for the
    // real folder text.
    OnInitDialog();
    sizer->SetSizeHints(this);
}

// Changes the working directory of the whole process, not just the text shown.
bool CAboutDlg::OnInitDialog() {
    ChangeToInstallFolder(Program());
    char current[PATH_MAX];
    // getcwd returns null when it fails, for example on a path longer than the buffer. A longer
    // result is cut to 260 bytes.
    std::string text = getcwd(current, sizeof current) ? std::string(current).substr(0, 260) : "Unknown Directory!";
    m_pFolder->SetLabel(platform::ToWx(text));
    return true;
}

void CFormTest::OnAbout() {
    CAboutDlg dialog(GetFrame());
    dialog.ShowModal();
}

void CFormTest::OnAssistantTopic(int topic) {
    m_Windows.assistantTopic = topic;
    OpenAssistantWindow(GetFrame(), m_Windows);
}
