// The view's timer handler: the timers' own steps and the tail that keeps the logger link alive.
#include <gtest/gtest.h>

#include "acquisition/logger_heartbeat.h"
#include "fake_logger_view.h"

namespace {

using testing_support::LoggerLinkRig;
using Codes = std::vector<int>;

// Holds no state. The tests that need a link build their own LoggerLinkRig, so flags and recorded
// calls never carry over from one test to the next.
struct HeartbeatTest : ::testing::Test {};

// The parameter is the timer id handed to Tick, so the test below runs once for each id in the
// list.
class EveryTimerId : public ::testing::TestWithParam<int> {};

// The link check belongs to the tail of the handler, which has to run whatever the id is. A branch
// for one timer that returned early would leave an unplugged logger unnoticed on that timer.
TEST_P(EveryTimerId, NoticesAnUnpluggedLoggerAndReconnectsAfterReplug) {
    LoggerLinkRig rig;
    rig.Connect();
    // Without a working link at the start, the later checks for a lost link would pass without
    // proving anything.
    ASSERT_TRUE(rig.state.m_LinkConnected);
    // The flags get the opposite of the values expected after the unplugging, so each check shows
    // a change made by the tick. The sensor set 52 comes back as the last number of the
    // OnSensorSetVersion call.
    rig.view.captureRunning = true;
    rig.state.m_ReplyPending = true;
    rig.state.m_StreamStopped = false;
    rig.state.m_nSensorSet = 52;
    rig.state.m_LoggerType = 1;

    rig.view.box.Unplug();
    // Tick hands the id straight to the handler. No timer has to be running and no clock time
    // passes.
    rig.Tick(GetParam());

    EXPECT_FALSE(rig.state.m_LinkConnected);
    EXPECT_FALSE(rig.state.m_ReplyPending);
    EXPECT_TRUE(rig.state.m_StreamEnded);
    EXPECT_FALSE(rig.view.captureRunning);  // the scope was stopped
    EXPECT_TRUE(rig.view.Called("OnSensorSetVersion 1 0 52"));
    EXPECT_EQ(rig.state.m_LoggerStatusText.Get(), rig.transport->m_StatusText);

    rig.view.box.Replug();
    rig.Tick(GetParam());
    EXPECT_TRUE(rig.state.m_LinkConnected);
    rig.Tick(GetParam());  // the status text follows on the tick after the reconnection
    EXPECT_EQ(rig.state.m_LoggerStatusText.Get(), kKslConnectedText);
}

// The named timers each have steps of their own before the tail; the bare 99 covers an id given as
// a plain number.
INSTANTIATE_TEST_SUITE_P(Ids, EveryTimerId,
                         ::testing::Values(kCameraTimer, kBoxCalibrationTimer, kOnePointCalibrationTimer,
                                           kSystemFileTimer, kSensorChangeTimer, kSoundAutoStopTimer,
                                           kPlaybackCursorTimer, kZeroingTimer, kRemoteToggleTimer, kLoggerPollTimer,
                                           kBannerBlinkTimer, kLoggerAutoStopTimer, kOscReArmTimer, kCursorHoldTimer,
                                           99));

// m_ReplyPending chooses the command. The first tick finds it clear, sends a status request and
// sets it; each later tick then sends an acknowledge until a reply clears it, and the tick after
// that asks for the status again.
TEST_F(HeartbeatTest, UnansweredPollIsAcknowledgedOncePerTick) {
    LoggerLinkRig rig;
    rig.Connect();

    rig.Tick(kLoggerPollTimer);
    EXPECT_TRUE(rig.state.m_ReplyPending);
    rig.Tick(kLoggerPollTimer);
    rig.Tick(kLoggerPollTimer);
    EXPECT_EQ(rig.view.Commands(), (Codes{kCommandStatusRequest, kCommandAcknowledge, kCommandAcknowledge}));

    rig.state.m_ReplyPending = false;  // a reply came
    rig.Tick(kLoggerPollTimer);
    EXPECT_EQ(rig.view.Commands().back(), kCommandStatusRequest);
}

// The outstanding set-up takes the place of the status request on this tick, so exactly one
// command goes out. The button is checked after the tick, when it has to be enabled again.
TEST_F(HeartbeatTest, PollRepeatsAnUnacknowledgedSetUpWithTheScopeButtonDisabled) {
    LoggerLinkRig rig;
    rig.Connect();
    rig.state.m_SetupUnacknowledged = true;

    rig.Tick(kLoggerPollTimer);

    EXPECT_EQ(rig.view.Commands(), Codes{kCommandSetup});
    EXPECT_TRUE(rig.view.enabledControls[kScopeButtonControl]);
}

TEST_F(HeartbeatTest, PollWaitsWhileAStreamRuns) {
    LoggerLinkRig rig;
    rig.Connect();
    // A false m_StreamStopped means data is still coming in, and the poll must then put no command
    // of its own on the link.
    rig.state.m_StreamStopped = false;

    rig.Tick(kLoggerPollTimer);

    EXPECT_TRUE(rig.view.Commands().empty());
}

TEST_F(HeartbeatTest, TwoDropCountersGiveTheMessageAndTheStatusRequestStillGoesOut) {
    LoggerLinkRig rig;
    rig.Connect();
    // The two sensor codes differ, yet both count as drop counters, so channels 1 and 3 together
    // make the forbidden pair.
    rig.program.acquisition.channelSensor[0] = kDropCounterSensor;
    rig.program.acquisition.channelSensor[2] = kDropCounterSensorAlt;
    rig.handover.dropCounterCheck = 1;

    rig.Tick(kLoggerPollTimer);

    ASSERT_EQ(rig.view.boxes.Boxes().size(), 1u);
    EXPECT_EQ(rig.view.boxes.Boxes()[0].text, kTwoDropCountersText);
    EXPECT_FALSE(rig.view.Called("RunDropCounterSetup 1"));
    EXPECT_EQ(rig.view.Commands(), Codes{kCommandStatusRequest});
    // The check is a one-shot request. It is cleared even when the set-up is refused; otherwise
    // the message box would come back on every poll.
    EXPECT_EQ(rig.handover.dropCounterCheck, 0);
}

TEST_F(HeartbeatTest, OneDropCounterRunsItsSetUpAndKeepsTheDisplayMode) {
    LoggerLinkRig rig;
    rig.Connect();
    // channelSensor counts from 0 and the set-up call from 1, so index 1 is expected as channel 2.
    rig.program.acquisition.channelSensor[1] = kDropCounterSensor;
    rig.handover.dropCounterCheck = 1;
    rig.program.display.displayMode = DisplayMode::Channel6;

    rig.Tick(kLoggerPollTimer);

    EXPECT_TRUE(rig.view.Called("RunDropCounterSetup 2"));
    EXPECT_EQ(rig.program.display.displayMode, DisplayMode::Channel6);
    // The repaint has to follow the set-up, so that the screen shows the state the set-up leaves
    // behind.
    EXPECT_LT(rig.view.IndexOf("RunDropCounterSetup 2"), rig.view.IndexOf("Repaint"));
    EXPECT_EQ(rig.view.Commands(), Codes{kCommandStatusRequest});
}

TEST_F(HeartbeatTest, AnnouncedUploadOpensTheFileStartsTheRecorderThenAsksForTheData) {
    LoggerLinkRig rig;
    rig.Connect();
    // The upload is announced by the reply kind and the ready flag together. The tick comes from
    // the blink timer, which shows that this step isn't tied to the poll timer.
    rig.state.m_TimerReplyKind = 1;
    rig.state.m_UploadReady = true;

    rig.Tick(kBannerBlinkTimer);

    const int opened = rig.view.IndexOf("OpenUploadFile");
    const int allocated = rig.view.IndexOf("AllocateLoggerBuffers");
    const int recording = rig.view.IndexOf("StartRecordingThread");
    const int paused = rig.view.IndexOf("Sleep 50");
    // Guards the chain of comparisons: a negative index for a call that was not found would
    // satisfy the next line by itself.
    ASSERT_GE(opened, 0);
    EXPECT_LT(opened, allocated);
    EXPECT_LT(allocated, recording);
    // File, buffers and recorder have to be in place before the data is requested, as the logger's
    // answer needs somewhere to go. The pause comes after the recorder's start.
    EXPECT_LT(recording, paused);
    EXPECT_EQ(rig.view.Commands(), Codes{kCommandUploadData});
    EXPECT_FALSE(rig.control.m_UploadPath.empty());
    // Both announcement flags are used up by the tick, so the next one doesn't open a second file
    // and ask for the data again.
    EXPECT_FALSE(rig.state.m_UploadReady);
    EXPECT_EQ(rig.state.m_TimerReplyKind, 0);
    EXPECT_TRUE(rig.state.m_ParserResetRequested);
    EXPECT_EQ(rig.view.clock.Period(kLoggerPollTimer), 1000);
}

TEST_F(HeartbeatTest, UploadWithoutAnOpenFileDoesNotStart) {
    LoggerLinkRig rig;
    rig.Connect();
    rig.view.uploadFileOpens = false;
    // Set to 1 so that the return to 0 can be seen. A failed open has to end the import, or the
    // status line would go on reporting one.
    rig.program.acquisition.importRuns = 1;
    rig.state.m_TimerReplyKind = 1;
    rig.state.m_UploadReady = true;

    rig.Tick(kBannerBlinkTimer);

    EXPECT_FALSE(rig.view.Called("StartRecordingThread"));
    EXPECT_TRUE(rig.view.Commands().empty());
    EXPECT_EQ(rig.program.acquisition.importRuns, 0);
    // The poll timer runs at 1000 ms after a failed open as well, so the link is still looked
    // after.
    EXPECT_EQ(rig.view.clock.Period(kLoggerPollTimer), 1000);
}

TEST_F(HeartbeatTest, InformationAwaitedIsAskedForOnEveryTick) {
    LoggerLinkRig rig(4);
    rig.Connect();
    rig.state.m_AwaitingInfo = true;

    // Two different timers, neither of them the poll, each send a request. The ticks leave
    // m_AwaitingInfo set, so the asking goes on until something else clears it.
    rig.Tick(kBannerBlinkTimer);
    rig.Tick(kCursorHoldTimer);

    EXPECT_EQ(rig.view.Commands(), (Codes{kCommandStatusRequest, kCommandStatusRequest}));
}

TEST_F(HeartbeatTest, ZeroingEndNamesTheZeroedChannelsWithSensors) {
    LoggerLinkRig rig;
    rig.Connect();
    // Sensor indices count from 0 and chosen channels from 1: indices 1 and 3 are channels 2 and
    // 4. Channel 3 was chosen but has no sensor, so the message leaves it out.
    rig.program.acquisition.channelSensor[1] = 12;
    rig.program.acquisition.channelSensor[3] = 40;
    rig.view.zeroing.chosenChannels = {2, 3, 4};  // channel 3 has no sensor
    rig.view.zeroing.switchedManualToAuto = true;
    rig.view.captureRunning = true;
    rig.view.SetTimer(kZeroingTimer, 1200);

    rig.Tick(kZeroingTimer);

    ASSERT_EQ(rig.view.boxes.Boxes().size(), 1u);
    EXPECT_EQ(rig.view.boxes.Boxes()[0].text, "Channel 2, 4 is zeroed.");
    EXPECT_EQ(rig.view.boxes.Boxes()[0].caption, "Vantiro");
    EXPECT_FALSE(rig.view.captureRunning);
    EXPECT_FALSE(rig.view.clock.IsRunning(kZeroingTimer));
    // Zeroing had switched manual sampling to automatic, so its end must restore both the
    // document's setting and the pair of radio buttons; one without the other would show the wrong
    // mode.
    EXPECT_EQ(rig.program.document.manualSampling, 1);
    EXPECT_TRUE(rig.view.checkedControls[kManualRadioControl]);
    EXPECT_FALSE(rig.view.checkedControls[kAutoRadioControl]);
}

TEST_F(HeartbeatTest, AutoStopPeriods) {
    struct Case {
        double duration;
        int logger;
        int sound;
    };
    // The sound period is duration x 1000 + 400. The logger rows up to 10 fit duration x 1088.4 +
    // 400, so 5 gives 5442 + 400 = 5842 and 1 gives 1488 with the fraction dropped. The rows for
    // 30 and 60 have no such stretch and equal the sound period.
    for (const Case c : {Case{5, 5842, 5400}, Case{1, 1488, 1400}, Case{10, 11284, 10400}, Case{30, 30400, 30400},
                         Case{60, 60400, 60400}}) {
        EXPECT_EQ(LoggerAutoStopPeriodMs(c.duration), c.logger) << c.duration;
        EXPECT_EQ(SoundAutoStopPeriodMs(c.duration), c.sound) << c.duration;
    }
    // The pairs sit on both sides of each step: the period changes between indices 4 and 5, 6 and
    // 7, 7 and 8, and 15 and 16.
    const std::vector<std::pair<int, int>> reArm = {{0, 1000}, {4, 1000}, {5, 500}, {6, 500},
                                                    {7, 300},  {8, 50},   {15, 50}, {16, 1}};
    for (const auto& [index, period] : reArm) EXPECT_EQ(OscReArmPeriodMs(index), period) << index;
}

TEST_F(HeartbeatTest, LoggerAutoStopEndsATimedRun) {
    LoggerLinkRig rig;
    rig.Connect();
    rig.view.captureRunning = true;
    rig.view.SetTimer(kLoggerAutoStopTimer, 5842);
    rig.program.acquisition.loggingRuns = 1;

    // The timer firing is not enough to end a run. With timedRunActive at 0 the tick neither stops
    // the scope nor shows a message.
    rig.program.loggerControl.timedRunActive = 0;
    rig.Tick(kLoggerAutoStopTimer);
    EXPECT_TRUE(rig.view.captureRunning);
    EXPECT_TRUE(rig.view.boxes.Boxes().empty());

    rig.program.loggerControl.timedRunActive = 1;
    rig.Tick(kLoggerAutoStopTimer);
    EXPECT_FALSE(rig.view.captureRunning);
    // The timer must be gone after the run, or it would fire again and act on a run that has
    // already ended.
    EXPECT_FALSE(rig.view.clock.IsRunning(kLoggerAutoStopTimer));
    ASSERT_EQ(rig.view.boxes.Boxes().size(), 1u);
    EXPECT_EQ(rig.view.boxes.Boxes()[0].text, kRunCompletedText);
}

TEST_F(HeartbeatTest, SoundAutoStopStopsSavesAndKillsItself) {
    // No Connect call here: the sound timer does its work without a logger on the link.
    LoggerLinkRig rig;
    rig.view.captureRunning = true;
    rig.view.SetTimer(kSoundAutoStopTimer, 1400);

    rig.Tick(kSoundAutoStopTimer);

    EXPECT_FALSE(rig.view.captureRunning);
    EXPECT_TRUE(rig.view.Called("SaveDocumentToPath log_autosave.vq6"));
    EXPECT_FALSE(rig.view.clock.IsRunning(kSoundAutoStopTimer));
    ASSERT_EQ(rig.view.boxes.Boxes().size(), 1u);
    EXPECT_EQ(rig.view.boxes.Boxes()[0].flags, platform::MB_ICONINFORMATION);
}

TEST_F(HeartbeatTest, PlaybackCursorIsErasedWhereItWasDrawn) {
    LoggerLinkRig rig;
    rig.program.acquisition.timeBaseIndex = 5;
    // A tick erases the cursor at the current step, advances the step by one and draws it there.
    // The second tick therefore has to erase exactly where the first one drew, or a stale line
    // would stay on the plot.
    rig.program.loggerControl.cursorStep = 2;
    rig.view.SetTimer(kPlaybackCursorTimer, 100);

    rig.Tick(kPlaybackCursorTimer);
    rig.Tick(kPlaybackCursorTimer);

    // 3 x 1.017 / 100 x 1000 and 4 x 1.017 / 100 x 1000.
    const std::vector<std::string> cursor(rig.view.calls.begin() + 1, rig.view.calls.end());
    // Positions lose their fraction: step 2 is 20.34 and is used as 20, step 3 is 30.51 and step 4
    // is 40.68.
    EXPECT_EQ(cursor, (std::vector<std::string>{"Erase 20", "Draw 30", "Erase 30", "Draw 40"}));

    // Step 98 lies at 996.66, still inside the 1000 units of the plot. Step 99 would be at
    // 1006.83, so the timer is killed.
    rig.program.loggerControl.cursorStep = 98;  // the next step passes the plot's right edge
    rig.Tick(kPlaybackCursorTimer);
    EXPECT_FALSE(rig.view.clock.IsRunning(kPlaybackCursorTimer));
}

TEST_F(HeartbeatTest, BannerAndStatusTexts) {
    LoggerLinkRig rig;
    rig.Connect();

    rig.Tick(kCursorHoldTimer);
    EXPECT_EQ(rig.view.banners.back(), std::string(22, ' '));
    ASSERT_GE(rig.view.statusLines.size(), 2u);
    // The line is first overwritten with 56 spaces and then written with an indent of 8, so a
    // shorter text leaves no remains of a longer one.
    EXPECT_EQ(rig.view.statusLines[rig.view.statusLines.size() - 2], std::string(56, ' '));
    EXPECT_EQ(rig.view.statusLines.back(), std::string(8, ' ') + kKslConnectedText);

    rig.state.m_TransferError = true;
    rig.Tick(kCursorHoldTimer);
    EXPECT_EQ(rig.state.m_LoggerStatusText.Get(), kDataLossText);

    // The transfer error set above is not cleared by the test, so this also fixes the priority:
    // importing comes before data loss, and data loss before the connected text.
    rig.program.acquisition.importRuns = 1;
    rig.Tick(kCursorHoldTimer);
    EXPECT_EQ(rig.state.m_LoggerStatusText.Get(), kImportingText);
}

TEST_F(HeartbeatTest, DisconnectedBannerBlinksOnTimer26) {
    LoggerLinkRig rig;
    rig.Connect();
    rig.view.box.Unplug();

    rig.Tick(kBannerBlinkTimer);
    const std::string first = rig.view.banners.back();
    rig.Tick(kBannerBlinkTimer);
    const std::string second = rig.view.banners.back();

    // Which phase comes first is left open. One of the two ticks must show the text and the other
    // the same number of spaces, which covers it completely.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first == kKslDisconnectedText || second == kKslDisconnectedText);
    EXPECT_EQ((first == kKslDisconnectedText ? second : first),
              std::string(std::string(kKslDisconnectedText).size(), ' '));
    EXPECT_FALSE(rig.view.enabledControls[kOscCheckControl]);
    EXPECT_FALSE(rig.view.enabledControls[kImportButtonControl]);
}

// The steps build on one another: each changes a few flags of the same rig and keeps the rest, so
// their order matters.
TEST_F(HeartbeatTest, LoggerControlsFollowTheRunState) {
    LoggerLinkRig rig;
    rig.Connect();
    rig.state.m_StreamStopped = true;

    rig.Tick(kCursorHoldTimer);  // idle, outside oscilloscope mode
    EXPECT_TRUE(rig.view.enabledControls[kFileNumberComboControl]);
    EXPECT_TRUE(rig.view.enabledControls[kOscCheckControl]);

    rig.program.acquisition.loggingRuns = 1;  // logging
    rig.Tick(kCursorHoldTimer);
    EXPECT_FALSE(rig.view.enabledControls[kFileNumberComboControl]);
    EXPECT_FALSE(rig.view.enabledControls[kImportButtonControl]);

    rig.program.acquisition.loggingRuns = 0;
    // A running oscilloscope stream locks the same controls as logging does, although loggingRuns
    // is back at 0.
    rig.program.acquisition.loggerOscMode = 1;
    rig.handover.oscStreamRunning = 1;
    rig.Tick(kCursorHoldTimer);
    EXPECT_FALSE(rig.view.enabledControls[kFileNumberComboControl]);
    EXPECT_FALSE(rig.view.enabledControls[kOscCheckControl]);

    // The logger's controls are disabled for a soundcard input even with oscilloscope mode off and
    // no logging run.
    rig.program.acquisition.usbInput = 0;  // a soundcard input
    rig.program.acquisition.loggerOscMode = 0;
    rig.Tick(kCursorHoldTimer);
    EXPECT_FALSE(rig.view.enabledControls[kOscCheckControl]);
    EXPECT_FALSE(rig.view.enabledControls[kFileNumberLabelControl]);
}

TEST_F(HeartbeatTest, OscilloscopeIsReArmedOnlyWhenTheStreamIsIdle) {
    LoggerLinkRig rig;
    rig.ConnectOscilloscope(true);
    rig.state.m_AcquisitionMode = 4;
    // A request that meets a busy stream is dropped, not kept for later: the first tick clears it
    // without allocating buffers or sending a command.
    rig.state.m_StreamIdle = false;
    rig.handover.reArmRequest = 1;

    rig.Tick(kOscReArmTimer);
    EXPECT_FALSE(rig.view.Called("AllocateLoggerBuffers"));
    EXPECT_EQ(rig.handover.reArmRequest, 0);

    // The second re-arm comes from a received frame, with the stream now idle. The command list
    // covers both ticks, so its three entries also prove that the first one sent nothing. With
    // setupBeforeStart at 1, the set-up goes between the trigger and the start.
    rig.handover.frameReceived = 1;
    rig.state.m_StreamIdle = true;
    rig.program.loggerControl.setupBeforeStart = 1;
    rig.Tick(kOscReArmTimer);
    EXPECT_EQ(rig.view.Commands(), (Codes{kCommandTrigger, kCommandSetup, kCommandStart}));
    EXPECT_EQ(rig.handover.frameReceived, 0);
}

TEST_F(HeartbeatTest, OscilloscopeWaitingForATriggerBlinksItsStatus) {
    LoggerLinkRig rig;
    rig.ConnectOscilloscope(true);
    rig.state.m_ActiveChannelCount = 2;

    std::vector<std::string> shown;
    for (int tick = 0; tick < 8; ++tick) {
        // Cleared before each tick so that the size below counts the lines of this tick alone.
        rig.view.statusLines.clear();
        rig.Tick(kOscReArmTimer);
        // The tail draws two lines; the blink adds a third.
        if (rig.view.statusLines.size() == 3) shown.push_back(rig.view.statusLines.back());
    }
    const std::string text = std::string(8, ' ') + kDataNotTriggeredText;
    // The blank has the width of the text and the same indent, so writing it wipes the text
    // exactly. Of the eight ticks, four write the text, one writes this blank and three add no
    // line.
    const std::string blank = std::string(8, ' ') + std::string(std::string(kDataNotTriggeredText).size(), ' ');
    // Four ticks show the text; of the four others, every fourth blanks it.
    EXPECT_EQ(shown, (std::vector<std::string>{text, text, text, text, blank}));
}

TEST_F(HeartbeatTest, StoppedOscilloscopeStopsTheLoggerAndItsTimer) {
    LoggerLinkRig rig;
    rig.ConnectOscilloscope(false);
    rig.view.SetTimer(kOscReArmTimer, 300);

    rig.Tick(kOscReArmTimer);

    // One stop goes out and the timer ends with it, so the stop isn't repeated at the timer's next
    // period.
    EXPECT_EQ(rig.view.Commands(), Codes{kCommandStop});
    EXPECT_FALSE(rig.view.clock.IsRunning(kOscReArmTimer));
}

TEST_F(HeartbeatTest, RemoteRequestsOfTimer23ToggleTheScope) {
    LoggerLinkRig rig(4);
    rig.Connect();
    rig.state.m_RemoteToggleRequest = true;
    rig.Tick(kRemoteToggleTimer);
    EXPECT_TRUE(rig.view.captureRunning);
    EXPECT_EQ(rig.program.document.stoppedByLogger, 0);

    // The request has to survive the poll tick unchanged. The next tick of the remote timer then
    // stops the scope, marks the document as stopped by the logger and clears the request so that
    // it acts once.
    rig.state.m_RemoteStopRequest = true;
    rig.Tick(kLoggerPollTimer);  // only timer 23 acts on them
    EXPECT_TRUE(rig.view.captureRunning);
    rig.Tick(kRemoteToggleTimer);
    EXPECT_FALSE(rig.view.captureRunning);
    EXPECT_EQ(rig.program.document.stoppedByLogger, 1);
    EXPECT_FALSE(rig.state.m_RemoteStopRequest);
}

TEST_F(HeartbeatTest, LostHidLinkIsNoticedAndLookedForAgain) {
    LoggerLinkRig rig;
    // The rig isn't connected by hand here: the tick itself looks for a device and finds the HID
    // one.
    rig.hidDriver->present = true;
    rig.Tick(kBannerBlinkTimer);
    ASSERT_TRUE(rig.state.m_LinkConnected);
    ASSERT_TRUE(rig.control.m_HidLinkActive);

    // The device must be absent before the link is closed. The same tick that notices the loss
    // also searches again, and with the device still present it could reconnect before the checks.
    rig.hidDriver->present = false;
    rig.hidLink.Close();  // what a read does when the device is gone
    rig.Tick(kBannerBlinkTimer);

    EXPECT_FALSE(rig.state.m_LinkConnected);
    EXPECT_FALSE(rig.control.m_HidLinkActive);
    EXPECT_TRUE(rig.view.Called("OnSensorSetVersion 0 0 50"));
}

TEST_F(HeartbeatTest, ClockDrivesThePollAndTheBlinkAfterSetUp) {
    LoggerLinkRig rig;
    // Setting up the interface starts both timers. Over 3000 ms, three poll ticks mean a period of
    // 1000 ms and six blink ticks one of 500 ms.
    rig.control.OnInitUsbInterface();
    std::vector<int> ticks;

    rig.view.clock.Advance(3000, [&](int id) {
        ticks.push_back(id);
        rig.Tick(id);
    });

    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), kLoggerPollTimer), 3);
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), kBannerBlinkTimer), 6);
    // Nobody reads the box's replies here, so the first poll stays unanswered.
    EXPECT_EQ(rig.view.Commands(), (Codes{kCommandStatusRequest, kCommandAcknowledge, kCommandAcknowledge}));
}

TEST_F(HeartbeatTest, ClockRestartsATimerSetDuringItsTick) {
    ManualTimerClock clock;
    std::vector<int64_t> at;
    clock.SetTimer(24, 1000);
    clock.Advance(2500, [&](int id) {
        at.push_back(clock.Now());
        // Setting a running timer during its own tick replaces the period and counts from the
        // current time: 1000 + 100 = 1100, not the 2000 of the old period. It then repeats at
        // 1200, where the kill prevents a tick at 1300.
        if (at.size() == 1) clock.SetTimer(id, 100);
        if (at.size() == 3) clock.KillTimer(id);
    });
    EXPECT_EQ(at, (std::vector<int64_t>{1000, 1100, 1200}));
    // The clock runs on to the end of the requested span even when no timer is left.
    EXPECT_EQ(clock.Now(), 2500);
}

}  // namespace
