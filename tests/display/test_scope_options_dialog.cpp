// The scope preference dialogs run for real: their lists, the locked duration, what OK takes, own data.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <functional>

#include "display/scope_options_dialog.h"
#include "support/message_box_recorder.h"
#include "support/modal_run.h"

namespace {

using testing_support::kStillOpen;
using testing_support::RunModal;

// Works a control as a user would. In wxWidgets, SetValue on a check box or radio button changes
// the state without sending an event, so the event is built and sent by hand afterwards. The order
// matters: a handler that reads the control must find the new state. A failed assertion returns
// from this helper, which is why it has to be void, and the calling test carries on.
void Click(wxWindow* dialog, int id) {
    wxWindow* control = dialog->FindWindow(id);
    ASSERT_NE(control, nullptr) << id;
    // The casts sort out the control type: a check box is flipped, a radio button is switched on,
    // and whatever is left is treated as a push button. A new control type that has a state needs
    // its own branch before the button event.
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        event.SetInt(box->GetValue());
        box->GetEventHandler()->ProcessEvent(event);
        return;
    }
    if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(event);
        return;
    }
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(click);
}

// SetSelection sends no event in wxWidgets, so a handler learns of the choice through the event
// sent here. The handler may then overrule the entry, as the fourth variant's rate list does when
// entry 9 is asked for.
void Choose(wxComboBox* combo, int entry) {
    combo->SetSelection(entry);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(entry);
    combo->GetEventHandler()->ProcessEvent(event);
}

// The cast is unchecked, so the id must belong to a text control. An unknown id gives null, which
// the callers would dereference at once.
wxTextCtrl* Edit(wxWindow* dialog, int id) { return static_cast<wxTextCtrl*>(dialog->FindWindow(id)); }

class ScopeOptionsDialogTest : public testing::Test {
protected:
    testing_support::MessageBoxRecorder m_boxes;
};

TEST_F(ScopeOptionsDialogTest, TheSoundSensorOffersSixDurationsAndNoRates) {
    CScopeOptions dialog(nullptr);
    // The last index is inclusive, so 5 gives the six entries 0 to 5, and entry 5 is "1 min".
    // Index 2 is the starting choice and appears as "5 s" in the stop edit. Both are set before
    // the run because the callback already sees the filled lists.
    dialog.m_LastDurationIndex = 5;
    dialog.m_DurationIndex = 2;
    RunModal<CScopeOptions>(dialog, [](CScopeOptions& d) {
        EXPECT_EQ(d.GetTitle(), "Auto Scope Preference");
        ASSERT_EQ(d.DurationCombo()->GetCount(), 6u);
        EXPECT_EQ(d.DurationCombo()->GetString(5), "1 min");
        EXPECT_EQ(d.RateCombo()->GetCount(), 0u);
        EXPECT_TRUE(d.RateCombo()->IsEnabled());
        EXPECT_EQ(Edit(&d, CScopeOptions::IDC_STOP_AFTER_EDIT)->GetValue(), "5 s");
        EXPECT_TRUE(static_cast<wxRadioButton*>(d.FindWindow(CScopeOptions::IDC_STOP_MYSELF_RADIO))->GetValue());
    });
}

TEST_F(ScopeOptionsDialogTest, TheLoggerListsFollowTheSensorsAndOkTakesTheChoices) {
    CScopeOptions dialog(nullptr);
    dialog.m_LoggerList = true;
    dialog.m_MotionSensor = true;
    // With the motion flag and sensors 41 and 83 the rate list has 15 entries. The Osc mode test
    // sets neither and gets 10, so the list length depends on these inputs.
    dialog.m_ChannelSensors = {41, 0, 83, 0};
    dialog.m_DurationIndex = 3;
    dialog.m_RatePosition = 4;
    dialog.m_AutoStop = true;
    const int result = RunModal<CScopeOptions>(dialog, [](CScopeOptions& d) {
        EXPECT_EQ(d.DurationCombo()->GetCount(), 14u);
        EXPECT_EQ(d.DurationCombo()->GetString(13), "5 hours");
        ASSERT_EQ(d.RateCombo()->GetCount(), 15u);
        EXPECT_EQ(d.RateCombo()->GetStringSelection(), "500 Hz");
        EXPECT_TRUE(static_cast<wxRadioButton*>(d.FindWindow(CScopeOptions::IDC_STOP_FOR_ME_RADIO))->GetValue());
        // Entry 7 is "5 mins", and the stop edit must follow while the dialog is still open,
        // before OK is pressed.
        Choose(d.DurationCombo(), 7);
        EXPECT_EQ(Edit(&d, CScopeOptions::IDC_STOP_AFTER_EDIT)->GetValue(), "5 mins");
        Choose(d.RateCombo(), 9);
        Click(&d, CScopeOptions::IDC_STOP_MYSELF_RADIO);
        Click(&d, wxID_OK);
    });
    // The members are read after the run: OK has carried the choices back, so the duration went
    // from 3 to 7, the rate from 4 to 9, and the automatic stop from true to false.
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_DurationIndex, 7);
    EXPECT_EQ(dialog.m_RatePosition, 9);
    EXPECT_FALSE(dialog.m_AutoStop);
}

TEST_F(ScopeOptionsDialogTest, OscModeLocksTheDurationButShowsIt) {
    CScopeOptions dialog(nullptr);
    dialog.m_LoggerList = true;
    dialog.m_DurationLocked = true;
    dialog.m_DurationIndex = 1;
    RunModal<CScopeOptions>(dialog, [](CScopeOptions& d) {
        EXPECT_FALSE(d.DurationCombo()->IsEnabled());
        EXPECT_EQ(d.DurationCombo()->GetValue(), "2 s");
        EXPECT_EQ(d.RateCombo()->GetCount(), 10u);
    });
}

TEST_F(ScopeOptionsDialogTest, CancelAndTheFourthVariantsRate) {
    CScopeOptions dialog(nullptr);
    dialog.m_LoggerList = true;
    dialog.m_LoggerVariant = 4;
    dialog.m_RatePosition = 1;
    const int result = RunModal<CScopeOptions>(dialog, [](CScopeOptions& d) {
        // Position 1 was set beforehand and 9 is chosen here, yet the list ends up at 4, so
        // neither the stored position nor the user's choice counts for this variant.
        Choose(d.RateCombo(), 9);
        EXPECT_EQ(d.RateCombo()->GetSelection(), 4);  // this variant always runs at position 4
        Click(&d, CScopeOptions::IDC_CANCEL_BUTTON);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST_F(ScopeOptionsDialogTest, ManualPreferenceOffersOwnDataOnlyWithoutASensor) {
    Cscopeoptions_m dialog(nullptr);
    dialog.m_Channels[0].name = kNoSensorName;
    // The middle channel has a sensor and its neighbours have none. Index 1 in the id arrays
    // belongs to IDC_OWN_DATA2, as the arrays count from 0 and the ids from 1.
    dialog.m_Channels[1].name = "Temperature";
    dialog.m_Channels[2].name = kNoSensorName;
    dialog.m_PlotLines = false;
    const int result = RunModal<Cscopeoptions_m>(dialog, [](Cscopeoptions_m& d) {
        EXPECT_EQ(d.GetTitle(), "Manual Scope Preference");
        EXPECT_FALSE(d.FindWindow(Cscopeoptions_m::IDC_OWN_DATA2)->IsEnabled());
        EXPECT_FALSE(d.FindWindow(Cscopeoptions_m::kNameIds[1])->IsEnabled());
        EXPECT_FALSE(d.FindWindow(Cscopeoptions_m::kRangeToIds[1])->IsEnabled());
        EXPECT_TRUE(d.FindWindow(Cscopeoptions_m::IDC_OWN_DATA1)->IsEnabled());
        // Ticking the box replaces the no-sensor name with the default "DATA1", which the test
        // leaves alone and expects back after OK.
        Click(&d, Cscopeoptions_m::IDC_OWN_DATA1);
        EXPECT_EQ(Edit(&d, Cscopeoptions_m::kNameIds[0])->GetValue(), "DATA1");
        // The comma here and the point in the next edit must both be read as decimal marks, giving
        // -2.5 and 7.5. ChangeValue sends no text event, so the values are picked up from the
        // edits when OK is pressed.
        Edit(&d, Cscopeoptions_m::kRangeFromIds[0])->ChangeValue("-2,5");
        Edit(&d, Cscopeoptions_m::kRangeToIds[0])->ChangeValue("7.5");
        // The edit receives the degree sign as the two UTF-8 bytes C2 B0, while the channel stores
        // the single byte B0. The literal is split because C is a hex digit and would otherwise be
        // read as part of the escape.
        Edit(&d, Cscopeoptions_m::kUnitIds[0])
            ->ChangeValue(wxString::FromUTF8("\xC2\xB0"
                                             "C"));
        Click(&d, Cscopeoptions_m::IDC_LINE_CHECK);
        Click(&d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(dialog.m_Channels[0].ownData);
    EXPECT_EQ(dialog.m_Channels[0].name, "DATA1");
    EXPECT_DOUBLE_EQ(dialog.m_Channels[0].rangeFrom, -2.5);
    EXPECT_DOUBLE_EQ(dialog.m_Channels[0].rangeTo, 7.5);
    EXPECT_EQ(dialog.m_Channels[0].unit,
              "\xB0"
              "C");
    EXPECT_TRUE(dialog.m_PlotLines);
    // This channel has no sensor either, but its box was not ticked, so a missing sensor alone
    // does not turn own data on.
    EXPECT_FALSE(dialog.m_Channels[2].ownData);
}

TEST_F(ScopeOptionsDialogTest, ManualPreferenceRefusesLongNamesAndNonNumbers) {
    for (const auto& entry :
         {std::pair<int, const char*>{Cscopeoptions_m::kNameIds[0], "A name that is longer than 31 chars"},
          std::pair<int, const char*>{Cscopeoptions_m::kRangeToIds[0], "ten"}}) {
        // Plain copies: clang before 16 cannot capture structured bindings.
        const int id = entry.first;
        const char* typed = entry.second;
        // A new dialog for each entry keeps the overlong name, 35 characters against a limit of
        // 31, from also failing the second pass, which is about the range.
        Cscopeoptions_m dialog(nullptr);
        dialog.m_Channels[0].name = kNoSensorName;
        const int result = RunModal<Cscopeoptions_m>(dialog, [id, typed](Cscopeoptions_m& d) {
            Edit(&d, id)->ChangeValue(typed);
            Click(&d, wxID_OK);
        });
        // Refusing the input means that OK does not close the dialog, so the run ends with
        // kStillOpen instead of wxID_OK.
        EXPECT_EQ(result, kStillOpen) << typed;
    }
    // The recorder belongs to the fixture and gathers boxes over both passes, so their order is
    // that of the entries. The size is asserted first because the next lines index into the list.
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Please enter no more than 31 characters.");
    EXPECT_EQ(m_boxes.Boxes()[1].text, "Please enter a number.");
}

}  // namespace
