// The logger link's set-up and the start, stop and oscilloscope re-arm of its data stream.
#include "acquisition/logger_link_control.h"

#include <algorithm>

#include "acquisition/logger_port_choice.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_control_state.h"
#include "state/painter_state.h"
#include "state/program_state.h"

namespace {

// Connects the logger transport and starts, stops and re-arms its sample stream.
// OnInitUsbInterface comes first and sets the parser's state directly; once the reader runs, later
// code only requests a parser reset by flag. The two toggles flip loggingRuns: a start clears old
// data, restarts reception, allocates buffers and sends trigger, set-up and start commands, while
// a stop goes through EndLoggerStream. OnOsc switches between logging and oscilloscope mode, and
// m_AcquisitionMode then decides how a stream ends. In manual sampling, startArmed in the
// hand-over gates whether a start goes out.
int CurrentRateIndex(const AcquisitionState& acquisition) {
    return std::clamp(static_cast<int>(acquisition.acqSettings[10]), 0, kRateIndexCount - 1);
}

}  // namespace

// The sender gets a callback instead of a pointer because the transport slot is filled only in
// OnInitUsbInterface; a pointer taken here would miss that transport.
LoggerLinkControl::LoggerLinkControl(ProgramState& program, LoggerLinkState& state, LoggerHandover& handover,
                                     CHidLink& hidLink, std::atomic<bool>& hidLinkActive,
                                     std::unique_ptr<CFTDIUSBIF>& transport, LoggerLinkControlHost& host,
                                     int loggerVariant)
    : m_HidLinkActive(hidLinkActive), m_Program(program), m_State(state), m_Handover(handover), m_HidLink(hidLink),
      m_Transport(transport), m_Host(host), m_Variant(loggerVariant),
      m_Sender(state, loggerVariant, hidLink, m_HidLinkActive, [this] { return m_Transport.get(); }) {}

void LoggerLinkControl::PurgeFtdi() {
    if (UsesFtdi() && m_Transport) m_Transport->FtPurge(1);
}

void LoggerLinkControl::OnInitUsbInterface() {
    // The reader thread starts after this, so the parser's own state may be set here directly.
    m_State.m_ParserState = kWaitStart;
    m_State.m_StreamStopped = true;
    m_State.m_ChannelSetup.channelMask = 0;
    for (auto& code : m_State.m_ChannelSetup.codes) code = 0;
    m_RecordingCapacity = kLoggerRingCapacity;
    m_UploadPath.clear();
    if (m_Variant != 5) m_State.m_ActiveChannelCount = 1;

    const platform::Registry registry = m_Host.SettingsRegistry();
    m_DeviceName = ChooseLoggerDeviceName(registry, [this] { return m_Host.AskLoggerPort(); });

    m_Transport = m_Host.MakeTransport(m_DeviceName, m_Variant);
    bool connected = false;
    if (m_Transport) {
        m_Transport->LoadDriver(UsesFtdi());
        // Connect returns 0 on success. Without a transport, or after a failed connect, the timers
        // below are still armed but no status request goes out.
        connected = m_Transport->Connect(UsesFtdi()) == 0;
    }
    m_State.m_LinkConnected = connected;

    m_State.m_ReplyPending = false;
    if (m_Variant == 5) m_State.m_SetupUnacknowledged = false;
    if (m_Variant == 5) {
        m_Host.SetTimer(kLoggerPollTimer, 1000);
    } else {
        m_Host.SetTimer(kRemoteToggleTimer, 500);
    }
    if (connected) {
        if (m_Variant == 5) {
            m_State.m_AwaitingInfo = false;
        } else {
            m_Sender.SendStatusRequest();
            m_State.m_AwaitingInfo = true;
        }
    }

    // Element 9 holds the rate itself, whereas CurrentRateIndex takes the index for the per-rate
    // tables from element 10.
    const int rate = static_cast<int>(m_Program.acquisition.acqSettings[9]);
    m_RecordedRate = rate;
    m_State.m_AcquisitionMode = 3;
    m_RecordingCapacity = kLoggerRingCapacity;
    m_State.m_SamplesPerFrame = rate;
    PurgeFtdi();
    m_Host.Sleep(100);
    m_State.m_StreamEnded = false;
    m_State.m_PayloadCount = 0;
    m_Host.ResetSampleStore();
    m_Host.SetTimer(kBannerBlinkTimer, 500);
}

void LoggerLinkControl::SendSetupInfo() { m_Sender.SendSetupInfo(m_Host.SetupRequest()); }

StartStopInputs LoggerLinkControl::CurrentStartStopInputs() const {
    StartStopInputs inputs;
    inputs.oscilloscopeMode = m_Program.acquisition.loggerOscMode != 0;
    inputs.oscilloscopeRunning = m_Handover.oscStreamRunning.load(std::memory_order_acquire) != 0;
    inputs.startPending = m_State.m_StreamIdle;
    inputs.streamIdle = m_State.m_StreamStopped;
    return inputs;
}

void LoggerLinkControl::SendStartStop() {
    StartStopInputs inputs = CurrentStartStopInputs();
    m_Sender.SendStartStop(inputs);
    // The start of a running oscilloscope consumes the stream-idle flag.
    if (inputs.oscilloscopeMode && inputs.oscilloscopeRunning && !inputs.startPending) m_State.m_StreamIdle = false;
}

void LoggerLinkControl::StopLogger() {
    StartStopInputs inputs = CurrentStartStopInputs();
    m_Sender.StopLogger(inputs);
}

void LoggerLinkControl::SendStartSequence() {
    // The arming is used up before anything is sent, so a further manual start needs
    // EndLoggerStream or OnManual to arm it again. Trigger and set-up precede the start command,
    // with 100 ms in between, so that the stream begins under the current settings.
    m_Handover.startArmed.store(0, std::memory_order_release);
    const LoggerTriggerSettings trigger = m_Host.TriggerSettings();
    m_Sender.SendTriggerControl(trigger.percent, trigger.slope, trigger.source);
    SendSetupInfo();
    m_Host.Sleep(100);
    SendStartStop();
}

void LoggerLinkControl::BeginStream(bool manual) {
    m_Host.ClearAllData();
    // The poll timer stays off while the stream runs; EndLoggerStream sets it again when a logging
    // stream ends.
    m_Host.KillTimer(kLoggerPollTimer);
    // Both toggles read this flag again after the call to tell a start from a stop.
    m_Program.acquisition.loggingRuns = 1;
    m_State.m_StreamStopped = false;
    RestartReception();
    if (!manual) m_Host.Sleep(100);
}

void LoggerLinkControl::RestartReception() {
    m_State.m_StreamEnded = false;
    m_Host.ResetSampleStore();
    m_Handover.frameCounter.store(0, std::memory_order_release);
    RequestParserReset();
    PurgeFtdi();
}

void LoggerLinkControl::ToggleLoggerStream() {
    m_Program.acquisition.importRuns = 0;
    if (m_Program.acquisition.loggingRuns != 0) {
        m_Program.acquisition.loggingRuns = 0;
        m_Host.Sleep(50);
        // A stream already marked stopped gets no second stop command.
        if (!m_State.m_StreamStopped) EndLoggerStream();
        // A stop puts the counter at the limit for the current rate, where a start puts it at 0.
        // The clamped index keeps a setting outside the rate range from reading past the table.
        m_Handover.frameCounter.store(
            m_Program.loggerControl.frameCountLimit[static_cast<size_t>(CurrentRateIndex(m_Program.acquisition))],
            std::memory_order_release);
    } else {
        BeginStream(false);
    }
    if (m_Program.acquisition.loggingRuns != 0 && m_Host.AllocateLoggerBuffers()) SendStartSequence();
    if (m_SelectedFileNumber != 0) m_Host.EnableControl(kImportButtonControl, true);
    m_Host.RefreshForm();
}

void LoggerLinkControl::ToggleLoggerStreamManual() {
    m_Program.acquisition.importRuns = 0;
    if (m_Program.acquisition.loggingRuns != 0) {
        m_Program.acquisition.loggingRuns = 0;
        if (!m_State.m_StreamStopped) EndLoggerStream();
        m_Handover.frameCounter.store(
            m_Program.loggerControl.frameCountLimit[static_cast<size_t>(CurrentRateIndex(m_Program.acquisition))],
            std::memory_order_release);
    } else {
        BeginStream(true);
    }
    // The order of the tests matters: the buffers are allocated even when no start is armed, and
    // only the commands are held back.
    if (m_Program.acquisition.loggingRuns != 0 && m_Host.AllocateLoggerBuffers() &&
        m_Handover.startArmed.load(std::memory_order_acquire) != 0) {
        SendStartSequence();
        // Variant 0 gets the whole sequence twice, 50 ms apart. The second pass does not test
        // startArmed, which the first has just cleared.
        if (m_Variant == 0) {
            m_Host.Sleep(50);
            SendStartSequence();
        }
    }
    if (m_SelectedFileNumber != 0) m_Host.EnableControl(kImportButtonControl, true);
    m_Host.RefreshForm();
}

void LoggerLinkControl::ToggleLoggerScopeManual() {
    // With USB input, a saved, imported or transformed data set puts the view back to manual
    // sampling first. The three flags are cleared so that this happens once.
    if (m_Program.acquisition.usbInput != 0 &&
        (m_Program.document.kyrsetSaved || m_Program.document.importReplacedSetup || m_Program.files.dataTransformed)) {
        m_Program.document.kyrsetSaved = 0;
        m_Program.document.importReplacedSetup = 0;
        m_Program.files.dataTransformed = 0;
        OnManual();
    }
    if (m_Host.CaptureRunning()) {
        m_Host.SetCaptureRunning(false);
        m_Host.StopScopeAnimation();
        // The Osc box is enabled only while capture is off, so the user cannot change the mode in
        // the middle of a run.
        m_Host.EnableControl(kOscCheckControl, true);
    } else {
        m_Host.UseDefaultLimits();
        m_Host.PlayScopeAnimation();
        m_Host.SetCaptureRunning(true);
        m_Host.EnableControl(kOscCheckControl, false);
    }
    ToggleLoggerStreamManual();
}

void LoggerLinkControl::OnManual() {
    // The test must come before manualSampling is set: only the change into manual sampling arms a
    // start. A repeated call leaves startArmed as it is, so a start already used up is not armed
    // again.
    if (!m_Program.document.manualSampling) m_Handover.startArmed.store(1, std::memory_order_release);
    m_Program.document.manualSampling = 1;
    m_Host.SetControlChecked(kAutoRadioControl, false);
    m_Host.SetControlChecked(kManualRadioControl, true);
}

void LoggerLinkControl::OnOsc() {
    if (!m_Host.IsControlChecked(kOscCheckControl)) {
        m_OscChecked = 0;
        m_Program.acquisition.loggerOscMode = 0;
        m_Program.acquisition.timeBaseIndex = 0;
        m_Host.SetDocumentDuration(1);
        m_Host.EnableControl(kSetTriggerButtonControl, false);
        m_Host.EnableControl(kManualRadioControl, true);
        m_State.m_AcquisitionMode = 3;
        m_Program.painters.showGrid = 1;
        m_State.m_StreamStopped = true;
        m_Host.OnQlinkerKslMini();
        m_State.m_SamplesPerFrame = 24000;
        m_Host.FreeLoggerBuffers();
        m_Host.ApplyTimeBase(0);
        m_Host.SetTimer(kLoggerPollTimer, 1000);
        m_Program.loggerControl.scopeRestartPending = 1;
    } else {
        // Sampling goes back to automatic before the Manual radio is disabled below; otherwise the
        // form would be stuck on a choice the user could not change.
        if (m_Host.IsControlChecked(kManualRadioControl)) m_Host.OnSamplingAuto();
        m_OscChecked = 1;
        m_Program.acquisition.loggerOscMode = 1;
        m_Program.painters.showGrid = 0;
        m_Program.display.displayMode = DisplayMode::FiveChannelsOverlap;
        m_Host.EnableControl(kSetTriggerButtonControl, true);
        m_Host.EnableControl(kManualRadioControl, false);
        m_Program.acquisition.timeBaseIndex = 0;
        // Mode 4 makes EndLoggerStream only mark the stream stopped; the other branch returns to
        // mode 3, where a full stop is sent.
        m_State.m_AcquisitionMode = 4;
        m_RecordingCapacity = kLoggerRingCapacity;
        // A frame is one sweep here, its length looked up by rate index; leaving oscilloscope mode
        // sets 24000 instead.
        m_State.m_SamplesPerFrame = kSweepLengths[static_cast<size_t>(CurrentRateIndex(m_Program.acquisition))];
        m_Host.ApplyTimeBase(0);
        m_Host.KillTimer(kLoggerPollTimer);
        m_Host.OnSetTrigger();
    }
    m_Host.LoadTimeBasePresets(m_Program.acquisition.timeBaseIndex);
    m_Host.RefreshForm();
}

void LoggerLinkControl::StartLoggerAcquisition() {
    m_Program.acquisition.importRuns = 0;
    m_Program.acquisition.loggingRuns = 1;
    m_Handover.frameReceived.store(0, std::memory_order_release);
    RestartReception();
    m_Host.ResetDecimation();
    // A refusal returns before setupBeforeStart is cleared, so the next attempt still sends the
    // set-up.
    if (!m_Host.AllocateLoggerBuffers()) return;
    // The flag works once: the first start sends trigger, set-up and start, and later re-arms send
    // only the start command, without the 100 ms pause of the full sequence.
    if (m_Program.loggerControl.setupBeforeStart) {
        SendStartSequence();
        m_Program.loggerControl.setupBeforeStart = 0;
    } else {
        SendStartStop();
    }
}

void LoggerLinkControl::EndLoggerStream() {
    // Set before StopLogger, which passes this flag to the sender through CurrentStartStopInputs.
    m_State.m_StreamStopped = true;
    // In oscilloscope mode no stop command goes out, the buffers stay allocated and the poll timer
    // stays off, ready for StartLoggerAcquisition to run again.
    if (m_State.m_AcquisitionMode == 4) return;
    m_State.m_StreamEnded = true;
    StopLogger();
    RequestParserReset();
    if (!m_Program.document.manualSampling) m_Host.Sleep(100);
    m_Host.FreeLoggerBuffers();
    // Arms the next manual start, which ToggleLoggerStreamManual would otherwise hold back.
    m_Handover.startArmed.store(1, std::memory_order_release);
    m_Host.SetTimer(kLoggerPollTimer, 1000);
}

void LoggerLinkControl::OnStartSensorSetUpdate() {
    // The reader clears the pending flag on any reply; a logger that never answers must not hang
    // the user-interface thread, so the wait has its own bound and then gives up silently.
    for (int step = 0; step < kReplyWaitSteps && m_State.m_ReplyPending; ++step) m_Host.Sleep(10);
    if (m_State.m_ReplyPending) return;

    m_Host.KillTimer(kLoggerPollTimer);
    const SensorSetUpdateRecord record;
    RequestParserReset();
    m_Host.ResetSampleStore();
    if (!m_Host.LoadAutoIdLoadList()) return;
    PurgeFtdi();
    m_Host.Sleep(100);
    if (m_State.m_LinkConnected) m_Sender.SendSensorSetUpdate(record);
}
