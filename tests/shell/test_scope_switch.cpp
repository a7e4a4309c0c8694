// The SCOPE and GENERO switches of the view: refusals, auto-stop timers, the oscilloscope re-arm and the soundcard inputs.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <wx/app.h>

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "shell/view/form_controls.h"
#include "shell/dialogs/sensor_setup_dialogs.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/view_sound_io.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_control_state.h"
#include "state/sensor_catalogue.h"
#include "support/modal_dialog_answerer.h"
#include "support/pump.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

using ScopeSwitchTest = testing_support::ViewFixture;

// Hands the counter back as a plain value, so a test can take it before a press and compare
// afterwards. The local starts at 0 because GetRunCount answers through a pointer.
int RunCount(CFormTest& view) {
    int count = 0;
    view.Link().m_RunState.GetRunCount(&count);
    return count;
}

// Keeps the texts in the order the boxes were recorded and drops the captions. Comparing the whole
// vector therefore checks the number and order of the messages as well as their wording.
std::vector<std::string> BoxTexts(const testing_support::MessageBoxRecorder& boxes) {
    std::vector<std::string> texts;
    for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
    return texts;
}

// Auto-stop is switched on and the unsaved-data flag cleared beforehand, so that a start which
// slipped through would show up in timer 27, the timed-run flag or the unsaved flag. The run count
// and the number of boxes are compared with values taken before the press, which makes a silent
// refusal part of the expectation.
TEST_F(ScopeSwitchTest, APressDuringARecordedDataImportChangesNothing) {
    Program().acquisition.importRuns = 1;
    m_view->m_LoadedSettings.autoStop = 1;
    Program().acquisition.unsavedData = 0;
    const int runs = RunCount(*m_view);
    const size_t boxes = m_boxes->Boxes().size();
    m_view->OnScopeOnOff();
    EXPECT_FALSE(m_view->CaptureRunning());
    EXPECT_EQ(RunCount(*m_view), runs);
    EXPECT_EQ(m_view->TimerPeriod(27), 0);
    EXPECT_EQ(Program().loggerControl.timedRunActive, 0);
    EXPECT_EQ(Program().acquisition.unsavedData, 0);
    EXPECT_EQ(m_boxes->Boxes().size(), boxes);
}

// Each press meets one obstacle. The first has a sensor on channel 1 but no link, the second has a
// link but no sensor on channels 1 to 4. Neither may count a run, start the animation or lock the
// oscilloscope box.
TEST_F(ScopeSwitchTest, ALoggerStartIsRefusedWithoutLinkOrSensorAndLeavesTheStateAsItWas) {
    const int runs = RunCount(*m_view);
    ASSERT_FALSE(m_view->Link().m_LinkState.m_LinkConnected);
    m_view->m_ChannelSensorCode[0] = 61;
    m_view->OnScopeOnOff();
    // Setting the flag is enough to get past the connection check. The codes must be cleared as
    // well, or the 61 left on channel 1 would count as a selected sensor.
    m_view->Link().m_LinkState.m_LinkConnected = true;
    m_view->m_ChannelSensorCode.fill(0);
    m_view->m_ChannelSensorCode[4] = 61;  // channel 5 alone is no sensor of a run
    m_view->OnScopeOnOff();
    m_view->Link().m_LinkState.m_LinkConnected = false;

    // The presses came in this order, so the link message has to stand first. A third box, or a
    // missing one, fails the comparison too.
    EXPECT_EQ(BoxTexts(*m_boxes),
              (std::vector<std::string>{"Logger is not connected.", "You have not selected any sensor."}));
    EXPECT_FALSE(m_view->CaptureRunning());
    EXPECT_FALSE(m_view->ScopeAnimationPlaying());
    EXPECT_EQ(RunCount(*m_view), runs);
    EXPECT_EQ(Program().acquisition.loggingRuns, 0);
    // A successful oscilloscope start greys this box, as the re-arm test below expects, so a
    // refused start must leave it usable.
    EXPECT_TRUE(m_view->Controls().Check(IDC_OSC_CHECK)->IsEnabled());
}

// The run counter goes up on the stop as well as on the start, so one on/off pair adds two. No
// link is set up here, yet the start succeeds without a message, unlike the refused logger start
// above.
TEST_F(ScopeSwitchTest, ManualSamplingTogglesTheLoggerScopeAndCountsEachPress) {
    // SetValue on a wxRadioButton sends no event, so OnManual has to be called by hand for the
    // document's manualSampling flag to follow.
    m_view->Controls().Radio(IDC_MANUAL_RADIO)->SetValue(true);
    m_view->OnManual();
    ASSERT_EQ(Program().document.manualSampling, 1);
    const int runs = RunCount(*m_view);
    m_view->OnScopeOnOff();
    EXPECT_TRUE(m_view->CaptureRunning());
    EXPECT_EQ(Program().acquisition.loggingRuns, 1);
    EXPECT_EQ(m_view->Link().m_Handover.startArmed, 0);  // the start used it up
    EXPECT_EQ(RunCount(*m_view), runs + 1);
    m_view->OnScopeOnOff();
    EXPECT_FALSE(m_view->CaptureRunning());
    EXPECT_EQ(Program().acquisition.loggingRuns, 0);
    EXPECT_EQ(RunCount(*m_view), runs + 2);
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(ScopeSwitchTest, AParkedLoggerSetUpIsTakenBackByTheNextPress) {
    // The first five numbers are the state written before the press, the last four the state
    // expected after it. In the third row, for example, kyrsetSaved and transformed stay 1 while
    // importReplaced falls from 1 to 0.
    struct Case {
        int oscMode;
        int kyrsetSaved, importReplaced, transformed, restartPending;
        int kyrsetAfter, importAfter, transformedAfter, restartAfter;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 1, 1, 1, 0, 0, 0, 0},  // the parked file is loaded back first
        {1, 1, 1, 1, 0, 1, 0, 1, 0},  // oscilloscope mode takes back only the import's set-up
    };
    // In oscilloscope mode the import's set-up is taken back through the channel set-up dialog.
    testing_support::ModalDialogAnswerer setup(testing_support::AnswerDialog<CqlinkerKS>(wxID_CANCEL));
    // All five inputs are written again on each pass, so what one row leaves in these flags cannot
    // carry over into the next.
    for (const Case& c : cases) {
        Program().acquisition.loggerOscMode = c.oscMode;
        Program().document.kyrsetSaved = c.kyrsetSaved;
        Program().document.importReplacedSetup = c.importReplaced;
        Program().files.dataTransformed = c.transformed;
        Program().loggerControl.scopeRestartPending = c.restartPending;
        m_view->OnScopeOnOff();
        EXPECT_EQ(Program().document.kyrsetSaved, c.kyrsetAfter);
        EXPECT_EQ(Program().document.importReplacedSetup, c.importAfter);
        EXPECT_EQ(Program().files.dataTransformed, c.transformedAfter);
        EXPECT_EQ(Program().loggerControl.scopeRestartPending, c.restartAfter);
    }
    // One dialog over three presses: the oscilloscope row goes through the channel set-up, and the
    // two ordinary rows must not open it.
    EXPECT_EQ(setup.Answered(), 1);
}

// For 5 s, 5 x 24000 / 22.05 gives 5442.18, and with 400 added and the fraction cut that is 5842.
// For 10 s it is 10884.35 + 400, cut to 11284. The 60 s run uses plain milliseconds instead, 60000
// + 400; the clock ratio would have given 65706.
TEST_F(ScopeSwitchTest, LoggerAutoStopTimerFollowsTheMonitorDuration) {
    struct Case {
        double duration;
        int period;
    };
    // Short runs take the logger's clock ratio: 5 x 24000 / 22.05 + 400, cut to whole milliseconds.
    const Case cases[] = {{5, 5842}, {60, 60400}, {10, 11284}};
    for (const Case& c : cases) {
        // Both flags are set afresh for each duration, so the 1 found in timedRunActive comes from
        // this press and not from the one before.
        m_view->m_LoadedSettings.autoStop = 1;
        Program().loggerControl.timedRunActive = 0;
        Program().acquisition.monitorDuration = c.duration;
        m_view->OnScopeOnOff();  // refused for want of a link, after the timer was set
        EXPECT_EQ(m_view->TimerPeriod(27), c.period) << c.duration;
        EXPECT_EQ(Program().loggerControl.timedRunActive, 1);
    }
}

// The first press starts the stream and the second stops it, with the link state read after each.
// Channel 1 carries the calibration sensor and channel 2 an ordinary one, so the run must end up
// with channel 2 alone.
TEST_F(ScopeSwitchTest, OscilloscopeModeArmsTheReArmTimerByRateAndSkipsCalibrationChannels) {
    // A reference, not a copy, so the checks below see what the presses did to the live link
    // state.
    LoggerLinkState& link = m_view->Link().m_LinkState;
    link.m_LinkConnected = true;
    Program().acquisition.loggerOscMode = 1;
    m_view->m_LoadedSettings.autoStop = 1;
    // The same 7 is the index into frameCountLimit in the frame counter check after the stop, so
    // the two must be changed together.
    Program().acquisition.acqSettings[10] = 7;
    m_view->m_ChannelSensorCode = {648, 61, 0, 0, 0};

    m_view->OnScopeOnOff();
    EXPECT_TRUE(m_view->CaptureRunning());
    EXPECT_TRUE(m_view->ScopeAnimationPlaying());
    EXPECT_FALSE(m_view->Controls().Check(IDC_OSC_CHECK)->IsEnabled());
    EXPECT_EQ(m_view->TimerPeriod(29), 300);
    EXPECT_EQ(m_view->Link().m_Handover.oscStreamRunning, 1);
    EXPECT_EQ(m_view->Link().m_Handover.reArmRequest, 1);
    EXPECT_EQ(Program().loggerControl.setupBeforeStart, 1);
    // Auto-stop was set to 1 above, and an oscilloscope start clears it.
    EXPECT_EQ(m_view->m_LoadedSettings.autoStop, 0);
    EXPECT_TRUE(link.m_StreamIdle);
    EXPECT_FALSE(link.m_StreamStopped);
    // Channel 1's calibration sensor leaves it disabled though it has a code; channel 2 is the run's.
    EXPECT_FALSE(link.m_ChannelEnabled[0]);
    EXPECT_TRUE(link.m_ChannelEnabled[1]);
    // Bit n of the mask stands for channel n + 1, so channel 2 alone is 0b10. LastLoggerChannel
    // counts from 1 as well and gives 2, while m_ChannelEnabled is indexed from 0.
    EXPECT_EQ(link.m_ChannelSetup.channelMask, 0b10);
    EXPECT_EQ(m_view->m_ActiveChannelCount, 1);
    EXPECT_EQ(m_view->LastLoggerChannel(), 2);
    // Skipping the channel leaves its sensor code in place; it is just not enabled for the run.
    EXPECT_EQ(m_view->m_ChannelSensorCode[0], 648);

    m_view->OnScopeOnOff();
    EXPECT_FALSE(m_view->CaptureRunning());
    EXPECT_EQ(m_view->Link().m_Handover.oscStreamRunning, 0);
    EXPECT_TRUE(link.m_StreamStopped);
    EXPECT_EQ(Program().acquisition.loggingRuns, 0);
    EXPECT_EQ(m_view->Link().m_Handover.frameCounter, Program().loggerControl.frameCountLimit[7]);
    link.m_LinkConnected = false;
}

// A sound device that takes every buffer: ALSA's null plugin.
platform::SoundDevice NullSoundDevice() { return {"vantiro_null", "pcm.vantiro_null { type null }"}; }

// Three inputs share one test, and each is switched off before the next is chosen. The sound input
// times its auto-stop on timer 19 without the logger's clock ratio: 2 s gives 2000 + 400 = 2400
// ms.
TEST_F(ScopeSwitchTest, SoundcardInputsRunTheirTimersAndTheManualSamplingRefusal) {
    m_view->SoundIo().m_Device = NullSoundDevice();
    Program().acquisition.usbInput = 0;
    Program().acquisition.inputType = InputType::SoundSensor;
    m_view->m_LoadedSettings.autoStop = 1;
    Program().acquisition.monitorDuration = 2;
    Program().acquisition.unsavedData = 0;
    m_view->OnScopeOnOff();
    EXPECT_TRUE(m_view->CaptureRunning());
    EXPECT_EQ(m_view->TimerPeriod(19), 2400);
    EXPECT_EQ(Program().acquisition.unsavedData, 1);
    EXPECT_EQ(Program().bufferCycle.decimationCounter, 9999);
    EXPECT_TRUE(m_view->SoundIo().CaptureOpen());
    m_view->OnScopeOnOff();
    EXPECT_FALSE(m_view->SoundIo().CaptureOpen());
    EXPECT_FALSE(m_view->CaptureRunning());
    // The stop must take the auto-stop timer down too, or it would fire after the scope is already
    // off.
    EXPECT_EQ(m_view->TimerPeriod(19), 0);

    // The camera input runs on timer 2 alone.
    m_view->m_LoadedSettings.autoStop = 0;
    Program().acquisition.inputType = InputType::VideoMicroscope;
    m_view->OnScopeOnOff();
    EXPECT_TRUE(m_view->CaptureRunning());
    EXPECT_EQ(m_view->TimerPeriod(2), 100);
    m_view->OnScopeOnOff();
    EXPECT_EQ(m_view->TimerPeriod(2), 0);

    // Auto checked while manual sampling is set: the scope stays off.
    Program().acquisition.inputType = InputType::SoundSensor;
    Program().document.manualSampling = 1;
    // SetValue sends no event, so manualSampling stays 1 while the Auto button is checked. This
    // mismatch is the state the switch has to refuse.
    m_view->Controls().Radio(IDC_AUTO_RADIO)->SetValue(true);
    m_view->OnScopeOnOff();
    EXPECT_FALSE(m_view->CaptureRunning());
    // The count covers the whole test, so it also shows that the sound and camera runs above
    // raised no message.
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "Turn On Scope");
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              "You are in <Input My Own Data> Mode. Please select a sensor before turning on the Scope.");
}

TEST_F(ScopeSwitchTest, TheBigButtonsAndTheirCaptionsRunTheSwitches) {
    m_view->SoundIo().m_Device = NullSoundDevice();
    Program().acquisition.usbInput = 0;
    Program().acquisition.inputType = InputType::SoundSensor;
    Program().files.fadeOut = 0;
    wxWindow* form = m_view->FormWindow();
    // A command event climbs from the button to its parents, so the handler may sit on the button,
    // the form or a window above it.
    auto click = [&](int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(form->FindWindow(id));
        form->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
    };
    // Mouse events do not climb to the parent as command events do, so the caption itself has to
    // react to the button's release.
    auto clickCaption = [&](int id) {
        wxMouseEvent event(wxEVT_LEFT_UP);
        event.SetEventObject(form->FindWindow(id));
        form->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
    };
    ASSERT_NE(form->FindWindow(IDC_SCOPE_CAPTION), nullptr);
    EXPECT_EQ(form->FindWindow(IDC_SCOPE_CAPTION)->GetLabel(), "Scope\nON/OFF");
    EXPECT_EQ(form->FindWindow(IDC_GENERATOR_CAPTION)->GetLabel(), "Generator\nON/OFF");

    // The button switches on and the caption switches off, which shows that both work the same
    // toggle and share its state.
    click(IDC_SCOPE_BUTTON);
    EXPECT_TRUE(m_view->CaptureRunning());
    clickCaption(IDC_SCOPE_CAPTION);
    EXPECT_FALSE(m_view->CaptureRunning());
    click(IDC_GENERATOR_BUTTON);
    EXPECT_TRUE(m_view->GetDocument()->m_GeneratorRunning);
    clickCaption(IDC_GENERATOR_CAPTION);
    EXPECT_FALSE(m_view->GetDocument()->m_GeneratorRunning);
}

TEST_F(ScopeSwitchTest, GeneratorRefusesWhilePlaybackSounds) {
    Program().bufferCycle.soundPlaybackActive = 1;
    m_view->OnGeneratorOnOff();
    EXPECT_FALSE(m_view->GetDocument()->m_GeneratorRunning);
    EXPECT_FALSE(m_view->GeneratorAnimationPlaying());
    // ASSERT rather than EXPECT, because the lines below index the first box and must not run when
    // there is none.
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "Vantiro Warning - ERROR CODE 001");
    EXPECT_EQ(m_boxes->Boxes()[0].text, "System is playing sound.\nPlease wait till sound playback is completed !");
}

using testing_support::PumpUntil;

TEST_F(ScopeSwitchTest, GeneratorStartsAndStopsOnTheOutputDevice) {
    m_view->SoundIo().m_Device = NullSoundDevice();
    // Without a fade-out the stop closes the output within the press itself, so the checks after
    // it need no event pumping.
    Program().files.fadeOut = 0;
    m_view->OnGeneratorOnOff();
    EXPECT_TRUE(m_view->GetDocument()->m_GeneratorRunning);
    EXPECT_TRUE(m_view->GeneratorAnimationPlaying());
    EXPECT_TRUE(m_view->SoundIo().OutputOpen());
    EXPECT_EQ(Program().bufferCycle.generatorOutputOpen, 1);
    // Played buffers come back through the buffer cycle and are synthesised on from the tone's phase.
    const float phaseAfterStart = m_view->SoundIo().m_Generator.phase[0];
    // The phase moves on when a returned buffer is filled again, and that takes running events. A
    // changed phase is therefore the sign that the buffer cycle is alive.
    EXPECT_TRUE(PumpUntil([&] { return m_view->SoundIo().m_Generator.phase[0] != phaseAfterStart; }));

    m_view->OnGeneratorOnOffText();
    EXPECT_FALSE(m_view->GetDocument()->m_GeneratorRunning);
    EXPECT_FALSE(m_view->GeneratorAnimationPlaying());
    EXPECT_FALSE(m_view->SoundIo().OutputOpen());
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

// Switching off happens in two steps. The press clears m_GeneratorRunning at once, while the
// output stays open with fadeOutRunning at 1 until the fade is over. Code that needs the device
// closed must look at the output, not at the running flag.
TEST_F(ScopeSwitchTest, GeneratorFadeOutKeepsTheOutputOpenUntilTheFadeEnds) {
    m_view->SoundIo().m_Device = NullSoundDevice();
    Program().files.fadeOut = 1;
    m_view->OnGeneratorOnOff();
    ASSERT_TRUE(m_view->SoundIo().OutputOpen());
    m_view->OnGeneratorOnOff();
    EXPECT_FALSE(m_view->GetDocument()->m_GeneratorRunning);
    EXPECT_TRUE(m_view->SoundIo().OutputOpen());
    EXPECT_EQ(m_view->m_ScopeSwitch.fadeOutRunning, 1);
    // A press during the fade-out does nothing.
    m_view->OnGeneratorOnOff();
    EXPECT_FALSE(m_view->GetDocument()->m_GeneratorRunning);
    // The close comes while events are pumped, not inside the press. Once fadeOutRunning is back
    // at 0 the next press starts the generator again.
    EXPECT_TRUE(PumpUntil([&] { return !m_view->SoundIo().OutputOpen(); }));
    EXPECT_EQ(m_view->m_ScopeSwitch.fadeOutRunning, 0);
    m_view->OnGeneratorOnOff();
    EXPECT_TRUE(m_view->GetDocument()->m_GeneratorRunning);
}

TEST_F(ScopeSwitchTest, DevicesThatCannotOpenLeaveScopeAndGeneratorOff) {
    // The device name and the name defined in the configuration text differ on purpose, so ALSA
    // finds no such device and the open fails.
    m_view->SoundIo().m_Device = {"vantiro_missing", "pcm.vantiro_other { type null }"};
    Program().files.fadeOut = 1;
    m_view->OnGeneratorOnOff();
    EXPECT_FALSE(m_view->GetDocument()->m_GeneratorRunning);
    EXPECT_FALSE(m_view->GeneratorAnimationPlaying());
    // Nothing fades when nothing plays: the next press starts again instead of waiting.
    EXPECT_EQ(m_view->m_ScopeSwitch.fadeOutRunning, 0);

    Program().acquisition.usbInput = 0;
    Program().acquisition.inputType = InputType::SoundSensor;
    m_view->m_LoadedSettings.autoStop = 1;
    m_view->OnScopeOnOff();
    EXPECT_FALSE(m_view->CaptureRunning());
    EXPECT_FALSE(m_view->ScopeAnimationPlaying());
    EXPECT_EQ(m_view->TimerPeriod(19), 0);
    // One box for each failed open, in the order of the presses: the generator's S11 first, then
    // the scope's S01.
    ASSERT_EQ(m_boxes->Boxes().size(), 2u);
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "System Error S11");
    EXPECT_EQ(m_boxes->Boxes()[1].caption, "System Error S01");
}

// With fullDuplex set, starting the generator opens the sound input for a moment as well. After
// the press the output runs alone, and duplexCaptureOpened is back at 0, so no trace of that input
// is left for the scope switch.
TEST_F(ScopeSwitchTest, AFullDuplexCardCapturesWhileTheGeneratorSwitches) {
    m_view->SoundIo().m_Device = NullSoundDevice();
    m_view->m_ScopeSwitch.fullDuplex = 1;
    Program().files.fadeOut = 0;
    Program().acquisition.usbInput = 0;
    m_view->OnGeneratorOnOff();
    EXPECT_TRUE(m_view->GetDocument()->m_GeneratorRunning);
    // The input the switch opened for the output's sake is closed again, and the scope is not left on.
    EXPECT_FALSE(m_view->SoundIo().CaptureOpen());
    EXPECT_FALSE(m_view->CaptureRunning());
    EXPECT_EQ(m_view->m_ScopeSwitch.duplexCaptureOpened, 0);
    m_view->OnGeneratorOnOff();
    EXPECT_FALSE(m_view->SoundIo().OutputOpen());
}

}  // namespace
