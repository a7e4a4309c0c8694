// The two Move To dialogs run for real: a value out of the range on screen or no number keeps the
// dialog open with its box, the range's ends are accepted, a channel button switches to readings, and
// without sensors there is nothing to mark.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <string>

#include "display/move_to_dialogs.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "support/message_box_recorder.h"
#include "state/program_state.h"

namespace {

// Runs the dialog modally and performs `actions` inside its loop; still open afterwards, it is cancelled.
int RunModal(wxDialog& dialog, std::function<void()> actions) {
    // CallAfter only queues the lambda, so it runs once ShowModal has started its event loop;
    // calling the actions directly here would run them before the dialog is modal. `dialog` may be
    // captured by reference because ShowModal below does not return until the lambda has ended the
    // loop, while `actions` is copied into the queued call.
    wxTheApp->CallAfter([&dialog, actions] {
        actions();
        // If the actions got the dialog accepted, IsModal is already false and its own result code
        // stands. Otherwise -1 ends the loop, which differs from wxID_OK and keeps a refused value
        // from hanging the test.
        if (dialog.IsModal()) dialog.EndModal(-1);
    });
    return dialog.ShowModal();
}

// Sends the control's event by hand and synchronously, so the dialog's handlers have finished when
// this returns and the caller can check their effect on the next line. A missing id makes
// ASSERT_NE leave this function only; the calling test goes on, marked as failed.
void Press(wxDialog& dialog, int id) {
    wxWindow* window = dialog.FindWindow(id);
    ASSERT_NE(window, nullptr) << id;
    const bool radio = dynamic_cast<wxRadioButton*>(window) != nullptr;
    // SetValue changes the button's state without sending an event, so the wxEVT_RADIOBUTTON built
    // below is still needed for the dialog to notice the choice.
    if (radio) dynamic_cast<wxRadioButton*>(window)->SetValue(true);
    wxCommandEvent event(radio ? wxEVT_RADIOBUTTON : wxEVT_BUTTON, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// Gives the dialogs sensor 40 on channels 1 to 3, sensor 0 (none) on channels 4 to 6, and a time
// axis of 0..1000. The dialogs write accepted values straight into m_state, where the tests read
// them back.
class MoveToDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallWxServices();
        m_boxes = std::make_unique<testing_support::MessageBoxRecorder>(platform::IDOK);
        m_state.sensors.sensorUnit[0] = "V";
        m_state.sensors.sensorUnit[40] = "<C";
        m_state = ProgramState{.acquisition = {.channelSensor = {40, 40, 40, 0, 0, 0}},
                               .painters = {.axisLeftTime = 0, .axisRightTime = 1000}};
    }
    void TearDown() override { m_boxes.reset(); }
    // Channel c's readings on screen run from -c to c.
    WindowRangeOf Ranges() const {
        // A different range for each channel shows which one a dialog asked for: channel 3 yields
        // -3..3. The argument counts channels from 1.
        return [](int channel) { return VisibleRange{-static_cast<float>(channel), static_cast<float>(channel)}; };
    }
    ProgramState m_state{};
    std::unique_ptr<testing_support::MessageBoxRecorder> m_boxes;
};

TEST_F(MoveToDialogsTest, TimeDialogKeepsOutOfRangeAndNonNumbersOpenAndAcceptsTheEnds) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* box;  // the box shown, or nullptr
    };
    const Case cases[] = {
        {"1000", true, nullptr},
        {"0", true, nullptr},
        {"1000.5", false, "The key-in value is not in the range!"},
        {"-1", false, "The key-in value is not in the range!"},
        {"abc", false, "Please enter a number."},
        {"", false, "Please enter a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_boxes.reset();
        // The reset above has to come first: in a plain assignment the new recorder would be
        // constructed while the old one still existed, and the old one's destructor would run
        // last. A fresh recorder also starts each case with an empty list of boxes.
        m_boxes = std::make_unique<testing_support::MessageBoxRecorder>(platform::IDOK);
        CPosDblClk dialog(nullptr, m_state, Ranges());
        bool stillOpen = false;
        const int result = RunModal(dialog, [&] {
            dialog.ValueEdit()->SetValue(c.typed);
            Press(dialog, wxID_OK);
            // Read inside the loop, since RunModal closes a refused dialog before it returns and
            // IsModal would then be false in both outcomes.
            stillOpen = dialog.IsModal();
        });
        EXPECT_EQ(result == wxID_OK, c.accepted);
        EXPECT_EQ(stillOpen, !c.accepted);
        if (c.box) {
            ASSERT_EQ(m_boxes->Boxes().size(), 1u);
            EXPECT_EQ(m_boxes->Boxes()[0].text, c.box);
        } else {
            EXPECT_TRUE(m_boxes->Boxes().empty());
            // Checked for accepted values only; both, 0 and 1000, are exact as floats, so plain
            // equality holds.
            EXPECT_EQ(m_state.interaction.moveValue, std::stof(c.typed));
        }
    }
}

TEST_F(MoveToDialogsTest, AChannelButtonSwitchesToThatChannelsReadings) {
    CPosDblClk dialog(nullptr, m_state, Ranges());
    const int result = RunModal(dialog, [&] {
        Press(dialog, CPosDblClk::IDC_CH3_RADIO);
        EXPECT_EQ(dialog.m_nMode, 1);
        EXPECT_EQ(dialog.m_nChannel, 2);
        // These two checks prove the switch of range. The 2.5 typed below would also pass the time
        // range 0..1000, so its acceptance alone would not.
        EXPECT_FLOAT_EQ(dialog.m_fRangeMin, -3);
        EXPECT_FLOAT_EQ(dialog.m_fRangeMax, 3);
        dialog.ValueEdit()->SetValue("2.5");
        Press(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    // Channels are stored from 0: the third button gives 2, although the range was asked for
    // channel 3.
    EXPECT_EQ(m_state.interaction.moveChannel, 2);
    EXPECT_FLOAT_EQ(m_state.interaction.moveValue, 2.5f);
}

TEST_F(MoveToDialogsTest, WithoutSensorsThereIsNothingToMark) {
    // Must precede the constructor: title and enabled states are checked right after construction,
    // without the dialog being shown.
    m_state.acquisition.channelSensor.fill(0);
    CPosDblClk dialog(nullptr, m_state, Ranges());
    EXPECT_EQ(dialog.GetTitle(), "Nothing to mark, please close!");
    EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
    EXPECT_FALSE(dialog.ValueEdit()->IsEnabled());
    for (int id : {CPosDblClk::IDC_CH1_RADIO, CPosDblClk::IDC_CH4_RADIO})
        EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled());
}

TEST_F(MoveToDialogsTest, XYDialogChecksTheChosenChannelsRange) {
    CPosCh1VSCh2 dialog(nullptr, m_state, Ranges());
    const int result = RunModal(dialog, [&] {
        dialog.ValueEdit()->SetValue("1.5");  // beyond channel 1's -1..1
        Press(dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsModal());
        Press(dialog, CPosCh1VSCh2::IDC_CH2_RADIO);
        // The channel reaches the state as soon as its button is pressed, before OK.
        EXPECT_EQ(m_state.interaction.xYMoveChannel, 1);
        dialog.ValueEdit()->SetValue("-2");  // channel 2's lower end
        Press(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_FLOAT_EQ(m_state.interaction.xYMoveValue, -2.0f);
    // One box for two presses of OK: 1.5 was refused for channel 1, and -2 passed for channel 2
    // because the ends belong to the range.
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, "The key-in value is not in the range!");
}

TEST(MoveToValues, ParsingAndTheRangeText) {
    float value = 0;
    EXPECT_TRUE(ParseMoveValue(" 12.5 ", value));
    EXPECT_FLOAT_EQ(value, 12.5f);
    EXPECT_TRUE(ParseMoveValue("-3e2", value));
    EXPECT_FLOAT_EQ(value, -300.0f);
    // Refused are blank text, a comma as decimal sign, trailing letters, the words nan and inf,
    // which the C library's number parsing would accept, and 1e400, which is beyond a double.
    for (const char* bad : {"", "  ", "1,5", "12abc", "nan", "inf", "1e400"})
        EXPECT_FALSE(ParseMoveValue(bad, value)) << bad;
    // The minimum is raised and the maximum cut to the sensor's decimals.
    EXPECT_EQ(XYRangeText(-1.234, 5.678, 1), "Range from -1.1 to 5.6");
    EXPECT_EQ(XYRangeText(0, 10, 0), "Range from 0 to 10");
}

}  // namespace
