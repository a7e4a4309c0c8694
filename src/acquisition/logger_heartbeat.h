// The view's timer handler: each timer's own step, then the tail that keeps the logger link alive.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "acquisition/logger_link_control.h"
#include "state/view_hosts.h"

// Banner and status texts of the link (blanks as shown).
inline constexpr const char* kKslConnectedText = "   qLinker KSL/mini connected   ";
inline constexpr const char* kKslDisconnectedText = "   qLinker KSL/mini Disconnected   ";
inline constexpr const char* kDataLossText = "   Data Loss   ";
inline constexpr const char* kImportingText = "Importing data";
inline constexpr const char* kAvivoConnectedText = "   Dirurod Avivo connected   ";
inline constexpr const char* kAvivoDisconnectedText = "   Dirurod Avivo Disconnected   ";
inline constexpr const char* kLqConnectedText = "   qLinker LQ connected   ";
inline constexpr const char* kLqDisconnectedText = "   qLinker LQ Disconnected   ";
inline constexpr const char* kKyrConnectedText = "   qLinker KYR connected   ";
inline constexpr const char* kKyrDisconnectedText = "   qLinker KYR Disconnected   ";
inline constexpr const char* kRunCompletedText = "Data collection process is completed!";
inline constexpr const char* kTwoDropCountersText =
    " You have selected more than 1 Drop Counters.  \n Please reselect sensors.";
inline constexpr const char* kNoSensorSelectedText = "No sensor selected";
inline constexpr const char* kDataNotTriggeredText = "Data not triggered";

// Sensor codes of the drop counter.
inline constexpr int kDropCounterSensor = 100;
inline constexpr int kDropCounterSensorAlt = 313;

// Periods of the timers the scope switch sets: soundcard auto-stop (19), logger auto-stop (27) and
// the oscilloscope re-arm by rate index (29).
int SoundAutoStopPeriodMs(double durationSeconds);
int LoggerAutoStopPeriodMs(double durationSeconds);
int OscReArmPeriodMs(int rateIndex);

// Where the playback cursor stands at a step, from the plot's left edge.
int PlaybackCursorX(int step, int timeBaseIndex, int plotWidth);

// "Channel 2, 4 is zeroed." from the channels zeroed.
std::string ZeroedChannelsText(const std::vector<int>& channels);

// What the zeroing that ends at timer 22 did.
struct ZeroingOutcome {
    std::vector<int> chosenChannels;  // 1 to 4, as chosen for zeroing
    bool switchedManualToAuto = false;
};

// The steps of other features that the timers run, and the view's drawing.
class LoggerHeartbeatHost : public ScopeSwitchHost, public RepaintHost {
public:
    virtual ~LoggerHeartbeatHost() = default;

    virtual void ShowCameraFrame() = 0;  // timer 2
    // Timers 11 and 12 to 14: the whole step, which does nothing while calibration is paused and
    // otherwise kills its own timer.
    virtual void RunBoxCalibrationStep() = 0;
    virtual void RunCalibrationPointStep(int timerId) = 0;
    virtual void SaveSystemFileStep() = 0;     // timer 16: writes kpx.ini, allows timer 16 again
    virtual void AfterSensorChangeStep() = 0;  // timer 17
    virtual bool SaveDocumentToPath(const std::string& path) = 0;
    // Takes what the ending zeroing did.
    virtual ZeroingOutcome TakeZeroingOutcome() = 0;

    // The link's other features.
    virtual void OnSensorSetVersion(int loggerType, int atConnection, int sensorSet) = 0;
    // Closes a still-open upload file and opens a fresh one, whose path it writes; false when none opened.
    virtual bool OpenUploadFile(std::string& path) = 0;
    virtual void StartRecordingThread() = 0;
    virtual void RunDropCounterSetup(int channel) = 0;
    // The older variants drop the old link state when the link comes back.
    virtual void DropLinkState() = 0;
    virtual bool AllocateAcquisitionBuffers(int maxDurationIndex, int durationIndex) = 0;

    // Drawing: the banner in red over the plot area, a status line in yellow
    // under it, the back buffer to the window, the scope into the back buffer.
    virtual void DrawBanner(const std::string& text) = 0;
    virtual void DrawStatusLine(const std::string& text) = 0;
    virtual void ShowBackBuffer() = 0;
    virtual void PaintScope() = 0;
    virtual int PlotWidth() = 0;
    virtual void ErasePlaybackCursor(int x) = 0;
    virtual void DrawPlaybackCursor(int x) = 0;
};

// Runs on the program's state that the link control was given.
class LoggerHeartbeat {
public:
    LoggerHeartbeat(LoggerLinkControl& control, LoggerHeartbeatHost& host);

    // The view's timer handler: the timer's own step, then the common tail.
    void OnTimer(int id);

private:
    void RunTimerStep(int id);
    void CheckLinkPresence();
    void CheckLinkLoss();
    void ActOnReplyKind();
    void StartUpload();
    void RunRemoteRequests();
    void PollLogger();
    void CheckDropCounters();
    void ShowBannerAndControls();
    void EnableLoggerControls();
    void BlinkDisconnectedBanner();
    void ReArmOscilloscope();
    void StepPlaybackCursor();
    void FinishZeroing();
    bool OscStreamRunning() const { return m_Handover.oscStreamRunning.load(std::memory_order_acquire) != 0; }

    ProgramState& m_Program;
    LoggerLinkControl& m_Control;
    LoggerHeartbeatHost& m_Host;
    LoggerLinkState& m_State;
    LoggerLinkControlHost& m_ViewHost;
    LoggerHandover& m_Handover;
    std::string m_BannerText;  // g_BannerText: the status banner drawn over the plot area
    int m_BlinkPhase = 0;      // g_BlinkPhase: phase of the blinking texts (timers 26 and 29)
    int m_BlinkCount = 0;      // g_BlinkCount: ticks of timer 29's blank phase
};

// The view's timers on a clock the caller moves on by hand.
class ManualTimerClock {
public:
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool IsRunning(int id) const { return m_Timers.contains(id); }
    // 0 when the timer does not run.
    int Period(int id) const;
    int64_t Now() const { return m_Now; }
    // Moves the clock on, calling onTick for every tick that falls due, in time order; a tick may set
    // or kill timers.
    void Advance(int milliseconds, const std::function<void(int id)>& onTick);

private:
    struct Entry {
        int period = 0;
        int64_t due = 0;
    };
    std::map<int, Entry> m_Timers;
    int64_t m_Now = 0;
};
