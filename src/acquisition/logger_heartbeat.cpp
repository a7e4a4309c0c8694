// The view's timer handler: each timer's own step, then the tail that keeps the logger link alive.
#include "acquisition/logger_heartbeat.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/message_box.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/logger_control_state.h"
#include "state/program_state.h"

namespace {

// Title of the message boxes raised from the timer steps.
constexpr const char* kApplicationTitle = "Vantiro";

// The playback cursor's factor by time-base index 0 to 5; 1 beyond.
constexpr std::array<double, 6> kCursorFactors = {1.67, 1.54, 1.25, 1.099, 1.035, 1.017};

bool InUsbInput(const AcquisitionState& acquisition) { return acquisition.usbInput != 0; }

}  // namespace

// The run's length in milliseconds plus a margin of 400, with any fraction cut off: 10 s gives
// 10400.
int SoundAutoStopPeriodMs(double durationSeconds) { return static_cast<int>(durationSeconds * 1000.0 + 400.0); }

// Runs of up to 10 s are stretched by 24 / 22.05 before the 400 ms margin, longer ones only get
// the margin. 10 s gives 10884.35 + 400, cut to 11284, while 20 s gives 20400.
int LoggerAutoStopPeriodMs(double durationSeconds) {
    if (durationSeconds > 10.0) return static_cast<int>(durationSeconds * 1000.0 + 400.0);
    return static_cast<int>(durationSeconds * 24000.0 / 22.05 + 400.0);
}

// The period shrinks in steps as the rate index grows, from 1000 ms at index 4 and below to 1 ms
// above index 15.
int OscReArmPeriodMs(int rateIndex) {
    if (rateIndex <= 4) return 1000;
    if (rateIndex <= 6) return 500;
    if (rateIndex == 7) return 300;
    if (rateIndex <= 15) return 50;
    return 1;
}

// The step is a percentage of the plot width, stretched by the time base's factor. Step 50 at
// index 0 on a plot 500 wide gives 50 * 1.67 = 83.5 %, so 417.5, cut to 417. An index outside the
// table takes factor 1, and the right edge is then reached at step 100. The result is not clipped:
// the caller compares it with the width to find the end.
int PlaybackCursorX(int step, int timeBaseIndex, int plotWidth) {
    const double factor = timeBaseIndex >= 0 && timeBaseIndex < static_cast<int>(kCursorFactors.size())
                              ? kCursorFactors[static_cast<size_t>(timeBaseIndex)]
                              : 1.0;
    return static_cast<int>(step * factor / 100.0 * plotWidth);
}

std::string ZeroedChannelsText(const std::vector<int>& channels) {
    std::string text = "Channel ";
    for (size_t i = 0; i < channels.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(channels[i]);
    }
    return text + " is zeroed.";
}

// All members are references taken from the link control or the caller, so both arguments must
// outlive this object. The heartbeat has no copy of the link state: what it changes, the link
// control sees. m_ViewHost serves timers and controls, m_Host the drawing and the other features'
// steps.
LoggerHeartbeat::LoggerHeartbeat(LoggerLinkControl& control, LoggerHeartbeatHost& host)
    : m_Program(control.SharedState()), m_Control(control), m_Host(host), m_State(control.State()),
      m_ViewHost(control.Host()), m_Handover(control.Handover()) {}

// The tail runs on the tick of any timer, not just the poll timer. Its order matters: the link is
// looked for and tested for loss before anything is polled, so a link found lost in this tick gets
// no poll.
void LoggerHeartbeat::OnTimer(int id) {
    RunTimerStep(id);

    CheckLinkPresence();
    CheckLinkLoss();
    ActOnReplyKind();
    if (id == kRemoteToggleTimer) RunRemoteRequests();
    if (id == kLoggerPollTimer && m_State.m_LinkConnected && m_State.m_StreamStopped) PollLogger();
    ShowBannerAndControls();
    if (!m_State.m_StreamStopped) m_ViewHost.RefreshForm();
    // The flag is tested again here because ShowBannerAndControls may just have reconnected the
    // link, and the blink must not then draw the disconnected text.
    if (id == kBannerBlinkTimer && !m_State.m_LinkConnected && InUsbInput(m_Program.acquisition))
        BlinkDisconnectedBanner();
    if (id == kOscReArmTimer) ReArmOscilloscope();
}

void LoggerHeartbeat::RunTimerStep(int id) {
    switch (id) {
        case kCameraTimer: m_Host.ShowCameraFrame(); break;
        case kBoxCalibrationTimer: m_Host.RunBoxCalibrationStep(); break;
        case kOnePointCalibrationTimer:
        case kTwoPointCalibrationTimer:
        case kThreePointCalibrationTimer: m_Host.RunCalibrationPointStep(id); break;
        case kSystemFileTimer:
            // A one-shot timer: it is killed before its step, so a step that sets it again keeps
            // the new timer.
            m_ViewHost.KillTimer(kSystemFileTimer);
            m_Host.SaveSystemFileStep();
            break;
        case kSensorChangeTimer:
            m_ViewHost.KillTimer(kSensorChangeTimer);
            m_Host.AfterSensorChangeStep();
            break;
        case kSoundAutoStopTimer:
            if (m_Host.CaptureRunning()) {
                m_Host.OnScopeOnOff();
                platform::MessageBox(kRunCompletedText, kApplicationTitle, platform::MB_ICONINFORMATION);
                m_Host.SaveDocumentToPath(m_Control.Variant() == 5 ? "log_autosave.vq6" : "log_autosave.vq3");
            }
            // Killed outside the condition, so the timer also ends when the capture had already
            // stopped some other way.
            m_ViewHost.KillTimer(kSoundAutoStopTimer);
            break;
        case kPlaybackCursorTimer: StepPlaybackCursor(); break;
        case kZeroingTimer: FinishZeroing(); break;
        case kLoggerAutoStopTimer:
            // Acts only on a timed run in progress. The timer is killed inside this branch, so a
            // tick that finds no such run leaves it going.
            if (m_Program.acquisition.loggingRuns != 0 && m_Program.loggerControl.timedRunActive) {
                m_Host.OnScopeOnOff();
                m_ViewHost.KillTimer(kLoggerAutoStopTimer);
                platform::MessageBox(kRunCompletedText, kApplicationTitle, platform::MB_ICONINFORMATION);
            }
            break;
        case kCursorHoldTimer: m_ViewHost.KillTimer(kCursorHoldTimer); break;
        // The poll, remote-toggle, banner-blink and re-arm timers have no case here, since OnTimer
        // handles them after the link checks.
        default: break;
    }
}

// Moves the cursor on by one step and ends its timer once it passes the right edge. At time-base
// index 0 on a plot 500 wide, step 59 lands on 492 and is drawn, while step 60 gives 501 and kills
// the timer. The step also counts while another display mode is shown, so the cursor keeps its
// pace when a channel view returns.
void LoggerHeartbeat::StepPlaybackCursor() {
    const bool drawn = m_Program.display.displayMode >= DisplayMode::Channel1 &&
                       m_Program.display.displayMode <= DisplayMode::Channel3;
    const int width = m_Host.PlotWidth();
    // The old cursor is erased at the position worked out from the step before it is raised; after
    // the increment the erase would miss it. Step 0 means that none has been drawn yet.
    if (m_Program.loggerControl.cursorStep > 0 && drawn)
        m_Host.ErasePlaybackCursor(
            PlaybackCursorX(m_Program.loggerControl.cursorStep, m_Program.acquisition.timeBaseIndex, width));
    ++m_Program.loggerControl.cursorStep;
    const int x = PlaybackCursorX(m_Program.loggerControl.cursorStep, m_Program.acquisition.timeBaseIndex, width);
    if (x < width) {
        if (drawn) m_Host.DrawPlaybackCursor(x);
    } else {
        m_ViewHost.KillTimer(kPlaybackCursorTimer);
    }
    m_Host.ShowBackBuffer();
    m_Host.PaintScope();
    m_Host.ShowBackBuffer();
}

void LoggerHeartbeat::FinishZeroing() {
    m_ViewHost.KillTimer(kZeroingTimer);
    if (m_Host.CaptureRunning()) m_Host.OnScopeOnOff();
    const ZeroingOutcome outcome = m_Host.TakeZeroingOutcome();
    // Zeroing had switched manual sampling to automatic. This puts the manual mode back, with its
    // point count at zero and the two radio buttons to match.
    if (outcome.switchedManualToAuto) {
        m_Program.document.manualSampling = 1;
        m_Program.document.manualPointCount = 0;
        m_ViewHost.SetControlChecked(kManualRadioControl, true);
        m_ViewHost.SetControlChecked(kAutoRadioControl, false);
    }
    std::vector<int> zeroed;
    for (int channel : outcome.chosenChannels) {
        // Channels count from 1 and the sensor table from 0. A number outside the table, or a
        // channel whose sensor code is 0, is left out of the message: channels 2 and 4 chosen with
        // no code on 4 reports channel 2 alone.
        if (channel >= 1 && channel <= static_cast<int>(m_Program.acquisition.channelSensor.size()) &&
            m_Program.acquisition.channelSensor[static_cast<size_t>(channel - 1)] != 0)
            zeroed.push_back(channel);
    }
    platform::MessageBox(ZeroedChannelsText(zeroed), kApplicationTitle);
}

// With a link up, this only refreshes the status text, where a running import comes before the
// variant's own text. Without one it tries the HID link first and the transport only if that
// fails. The tick that connects sets no text; the next one does.
void LoggerHeartbeat::CheckLinkPresence() {
    if (m_State.m_LinkConnected) {
        std::string text;
        if (m_Program.acquisition.importRuns != 0) {
            text = kImportingText;
        } else if (m_Control.Variant() == 5) {
            text = m_State.m_TransferError ? kDataLossText : kKslConnectedText;
        } else if (m_Control.Variant() == 4) {
            text = kAvivoConnectedText;
        } else {
            text = m_Program.loggerControl.interfaceKind == 1 ? kLqConnectedText : kKyrConnectedText;
        }
        m_State.m_LoggerStatusText.Set(text);
        return;
    }
    if (m_Control.HidLink().Open()) {
        m_State.m_LinkConnected = true;
        // A reply awaited from the earlier connection would otherwise hold back the first poll on
        // the new one.
        m_State.m_ReplyPending = false;
        // Tells CheckLinkLoss to test the HID link instead of the transport.
        m_Control.m_HidLinkActive = true;
        return;
    }
    CFTDIUSBIF* transport = m_Control.Transport();
    const bool connected = transport && transport->Connect(m_Control.UsesFtdi()) == 0;
    m_State.m_LinkConnected = connected;
    if (connected) m_State.m_ReplyPending = false;
}

// Tests whichever link is in use and, on a loss, brings the shared link state back to
// disconnected. The transport is asked even when m_LinkConnected is already false, so the steps
// below must bear being repeated.
void LoggerHeartbeat::CheckLinkLoss() {
    bool lost = false;
    std::string status;
    if (m_Control.m_HidLinkActive) {
        // The HID link closes itself when a read finds it gone; without this the view would show a
        // lost HID logger as connected and never look for it again.
        if (m_State.m_LinkConnected && !m_Control.HidLink().IsOpen()) {
            // From the next tick on, the loss check looks at the transport again.
            m_Control.m_HidLinkActive = false;
            lost = true;
            status = m_Control.HidLink().StatusText();
        }
    } else if (CFTDIUSBIF* transport = m_Control.Transport()) {
        if (transport->CheckConnection(m_Control.UsesFtdi()) != 0) {
            lost = true;
            status = transport->m_StatusText;
        }
    }
    if (!lost) return;
    // Only a capture that takes its data from the logger is stopped; one from another input goes
    // on.
    if (m_Host.CaptureRunning() && InUsbInput(m_Program.acquisition)) m_Host.OnScopeOnOff();
    m_State.m_LinkConnected = false;
    // Left set, these two flags would block PollLogger after a reconnect: a running list load
    // keeps back variant 5's status request, and a pending reply keeps the other variants from
    // sending at all.
    m_State.m_SensorListLoadRunning = false;
    m_State.m_ReplyPending = false;
    m_State.m_LoggerStatusText.Set(status);
    m_Host.OnSensorSetVersion(m_State.m_LoggerType, 0, m_State.m_nSensorSet);
    m_ViewHost.RefreshForm();
    if (!m_State.m_StreamStopped) m_State.m_StreamEnded = true;
}

// Acts once on the kind of reply left in m_TimerReplyKind and sets it back to 0. Kind 1 also
// starts the one-second poll, unless the logger's information is still awaited, and begins an
// upload that is ready.
void LoggerHeartbeat::ActOnReplyKind() {
    switch (m_State.m_TimerReplyKind.load()) {
        case 1:
            m_ViewHost.RefreshForm();
            if (!m_State.m_AwaitingInfo) m_ViewHost.SetTimer(kLoggerPollTimer, 1000);
            m_ViewHost.RefreshForm();
            m_State.m_TimerReplyKind = 0;
            if (m_State.m_UploadReady) StartUpload();
            break;
        case 2:
            m_ViewHost.RefreshForm();
            m_State.m_TimerReplyKind = 0;
            break;
        case 0:
            // Repeated on each tick, whatever its timer, until the information has come or a reply
            // kind is set.
            if (m_State.m_AwaitingInfo) m_Control.SendStatusRequest();
            break;
        default: break;
    }
}

// Prepares the receiving side in full before the logger is told to send: parser, file, sample
// store, buffers and recording thread, then the command.
void LoggerHeartbeat::StartUpload() {
    m_State.m_UploadReady = false;
    m_Control.RequestParserReset();
    // Without an open file the recording thread would write the upload nowhere: the upload does
    // not start, and the link goes back to its polls.
    if (!m_Host.OpenUploadFile(m_Control.m_UploadPath) || m_Control.m_UploadPath.empty()) {
        m_Program.acquisition.importRuns = 0;
        m_ViewHost.SetTimer(kLoggerPollTimer, 1000);
        return;
    }
    m_State.m_StreamEnded = false;
    m_ViewHost.ResetSampleStore();
    if (!m_ViewHost.AllocateLoggerBuffers()) return;
    m_Host.StartRecordingThread();
    // Gives the recording thread 50 ms to get going before the command brings in data.
    m_ViewHost.Sleep(50);
    m_Control.SendFileUploadCommand();
}

void LoggerHeartbeat::RunRemoteRequests() {
    // The exchange reads and clears the request in one step, so one raised on another thread in
    // between is not lost.
    if (m_State.m_RemoteToggleRequest.exchange(false)) m_Host.OnScopeOnOff();
    if (m_State.m_RemoteStopRequest.exchange(false)) {
        m_Host.OnScopeOnOff();
        m_Program.document.stoppedByLogger = 1;
    }
}

// Sends at most one frame per poll tick. Variants other than 5 are polled with the set-up frame
// and wait while a reply is outstanding. Variant 5 answers silence with an acknowledge, repeats a
// set-up not yet acknowledged, and otherwise asks for the status.
void LoggerHeartbeat::PollLogger() {
    if (m_Control.Variant() != 5) {
        if (m_State.m_ReplyPending) return;
        m_State.m_ReplyPending = true;
        m_Control.SendSetupInfo();
        return;
    }
    if (m_State.m_ReplyPending) {
        // The last poll went unanswered.
        m_Control.SendAcknowledge();
        return;
    }
    // Set before the frame goes out, so that it cannot overwrite the clearing done for a quick
    // reply.
    m_State.m_ReplyPending = true;
    if (m_State.m_SetupUnacknowledged) {
        // The scope button is locked while the set-up goes out, so no run can be switched on from
        // it meanwhile.
        m_ViewHost.EnableControl(kScopeButtonControl, false);
        m_Control.SendSetupInfo();
        m_ViewHost.EnableControl(kScopeButtonControl, true);
        return;
    }
    // The reply flag is already set here, so unless it is cleared meanwhile the next poll tick
    // sends an acknowledge.
    if (m_State.m_SensorListLoadRunning) return;
    if (m_Handover.dropCounterCheck.exchange(0, std::memory_order_acq_rel) != 0) CheckDropCounters();
    m_Control.SendStatusRequest();
}

// Counts the drop counters on channels 1 to 5 under either sensor code. One leads to its set-up
// for that channel, several only to a message, none to nothing. channelSensor must hold at least
// five entries, as the index is not checked.
void LoggerHeartbeat::CheckDropCounters() {
    int count = 0;
    int first = 0;
    for (int channel = 1; channel <= 5; ++channel) {
        const int code = m_Program.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
        if (code == kDropCounterSensor || code == kDropCounterSensorAlt) {
            if (count == 0) first = channel;
            ++count;
        }
    }
    if (count > 1) {
        platform::MessageBox(kTwoDropCountersText, kApplicationTitle);
    } else if (count == 1) {
        // Kept over the set-up, which may change the display mode, and put back before the
        // repaint.
        const int displayMode = m_Program.display.displayMode;
        m_Host.RunDropCounterSetup(first);
        m_Program.display.displayMode = ToDisplayMode(displayMode);
        m_Host.Repaint();
    }
}

// The cases are tested in order of precedence: analysis mode locks all five controls, then comes a
// logging run, then the idle state without and with oscilloscope mode.
void LoggerHeartbeat::EnableLoggerControls() {
    const auto enable = [this](std::initializer_list<int> ids, bool enabled) {
        for (int id : ids) m_ViewHost.EnableControl(id, enabled);
    };
    if (m_Program.acquisition.analysisMode != 0) {
        enable({kFileNumberComboControl, kFileNumberLabelControl, kInterfaceLabelControl, kImportButtonControl,
                kOscCheckControl},
               false);
    } else if (m_Program.acquisition.loggingRuns != 0) {
        enable({kFileNumberComboControl}, false);
        if (OscStreamRunning()) enable({kOscCheckControl}, false);
        // During a run the import button is enabled only if the run is itself an import.
        enable({kImportButtonControl}, m_Program.acquisition.importRuns != 0);
    } else if (m_Program.acquisition.loggerOscMode == 0) {
        // The import button is not in this list, so it keeps the state it had.
        enable({kFileNumberComboControl, kFileNumberLabelControl, kInterfaceLabelControl, kOscCheckControl}, true);
    } else {
        enable({kFileNumberComboControl, kFileNumberLabelControl, kInterfaceLabelControl, kImportButtonControl}, false);
        // Oscilloscope mode can be switched off only while its stream is not running.
        enable({kOscCheckControl}, !OscStreamRunning());
    }
}

// For an input other than USB it just disables the logger controls and draws nothing. With a link
// it blanks the banner and sets the controls; without one it disables them and tries the transport
// once more, so a link lost earlier in this tick may come back here. The controls are then enabled
// on the next tick.
void LoggerHeartbeat::ShowBannerAndControls() {
    const std::initializer_list<int> loggerControls = {kFileNumberLabelControl, kInterfaceLabelControl,
                                                       kFileNumberComboControl, kImportButtonControl, kOscCheckControl};
    if (!InUsbInput(m_Program.acquisition)) {
        for (int id : loggerControls) m_ViewHost.EnableControl(id, false);
        m_ViewHost.RefreshForm();
        return;
    }
    if (m_State.m_LinkConnected) {
        m_BannerText = std::string(22, ' ');
        m_Host.DrawBanner(m_BannerText);
        EnableLoggerControls();
    } else {
        for (int id : loggerControls) m_ViewHost.EnableControl(id, false);
        CFTDIUSBIF* transport = m_Control.Transport();
        if (transport && transport->Connect(m_Control.UsesFtdi()) == 0) {
            if (m_Control.UsesFtdi()) transport->FtResetDevice();
            m_State.m_LinkConnected = true;
            // The variants other than 4 and 5 need their old link state dropped and their
            // acquisition buffers allocated afresh on a reconnect.
            if (m_Control.Variant() != 4 && m_Control.Variant() != 5) {
                m_Host.DropLinkState();
                m_Host.AllocateAcquisitionBuffers(MaxDurationIndex(m_Program.acquisition.inputType),
                                                  m_Program.acquisition.timeBaseIndex);
                m_BannerText = std::string(32, ' ');
            }
        }
        m_State.m_ReplyPending = false;
    }
    m_ViewHost.RefreshForm();
    // A line of blanks first, because a shorter status text would leave the end of a longer one
    // standing.
    m_Host.DrawStatusLine(std::string(56, ' '));
    m_Host.DrawStatusLine(std::string(8, ' ') + m_State.m_LoggerStatusText.Get());
    m_Host.ShowBackBuffer();
}

void LoggerHeartbeat::BlinkDisconnectedBanner() {
    m_BlinkPhase = m_BlinkPhase ? 0 : 1;
    std::string text;
    switch (m_Control.Variant()) {
        case 5: text = kKslDisconnectedText; break;
        case 4: text = kAvivoDisconnectedText; break;
        default: text = m_Program.loggerControl.interfaceKind == 1 ? kLqDisconnectedText : kKyrDisconnectedText; break;
    }
    if (m_BlinkPhase) {
        // For variant 4 the disconnected text also goes to the status line, drawn on the next
        // tick.
        if (m_Control.Variant() == 4) m_State.m_LoggerStatusText.Set(text);
        m_BannerText = text;
    } else {
        // Blanks of the same width wipe the text drawn in the other phase.
        m_BannerText = std::string(text.size(), ' ');
    }
    m_Host.DrawBanner(m_BannerText);
}

// Has three outcomes: a stream that has ended stops the logger and this timer, a received frame or
// a re-arm request starts the next acquisition, and otherwise the status line shows that the
// trigger is still awaited.
void LoggerHeartbeat::ReArmOscilloscope() {
    if (!OscStreamRunning()) {
        m_Control.StopLogger();
        m_ViewHost.KillTimer(kOscReArmTimer);
        return;
    }
    if (m_Handover.frameReceived.load(std::memory_order_acquire) != 0 ||
        m_Handover.reArmRequest.load(std::memory_order_acquire) != 0) {
        // A new start goes out only when the stream is idle, so a stream still coming in is not
        // cut into.
        if (m_State.m_StreamIdle) m_Control.StartLoggerAcquisition();
        m_Handover.reArmRequest.store(0, std::memory_order_release);
        return;
    }
    m_BlinkPhase = m_BlinkPhase ? 0 : 1;
    std::string text;
    if (m_BlinkPhase) {
        text = m_State.m_ActiveChannelCount == 0 ? kNoSensorSelectedText : kDataNotTriggeredText;
    } else {
        // The text stays, blanked on every fourth tick of this phase.
        if (++m_BlinkCount % 4 != 0) return;
        // Both texts are 18 characters long, so these blanks wipe either of them.
        text = std::string(std::string(kDataNotTriggeredText).size(), ' ');
    }
    m_Host.DrawStatusLine(std::string(8, ' ') + text);
    m_Host.ShowBackBuffer();
}

// Setting a running timer restarts it from the present time. The period is at least 1, because
// with 0 the due time would stand still and Advance would loop for ever.
void ManualTimerClock::SetTimer(int id, int milliseconds) {
    m_Timers[id] = Entry{std::max(milliseconds, 1), m_Now + std::max(milliseconds, 1)};
}

void ManualTimerClock::KillTimer(int id) { m_Timers.erase(id); }

int ManualTimerClock::Period(int id) const {
    const auto found = m_Timers.find(id);
    return found == m_Timers.end() ? 0 : found->second.period;
}

// Each pass looks for the earliest tick due up to the target and starts over, since onTick may
// have changed the timers. With timer 1 at 100 ms and timer 2 at 250 ms, advancing by 300 from the
// start ticks 1 at 100 and 200, 2 at 250 and 1 at 300. On equal times the lower id goes first.
void ManualTimerClock::Advance(int milliseconds, const std::function<void(int)>& onTick) {
    const int64_t target = m_Now + milliseconds;
    for (;;) {
        auto next = m_Timers.end();
        for (auto it = m_Timers.begin(); it != m_Timers.end(); ++it) {
            if (it->second.due <= target && (next == m_Timers.end() || it->second.due < next->second.due)) next = it;
        }
        if (next == m_Timers.end()) break;
        // The clock stands at the tick's own time during the callback, so a timer set there counts
        // from that moment and may still fall due in this same call.
        m_Now = next->second.due;
        // The next due time is set and the id copied before the callback, which may kill this
        // timer and so make the iterator invalid.
        next->second.due += next->second.period;
        const int id = next->first;
        if (onTick) onTick(id);
    }
    m_Now = target;
}
