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

int g_AssistantTopic = 0;

void OpenAssistantWindow(wxWindow* parent) {
    // A second Help command turns the open assistant to its problem.
    if (g_pAssistant) {
        g_pAssistant->OpenProblem(g_AssistantTopic);
        g_pAssistant->Raise();
        return;
    }
    g_pAssistant = new CJWAssist(parent, g_AssistantTopic);
    auto close = [](auto&) {
        if (!g_pAssistant) return;
        g_pAssistant->Destroy();
        g_pAssistant = nullptr;
    };
    g_pAssistant->Bind(wxEVT_BUTTON, close, wxID_CANCEL);
    g_pAssistant->Bind(wxEVT_CLOSE_WINDOW, close);
    // The frame takes its children with it at shut-down.
    g_pAssistant->Bind(wxEVT_DESTROY, [](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == g_pAssistant) g_pAssistant = nullptr;
        event.Skip();
    });
    g_pAssistant->Show();
}

CAboutDlg::CAboutDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "About Vantiro") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Vantiro Version 6.0"), 0, wxALL, 10);
    m_pFolder = new wxStaticText(this, IDC_FOLDER_TEXT, "");
    sizer->Add(m_pFolder, 0, wxLEFT | wxRIGHT, 10);
    sizer->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_CENTER | wxALL, 10);
    SetSizer(sizer);
    OnInitDialog();
    sizer->SetSizeHints(this);
}

bool CAboutDlg::OnInitDialog() {
    ChangeToInstallFolder();
    char current[PATH_MAX];
    std::string text = getcwd(current, sizeof current) ? std::string(current).substr(0, 260) : "Unknown Directory!";
    m_pFolder->SetLabel(platform::ToWx(text));
    return true;
}

void CFormTest::OnAbout() {
    CAboutDlg dialog(GetFrame());
    dialog.ShowModal();
}

void CFormTest::OnAssistantTopic(int topic) {
    g_AssistantTopic = topic;
    OpenAssistantWindow(GetFrame());
}
