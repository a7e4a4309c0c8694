// The view's sensor commands: the box's first set-up with its reference check and calibration prompt, a
// sensor calibration cancelled or reset, the zero and equalization commands, and the reset at exit.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "platform/atomic_file.h"
#include "sensors/install_folder.h"
#include "sensors/sensor_file_paths.h"
#include "sensors/sensor_files.h"
#include "shell/dialogs/calibration_dialogs.h"
#include "shell/dialogs/sensor_setup_dialogs.h"
#include "shell/view/view_sound_io.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/calibration_state.h"
#include "state/quick_settings_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/painter_state.h"
#include "state/sensor_file_state.h"
#include "state/sensor_catalogue.h"
#include "support/modal_dialog_answerer.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

using testing_support::ModalDialogAnswerer;

// The code is an index as well as a channel value: the tests find this sensor's line in
// channelCalibration and its points in userPoints under the same number that stands in
// channelSensor.
constexpr int kVoltage = 61;     // group 2 position 1, a two-point sensor
constexpr int kBoxSensor = 654;  // the box's calibration pseudo-sensor

// The second string is ALSA configuration text for the null plugin, so the tests can start a
// capture on a machine without sound hardware.
platform::SoundDevice NullSoundDevice() { return {"vantiro_null", "pcm.vantiro_null { type null }"}; }

// Every test here drives the view through its command handlers, with modal dialogs answered by a
// ModalDialogAnswerer and message boxes recorded in m_boxes. Timers are not waited for: a test
// reads the period to see whether one is armed, with 0 for stopped, and calls OnTimer itself.
class SensorCommandTest : public testing_support::ViewFixture {
protected:
    // The base set-up runs first because the next line already goes through m_view. The device is
    // replaced before a test body can start a capture.
    void SetUp() override {
        ViewFixture::SetUp();
        m_view->SoundIo().m_Device = NullSoundDevice();
    }
    // The sensor box on the soundcard with channel 1 on the voltage sensor.
    void UseSoundcardBox() {
        // The logger tests below use the same inputType, so usbInput is what tells the two apart:
        // 0 here, 1 there. The choices are one entry per channel, and group 2 with slot 1 gives
        // channel 1 the code 61.
        Program().acquisition.usbInput = 0;
        Program().acquisition.inputType = InputType::UsbLogger;
        m_view->m_ChannelChoice.channelGroupChoice = {2, 0, 0, 11, 11};
        m_view->m_ChannelChoice.channelSlotChoice = {1, 0, 0, 0, 0};
    }
    // The texts are copied in the order the boxes were shown, so back() is the latest one.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes->Boxes()) texts.push_back(box.text);
        return texts;
    }
    // The file is read again on each call, so the result shows what is on disk and not what the
    // program holds in memory. The read result is not checked; a test that compares two readings
    // must first assert that the text is not empty, or two failed reads would count as equal.
    std::string KpxIni() const {
        std::string bytes;
        platform::ReadWholeFile(m_view->m_SensorFiles.systemFilePath, bytes);
        return bytes;
    }
};

// The test follows one reference check through its states: the set-up parks the sensors and the
// display mode in m_CalibrationRun, a hand-made reading stands in for the capture, and the tick of
// timer 17 puts everything back.
TEST_F(SensorCommandTest, TheFirstBoxSetupShowsTheReferenceOnMetersThenRestoresAndChecks) {
    UseSoundcardBox();
    Program().display.displayMode = DisplayMode::Channel1;
    ModalDialogAnswerer answerer(testing_support::AnswerDialog<Cqlinker>(wxID_OK));
    m_view->OnQlinker();
    EXPECT_EQ(answerer.Answered(), 1);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::DigitalMeters);
    // The mode to restore is kept as a plain number and not as the enumerator: 2 comes back as
    // Channel1 at the end of this test, and 4 comes back as Channel3 in the next one.
    EXPECT_EQ(m_view->m_CalibrationRun.displayModeToRestore, 2) << "channel 1 alone";
    EXPECT_EQ(m_view->m_CalibrationRun.savedChannelSensor[0], kVoltage);
    // The reference check takes over the first three channels only, while the box calibration
    // further down puts the pseudo-sensor on all five.
    for (size_t c = 0; c < 3; ++c) EXPECT_EQ(Program().acquisition.channelSensor[c], kBoxSensor) << c;
    EXPECT_EQ(Program().calibration.referenceMeasurement, 1);
    EXPECT_EQ(m_view->TimerPeriod(17), 600);
    EXPECT_TRUE(m_view->CaptureRunning());
    EXPECT_EQ(Program().acquisition.acqSettings[9], 22050);
    EXPECT_EQ(Program().acquisition.usbInput, 0);

    // Timer 17: the reference of 2.505 V is good, so no question; the sensors come back.
    Program().calibration.referenceReadingTaken = 1;
    // Index 2 is channel 3. The reading and the flag above must both be in place before OnTimer
    // runs, since the handler judges them within that call.
    Program().bufferCycle.channelReading[2] = 2.505;
    // The count is taken before the tick, so an equal count afterwards proves that the good
    // reference raised no box.
    const size_t boxes = m_boxes->Boxes().size();
    m_view->OnTimer(17);
    EXPECT_EQ(m_boxes->Boxes().size(), boxes);
    EXPECT_EQ(m_view->TimerPeriod(17), 0);
    EXPECT_EQ(Program().acquisition.channelSensor[0], kVoltage);
    EXPECT_EQ(Program().quickSettings.referenceCheckDone, 1);
    EXPECT_EQ(Program().calibration.referenceMeasurement, 0);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel1);

    // A later set-up measures nothing.
    m_view->OnQlinker();
    // The first round left referenceCheckDone at 1. Now timer 17 stays stopped, and channel 1
    // keeps 61 where the first set-up had put 654.
    EXPECT_EQ(m_view->TimerPeriod(17), 0);
    EXPECT_EQ(Program().acquisition.channelSensor[0], kVoltage);
}

// With calibrationMode at 0 the prompt asks nothing and goes straight to the clean-up, which is
// why the list of boxes must be empty.
TEST_F(SensorCommandTest, APromptWithoutCalibrationRestoresTheSetupAndResetsTheScales) {
    Program().bufferCycle.calibrationMode = 0;
    m_view->m_CalibrationRun.displayModeToRestore = 4;
    m_view->m_SensorSetup.autoDisplayDigitalMeters = 0;
    // All six codes start at 40 and only the first five are expected at 1600. The sixth keeping
    // its 40 shows that the reset stops after the five channels.
    Program().display.channelAmpCode = {40, 40, 40, 40, 40, 40};
    Program().display.channelTimeSpan.fill(5);
    Program().painters.channelPrevTimeSpan.fill(5);
    // The start value only has to differ from 0, so that a channel the reset missed would show up
    // below.
    Program().painters.channelStartSample.fill(17);
    m_view->PromptCalibration();
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel3);
    for (size_t c = 0; c < 5; ++c) EXPECT_EQ(Program().display.channelAmpCode[c], 1600) << c;
    EXPECT_EQ(Program().display.channelAmpCode[5], 40);
    // The channel active after the set-up's section; the others keep their spans.
    ASSERT_GE(Program().display.activeChannel, 0);
    // The assertion above has to come before this cast: a negative channel would turn into a huge
    // index and read far outside the arrays.
    const auto active = static_cast<size_t>(Program().display.activeChannel);
    EXPECT_EQ(Program().display.channelTimeSpan[active], static_cast<float>(Program().display.timeBaseSteps[0]));
    EXPECT_EQ(Program().painters.channelPrevTimeSpan[active], static_cast<float>(Program().display.timeBaseSteps[0]));
    EXPECT_EQ(Program().painters.channelStartSample[active], 0);
    // The sensor box's input reset puts every channel back at the start of its record.
    EXPECT_EQ(Program().painters.channelStartSample[(active + 1) % 5], 0);
    EXPECT_EQ(m_view->m_CalibrationRun.calibrationChoice, (std::array<int, 6>{99, 99, 99, 99, 99, 99}));
}

// Two settings compete here: the saved mode 30 asks for another display, but
// autoDisplayDigitalMeters at 1 wins and the meters stay. The test before has the preference at 0
// and gets its saved mode back.
TEST_F(SensorCommandTest, APromptAnsweredNoRestoresTheSensorsAndKeepsTheMetersWhenPreferred) {
    Program().bufferCycle.calibrationMode = 1;
    Program().display.displayMode = DisplayMode::DigitalMeters;
    m_view->m_CalibrationRun.displayModeToRestore = 30;
    m_view->m_SensorSetup.autoDisplayDigitalMeters = 1;
    // The saved list is what a No brings back, so it must be filled before the prompt: channel 1
    // goes from 654 to 61 and channel 2 from 654 to 62.
    m_view->m_CalibrationRun.savedChannelSensor = {kVoltage, 62, 0, 0, 0};
    Program().acquisition.channelSensor = {kBoxSensor, kBoxSensor, kBoxSensor, 0, 0, 0};
    // The answer is set beforehand because the box is shown and answered inside PromptCalibration.
    m_boxes->SetAnswer(platform::IDNO);
    m_view->PromptCalibration();
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "qLinker and Sensors Calibration");
    EXPECT_EQ(m_boxes->Boxes()[0].flags, platform::MB_YESNO | platform::MB_ICONWARNING);
    EXPECT_EQ(Program().acquisition.channelSensor[0], kVoltage);
    EXPECT_EQ(Program().acquisition.channelSensor[1], 62);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::DigitalMeters);
    // A stopped timer 11 shows that no box calibration was started; a Yes arms it with 600.
    EXPECT_EQ(m_view->TimerPeriod(11), 0);
}

TEST_F(SensorCommandTest, APromptAnsweredYesStartsTheBoxCalibrationOnTimerEleven) {
    UseSoundcardBox();
    Program().bufferCycle.calibrationMode = 1;
    // The saved list starts empty, so the voltage code expected at the end cannot be a value the
    // test itself put there.
    m_view->m_CalibrationRun.savedChannelSensor = {};
    Program().acquisition.channelSensor = {kVoltage, 0, 0, 0, 0, 0};
    m_boxes->SetAnswer(platform::IDYES);
    int mode = 0;
    // The mode is read inside the callback, while the dialog is certain to exist, and kept in a
    // local for the check after the call. A dialog of another type gets wxID_NONE.
    ModalDialogAnswerer answerer([&](wxDialog* shown) {
        auto* tuning = dynamic_cast<CGaintuning*>(shown);
        if (!tuning) return static_cast<int>(wxID_NONE);
        mode = tuning->m_nMode;
        return static_cast<int>(wxID_OK);
    });
    m_view->PromptCalibration();
    EXPECT_EQ(mode, 9);
    for (size_t c = 0; c < 5; ++c) EXPECT_EQ(Program().acquisition.channelSensor[c], kBoxSensor) << c;
    EXPECT_EQ(m_view->m_LastCaption, "Calibration for qLinker in progress...");
    EXPECT_EQ(m_view->TimerPeriod(11), 600);
    EXPECT_TRUE(m_view->CaptureRunning());
    EXPECT_EQ(m_view->m_CalibrationRun.boxCalibrationRunning, 1);

    // Timer 11: the box has no points to take; its readings become the box calibration in kpx.ini.
    Program().bufferCycle.channelReading = {1.25, 0.5, 2.5, 0, 0};
    Program().calibration.systemFileSaveSwitch = 1;
    m_view->OnTimer(11);
    EXPECT_EQ(m_boxes->Boxes().back().text, "Calibration Done!");
    EXPECT_EQ(m_boxes->Boxes().back().caption, "qLinker Calibration");
    // Only the first three of the five readings make up the box calibration.
    EXPECT_EQ(Program().sensorFiles.boxCalibration, (std::array<double, 3>{1.25, 0.5, 2.5}));
    // Values are written with two decimals, so 0.5 appears as 0.50. The line break in the searched
    // text also proves that nothing follows the third value.
    EXPECT_NE(KpxIni().find("MX 1.25 0.50 2.50\n"), std::string::npos);
    EXPECT_EQ(m_view->TimerPeriod(16), 180000);
    EXPECT_EQ(Program().acquisition.channelSensor[0], kVoltage) << "the sensors come back";
}

// Chooses the voltage sensor in "Calibration - Sensors...", one-point or two-point, or to reset it.
ModalDialogAnswerer::Answer ChooseVoltageSensor(int procedure, bool reset) {
    // The parameters are captured by value because the callback runs after this function has
    // returned.
    return [procedure, reset](wxDialog* shown) {
        auto* choice = dynamic_cast<Cqlinkercal*>(shown);
        if (!choice) return static_cast<int>(wxID_NONE);
        // The members go into the controls first; done later, this transfer would overwrite the
        // selections made below. SetSelection sends no event in wxWidgets, so ChooseClass and
        // ChooseSensor are called by hand. The class comes before the sensor, whose position
        // counts within its class.
        choice->TransferDataToWindow();
        choice->ClassCombo()->SetSelection(2);
        choice->ChooseClass(2);
        choice->SensorCombo()->SetSelection(1);
        choice->ChooseSensor(1);
        // Procedure 1 leaves the radio buttons as the dialog set them.
        if (procedure == 2) choice->MultiPointRadio()->SetValue(true);
        // Data the dialog rejects ends it as cancelled. The reset flag is set only after the
        // transfer, so reading the controls cannot overwrite it.
        if (!choice->TransferDataFromWindow()) return static_cast<int>(wxID_CANCEL);
        choice->m_bReset = reset;
        return static_cast<int>(wxID_OK);
    };
}

// The cancel comes in the second dialog, after the sensor has been chosen. Everything a
// calibration may touch is compared with its state before: the file, the line in memory, the
// sensor's own points, the channel selection and the timers.
TEST_F(SensorCommandTest, ACancelledCalibrationLeavesKpxByteForByteAndTheSelectionAsItWas) {
    m_view->m_ChannelChoice.channelGroupChoice = {1, 2, 0, 0, 0};
    m_view->m_ChannelChoice.channelSlotChoice = {2, 2, 0, 0, 0};
    // Neither channel holds the voltage sensor, so a 61 left behind by the calibration would be
    // noticed.
    Program().acquisition.channelSensor = {578, 62, 0, 0, 0, 0};
    const std::string before = KpxIni();
    ASSERT_FALSE(before.empty());
    // This is a copy and not a reference, otherwise the comparison below would hold the line
    // against itself.
    const ChannelCalibration line = Program().channelCalibration.channelCalibration[kVoltage];
    Program().sensorFiles.userPoints[kVoltage].At(1, 2, 1) = 3.5;  // the sensor's own calibration
    std::string title;
    auto choose = ChooseVoltageSensor(1, false);
    // One answerer serves both dialogs in turn: the point dialog is recognised here and cancelled,
    // and any other goes on to the callback that chooses the sensor.
    ModalDialogAnswerer answerer([&](wxDialog* shown) {
        if (auto* point = dynamic_cast<Csensorcal*>(shown)) {
            title = point->m_strTitle;
            return static_cast<int>(wxID_CANCEL);
        }
        return choose(shown);
    });
    m_view->OnCalibrationSensors();
    EXPECT_EQ(title, "One-Point Calibration - Voltage (-10 to 10 V)");
    EXPECT_EQ(KpxIni(), before);
    EXPECT_EQ(Program().channelCalibration.channelCalibration[kVoltage].offset, line.offset);
    EXPECT_EQ(Program().channelCalibration.channelCalibration[kVoltage].gain, line.gain);
    EXPECT_EQ(Program().sensorFiles.userPoints[kVoltage].At(1, 2, 1), 3.5);
    EXPECT_EQ(Program().acquisition.channelSensor[0], 578);
    EXPECT_EQ(Program().acquisition.channelSensor[1], 62);
    EXPECT_EQ(m_view->m_ChannelChoice.channelGroupChoice[0], 1);
    EXPECT_EQ(m_view->m_ChannelChoice.channelSlotChoice[0], 2);
    for (int timer : {12, 13, 14}) EXPECT_EQ(m_view->TimerPeriod(timer), 0) << timer;
    EXPECT_FALSE(m_view->CalibrationActive());
}

// The point and the offset are first moved off their defaults, 3.5 for 0 and -9.5 for -10, so that
// the test can tell a real reset from values that were right all along.
TEST_F(SensorCommandTest, ResetPutsTheFactoryPointsAndTheBaseLineIntoKpx) {
    Program().sensorFiles.userPoints[kVoltage].At(1, 2, 1) = 3.5;
    Program().channelCalibration.channelCalibration[kVoltage].offset = -9.5;
    // The reset needs two consents: the flag set in the dialog and the Yes to the question box set
    // on the next line.
    ModalDialogAnswerer answerer(ChooseVoltageSensor(1, true));
    m_boxes->SetAnswer(platform::IDYES);
    m_view->OnCalibrationSensors();
    ASSERT_FALSE(m_boxes->Boxes().empty());
    EXPECT_EQ(m_boxes->Boxes().back().text,
              "Are you sure you want to reset the Voltage (-10 to 10 V) to its default calibration values?");
    EXPECT_EQ(m_boxes->Boxes().back().caption, "Reset - Sensor");
    EXPECT_EQ(Program().sensorFiles.userPoints[kVoltage].At(1, 2, 1), 0);
    EXPECT_EQ(Program().channelCalibration.channelCalibration[kVoltage].offset, -10);
    EXPECT_EQ(KpxIni().find("UF 61"), std::string::npos) << "factory points are no calibration of its own";
}

TEST_F(SensorCommandTest, ASensorWithoutCalibrationPointsIsNotCalibrated) {
    Program().channelCalibration.channelCalibration[kVoltage].sensorType = 17;  // a type that needs no points
    ModalDialogAnswerer answerer(ChooseVoltageSensor(1, false));
    m_view->OnCalibrationSensors();
    ASSERT_FALSE(m_boxes->Boxes().empty());
    EXPECT_EQ(m_boxes->Boxes().back().caption, "Calibrate Sensor");
    EXPECT_FALSE(m_view->CalibrationActive());
}

TEST_F(SensorCommandTest, ZeroArmsTheChosenChannelsAndEqualizationWantsTheScope) {
    Program().acquisition.usbInput = 0;
    Program().acquisition.inputType = InputType::SoundSensor;
    // Channels 1 and 2 have a sensor chosen, yet only channel 2 is ticked, so the test shows that
    // the tick decides which channel is armed.
    m_view->m_ChannelChoice.channelSlotChoice = {1, 1, 0, 0, 0};
    ModalDialogAnswerer answerer([](wxDialog* shown) {
        auto* zero = dynamic_cast<CZeroMultiChDlg*>(shown);
        if (!zero) return static_cast<int>(wxID_NONE);
        zero->TransferDataToWindow();
        // ChannelBox counts from 1 while the flags count from 0: box 2 becomes channelZeroFlags[1]
        // and zeroArmed[1]. The tick reaches the dialog's members only through the transfer on the
        // next line.
        zero->ChannelBox(2)->SetValue(true);
        zero->TransferDataFromWindow();
        return static_cast<int>(wxID_OK);
    });
    m_view->OnZero();
    EXPECT_EQ(m_view->m_SensorSetup.channelZeroFlags, (std::array<int, 4>{0, 1, 0, 0}));
    EXPECT_EQ(Program().loggerServices.zeroArmed[1], 1);
    EXPECT_EQ(Program().loggerServices.zeroArmed[0], 0);
    EXPECT_EQ(m_view->TimerPeriod(22), 1200);
    // The command is a toggle. After this call equalization is refused with a message, and after
    // the second call below it is accepted.
    m_view->OnScopeOnOff();

    m_view->OnSensorsEqualization();
    EXPECT_EQ(Program().bufferCycle.equalizationOn, 0);
    EXPECT_EQ(m_boxes->Boxes().back().text, "Please turn on the Scope before performing this function");
    m_view->OnScopeOnOff();
    // The flag is set to 1 so that the check below sees the command clear it when equalization is
    // switched on.
    Program().bufferCycle.equalizationStarted = 1;
    m_view->OnSensorsEqualization();
    EXPECT_EQ(Program().bufferCycle.equalizationOn, 1);
    EXPECT_EQ(Program().bufferCycle.equalizationStarted, 0);
    // The same command given again switches equalization off.
    m_view->OnSensorsEqualization();
    EXPECT_EQ(Program().bufferCycle.equalizationOn, 0);
}

TEST_F(SensorCommandTest, TheTemporarySensorIsResetInBothFilesAtExit) {
    std::string list;
    const std::string path = SensorSetFilePath(Program(), 50, "sensors.txt");
    ASSERT_TRUE(platform::ReadWholeFile(path, list));
    const std::string undefined = "0\t0\t4\tUnit\t2\t0.00000\t5.00000\tUndefined Sensor";
    // The third column is the sensor code, 4 in both rows. If the undefined row were not in the
    // list, find would return npos and replace would throw, so the test cannot pass on an
    // unexpected file.
    list.replace(list.find(undefined), undefined.size(), "1\t4\t4\tOhm\t1\t0.00000\t100.00000\tThermistor");
    ASSERT_TRUE(platform::WriteFileAtomically(path, list));
    // Gain and kind are moved off 1 and 0, the values the reset must bring back in memory beside
    // the two files.
    Program().channelCalibration.channelCalibration[4].gain = 3;
    Program().channelCalibration.channelCalibration[4].kind = 1;
    m_view->ResetChannelCalibration(4);
    // The list is read again because the variable still holds the thermistor row written above.
    // Finding the undefined row now means that the reset rewrote the file.
    ASSERT_TRUE(platform::ReadWholeFile(path, list));
    EXPECT_NE(list.find(undefined), std::string::npos);
    EXPECT_EQ(Program().channelCalibration.channelCalibration[4].gain, 1);
    EXPECT_EQ(Program().channelCalibration.channelCalibration[4].kind, 0);
    EXPECT_NE(KpxIni().find("SS   4 "), std::string::npos);
}

TEST_F(SensorCommandTest, ACancelledEmfCalibrationShowsChannelOne) {
    Program().painters.emfCalibrationRunning = 1;
    Program().display.displayMode = DisplayMode::MultiScope;
    ModalDialogAnswerer answerer([](wxDialog* shown) {
        auto* tuning = dynamic_cast<CGaintuning*>(shown);
        if (!tuning) return static_cast<int>(wxID_NONE);
        // The cancel is reported twice, in the dialog's result member and in its return code.
        tuning->m_nResult = CGaintuning::kResultCancelled;
        return static_cast<int>(wxID_CANCEL);
    });
    m_view->OnCalibrateEmfSensor();
    EXPECT_EQ(Program().painters.emfCalibrationRunning, 0);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel1);
}

}  // namespace

namespace {

// The logger set-up confirmed with the choices the globals hold.
void RunLoggerSetup(CFormTest& view) {
    // The answerer lives only for this call, so each set-up has its own count and must show the
    // dialog exactly once. The caller fills m_ChannelChoice beforehand; the dialog is accepted
    // without any change to its controls.
    ModalDialogAnswerer answerer(testing_support::AnswerDialog<CqlinkerKS>(wxID_OK));
    view.OnQlinkerKslMini();
    EXPECT_EQ(answerer.Answered(), 1);
}

TEST_F(SensorCommandTest, TheLoggerSetupTakesLogicInputsEmptiesOwnSensorsAndWarnsAboutCo2) {
    const std::string path = SensorSetFilePath(Program(), 50, "sensors.txt");
    std::string list;
    ASSERT_TRUE(platform::ReadWholeFile(path, list));
    const std::string undefined = "0\t0\t5\tUnit\t2\t0.00000\t5.00000\tUndefined Sensor";
    // The undefined row with code 5 becomes a sensor of group 12, slot 1, which is what channel 3
    // chooses below.
    list.replace(list.find(undefined), undefined.size(), "12\t1\t5\tkPa\t1\t0.00000\t200.00000\tMy Gauge");
    ASSERT_TRUE(platform::WriteFileAtomically(path, list));
    Program().acquisition.usbInput = 1;
    Program().acquisition.inputType = InputType::UsbLogger;
    m_view->m_ChannelChoice.channelGroupChoice = {7, 2, 12, 4, 0};  // photogate, voltage, an own sensor, CO2
    // Group and slot are read together per channel: 7 and 1 give 83, 2 and 1 give 61, 4 and 3 give
    // 574.
    m_view->m_ChannelChoice.channelSlotChoice = {1, 1, 1, 3, 0};
    RunLoggerSetup(*m_view);
    EXPECT_EQ(Program().acquisition.channelSensor[0], 83);
    EXPECT_EQ(Program().acquisition.channelSensor[1], 61);
    EXPECT_EQ(Program().acquisition.channelSensor[2], 0) << "own sensors are for the sensor box";
    // The group choice of the emptied channel changes too, from 12 to 1, so the selection no
    // longer names the own sensor.
    EXPECT_EQ(m_view->m_ChannelChoice.channelGroupChoice[2], 1);
    EXPECT_EQ(Program().acquisition.channelSensor[3], 574);
    EXPECT_EQ(m_view->m_LoadedSettings.loggerDataMode, 6) << "one logic input beside two analog channels";
    // Two analog channels run beside the logic input here, and the field stays 0; in mode 5 below
    // it holds the number of the single one.
    EXPECT_EQ(m_view->m_LoadedSettings.loggerDataOtherChannel, 0);
    EXPECT_EQ(m_view->Link().m_Handover.switches.dataMode.load(), 6);
    EXPECT_EQ(m_view->Link().m_Handover.switches.logicChannels[0].load(), 1);
    // Bit 0 is channel 1. Channels 1, 2 and 4 give 1 + 2 + 8, and the emptied channel 3 leaves its
    // bit at 0.
    EXPECT_EQ(m_view->Link().m_LinkState.m_ChannelSetup.channelMask.load(), 0b1011);
    EXPECT_TRUE(m_view->Link().m_LinkState.m_SetupUnacknowledged.load());
    EXPECT_EQ(m_view->TimerPeriod(24), 100);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::FourChannelsOverlap) << "channel 4 beside the others";
    ASSERT_EQ(BoxTexts().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // text begins and leaves the rest of the message open.
    EXPECT_EQ(BoxTexts()[0].rfind(" You have selected CO2 Gas Sensor.", 0), 0u);

    // Without the CO2 sensor, the photogate beside one analog channel: mode 5 remembers that channel.
    m_view->m_ChannelChoice.channelGroupChoice = {7, 2, 0, 0, 0};
    m_view->m_ChannelChoice.channelSlotChoice = {1, 1, 0, 0, 0};
    RunLoggerSetup(*m_view);
    EXPECT_EQ(m_view->m_LoadedSettings.loggerDataMode, 5);
    // The channel is counted from 1: the voltage sensor sits on channel 2.
    EXPECT_EQ(m_view->m_LoadedSettings.loggerDataOtherChannel, 2);
    EXPECT_EQ(m_view->Link().m_Handover.switches.mixedAnalogChannel.load(), 2);
    EXPECT_EQ(Program().acquisition.acqSettings[10], 4);
    // A later set-up without logic inputs leaves nothing of them behind.
    m_view->m_ChannelChoice.channelGroupChoice = {2, 0, 0, 0, 0};
    // Only the groups were replaced. Slot 1 remains from the photogate and now picks the voltage
    // sensor in group 2.
    RunLoggerSetup(*m_view);
    EXPECT_EQ(m_view->m_LoadedSettings.loggerDataMode, 0);
    EXPECT_EQ(m_view->m_LoadedSettings.loggerDataOtherChannel, 0);
    EXPECT_EQ(m_view->Link().m_Handover.switches.logicChannels[0].load(), 0);
}

// Slots 2 and 3 of group 7 give two different codes, 100 and 313, so the check goes by kind of
// sensor and not by equal codes. Both codes still stand in channelSensor afterwards; the refusal
// shows in the message.
TEST_F(SensorCommandTest, TwoDropCountersOnTheLoggerAreRefused) {
    Program().acquisition.usbInput = 1;
    Program().acquisition.inputType = InputType::UsbLogger;
    m_view->m_ChannelChoice.channelGroupChoice = {7, 7, 0, 0, 0};
    m_view->m_ChannelChoice.channelSlotChoice = {2, 3, 0, 0, 0};
    RunLoggerSetup(*m_view);
    EXPECT_EQ(Program().acquisition.channelSensor[0], 100);
    EXPECT_EQ(Program().acquisition.channelSensor[1], 313);
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), " You have selected more than 1 Drop Counters.  \n Please reselect sensors.");
}

}  // namespace
