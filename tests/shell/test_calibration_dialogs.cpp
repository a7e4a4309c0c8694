// The calibration dialogs run for real: the sensor choice, one calibration point with its help, the
// channel choices, the range of an identified sensor and the set-up dialog of the calibrations.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "sensor_dialog_test_support.h"
#include "sensors/sensor_help_texts.h"
#include "sensors/setup_pictures.h"
#include "shell/dialogs/calibration_dialogs.h"
#include "state/buffer_cycle_state.h"
#include "state/calibration_state.h"
#include "state/sensor_catalogue.h"
#include "support/modal_dialog_answerer.h"
#include "shell/app/program.h"

namespace {

using namespace sensor_dialog_tests;

// Drives each dialog without a user and checks what it leaves behind. A test sets the dialog's
// members first, acts on the controls, through RunModal's callback where a button has to end the
// dialog, and then reads the members or program state it filled. Where a dialog is opened from
// inside other code, a ModalDialogAnswerer has to be in scope beforehand. Message boxes collect in
// m_boxes, which is how refused input is checked.
class CalibrationDialogTest : public SensorDialogTest {};

TEST_F(CalibrationDialogTest, TheSensorChoiceOpensOnGroupOneWithOnePointAndWantsASensor) {
    Cqlinkercal dialog(nullptr);
    // Outside a modal loop nothing fills the controls, so the transfer is called by hand before
    // they are read.
    dialog.TransferDataToWindow();
    EXPECT_FALSE(dialog.m_bBoxOnly);
    EXPECT_EQ(dialog.ClassCombo()->GetSelection(), 1);
    EXPECT_EQ(dialog.SensorCombo()->GetStringSelection(), "None Selected");
    EXPECT_TRUE(dialog.OnePointRadio()->GetValue());
    EXPECT_TRUE(dialog.ResetButton()->IsEnabled());
    EXPECT_TRUE(dialog.MultiPointRadio()->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(Cqlinkercal::IDC_BOX_ONLY)->IsShown());

    // The refused transfer is what keeps a wx dialog open when OK is pressed.
    EXPECT_FALSE(dialog.TransferDataFromWindow());
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, "You have not selected a sensor to calibrate.");
    EXPECT_EQ(m_boxes->Boxes()[0].caption, "Mixer and Sensor Calibration");
    // Reset has its own check for a missing sensor, apart from the one in the transfer. Its box is
    // added after the earlier one, hence back().
    const int reset = RunModal(dialog, [](wxDialog& d) { Click(d, Cqlinkercal::IDC_RESET_BUTTON); });
    EXPECT_EQ(reset, kStillOpen);
    EXPECT_EQ(m_boxes->Boxes().back().text, "You have not selected a sensor to reset.");
    EXPECT_EQ(m_boxes->Boxes().back().caption, "Reset Sensor");

    // SetSelection sends no event in wxWidgets, so ChooseClass and, below, ChooseSensor are called
    // to do what a user's choice would trigger.
    dialog.ClassCombo()->SetSelection(2);
    dialog.ChooseClass(2);
    // Set before the sensor is chosen, so that the check for one point proves a reset and not just
    // the opening state.
    dialog.MultiPointRadio()->SetValue(true);
    dialog.SensorCombo()->SetSelection(1);
    dialog.ChooseSensor(1);
    EXPECT_TRUE(dialog.OnePointRadio()->GetValue()) << "a new sensor starts from one point";
    // Has to come after ChooseSensor, which has just put the choice back to one point; the
    // transfer then reports procedure 2.
    dialog.MultiPointRadio()->SetValue(true);
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    // The code is not the list position: entry 1 of group 2 transfers as sensor 61.
    EXPECT_EQ(dialog.m_nSensorCode, 61);
    EXPECT_EQ(dialog.m_nProcedure, 2);
    EXPECT_FALSE(dialog.m_bReset);
}

TEST_F(CalibrationDialogTest, ResetWithASensorClosesWithTheResetFlag) {
    Cqlinkercal dialog(nullptr);
    const int result = RunModal(dialog, [](wxDialog& d) {
        auto& choice = static_cast<Cqlinkercal&>(d);
        // The group stays as it was on opening, so entry 2 here is sensor 578.
        choice.SensorCombo()->SetSelection(2);
        choice.ChooseSensor(2);
        Click(d, Cqlinkercal::IDC_RESET_BUTTON);
    });
    // Reset also ends with wxID_OK, so a caller has to read m_bReset to tell it from a
    // calibration.
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(dialog.m_bReset);
    EXPECT_EQ(dialog.m_nSensorCode, 578);
}

TEST_F(CalibrationDialogTest, APointShowsTheDiagramOfItsChannelAndTheHelpOfTheSensorsCategory) {
    std::string helpShown;
    testing_support::ModalDialogAnswerer answerer([&](wxDialog* shown) {
        auto* info = dynamic_cast<Csp_info*>(shown);
        if (!info) return static_cast<int>(wxID_NONE);
        // The text is copied out while the help dialog still exists.
        helpShown = info->m_strText;
        return static_cast<int>(wxID_OK);
    });
    for (int channel = 1; channel <= 3; ++channel) {
        Csensorcal dialog(nullptr);
        dialog.m_nChannel = channel;
        dialog.m_nCategory = 4;
        dialog.m_nMode = 3;
        dialog.m_strTitle = "Two or Three-Point Calibration ( First Point - pH )";
        dialog.m_strUnit = "pH";
        dialog.m_fValue = 7;
        dialog.TransferDataToWindow();
        // The pictures of the channels are numbered in a row: channel 1 gives the first, channel 3
        // the first plus 2. The help depends on category and mode and so stays the same in all
        // three rounds.
        EXPECT_EQ(dialog.PictureShown(), kPictureBoxChannel1 + channel - 1);
        EXPECT_EQ(dialog.TitleText()->GetLabel(), "Two or Three-Point Calibration ( First Point - pH )");
        EXPECT_EQ(dialog.ValueEdit()->GetValue(), "7");
        Click(dialog, Csensorcal::IDC_INFORMATION_BUTTON);
        EXPECT_EQ(helpShown, CalibrationHelpText(4, 3));
        dialog.ValueEdit()->SetValue("6.86");
        ASSERT_TRUE(dialog.TransferDataFromWindow());
        EXPECT_DOUBLE_EQ(dialog.m_fValue, 6.86);
    }
}

TEST_F(CalibrationDialogTest, ChannelBoxesNeedAChosenSensorAndCancelKeepsTheFlags) {
    // Slots count from 0 and boxes from 1: the nonzero entries 0 and 2 enable channels 1 and 3,
    // while channel 2 has no sensor.
    const std::array<int, 5> slotChoice{1, 0, 3, 0, 0};
    Program().bufferCycle.invertChannel = {0, 1, 0, 0};
    CInvertSensorsReadings invert(nullptr, slotChoice);
    invert.m_Flags = Program().bufferCycle.invertChannel;
    EXPECT_EQ(invert.GetTitle(), "Invert Sensors' Readings");
    const int cancelled = RunModal(invert, [](wxDialog& d) {
        auto& choice = static_cast<CInvertSensorsReadings&>(d);
        EXPECT_TRUE(choice.ChannelBox(1)->IsEnabled());
        EXPECT_FALSE(choice.ChannelBox(2)->IsEnabled());
        EXPECT_TRUE(choice.ChannelBox(2)->GetValue()) << "a disabled box still shows its flag";
        EXPECT_EQ(choice.ChannelBox(1)->GetLabel(), "   Channel 1");
        // Ticked and then cancelled. If this leaked into the program's flags, the comparison after
        // the second run would find 1 for channel 1.
        choice.ChannelBox(1)->SetValue(true);
        Click(d, wxID_CANCEL);
    });
    EXPECT_EQ(cancelled, wxID_CANCEL);
    testing_support::ModalDialogAnswerer answerer([](wxDialog* shown) {
        auto* choice = dynamic_cast<CInvertSensorsReadings*>(shown);
        if (!choice) return static_cast<int>(wxID_NONE);
        // The answerer takes the place of the modal loop, so it has to make both transfers itself,
        // around the change.
        choice->TransferDataToWindow();
        choice->ChannelBox(3)->SetValue(true);
        choice->TransferDataFromWindow();
        return static_cast<int>(wxID_OK);
    });
    EXPECT_EQ(RunInvertSensorsReadings(nullptr, slotChoice), wxID_OK);
    // Channel 2 keeps its earlier flag although its box was disabled; only channel 3 is new.
    EXPECT_EQ(Program().bufferCycle.invertChannel, (std::array<int, 4>{0, 1, 1, 0}));
    CZeroMultiChDlg zero(nullptr, slotChoice);
    EXPECT_EQ(zero.GetTitle(), "Zeroing");
}

TEST_F(CalibrationDialogTest, TheRangeBoxesAreOneChoiceThatCanBeEmpty) {
    // The boxes take their labels from the sensor table, looked up by candidate code.
    Program().sensors.sensorName[61] = "Voltage (-10 to 10 V)";
    Program().sensors.sensorName[62] = "Voltage (-1 to 1 V)";
    Program().sensors.sensorName[63] = "Voltage (-100 to 100 mV)";
    SensorRangeChoice range;
    // A candidate of 0 has no box: three codes show boxes 0 to 2 and hide box 3.
    range.autoSensorIdCandidates = {61, 62, 63, 0, 0, 0, 0, 0};
    range.autoSensorIdTitle = "Vantiro CH 2";
    CAutoSensorID dialog(nullptr, range);
    const int result = RunModal(dialog, [](wxDialog& d) {
        auto& id = static_cast<CAutoSensorID&>(d);
        EXPECT_EQ(d.GetTitle(), "Vantiro CH 2");
        EXPECT_EQ(id.Box(1)->GetLabel(), "Voltage (-1 to 1 V)");
        EXPECT_TRUE(id.Box(2)->IsShown());
        EXPECT_FALSE(id.Box(3)->IsShown());
        EXPECT_TRUE(id.Box(0)->GetValue());
        // Choosing another box clears the first, as radio buttons would, but a second Toggle on
        // the same box leaves none chosen.
        id.Toggle(2);
        EXPECT_FALSE(id.Box(0)->GetValue());
        EXPECT_TRUE(id.Box(2)->GetValue());
        id.Toggle(2);
        EXPECT_FALSE(id.Box(2)->GetValue()) << "the one chosen box can be cleared";
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    // OK writes the empty choice back into range, so the flags can all be 0 after wxID_OK.
    EXPECT_EQ(range.autoSensorIdFlags, (std::array<int, 8>{}));

    range.autoSensorIdFlags = {1, 0, 0, 0, 0, 0, 0, 0};
    CAutoSensorID cancelled(nullptr, range);
    RunModal(cancelled, [](wxDialog& d) {
        static_cast<CAutoSensorID&>(d).Toggle(1);
        Click(d, wxID_CANCEL);
    });
    EXPECT_EQ(range.autoSensorIdFlags[0], 1) << "Cancel keeps the first range";
    EXPECT_EQ(range.autoSensorIdFlags[1], 0);
}

TEST_F(CalibrationDialogTest, TheBoxCalibrationDialogStartsOrCancelsAndEscapeOnlyNotes) {
    CGaintuning dialog(nullptr);
    // The mode selects labels, picture and instructions, so it is set before the dialog runs.
    dialog.m_nMode = 9;
    const int result = RunModal(dialog, [](wxDialog& d) {
        auto& tuning = static_cast<CGaintuning&>(d);
        EXPECT_EQ(tuning.DoneButton()->GetLabel(), "START");
        EXPECT_EQ(tuning.CancelButton()->GetLabel(), "CANCEL");
        EXPECT_EQ(tuning.PictureShown(), kPictureBoxOnly);
        EXPECT_TRUE(tuning.Instructions()->GetLabel().StartsWith("1. Please connect the qLinker to the computer"));
        // Escape records the manual result without closing, so the callback still has to press
        // Cancel, which then replaces that result.
        PressEscape(d);
        EXPECT_TRUE(d.IsModal());
        EXPECT_EQ(tuning.m_nResult, CGaintuning::kResultManual);
        Click(d, CGaintuning::IDC_CANCEL_BUTTON);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(dialog.m_nResult, CGaintuning::kResultCancelled);

    CGaintuning emf(nullptr);
    emf.m_nMode = 8;
    EXPECT_EQ(RunModal(emf, [](wxDialog& d) { Click(d, wxID_OK); }), wxID_OK);
    EXPECT_EQ(emf.m_nResult, CGaintuning::kResultConfirmed);
    EXPECT_EQ(emf.PictureShown(), kPictureEmfSetup);
    EXPECT_FALSE(emf.ManualButton()->IsEnabled());
    // The screens can be looked up by mode without building a dialog.
    EXPECT_EQ(GainTuningScreenOf(3).picture, kPictureToneTuning);
    EXPECT_EQ(GainTuningScreenOf(14).picture, kPictureVoiceTuning);
    EXPECT_EQ(GainTuningScreenOf(10).instructions, "");
}

}  // namespace
