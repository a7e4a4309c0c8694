// The firmware-download program's one dialog, "KSL Firmware Upgrade", and its About box.
#include "firmware_download/burnpad_dialog.h"

#include <thread>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include "firmware_download/firmware_file.h"
#include "platform/message_box.h"

using namespace firmware_download;

// Runs the firmware upgrade window: it shows the link's state, asks for a firmware file and hands
// the image to BurnpadLink, which does the transfer. OnInitDialog must succeed before the dialog
// is shown; it connects, starts the receive thread and then the status timer. The timer is off
// from the start of a download until it is cancelled, fails or ends. The link's callbacks post
// their work to the UI thread. Both EndModal and the destructor go through ShutDown, whose flag
// turns later ticks and posted work into no-ops.
CBurnpadAboutDlg::CBurnpadAboutDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString("About ") + kBurnpadProgramName) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, wxString(kBurnpadProgramName) + " Version 1.0"), 0, wxALL, 10);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Writes new firmware into the KSL logger box."), 0, wxLEFT | wxRIGHT,
               10);
    sizer->Add(CreateButtonSizer(wxOK), 0, wxALL | wxALIGN_RIGHT, 10);
    SetSizerAndFit(sizer);
}

// The link gets this dialog as its observer while the dialog is still being built. That works
// because the receive thread starts only in OnInitDialog, when the controls exist.
CBurnpadDlg::CBurnpadDlg(wxWindow* parent, std::unique_ptr<CFTDIUSBIF> transport)
    : wxDialog(parent, wxID_ANY, kBurnpadCaption),
      m_Link(std::make_unique<BurnpadLink>(std::move(transport), static_cast<BurnpadLinkObserver&>(*this))),
      m_Timers([this](int id) { OnTimer(id); }) {
    auto* outer = new wxStaticBoxSizer(wxVERTICAL, this);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, outer->GetStaticBox(), "Firmware Download");
    auto* statusRow = new wxBoxSizer(wxHORIZONTAL);
    statusRow->Add(new wxStaticText(group->GetStaticBox(), wxID_ANY, "USB Interface"), 0,
                   wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    m_StatusEdit =
        new wxTextCtrl(group->GetStaticBox(), IDC_LINK_STATUS, "", wxDefaultPosition, wxSize(240, -1), wxTE_READONLY);
    statusRow->Add(m_StatusEdit, 1, wxEXPAND);
    group->Add(statusRow, 0, wxEXPAND | wxALL, 6);
    m_DownloadButton = new wxButton(group->GetStaticBox(), IDC_DOWNLOAD, platform::ToWx(kDownloadCaption),
                                    wxDefaultPosition, wxSize(180, -1));
    // Stays disabled until RefreshControls finds the box connected.
    m_DownloadButton->Disable();
    group->Add(m_DownloadButton, 0, wxALIGN_CENTER | wxALL, 6);
    outer->Add(group, 1, wxEXPAND | wxALL, 6);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(outer, 1, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    m_DownloadButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDownload(); });
    Bind(wxEVT_CONTEXT_MENU, &CBurnpadDlg::OnContextMenu, this);
    Bind(wxEVT_CHAR_HOOK, &CBurnpadDlg::OnCharHook, this);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CBurnpadAboutDlg(this).ShowModal(); }, IDM_ABOUTBOX);
}

// Covers a dialog that never went through EndModal, for example after OnInitDialog returned false,
// and runs while the members the receive thread uses still exist.
CBurnpadDlg::~CBurnpadDlg() { ShutDown(); }

// Blocks the caller for the settle time. An absent box is no failure: the dialog opens and the
// timer watches for it.
bool CBurnpadDlg::OnInitDialog(std::chrono::milliseconds settle) {
    KillStatusTimer();
    if (!m_Link->ConnectAtStart(settle)) {
        platform::MessageBox(kLibraryNotFound, kBurnpadProgramName);
        return false;
    }
    m_Link->StartReceiveThread();
    RefreshControls();
    SetStatusTimer(kPollingMs);
    return true;
}

// The link goes first because its tick updates the status text and connection state that
// RefreshControls shows.
void CBurnpadDlg::OnTimer(int timerId) {
    if (m_ShutDown) return;
    m_Link->OnTimer(timerId);
    RefreshControls();
}

void CBurnpadDlg::RefreshControls() {
    m_StatusEdit->ChangeValue(platform::ToWx(m_Link->StatusText()));
    const bool connected = m_Link->Connected();
    // A disabled button gets no keys: the focus goes to the only other control, so that Escape and
    // Enter still reach the dialog.
    if (!connected && m_DownloadButton->IsEnabled()) m_StatusEdit->SetFocus();
    m_DownloadButton->Enable(connected);
}

// BeginDownload claims the link, so a click during a running download does nothing. Once claimed,
// every way out must either start the download or cancel it and restart the timer; otherwise the
// phase stays at Preparing and later downloads are refused.
void CBurnpadDlg::OnDownload() {
    if (!m_Link->BeginDownload()) return;
    KillStatusTimer();
    // A reply already on its way lands before the download starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::filesystem::path path;
    if (!AskFirmwareFile(path)) {
        m_Link->CancelDownload();
        SetStatusTimer(kPollingMs);
        return;
    }
    DownloadChosenFile(path);
}

void CBurnpadDlg::DownloadFile(const std::filesystem::path& path) {
    if (!m_Link->BeginDownload()) return;
    KillStatusTimer();
    DownloadChosenFile(path);
}

// Expects a successful BeginDownload and a stopped status timer. On success the timer stays off,
// and one of the link's callbacks restarts it.
void CBurnpadDlg::DownloadChosenFile(const std::filesystem::path& path) {
    FirmwareFile file = ReadFirmwareFile(path);
    if (!file.ok()) {
        platform::MessageBox(file.message, kBurnpadProgramName);
        m_Link->CancelDownload();
        SetStatusTimer(kPollingMs);
        return;
    }
    m_Link->StartDownload(std::move(file.image));
}

bool CBurnpadDlg::AskFirmwareFile(std::filesystem::path& path) {
    wxFileDialog dialog(this, "Please select file", wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Desktop), "",
                        "All Files *.*|*.*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // On cancel the caller's path is left untouched.
    if (dialog.ShowModal() != wxID_OK) return false;
    path = std::filesystem::path(dialog.GetPath().utf8_string());
    return true;
}

// The receive thread is joined and the driver released before the modal loop is told to end.
void CBurnpadDlg::EndModal(int returnCode) {
    ShutDown();
    wxDialog::EndModal(returnCode);
}

// The order matters: the flag silences late ticks and posted callbacks, and the thread must be
// joined before the drivers go because its loop reads through the transport. The join cannot wait
// on the UI thread, since the callbacks only post.
void CBurnpadDlg::ShutDown() {
    if (m_ShutDown) return;
    m_ShutDown = true;
    KillStatusTimer();
    m_Timers.KillAll();
    m_Link->StopReceiveThread();
    m_Link->Transport().UnloadDrivers();
}

// The link calls this with its download mutex held, so the controls are touched later, outside
// that lock. The caption is captured by value because the link's own string may change before the
// posted work runs.
void CBurnpadDlg::ShowDownloadCaption(const std::string& caption) {
    CallAfter([this, caption] {
        if (m_ShutDown) return;
        m_DownloadButton->SetLabel(platform::ToWx(caption));
        m_StatusEdit->ChangeValue(platform::ToWx(m_Link->StatusText()));
    });
}

void CBurnpadDlg::FirmwareDownloadEnded() {
    CallAfter([this] {
        if (m_ShutDown) return;
        SetStatusTimer(kPollingAfterDownloadMs);
    });
}

// Polling resumes only after the user has closed the message box.
void CBurnpadDlg::FirmwareDownloadFailed(const std::string& message) {
    CallAfter([this, message] {
        if (m_ShutDown) return;
        platform::MessageBox(message, kBurnpadProgramName);
        SetStatusTimer(kPollingMs);
        RefreshControls();
    });
}

void CBurnpadDlg::SetStatusTimer(int milliseconds) {
    m_StatusTimerMs = milliseconds;
    m_Timers.SetTimer(kStatusTimer, milliseconds);
}

void CBurnpadDlg::KillStatusTimer() {
    m_StatusTimerMs = 0;
    m_Timers.KillTimer(kStatusTimer);
}

// Outside a modal run both keys pass through, because EndModal is valid only for a dialog shown
// modally.
void CBurnpadDlg::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    // Enter on the focused button presses that button, as in any dialog.
    const bool onButton = dynamic_cast<wxButton*>(wxWindow::FindFocus()) != nullptr;
    if (IsModal() && key == WXK_ESCAPE) {
        EndModal(wxID_CANCEL);
    } else if (IsModal() && enter && !onButton) {
        EndModal(wxID_OK);
    } else {
        event.Skip();
    }
}

void CBurnpadDlg::OnContextMenu(wxContextMenuEvent&) {
    wxMenu menu;
    menu.Append(IDM_ABOUTBOX, wxString("&About ") + kBurnpadProgramName + "...");
    // PopupMenu returns only when the menu has closed, so a menu on the stack is enough; the
    // choice arrives at the IDM_ABOUTBOX handler bound in the constructor.
    PopupMenu(&menu);
}
