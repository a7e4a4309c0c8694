// The firmware-download program's one dialog, "KSL Firmware Upgrade", and its About box.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <wx/dialog.h>

#include "firmware_download/burnpad_link.h"
#include "platform/wx_services.h"

class wxButton;
class wxContextMenuEvent;
class wxKeyEvent;
class wxTextCtrl;

enum : int {
    IDC_LINK_STATUS = 1000,
    IDC_DOWNLOAD = 1001,
    IDM_ABOUTBOX = 16,
};

inline const char* const kBurnpadCaption = "KSL Firmware Upgrade";
inline const char* const kBurnpadProgramName = "burnpad";

class CBurnpadAboutDlg : public wxDialog {
public:
    explicit CBurnpadAboutDlg(wxWindow* parent);
};

class CBurnpadDlg : public wxDialog, private firmware_download::BurnpadLinkObserver {
public:
    // The dialog over a transport: the real one, or a simulated box in tests.
    CBurnpadDlg(wxWindow* parent, std::unique_ptr<CFTDIUSBIF> transport);
    ~CBurnpadDlg() override;

    // Connects, starts the receive thread and timer 1. False, after the "Library File not Found !!"
    // box, when the driver library is missing: the program then ends with code 1.
    bool OnInitDialog(std::chrono::milliseconds settle = std::chrono::milliseconds(1000));
    void OnTimer(int timerId);
    // Button 1001: asks for a firmware file and downloads it.
    void OnDownload();
    // Download of a file chosen elsewhere (what the button does after its file dialog).
    void DownloadFile(const std::filesystem::path& path);
    // The open-file dialog; false when cancelled.
    bool AskFirmwareFile(std::filesystem::path& path);
    // Every way the dialog ends runs the shut-down first.
    void EndModal(int returnCode) override;
    // Stops the timers and the receive thread and frees the driver library; safe to repeat.
    void ShutDown();

    firmware_download::BurnpadLink& Link() { return *m_Link; }
    // The period of timer 1, 0 while it is off.
    int StatusTimerPeriod() const { return m_StatusTimerMs; }

private:
    // Called on the receive thread as well as this one: each hands its work to the UI thread.
    void ShowDownloadCaption(const std::string& caption) override;
    void FirmwareDownloadEnded() override;
    void FirmwareDownloadFailed(const std::string& message) override;

    void DownloadChosenFile(const std::filesystem::path& path);
    void SetStatusTimer(int milliseconds);
    void KillStatusTimer();
    void RefreshControls();
    void OnContextMenu(wxContextMenuEvent& event);
    // Escape and Enter are the dialog's Cancel and OK: both end it through the shut-down.
    void OnCharHook(wxKeyEvent& event);

    std::unique_ptr<firmware_download::BurnpadLink> m_Link;
    platform::ViewTimers m_Timers;
    wxTextCtrl* m_StatusEdit = nullptr;
    wxButton* m_DownloadButton = nullptr;
    int m_StatusTimerMs = 0;
    bool m_ShutDown = false;
};
