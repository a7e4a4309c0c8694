// The logger link's set-up and the start, stop and oscilloscope re-arm of its data stream.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "acquisition/hid_link.h"
#include "acquisition/logger_commands.h"
#include "acquisition/logger_frames.h"
#include "acquisition/logger_reply_parser.h"
#include "acquisition/logger_transport.h"
#include "platform/registry.h"
#include "platform/view_services.h"
#include "state/logger_handover.h"

struct ProgramState;

// Controls of the form that the logger link enables, checks or reads.
enum LoggerFormControl : int {
    kScopeButtonControl = 1034,
    kAutoRadioControl = 1132,
    kManualRadioControl = 1133,
    kFileNumberComboControl = 1176,
    kImportButtonControl = 1223,
    kFileNumberLabelControl = 1258,
    kInterfaceLabelControl = 1259,
    kOscCheckControl = 1261,
    kSetTriggerButtonControl = 1274,
};

// The view's timer ids.
enum ViewTimerId : int {
    kCameraTimer = 2,
    kBoxCalibrationTimer = 11,
    kOnePointCalibrationTimer = 12,
    kTwoPointCalibrationTimer = 13,
    kThreePointCalibrationTimer = 14,
    kSystemFileTimer = 16,
    kSensorChangeTimer = 17,
    kSoundAutoStopTimer = 19,
    kPlaybackCursorTimer = 21,
    kZeroingTimer = 22,
    kRemoteToggleTimer = 23,
    kLoggerPollTimer = 24,
    kBannerBlinkTimer = 26,
    kLoggerAutoStopTimer = 27,
    kOscReArmTimer = 29,
    kCursorHoldTimer = 31,
};

inline constexpr int kLoggerRingCapacity = 4000000;

// The trigger the start sequence sends: level in percent, slope 1 rising, source 0 to 2.
struct LoggerTriggerSettings {
    double percent = 50.0;
    int slope = 1;
    int source = 0;
};

// What the link control needs of the view and of the features of other parts.
class LoggerLinkControlHost : public TimerHost, public WaitHost {
public:
    virtual ~LoggerLinkControlHost() = default;


    // The store that holds the logger-choice switch "HISHARE".
    virtual platform::Registry SettingsRegistry() { return platform::Registry::User(); }
    // The port-selection dialog: the chosen device name on OK, nothing on Cancel.
    virtual std::optional<std::string> AskLoggerPort() = 0;
    // The transport for a device name, its driver not yet loaded.
    virtual std::unique_ptr<CFTDIUSBIF> MakeTransport(const std::string& deviceName, int loggerVariant) {
        return std::make_unique<CFTDIUSBIF>(deviceName, loggerVariant);
    }

    // The form: copies the view's values to the controls.
    virtual void RefreshForm() = 0;
    virtual void EnableControl(int id, bool enabled) = 0;
    virtual void SetControlChecked(int id, bool checked) = 0;
    virtual bool IsControlChecked(int id) = 0;
    // The SCOPE button: endless animation, or stopped on its first frame.
    virtual void PlayScopeAnimation() = 0;
    virtual void StopScopeAnimation() = 0;

    // The document's capture-running flag, limits and duration.
    virtual bool CaptureRunning() = 0;
    virtual void SetCaptureRunning(bool running) = 0;
    // Unless the document keeps fixed limits, its default full-scale limits become the current ones.
    virtual void UseDefaultLimits() = 0;
    virtual void SetDocumentDuration(int seconds) = 0;

    // Features of the other parts of the view.
    virtual void ClearAllData() = 0;
    virtual void LoadTimeBasePresets(int durationIndex) = 0;
    virtual void ApplyTimeBase(int stepFlag) = 0;
    virtual void OnSetTrigger() = 0;
    virtual void OnQlinkerKslMini() = 0;
    virtual void OnSamplingAuto() = 0;
    // True when the stream may start (the allocator shows its own refusals).
    virtual bool AllocateLoggerBuffers() = 0;
    virtual void FreeLoggerBuffers() = 0;
    // Zeroes the sample store's block and pass counters, its five write positions and the stream's
    // sample counter.
    virtual void ResetSampleStore() = 0;
    // The block filter's decimation counter to 9999 and the painters' decimation accumulator to 0.
    virtual void ResetDecimation() = 0;
    // What the set-up frame carries now, and the trigger of the start sequence.
    virtual LoggerSetupRequest SetupRequest() = 0;
    virtual LoggerTriggerSettings TriggerSettings() = 0;
    // Loads AUTOIDLOAD.txt into the identification load list; false when it could not be loaded.
    virtual bool LoadAutoIdLoadList() = 0;
};

// Runs on the user-interface thread: it reads and writes the program's state and sets timers. A
// reader-thread caller (the end of an upload, the end of an oscilloscope frame) goes through that thread.
class LoggerLinkControl {
public:
    // The longest wait of command 33243 for a pending reply, in 10 ms steps.
    static constexpr int kReplyWaitSteps = 200;

    // The link objects are the view's; the transport slot is filled by OnInitUsbInterface.
    // hidLinkActive is the link's own flag, which the reader loop reads too; handover is the link's
    // hand-over with the reader thread.
    LoggerLinkControl(ProgramState& program, LoggerLinkState& state, LoggerHandover& handover, CHidLink& hidLink,
                      std::atomic<bool>& hidLinkActive, std::unique_ptr<CFTDIUSBIF>& transport,
                      LoggerLinkControlHost& host, int loggerVariant);

    // Chooses and connects the transport and arms the link timers; once, before the reader starts.
    void OnInitUsbInterface();
    // Starts or stops a stream in auto sampling.
    void ToggleLoggerStream();
    // The same for manual and trigger sampling: the start goes out only while a start is armed.
    void ToggleLoggerStreamManual();
    // The scope switch in manual sampling.
    void ToggleLoggerScopeManual();
    // Radio 1133 "Manual".
    void OnManual();
    // Check box 1261 "Osc": takes the box's new state from the form.
    void OnOsc();
    // One (re)start of the oscilloscope stream.
    void StartLoggerAcquisition();
    // Ends the running stream (in oscilloscope mode only marks it stopped).
    void EndLoggerStream();
    // Command 33243: loads the identification list and sends the long form of command 5.
    void OnStartSensorSetUpdate();

    // The senders with the view's current set-up and trigger.
    void SendStartSequence();
    void SendStartStop();
    // The stop command, whatever the stream flags say (callers mark the stream stopped first).
    void StopLogger();
    void SendStatusRequest() { m_Sender.SendStatusRequest(); }
    void SendAcknowledge() { m_Sender.SendAcknowledge(); }
    void SendSetupInfo();
    void SendFileUploadCommand() { m_Sender.SendFileUploadCommand(); }
    LoggerCommandSender& Sender() { return m_Sender; }

    // Asks the reader thread to restart the parser before it takes the next bytes (the parser's
    // state, side buffer and payload count belong to that thread).
    void RequestParserReset() { m_State.m_ParserResetRequested = true; }
    // Purges the FTDI receive queue (nothing on the pipe transport).
    void PurgeFtdi();
    // The FTDI transport serves the variants other than 4 and 5.
    bool UsesFtdi() const { return m_Variant != 4 && m_Variant != 5; }

    ProgramState& SharedState() { return m_Program; }
    LoggerLinkState& State() { return m_State; }
    LoggerHandover& Handover() { return m_Handover; }
    CHidLink& HidLink() { return m_HidLink; }
    CFTDIUSBIF* Transport() { return m_Transport.get(); }
    LoggerLinkControlHost& Host() { return m_Host; }
    int Variant() const { return m_Variant; }
    const std::string& DeviceName() const { return m_DeviceName; }

    // The HID link (or its serial fallback) carries the frames instead of the transport.
    std::atomic<bool>& m_HidLinkActive;
    // The upload file; the opener of the upload step fills it.
    std::string m_UploadPath;
    int m_OscChecked = 0;
    int m_SelectedFileNumber = 0;  // 0: "None"
    int m_RecordingCapacity = kLoggerRingCapacity;
    int m_RecordedRate = 0;

private:
    StartStopInputs CurrentStartStopInputs() const;
    // The start half of both toggles; manual leaves out the pauses.
    void BeginStream(bool manual);
    // A new stream starts unended, on an empty sample store, a fresh parser and an empty FTDI queue.
    void RestartReception();

    ProgramState& m_Program;
    LoggerLinkState& m_State;
    LoggerHandover& m_Handover;
    CHidLink& m_HidLink;
    std::unique_ptr<CFTDIUSBIF>& m_Transport;
    LoggerLinkControlHost& m_Host;
    int m_Variant;
    std::string m_DeviceName;
    LoggerCommandSender m_Sender;
};
