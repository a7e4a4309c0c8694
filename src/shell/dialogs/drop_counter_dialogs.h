// The drop counter's "Drop Counter Settings" and "Drop Counter Calibration" dialogs.
#pragma once

#include <string>
#include <wx/dialog.h>
#include <wx/timer.h>

class wxButton;
class wxComboBox;
class wxTextCtrl;

// "Yes" (wxID_OK) calibrates, "No" (wxID_CANCEL) accepts the volume per drop (template 279).
class CDipCountCalibrate : public wxDialog {
public:
    enum { IDD = 279, IDC_MAX_VOLUME = 1176, IDC_VOLUME_PER_DROP = 1101 };
    explicit CDipCountCalibrate(wxWindow* parent);
    std::string m_strMaxVolume;
    double m_fVolumePerDrop = 0.05;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // The buttons' checks ("WARNING" boxes); true when the dialog closed with its code.
    bool OnYes();
    bool OnNo();
    wxTextCtrl* VolumeEdit() const { return m_pVolume; }

private:
    wxComboBox* m_pMaxVolume = nullptr;
    wxTextCtrl* m_pVolume = nullptr;
};

// Start/Stop ends the dialog with kStartStop so the caller toggles the scope and reopens it (template 280).
class CDipCountDoCal : public wxDialog {
public:
    enum {
        IDD = 280,
        IDC_TOTAL_VOLUME = 1101,
        IDC_DROPS = 1102,
        IDC_VOLUME_PER_DROP = 1180,
        IDC_START_STOP = 1061,
        IDC_UPDATE = 1062,
        kTimer = 66,
        kStartStop = 7
    };
    CDipCountDoCal(wxWindow* parent, int state, const int* liveCount, int drops);
    ~CDipCountDoCal() override;
    int m_nState = 0;
    const int* m_pLiveCount = nullptr;
    double m_fTotalVolume = 0;
    int m_nDrops = 0;
    double m_fVolumePerDrop = 0;
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void OnTimer();
    void OnStartStop();
    void OnUpdate();
    wxButton* StartStopButton() const { return m_pStartStop; }
    wxButton* OkButton() const { return m_pOk; }
    wxTextCtrl* TotalEdit() const { return m_pTotal; }
    bool TimerRunning() const { return m_Timer.IsRunning(); }

private:
    wxTimer m_Timer;
    wxTextCtrl* m_pTotal = nullptr;
    wxTextCtrl* m_pDrops = nullptr;
    wxTextCtrl* m_pPerDrop = nullptr;
    wxButton* m_pStartStop = nullptr;
    wxButton* m_pOk = nullptr;
};
