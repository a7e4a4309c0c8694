// The gain dialogs on a fake card: the Gain Control panel's sliders on mixer lines, the slider dialog's
// modes, the Examples dialog, the chooser's rounds until "Done" through the menu, and the automatic
// voice tuning started and stepped through the view.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "acquisition/gain_tuning_file.h"
#include "acquisition/mixer_control.h"
#include "acquisition/mixer_lines.h"
#include "platform/atomic_file.h"
#include "platform/registry.h"
#include "sensor_dialog_test_support.h"
#include "sensors/gain_file.h"
#include "sensors/sensor_file_paths.h"
#include "shell/dialogs/example_dialog.h"
#include "shell/dialogs/gain_dialogs.h"
#include "shell/menus/main_menu.h"
#include "shell/app/modeless_windows.h"
#include "state/acquisition_state.h"
#include "state/file_state.h"
#include "state/gain_tuning_state.h"
#include "support/fake_sound_mixer.h"
#include "support/modal_dialog_answerer.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

using namespace testing_support;

namespace {

// Runs the gain dialogs against a simulated sound card, so that a slider move can be checked as a
// number on a mixer line. The fixture selects the card through the registry before it builds the
// view, and the tests then reach the dialogs through menu events, directly constructed dialogs or
// calls on the view. Sliders run from 0 at the top (100 %) to 20 at the bottom (0 %), 5 % a step,
// and each line scales the percentage to its own range. Modal dialogs block their caller, so an
// answerer has to exist before the command that opens one.
class GainDialogsTest : public ViewFixture {
protected:
    void SetUp() override {
        // The registry value and the card must both be in place before SetUpView, because set-up
        // already works with the mixer and keeps the levels it finds there.
        platform::Registry::User().SetValue(platform::RegistryRoot::CurrentUser, kMixerSettingsKey, kMixerDeviceValue,
                                            "card");
        m_Card = &m_Devices.Add("card", TypicalCard());
        SetUpView(platform::IDYES);
        Program().acquisition.unsavedData = 0;
    }
    void TearDown() override {
        // The view goes first, while the key and m_Devices still exist: members are destroyed only
        // after TearDown, so the view's closing code can still reach the card. Deleting the key
        // afterwards keeps the choice of card out of later tests.
        TearDownView();
        platform::Registry::User().DeleteKey(platform::RegistryRoot::CurrentUser, kMixerSettingsKey);
    }
    // The event is handled before this returns, including any modal dialog it opens. The result is
    // false when no handler took the command.
    bool Send(int command) {
        wxCommandEvent event(wxEVT_MENU, MenuItemId(command));
        return m_frame->ProcessWindowEvent(event);
    }
    // Asks the frame's update handler for the state instead of reading the menu. A new update
    // event starts unchecked, so a command without a handler also reads as unchecked.
    bool Checked(int command) {
        wxUpdateUIEvent update(MenuItemId(command));
        m_frame->ProcessWindowEvent(update);
        return update.GetChecked();
    }
    // SetValue moves the thumb without sending an event, so the event a user's drag would cause is
    // sent by hand. It carries the same position as the control, whichever of the two the handler
    // reads.
    static void Move(wxSlider* slider, int position) {
        slider->SetValue(position);
        wxCommandEvent moved(wxEVT_SLIDER, slider->GetId());
        moved.SetInt(position);
        moved.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(moved);
    }

    // Owns the cards; m_Card only points into it and is valid as long as this member lives.
    FakeMixerDevices m_Devices;
    FakeMixerCard* m_Card = nullptr;
};

TEST_F(GainDialogsTest, TheGainControlPanelPlacesItsSlidersAndMovesTheLines) {
    m_Card->Element("Mic").capture.volume = 37;  // 0..100: 37 %
    ASSERT_TRUE(Send(ID_GAIN_CONTROL));
    ASSERT_NE(m_view->m_Windows.gainControl, nullptr);
    EXPECT_TRUE(m_view->m_Windows.gainControl->IsShown());
    EXPECT_EQ(m_view->m_Windows.gainControl->GetTitle(), "Vantiro Gain Control");
    EXPECT_TRUE(Checked(ID_GAIN_CONTROL));
    // 37 % lies between two steps: position 13 stands for 100 - 13 * 5 = 35 %, the nearest one.
    EXPECT_EQ(m_view->m_Windows.gainControl->Slider(CGaincontrol::IDC_SCOPE_SLAVE)->GetValue(), 13);
    EXPECT_EQ(m_view->m_Windows.gainControl->Slider(CGaincontrol::IDC_SCOPE_MASTER)->GetValue(),
              10);  // Capture at 50 %

    Move(m_view->m_Windows.gainControl->Slider(CGaincontrol::IDC_SCOPE_SLAVE), 12);
    EXPECT_EQ(m_Card->Element("Mic").capture.volume, 40);
    // The ends of the slider reach the ends of the line's range: position 0 gives Master its
    // maximum of 65535, and position 20 below gives PCM its minimum of 0.
    Move(m_view->m_Windows.gainControl->Slider(CGaincontrol::IDC_GENERATOR_SLAVE), 0);
    EXPECT_EQ(m_Card->Element("Master").playback.volume, 65535);
    Move(m_view->m_Windows.gainControl->Slider(CGaincontrol::IDC_GENERATOR_MASTER), 20);
    EXPECT_EQ(m_Card->Element("PCM").playback.volume, 0);

    // The title bar's close is the menu item: the panel goes and the item is unchecked.
    m_view->m_Windows.gainControl->Close();
    EXPECT_EQ(m_view->m_Windows.gainControl, nullptr);
    EXPECT_EQ(Program().gainTuning.gainControlShown, 0);
    EXPECT_FALSE(Checked(ID_GAIN_CONTROL));
    // The menu item opens it again.
    ASSERT_TRUE(Send(ID_GAIN_CONTROL));
    EXPECT_NE(m_view->m_Windows.gainControl, nullptr);
    // The same command closes an open panel, and the view's pointer must become null again, since
    // it is what tells open from closed.
    ASSERT_TRUE(Send(ID_GAIN_CONTROL));
    EXPECT_EQ(m_view->m_Windows.gainControl, nullptr);
}

TEST_F(GainDialogsTest, WithoutARecordingVolumeTheScopeMasterStaysAtTheTop) {
    // The index relies on the order of elements in TypicalCard, where "Capture" is the fifth.
    m_Card->elements.erase(m_Card->elements.begin() + 4);  // no "Capture"
    m_Card->Element("Mic").capture.volume = 100;
    CGaincontrol panel(m_frame, {});
    panel.TransferDataToWindow();
    EXPECT_TRUE(panel.NoRecordVolume());
    // 999 in the opening levels marks the missing recording volume. With no line to move, the
    // master slider goes to position 0 and returns there after the move to 15 below.
    EXPECT_EQ(panel.OpeningLevels()[2], 999);
    EXPECT_EQ(panel.Slider(CGaincontrol::IDC_SCOPE_MASTER)->GetValue(), 0);
    EXPECT_EQ(panel.Slider(CGaincontrol::IDC_SCOPE_SLAVE)->GetValue(), 0);
    Move(panel.Slider(CGaincontrol::IDC_SCOPE_MASTER), 15);
    EXPECT_EQ(panel.Slider(CGaincontrol::IDC_SCOPE_MASTER)->GetValue(), 0);
}

// Modes 1 and 3 let the user move the generator, modes 2 and 4 disable it. Modes 1 and 2 give one
// result, the generator's or the scope's level; modes 3 and 4 give the generator's first and the
// scope's second.
TEST_F(GainDialogsTest, TheSliderDialogsModesSetTheLinesAndGiveTheirResults) {
    struct Case {
        int mode;
        int scopePosition;  // where the dialog opens the scope slider
        bool generatorEnabled;
        long microphone;    // Mic's capture level after opening
        int first, second;  // results after the user moved generator to 12 (40 %) and scope to 4 (80 %)
    };
    const Case cases[] = {
        {1, 0, true, 100, 40, 0},
        {2, 0, false, 100, 80, 0},
        {3, 8, true, 60, 40, 80},
        {4, 8, false, 60, 40, 80},
    };
    // The card is shared by all cases, so each dialog must set its own opening levels: the case
    // before leaves Mic at 80, and the next has to bring it to 100 or 60.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Cgainslider dialog(m_frame);
        // Mode and start levels have to be set before TransferDataToWindow, which places the
        // sliders and sets the lines from them. A start of 30 % gives position 14, and 60 % gives
        // position 8.
        dialog.m_nMode = c.mode;
        dialog.m_nGeneratorStart = 30;
        dialog.m_nScopeStart = 60;
        dialog.m_strText = "Adjust the sliders.";
        dialog.TransferDataToWindow();
        EXPECT_EQ(dialog.GetTitle(), "Gain Tuning");
        EXPECT_EQ(dialog.Instructions()->GetLabel(), "Adjust the sliders.");
        EXPECT_EQ(dialog.GeneratorSlider()->GetValue(), 14);
        EXPECT_EQ(dialog.ScopeSlider()->GetValue(), c.scopePosition);
        EXPECT_EQ(dialog.GeneratorSlider()->IsEnabled(), c.generatorEnabled);
        EXPECT_EQ(dialog.ExamplesButton()->IsEnabled(), c.generatorEnabled);
        EXPECT_EQ(m_Card->Element("Mic").capture.volume, c.microphone);
        EXPECT_EQ(m_Card->Element("PCM").playback.volume, 9);  // 30 % of 0..31

        Move(dialog.ScopeSlider(), 4);
        EXPECT_EQ(m_Card->Element("Mic").capture.volume, 80);
        // Capture's range is -11520 to 0, so 80 % is -2304.
        EXPECT_EQ(m_Card->Element("Capture").capture.volume, -11520 + 11520 * 80 / 100);
        if (c.generatorEnabled) {
            Move(dialog.GeneratorSlider(), 12);
            EXPECT_EQ(m_Card->Element("PCM").playback.volume, 12);  // 40 % of 0..31
        } else {
            // A user cannot move a disabled slider, so only its position is set and no event is
            // sent. Mode 4 still reports 40 from that position, while mode 2 ignores it and
            // reports the scope's 80.
            dialog.GeneratorSlider()->SetValue(12);
        }
        ASSERT_TRUE(dialog.TransferDataFromWindow());
        EXPECT_EQ(dialog.m_nFirstResult, c.first);
        // The zeros in the table's last column for modes 1 and 2 are placeholders and are not
        // compared.
        if (c.mode >= 3) {
            EXPECT_EQ(dialog.m_nSecondResult, c.second);
        }
    }
}

TEST_F(GainDialogsTest, TheExamplesButtonShowsAGoodAndTwoDistortedSineWaves) {
    std::vector<int> pictures;
    std::string title;
    ModalDialogAnswerer answerer([&](wxDialog* shown) {
        if (!dynamic_cast<Cexample*>(shown)) return static_cast<int>(wxID_NONE);
        title = shown->GetTitle().ToStdString();
        // Children are listed in the order they were created, so the comparison at the end also
        // fixes the order of the pictures. They are examined here because the dialog exists only
        // during the click.
        for (wxWindow* child : shown->GetChildren()) {
            if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child)) {
                EXPECT_TRUE(bitmap->GetBitmap().IsOk());
                pictures.push_back(bitmap->GetId());
            }
        }
        return static_cast<int>(wxID_OK);
    });
    Cgainslider dialog(m_frame);
    // Mode 3 is one of the modes that enable the Examples button.
    dialog.m_nMode = 3;
    dialog.TransferDataToWindow();
    sensor_dialog_tests::Click(dialog, Cgainslider::IDC_EXAMPLES);
    EXPECT_EQ(answerer.Answered(), 1);
    EXPECT_EQ(title, "Examples");
    EXPECT_EQ(pictures, (std::vector<int>{254, 255, 256}));
}

TEST_F(GainDialogsTest, TheChoosersButtonsNameTheProcedureAndDoneEndsIt) {
    const std::vector<std::pair<int, int>> cases = {
        {Cadvgaintuning::IDC_LOW_TONE, 1}, {Cadvgaintuning::IDC_VOICE, 4}, {wxID_OK, 0}};
    for (const auto& entry : cases) {
        // Plain copies: clang before 16 cannot capture structured bindings.
        const int button = entry.first;
        const int choice = entry.second;
        Cadvgaintuning chooser(m_frame);
        // 9 belongs to none of the buttons, so the 0 expected from Done must have been written by
        // the click. The return code cannot tell the buttons apart, as all three end with wxID_OK.
        chooser.m_nChoice = 9;
        const int result =
            sensor_dialog_tests::RunModal(chooser, [button](wxDialog& d) { sensor_dialog_tests::Click(d, button); });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(chooser.m_nChoice, choice) << button;
    }
}

TEST_F(GainDialogsTest, GainTuningRunsThreeChosenProceduresWithTheirSliderDialogsThenDone) {
    const std::vector<int> choices = {1, 4, 2, 0};
    size_t round = 0;
    std::vector<int> sliderModes;
    ModalDialogAnswerer answerer([&](wxDialog* shown) {
        if (auto* chooser = dynamic_cast<Cadvgaintuning*>(shown)) {
            // Once the list is used up the answer stays 0, which ends the rounds, so a surplus
            // round cannot loop forever.
            chooser->m_nChoice = round < choices.size() ? choices[round++] : 0;
            Program().acquisition.unsavedData = 0;  // the tuning's own capture is not the user's data to save
            return static_cast<int>(wxID_OK);
        }
        if (auto* slider = dynamic_cast<Cgainslider*>(shown)) {
            // The answer takes the place of the dialog's own run, so both transfers are called
            // here. Loading must come before the SetValue calls, or it would overwrite the
            // positions.
            slider->TransferDataToWindow();
            sliderModes.push_back(slider->m_nMode);
            slider->GeneratorSlider()->SetValue(12);                                    // 40 %
            // The mode was pushed just before, so the size counts from 1: positions 5, 6 and 7. A
            // different level in each round shows which procedure wrote which element.
            slider->ScopeSlider()->SetValue(4 + static_cast<int>(sliderModes.size()));  // 75, 70, 65 %
            slider->TransferDataFromWindow();
            return static_cast<int>(wxID_OK);
        }
        return static_cast<int>(wxID_NONE);
    });
    ASSERT_TRUE(Send(ID_GAIN_TUNING));
    EXPECT_EQ(round, 4u);
    EXPECT_EQ(sliderModes, (std::vector<int>{3, 4, 3}));
    EXPECT_EQ(Program().gainTuning.gainTuningMode, 3);
    EXPECT_FALSE(m_view->CaptureRunning());
    // Low tone: elements 12 and 21; voice: 16 and 25 (its generator level is not taken); mid tone: 13, 22.
    EXPECT_EQ(Program().acquisition.acqSettings[12], 75);
    EXPECT_EQ(Program().acquisition.acqSettings[21], 75);
    EXPECT_EQ(Program().acquisition.acqSettings[16], 70);
    EXPECT_EQ(Program().acquisition.acqSettings[25], 70);
    EXPECT_EQ(Program().acquisition.acqSettings[13], 65);
    EXPECT_EQ(Program().acquisition.acqSettings[22], 65);
    EXPECT_EQ(Program().acquisition.acqSettings[18], 40);
    EXPECT_EQ(Program().acquisition.acqSettings[20], 40);
    // agt.ini holds them.
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(SensorSetFilePath(Program(), 0, "agt.ini"), text));
    // The checked fields match the settings element 11 higher: field 1 is element 12, field 2 is
    // 13, field 5 is 16 and field 7 is 18.
    const GainTuningFileRead read = ParseGainTuningFile(text);
    EXPECT_EQ(read.damagedField, 0);
    EXPECT_EQ(read.fields.field[1], 75);
    EXPECT_EQ(read.fields.field[2], 65);
    EXPECT_EQ(read.fields.field[5], 70);
    EXPECT_EQ(read.fields.field[7], 40);
}

TEST_F(GainDialogsTest, TheAutomaticVoiceTuningStartsOnTheCardAndStepsInTheView) {
    ASSERT_TRUE(m_view->StartAutomaticGainTuning(0));
    EXPECT_EQ(Program().gainTuning.voiceTuningActive, 1);
    EXPECT_TRUE(m_view->CaptureRunning());
    EXPECT_EQ(m_Card->Element("Mic").capture.volume, 95);

    // A loud block: the level goes down a step on the card.
    CVantiroDoc* doc = m_view->GetDocument();
    ASSERT_NE(doc, nullptr);
    SampleBuffer& channel1 = doc->m_ChannelData[0];
    // The buffer is grown to at least 20000 samples and cleared. With every fourth sample then set
    // to 20000, any four neighbours contain the peak, wherever the examined block begins.
    channel1.assign(std::max<size_t>(channel1.size(), 20000), 0);
    for (size_t i = 0; i < channel1.size(); i += 4) channel1[i] = 20000;
    ASSERT_GT(m_view->GetDisplaySampleCount(), 0);
    // The text gives the level the block was taken at and its peak. The step then lowers the level
    // by 5, from 95 to 90.
    EXPECT_EQ(m_view->RunGainTuningSteps(), "( 95,  20000)");
    EXPECT_EQ(m_Card->Element("Mic").capture.volume, 90);
    if (m_view->CaptureRunning()) m_view->OnScopeOnOff();
}

TEST_F(GainDialogsTest, TheAutomaticTuningRefusesACardWithoutAMicrophoneLevel) {
    // Both elements have an empty capture side and only a playback range, so there is no
    // microphone level to tune. The list is replaced after set-up, so the check has to look at the
    // card when tuning starts.
    m_Card->elements = {{"Master", {}, VolumeSide(0, 31, 10)}, {"PCM", {}, VolumeSide(0, 31, 10)}};
    EXPECT_FALSE(m_view->StartAutomaticGainTuning(0));
    EXPECT_FALSE(GainTuningRunning(Program().gainTuning));
    // Must stop the test when it fails, because back() on an empty list is undefined.
    ASSERT_FALSE(m_boxes->Boxes().empty());
    EXPECT_NE(m_boxes->Boxes().back().text.find("no microphone level"), std::string::npos);
}

TEST_F(GainDialogsTest, TheMixerIsPutBackAtExitInTheLoggerInputToo) {
    // Set-up kept the card's start-up state; the user then changes it and leaves in the USB input.
    m_Card->Element("Mic").capture.volume = 5;
    m_Card->Element("Mic").playback.on = true;
    m_Card->Element("PCM").playback.volume = 31;
    Program().acquisition.usbInput = 1;
    Program().acquisition.inputType = InputType::UsbLogger;
    m_view->OnDestroy();
    EXPECT_EQ(m_Card->Element("Mic").capture.volume, 30);
    EXPECT_FALSE(m_Card->Element("Mic").playback.on);
    EXPECT_EQ(m_Card->Element("PCM").playback.volume, 20);
}

}  // namespace
