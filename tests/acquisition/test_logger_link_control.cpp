// The logger link's set-up, the stream's start and stop, Manual and Osc, against a fake view and the simulated box.
#include <gtest/gtest.h>

#include "acquisition/logger_link_control.h"
#include "fake_logger_view.h"
#include "state/acquisition_setup.h"

namespace {

using testing_support::LoggerLinkRig;
using Codes = std::vector<int>;

// Drives the logger link through a rig that joins the control object to a fake view, fake timers
// and a simulated box, and checks what comes out on the other side. A test prepares registry
// values, state flags or checked controls, calls one or more control methods, then reads the
// view's call log, the timer periods and the command codes the box received. Much of the behaviour
// hangs on state carried between calls: loggingRuns decides whether a toggle starts or stops,
// m_StreamStopped decides whether a stop runs the end step, and startArmed decides whether a
// manual start is let through.
struct LinkControlTest : ::testing::Test {};

struct DeviceChoiceCase {
    const char* name;
    // An empty optional means the registry value is not written at all, which is a different case
    // from a value that reads NO.
    std::optional<std::string> hishare;
    // What the fake port dialog returns; an empty optional stands for Cancel.
    std::optional<std::string> dialogAnswer;
    bool asks;
    std::string deviceName;
};

class LinkSetUpChoice : public ::testing::TestWithParam<DeviceChoiceCase> {};

TEST_P(LinkSetUpChoice, ChoosesTheDeviceNameAndConnects) {
    const DeviceChoiceCase& c = GetParam();
    LoggerLinkRig rig;
    // The value must be in the registry before OnInitUsbInterface runs, because that call reads it
    // to decide whether to ask.
    if (c.hishare)
        rig.view.registry.SetValue(platform::RegistryRoot::LocalMachine, kProgramSoftwareKey, "HISHARE", *c.hishare);
    rig.view.portAnswer = c.dialogAnswer;

    rig.control.OnInitUsbInterface();

    EXPECT_EQ(rig.view.Called("AskLoggerPort"), c.asks);
    // The name is checked twice: once as handed to the view when the transport was made, once as
    // the control reports it afterwards. The two must agree.
    EXPECT_EQ(rig.view.madeDeviceName, c.deviceName);
    EXPECT_EQ(rig.control.DeviceName(), c.deviceName);
    EXPECT_TRUE(rig.state.m_LinkConnected);
    EXPECT_TRUE(rig.view.boxes.Boxes().empty());
}

// ValueNo carries a dialog answer although the dialog must stay closed, so a set-up that consulted
// it by mistake would show KELVARY02 instead of the USB name. YesAndCancel shows that a cancelled
// dialog falls back to that same USB name and still connects. The lambda turns the name field into
// the test's suffix, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LinkSetUpChoice,
                         ::testing::Values(DeviceChoiceCase{"NoValue", std::nullopt, std::nullopt, false,
                                                            "Vantiro USB"},
                                           DeviceChoiceCase{"ValueNo", "NO", "KELVARY02", false, "Vantiro USB"},
                                           DeviceChoiceCase{"YesAndOk", "YES", "KELVARY02", true, "KELVARY02"},
                                           DeviceChoiceCase{"YesAndCancel", "YES", std::nullopt, true, "Vantiro USB"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkControlTest, SetUpArmsThePollAndBlinkTimersOfVariant5) {
    LoggerLinkRig rig;
    // Set-up carries this one setting into both m_SamplesPerFrame and m_RecordedRate, which is why
    // 1000 is expected in each of them below.
    rig.program.acquisition.acqSettings[9] = 1000;
    // The three flags start out true so that the checks below prove set-up clears them; left at
    // false they could pass without any work being done.
    rig.state.m_AwaitingInfo = true;
    rig.state.m_ReplyPending = true;
    rig.state.m_SetupUnacknowledged = true;

    rig.control.OnInitUsbInterface();

    EXPECT_EQ(rig.view.clock.Period(kLoggerPollTimer), 1000);
    EXPECT_EQ(rig.view.clock.Period(kBannerBlinkTimer), 500);
    EXPECT_FALSE(rig.view.clock.IsRunning(kRemoteToggleTimer));
    EXPECT_FALSE(rig.state.m_AwaitingInfo);
    EXPECT_FALSE(rig.state.m_ReplyPending);
    EXPECT_FALSE(rig.state.m_SetupUnacknowledged);
    EXPECT_TRUE(rig.state.m_StreamStopped);
    EXPECT_EQ(rig.state.m_AcquisitionMode, 3);
    EXPECT_EQ(rig.state.m_SamplesPerFrame, 1000);
    EXPECT_EQ(rig.control.m_RecordedRate, 1000);
    // Variant 5 waits for the logger to report; it asks for nothing at set-up.
    EXPECT_TRUE(rig.view.Commands().empty());
}

// Variant 4 takes the other branch of set-up: it sends a status request at once and so ends with
// m_AwaitingInfo true, where variant 5 ends with it false. The two variants also use different
// timers, and the poll timer of variant 5 must stay off here.
TEST_F(LinkControlTest, OlderVariantAsksForStatusAtSetUpAndPollsOnTimer23) {
    LoggerLinkRig rig(4);
    rig.control.OnInitUsbInterface();

    EXPECT_TRUE(rig.state.m_LinkConnected);
    EXPECT_EQ(rig.view.clock.Period(kRemoteToggleTimer), 500);
    EXPECT_FALSE(rig.view.clock.IsRunning(kLoggerPollTimer));
    EXPECT_TRUE(rig.state.m_AwaitingInfo);
    EXPECT_EQ(rig.view.Commands(), Codes{kCommandStatusRequest});
    EXPECT_EQ(rig.state.m_ActiveChannelCount, 1);
}

TEST_F(LinkControlTest, AbsentLoggerLeavesTheLinkDownWithoutAMessage) {
    LoggerLinkRig rig;
    // Unplugging has to come before set-up, so that the connection attempt itself fails.
    rig.view.box.Unplug();
    rig.control.OnInitUsbInterface();

    EXPECT_FALSE(rig.state.m_LinkConnected);
    EXPECT_TRUE(rig.view.boxes.Boxes().empty());
    // The poll timer is armed even though the connection failed, so a failed set-up must not
    // return before it reaches the timers.
    EXPECT_EQ(rig.view.clock.Period(kLoggerPollTimer), 1000);
}

TEST_F(LinkControlTest, StartSendsTheStartSequenceAndStopEndsTheStreamOnce) {
    LoggerLinkRig rig;
    rig.Connect();
    // The limit is stored at index 3, the value m_AcquisitionMode has after set-up, and it is
    // expected back in frameCounter once the stream has been stopped.
    rig.program.loggerControl.frameCountLimit[3] = 77;

    // With loggingRuns at 0 the toggle takes the start path: it stops polling, clears the old
    // data, allocates buffers and only then sends trigger, set-up and start, in that order.
    rig.control.ToggleLoggerStream();
    EXPECT_EQ(rig.program.acquisition.loggingRuns, 1);
    EXPECT_FALSE(rig.state.m_StreamStopped);
    EXPECT_TRUE(rig.state.m_ParserResetRequested);
    EXPECT_TRUE(rig.view.Called("ClearAllData"));
    EXPECT_FALSE(rig.view.clock.IsRunning(kLoggerPollTimer));
    // Old data must be cleared before the new buffers are allocated; the reverse order could wipe
    // or mix what belongs to the new run.
    EXPECT_LT(rig.view.IndexOf("ClearAllData"), rig.view.IndexOf("AllocateLoggerBuffers"));
    EXPECT_EQ(rig.view.Commands(), (Codes{kCommandTrigger, kCommandSetup, kCommandStart}));
    EXPECT_EQ(rig.handover.startArmed, 0);

    // Pressed again while logging runs: a stop.
    rig.control.ToggleLoggerStream();
    EXPECT_EQ(rig.program.acquisition.loggingRuns, 0);
    EXPECT_TRUE(rig.state.m_StreamStopped);
    EXPECT_TRUE(rig.state.m_StreamEnded);
    // Commands() accumulates over the whole test, so the stop shows up as a fourth code after the
    // three of the start.
    EXPECT_EQ(rig.view.Commands(), (Codes{kCommandTrigger, kCommandSetup, kCommandStart, kCommandStop}));
    EXPECT_TRUE(rig.view.Called("FreeLoggerBuffers"));
    // The end step arms the next start again, frees the buffers and restores the poll timer that
    // the start had stopped.
    EXPECT_EQ(rig.handover.startArmed, 1);
    EXPECT_EQ(rig.view.clock.Period(kLoggerPollTimer), 1000);
    EXPECT_EQ(rig.handover.frameCounter, 77);
}

TEST_F(LinkControlTest, StopOfAStreamThatAlreadyStoppedSkipsTheEndStep) {
    LoggerLinkRig rig;
    rig.Connect();
    rig.control.ToggleLoggerStream();
    // loggingRuns is still 1 here, so the next toggle counts as a stop, but the end step depends
    // on m_StreamStopped and is left out. Running it would send a stop command to a logger that
    // has already finished.
    rig.state.m_StreamStopped = true;  // the logger ended it
    rig.view.calls.clear();

    rig.control.ToggleLoggerStream();

    EXPECT_EQ(rig.program.acquisition.loggingRuns, 0);
    // Clearing view.calls empties the call log but not the frames held by the box, so the three
    // codes of the earlier start are still listed and no stop follows them.
    EXPECT_EQ(rig.view.Commands(), (Codes{kCommandTrigger, kCommandSetup, kCommandStart}));
    EXPECT_FALSE(rig.view.Called("FreeLoggerBuffers"));
}

TEST_F(LinkControlTest, RefusedAllocationSendsNothing) {
    LoggerLinkRig rig;
    rig.Connect();
    // Allocation comes before the first command, so a refusal leaves the logger untouched: it must
    // not begin streaming into buffers that do not exist.
    rig.view.allocationSucceeds = false;

    rig.control.ToggleLoggerStream();

    EXPECT_TRUE(rig.view.Commands().empty());
}

TEST_F(LinkControlTest, SelectedRecordedFileEnablesImportAfterAToggle) {
    LoggerLinkRig rig;
    rig.Connect();
    // The number is set before the toggle because the toggle decides from it whether the import
    // button becomes available.
    rig.control.m_SelectedFileNumber = 2;
    rig.control.ToggleLoggerStream();
    EXPECT_TRUE(rig.view.enabledControls[kImportButtonControl]);
}

TEST_F(LinkControlTest, ManualSecondStartWithoutReArmingIsRefused) {
    LoggerLinkRig rig;
    rig.Connect();
    // Choosing Manual sets startArmed to 1, and the next manual start uses it up. That one-shot
    // flag is what turns a second start into the refusal tested further down.
    rig.control.OnManual();
    EXPECT_EQ(rig.handover.startArmed, 1);
    EXPECT_TRUE(rig.view.checkedControls[kManualRadioControl]);
    EXPECT_FALSE(rig.view.checkedControls[kAutoRadioControl]);

    rig.control.ToggleLoggerScopeManual();  // start: consumes the armed start
    EXPECT_TRUE(rig.view.captureRunning);
    EXPECT_FALSE(rig.view.enabledControls[kOscCheckControl]);
    EXPECT_EQ(rig.view.Commands(), (Codes{kCommandTrigger, kCommandSetup, kCommandStart}));
    // The manual start does not pause.
    EXPECT_GT(rig.view.IndexOf("Sleep 100"), rig.view.IndexOf("AllocateLoggerBuffers"));

    rig.state.m_StreamStopped = true;       // the logger took its reading and stopped
    rig.control.ToggleLoggerScopeManual();  // stop: no end step, so nothing re-arms
    EXPECT_FALSE(rig.view.captureRunning);
    EXPECT_TRUE(rig.view.enabledControls[kOscCheckControl]);

    rig.control.OnManual();  // already manual: not armed again
    rig.control.ToggleLoggerScopeManual();
    // ASSERT rather than EXPECT, because the next line indexes the first box and an empty list
    // would be read out of bounds.
    ASSERT_EQ(rig.view.boxes.Boxes().size(), 1u);
    EXPECT_EQ(rig.view.boxes.Boxes()[0].text, "Double keystroke encountered!");
    // Still the three codes of the first start, so the refused start sent nothing after its
    // message.
    EXPECT_EQ(rig.view.Commands(), (Codes{kCommandTrigger, kCommandSetup, kCommandStart}));
}

TEST_F(LinkControlTest, ManualStreamEndReArmsTheNextStart) {
    LoggerLinkRig rig;
    rig.Connect();
    rig.control.OnManual();
    rig.control.ToggleLoggerScopeManual();
    // m_StreamStopped is still false at this point, which is the difference from the refused case
    // above: the end step runs, sends the stop code and sets startArmed again, so the third toggle
    // is accepted without another OnManual.
    rig.control.ToggleLoggerScopeManual();  // the stream still ran: the end step re-arms
    rig.control.ToggleLoggerScopeManual();

    EXPECT_TRUE(rig.view.boxes.Boxes().empty());
    EXPECT_EQ(rig.view.Commands(), (Codes{kCommandTrigger, kCommandSetup, kCommandStart, kCommandStop, kCommandTrigger,
                                          kCommandSetup, kCommandStart}));
    // The end step of manual sampling does not pause before it frees the buffers.
    const int freed = rig.view.IndexOf("FreeLoggerBuffers");
    // Guards the index below: with freed at 0 or negative, freed - 1 would turn into a huge size_t
    // and read outside the log.
    ASSERT_GT(freed, 0);
    EXPECT_EQ(rig.view.calls[static_cast<size_t>(freed - 1)], "StopScopeAnimation");
}

TEST_F(LinkControlTest, ManualStartOfVariant0GoesOutTwice) {
    LoggerLinkRig rig(0);
    // The simulated box has to be switched to its FTDI form before OnInitUsbInterface makes the
    // connection.
    rig.view.ftdiBox = true;
    rig.control.OnInitUsbInterface();
    ASSERT_TRUE(rig.state.m_LinkConnected);
    rig.control.OnManual();

    rig.control.ToggleLoggerStreamManual();

    // The leading status request belongs to set-up of this older variant. After it the trigger,
    // set-up and start codes appear twice from a single toggle, with a pause of 50 between them in
    // the view's log.
    EXPECT_EQ(rig.view.Commands(), (Codes{kCommandStatusRequest, kCommandTrigger, kCommandSetup, kCommandStart,
                                          kCommandTrigger, kCommandSetup, kCommandStart}));
    EXPECT_TRUE(rig.view.Called("Sleep 50"));
}

TEST_F(LinkControlTest, ManualScopeSwitchDropsAParkedSetUpAndChoosesManual) {
    LoggerLinkRig rig;
    rig.Connect();
    rig.program.document.importReplacedSetup = 1;
    rig.program.document.kyrsetSaved = 1;

    // Manual sampling was not chosen beforehand here, so the switch must choose it itself, which
    // also arms the start; otherwise the call would end in the refusal message and no command
    // would go out.
    rig.control.ToggleLoggerScopeManual();

    EXPECT_EQ(rig.program.document.importReplacedSetup, 0);
    EXPECT_EQ(rig.program.document.kyrsetSaved, 0);
    EXPECT_EQ(rig.program.document.manualSampling, 1);
    EXPECT_TRUE(rig.view.checkedControls[kManualRadioControl]);
    EXPECT_EQ(rig.view.Commands(), (Codes{kCommandTrigger, kCommandSetup, kCommandStart}));
}

TEST_F(LinkControlTest, OscOnWithManualCheckedSwitchesToAutoAndOpensTheTriggerDialog) {
    LoggerLinkRig rig;
    rig.Connect();
    rig.control.OnManual();
    // The timer is started by hand so that the later check that it is off proves OnOsc stopped it.
    rig.view.SetTimer(kLoggerPollTimer, 1000);
    // OnOsc reads the state of the check box and does not flip it, so the test sets the box first,
    // as a click would have done.
    rig.view.checkedControls[kOscCheckControl] = true;

    rig.control.OnOsc();

    // The lower bound proves the call was made at all, which gives the order check on the next
    // line its meaning. Sampling must be back to auto before the trigger dialog opens.
    EXPECT_GE(rig.view.IndexOf("OnSamplingAuto"), 0);
    EXPECT_LT(rig.view.IndexOf("OnSamplingAuto"), rig.view.IndexOf("OnSetTrigger"));
    EXPECT_EQ(rig.program.document.manualSampling, 0);
    EXPECT_EQ(rig.control.m_OscChecked, 1);
    EXPECT_EQ(rig.program.acquisition.loggerOscMode, 1);
    EXPECT_EQ(rig.program.painters.showGrid, 0);
    EXPECT_EQ(rig.program.display.displayMode, DisplayMode::FiveChannelsOverlap);
    EXPECT_EQ(rig.program.acquisition.timeBaseIndex, 0);
    EXPECT_EQ(rig.state.m_AcquisitionMode, 4);
    // Compared with the table entry instead of a literal, so the expectation follows the sweep
    // table if its lengths change.
    EXPECT_EQ(rig.state.m_SamplesPerFrame, kSweepLengths[3]);
    EXPECT_TRUE(rig.view.enabledControls[kSetTriggerButtonControl]);
    EXPECT_FALSE(rig.view.enabledControls[kManualRadioControl]);
    EXPECT_FALSE(rig.view.clock.IsRunning(kLoggerPollTimer));
    EXPECT_TRUE(rig.view.Called("LoadTimeBasePresets 0"));
}

TEST_F(LinkControlTest, OscOffReturnsToLoggingAndAsksTheScopeSwitchToRestart) {
    LoggerLinkRig rig;
    rig.Connect();
    rig.view.checkedControls[kOscCheckControl] = true;
    rig.control.OnOsc();
    // Marks the stream as running, so that switching Osc off has something to end; the checks for
    // m_StreamStopped and the freed buffers rely on it.
    rig.state.m_StreamStopped = false;
    // The first OnOsc logged calls of its own, including OnSetTrigger. Without this clear, the
    // last check of the test would find that older entry and fail.
    rig.view.calls.clear();
    rig.view.checkedControls[kOscCheckControl] = false;

    rig.control.OnOsc();

    EXPECT_EQ(rig.control.m_OscChecked, 0);
    EXPECT_EQ(rig.program.acquisition.loggerOscMode, 0);
    EXPECT_EQ(rig.program.painters.showGrid, 1);
    EXPECT_EQ(rig.view.documentDuration, 1);
    EXPECT_EQ(rig.state.m_AcquisitionMode, 3);
    EXPECT_TRUE(rig.state.m_StreamStopped);
    EXPECT_EQ(rig.state.m_SamplesPerFrame, 24000);
    EXPECT_FALSE(rig.view.enabledControls[kSetTriggerButtonControl]);
    EXPECT_TRUE(rig.view.enabledControls[kManualRadioControl]);
    EXPECT_TRUE(rig.view.Called("OnQlinkerKslMini"));
    EXPECT_TRUE(rig.view.Called("FreeLoggerBuffers"));
    EXPECT_EQ(rig.view.clock.Period(kLoggerPollTimer), 1000);
    // Switching off leaves a request in this field for the scope switch to act on.
    EXPECT_EQ(rig.program.loggerControl.scopeRestartPending, 1);
    EXPECT_FALSE(rig.view.Called("OnSetTrigger"));
}

TEST_F(LinkControlTest, OscReArmSendsTheWholeSequenceOnceThenTheStartAlone) {
    LoggerLinkRig rig;
    rig.ConnectOscilloscope(true);
    rig.state.m_AcquisitionMode = 4;
    // With this flag at 1 the first start sends trigger, set-up and start and then resets the flag
    // to 0, so later frames need the start code alone.
    rig.program.loggerControl.setupBeforeStart = 1;
    // A start goes out only when the stream is idle, and sending one clears m_StreamIdle. That
    // keeps a repeated call during a running frame from sending a second start.
    rig.state.m_StreamIdle = true;
    rig.handover.frameReceived = 1;

    rig.control.StartLoggerAcquisition();
    EXPECT_EQ(rig.view.Commands(), (Codes{kCommandTrigger, kCommandSetup, kCommandStart}));
    EXPECT_EQ(rig.program.loggerControl.setupBeforeStart, 0);
    EXPECT_FALSE(rig.state.m_StreamIdle);
    EXPECT_EQ(rig.handover.frameReceived, 0);
    EXPECT_EQ(rig.program.acquisition.loggingRuns, 1);
    EXPECT_TRUE(rig.view.Called("ResetDecimation"));

    // The stream has not gone idle: no byte is defined, so nothing goes out.
    rig.control.StartLoggerAcquisition();
    EXPECT_EQ(rig.view.Commands().size(), 3u);

    rig.state.m_StreamIdle = true;  // the frame ended
    rig.control.StartLoggerAcquisition();
    EXPECT_EQ(rig.view.Commands(), (Codes{kCommandTrigger, kCommandSetup, kCommandStart, kCommandStart}));
}

TEST_F(LinkControlTest, EndOfAnOscilloscopeStreamOnlyMarksItStopped) {
    LoggerLinkRig rig;
    rig.Connect();
    // Mode 4 is the oscilloscope mode set by OnOsc. In it the end step sets m_StreamStopped and
    // leaves everything else alone: no stop command, no freed buffers and no m_StreamEnded.
    rig.state.m_AcquisitionMode = 4;
    rig.state.m_StreamStopped = false;

    rig.control.EndLoggerStream();

    EXPECT_TRUE(rig.state.m_StreamStopped);
    EXPECT_FALSE(rig.state.m_StreamEnded);
    EXPECT_TRUE(rig.view.Commands().empty());
    EXPECT_FALSE(rig.view.Called("FreeLoggerBuffers"));
}

TEST_F(LinkControlTest, SensorSetUpdateSendsTheLongFormOfCommand5) {
    LoggerLinkRig rig;
    rig.Connect();
    // Started by hand so that the check below shows the update turns polling off before its own
    // exchange with the logger.
    rig.view.SetTimer(kLoggerPollTimer, 1000);

    rig.control.OnStartSensorSetUpdate();

    ASSERT_EQ(rig.view.Commands(), Codes{kCommandLoadList});
    EXPECT_EQ(rig.view.box.ReceivedFrames()[0][1], 8);  // five header bytes, list byte, count, no entries
    EXPECT_FALSE(rig.view.clock.IsRunning(kLoggerPollTimer));
    EXPECT_TRUE(rig.state.m_ParserResetRequested);
}

TEST_F(LinkControlTest, SensorSetUpdateWithoutTheListSendsNothing) {
    LoggerLinkRig rig;
    rig.Connect();
    // The list load is attempted and fails, and the update stops there, so no command with an
    // unfilled list reaches the logger.
    rig.view.autoIdListLoads = false;

    rig.control.OnStartSensorSetUpdate();

    EXPECT_TRUE(rig.view.Called("LoadAutoIdLoadList"));
    EXPECT_TRUE(rig.view.Commands().empty());
}

TEST_F(LinkControlTest, SensorSetUpdateWaitsForAPendingReplyWithinItsBound) {
    LoggerLinkRig rig;
    rig.Connect();
    rig.state.m_ReplyPending = true;
    int sleeps = 0;
    // The update waits by calling the view's Sleep in a loop and testing m_ReplyPending again each
    // time. Clearing the flag in the fifth sleep plays the part of the reader thread, and the
    // command must then still go out.
    rig.view.onSleep = [&] {
        if (++sleeps == 5) rig.state.m_ReplyPending = false;  // the reader took the reply
    };

    rig.control.OnStartSensorSetUpdate();

    EXPECT_EQ(rig.view.Commands(), Codes{kCommandLoadList});
}

TEST_F(LinkControlTest, SensorSetUpdateGivesUpSilentlyWhenTheReplyNeverComes) {
    LoggerLinkRig rig;
    rig.Connect();
    rig.view.SetTimer(kLoggerPollTimer, 1000);
    rig.state.m_ReplyPending = true;

    rig.control.OnStartSensorSetUpdate();

    // The waits add up to 2000 before the update gives up. It does so before it loads the list or
    // stops the timer, so polling carries on as if the update had not been asked for.
    EXPECT_EQ(rig.view.slept, 2000);
    EXPECT_TRUE(rig.view.Commands().empty());
    EXPECT_FALSE(rig.view.Called("LoadAutoIdLoadList"));
    EXPECT_TRUE(rig.view.clock.IsRunning(kLoggerPollTimer));
    EXPECT_TRUE(rig.view.boxes.Boxes().empty());
}

}  // namespace
