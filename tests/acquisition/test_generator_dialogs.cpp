// The generator set-up, harmonics, playback and manual-input dialogs run for real.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

#include "acquisition/generator_dialogs.h"
#include "state/file_state.h"
#include "support/message_box_recorder.h"
#include "support/modal_run.h"

namespace {

using testing_support::Click;
using testing_support::kStillOpen;
using testing_support::RunModal;

// Runs the real wxWidgets dialogs and checks how values pass between their members, their controls
// and the program state. A test fills the members first, then either lets RunModal hand the open
// dialog to a callback, which must close it with Click, or builds the dialog and sends it events
// directly. After a run closed with OK the results are read from the members. Message boxes are
// collected by the fixture's recorder, so their number and text can be checked.
class GeneratorDialogsTest : public ::testing::Test {
protected:
    // The harmonics panel works on this object directly, so its changes show up here without an
    // OK.
    FileState m_files{};
    testing_support::MessageBoxRecorder m_boxes;
};

TEST_F(GeneratorDialogsTest, GeneratorSetupGivesPulseAndFrequencyOfTheChosenText) {
    CGeneratorSetup dialog(nullptr);
    dialog.m_strChoice = "1000 Hz Tone";
    dialog.m_nLoudness = 40;
    const int result = RunModal<CGeneratorSetup>(dialog, [](CGeneratorSetup& d) {
        EXPECT_EQ(d.GetTitle(), "Generator Settings");
        EXPECT_EQ(d.SignalChoice()->GetCount(), 22u);
        EXPECT_EQ(d.SignalChoice()->GetStringSelection(), "1000 Hz Tone");
        EXPECT_EQ(d.LoudnessBar()->GetThumbPosition(), 40);
        EXPECT_EQ(d.LoudnessEdit()->GetValue(), "40");
        // Selecting by code sends no choice event in wxWidgets, so the pulse flag, frequency and
        // text checked after the run must have been read from the control on OK.
        d.SignalChoice()->SetStringSelection("3000 Hz Pulse");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_nPulse, 1);
    EXPECT_EQ(dialog.m_nFrequency, 3000);
    EXPECT_EQ(dialog.m_strChoice, "3000 Hz Pulse");
}

TEST_F(GeneratorDialogsTest, LoudnessFieldAndBarFollowEachOther) {
    CGeneratorSetup dialog(nullptr);
    dialog.m_nLoudness = 50;
    // Called directly because no modal loop runs here; the events below are handled at once,
    // inside SetValue and ProcessEvent.
    dialog.OnInitDialog();
    // SetValue on a text control sends a text event as typing does. 250 is cut to 100, and the
    // dialog writes that back to the field, the bar and the member.
    dialog.LoudnessEdit()->SetValue("250");
    EXPECT_EQ(dialog.LoudnessBar()->GetThumbPosition(), 100);
    EXPECT_EQ(dialog.LoudnessEdit()->GetValue(), "100");
    EXPECT_EQ(dialog.m_nLoudness, 100);
    dialog.LoudnessEdit()->SetValue("7x");  // pasted text: the field goes back to its number
    EXPECT_EQ(dialog.LoudnessEdit()->GetValue(), "100");
    // Moving the bar by code would send no event, so the scroll event is built by hand. A page is
    // 5, so 100 becomes 95.
    wxScrollEvent pageLeft(wxEVT_SCROLL_PAGEUP, CGeneratorSetup::IDC_LOUDNESS_BAR, 0, wxHORIZONTAL);
    pageLeft.SetEventObject(dialog.LoudnessBar());
    dialog.LoudnessBar()->GetEventHandler()->ProcessEvent(pageLeft);
    EXPECT_EQ(dialog.LoudnessEdit()->GetValue(), "95");
    // A thumb event carries its position, here 12, and that becomes the loudness as it is.
    wxScrollEvent thumb(wxEVT_SCROLL_THUMBTRACK, CGeneratorSetup::IDC_LOUDNESS_BAR, 12, wxHORIZONTAL);
    thumb.SetEventObject(dialog.LoudnessBar());
    dialog.LoudnessBar()->GetEventHandler()->ProcessEvent(thumb);
    EXPECT_EQ(dialog.LoudnessEdit()->GetValue(), "12");
    EXPECT_EQ(dialog.LoudnessBar()->GetThumbPosition(), 12);
    // The field takes digits only: its validator passes a digit key on to the edit and stops a letter.
    for (const auto& [key, passed] : {std::pair{'a', false}, std::pair{'-', false}, std::pair{'7', true}}) {
        wxKeyEvent typed(wxEVT_CHAR);
        // Both key codes are filled in because a handler may read a key event through either one.
        typed.m_keyCode = key;
        typed.m_uniChar = key;
        typed.SetEventObject(dialog.LoudnessEdit());
        dialog.LoudnessEdit()->GetValidator()->ProcessEvent(typed);
        EXPECT_EQ(typed.GetSkipped(), passed) << key;
    }
}

TEST_F(GeneratorDialogsTest, HarmonicsPanelKeepsItsFundamentalWithinItsRange) {
    // Entry 0 is the fundamental and entries 1 to 6 are the slider levels, so slider 2 shows 50.
    // Harmonic 3 shows 3 * 440 = 1320.
    m_files.harmonicSettings = {440, 100, 50, 0, 0, 0, 0};
    CHarmonic panel(nullptr, m_files);
    EXPECT_EQ(panel.GetTitle(), "Harmonics Generator");
    EXPECT_EQ(panel.FundamentalEdit()->GetValue(), "440");
    EXPECT_EQ(panel.HarmonicEdit(3)->GetValue(), "1320");
    EXPECT_EQ(panel.Slider(2)->GetValue(), 50);
    EXPECT_EQ(panel.SliderLabel(2)->GetLabel(), "50");
    EXPECT_FALSE(panel.FindWindow(CHarmonic::IDC_BACK)->IsShown());

    panel.FundamentalEdit()->SetValue("2000");
    // Exactly one box: writing the corrected 1500 back into the field must not raise a second one.
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Please enter an integer between 0 and 1500.");
    EXPECT_EQ(panel.FundamentalEdit()->GetValue(), "1500");
    const char* harmonics[] = {"3000", "4500", "6000", "7500", "9000"};
    // Each harmonic is recomputed from the corrected fundamental, so harmonic 2 shows 2 * 1500 =
    // 3000 and not 4000.
    for (int k = 2; k <= 6; ++k) EXPECT_EQ(panel.HarmonicEdit(k)->GetValue(), harmonics[k - 2]) << k;
    EXPECT_EQ(m_files.harmonicSettings[0], 1500);
    panel.FundamentalEdit()->SetValue("0");
    EXPECT_EQ(panel.FundamentalEdit()->GetValue(), "1");
    EXPECT_EQ(m_boxes.Boxes().size(), 1u) << "0 is in the range; it only becomes 1";

    panel.Slider(6)->SetValue(73);
    // Setting a slider by code sends no event, so it is made here. The slider ids run on from
    // IDC_SLIDER1, which puts slider 6 at + 5.
    wxCommandEvent moved(wxEVT_SLIDER, CHarmonic::IDC_SLIDER1 + 5);
    moved.SetEventObject(panel.Slider(6));
    panel.Slider(6)->GetEventHandler()->ProcessEvent(moved);
    EXPECT_EQ(panel.SliderLabel(6)->GetLabel(), "73");
    EXPECT_EQ(m_files.harmonicSettings[6], 73);
}

TEST_F(GeneratorDialogsTest, PlaybackOffersTheChannelsWithData) {
    for (int withData = 0; withData <= 3; ++withData) {
        Cplayback dialog(nullptr);
        dialog.m_nChannelsWithData = withData;
        // Channel 4 is the one choice enabled for every count, 0 included, so it can stay checked
        // in each round.
        dialog.m_nChannel = 4;
        RunModal<Cplayback>(dialog, [withData](Cplayback& d) {
            EXPECT_EQ(d.GetTitle(), "Playback Options");
            for (int c = 1; c <= 3; ++c)
                EXPECT_EQ(d.ChannelRadio(c)->IsEnabled(), c <= withData) << withData << " " << c;
            EXPECT_TRUE(d.ChannelRadio(4)->IsEnabled());
            EXPECT_TRUE(d.ChannelRadio(4)->GetValue());
            EXPECT_EQ(d.FindWindow(wxID_OK)->GetLabel(), "PLAY");
            EXPECT_EQ(d.FindWindow(wxID_CANCEL)->GetLabel(), "CLOSE");
            Click(d, wxID_CANCEL);
        });
    }
    Cplayback stop(nullptr);
    // With m_nPlay at 0 the dialog offers to stop. The volume radios are then disabled but still
    // show the mode, and OK must hand it back unchanged.
    stop.m_nPlay = 0;
    stop.m_nChannelsWithData = 2;
    stop.m_nVolumeMode = 1;
    const int result = RunModal<Cplayback>(stop, [](Cplayback& d) {
        EXPECT_EQ(d.FindWindow(wxID_OK)->GetLabel(), "STOP");
        EXPECT_FALSE(d.VolumeRadio(0)->IsEnabled());
        EXPECT_TRUE(d.VolumeRadio(1)->GetValue());
        d.ChannelRadio(2)->SetValue(true);
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(stop.m_nChannel, 2);
    EXPECT_EQ(stop.m_nVolumeMode, 1);
}

TEST_F(GeneratorDialogsTest, InputDataTakesNumbersOnly) {
    CInputData dialog(nullptr);
    // The arrays count from 0 and the edits from 1, so ValueEdit(2) shows and fills m_dValues[1].
    dialog.m_dValues = {1.5, 20, -3};
    dialog.m_strUnits = {"V", "N", "m"};
    const int result = RunModal<CInputData>(dialog, [this](CInputData& d) {
        EXPECT_EQ(d.GetTitle(), "Input data");
        EXPECT_EQ(d.ValueEdit(1)->GetValue(), "1.5");
        EXPECT_EQ(dynamic_cast<wxStaticText*>(d.FindWindow(CInputData::IDC_UNIT1 + 1))->GetLabel(), "N");
        EXPECT_FALSE(d.FindWindow(wxID_CANCEL)->IsShown());
        d.ValueEdit(2)->SetValue("twenty");
        Click(d, wxID_OK);
        // OK with a text that is no number must keep the dialog open after one message box; the
        // corrected 21.25 then lets the second OK through.
        EXPECT_TRUE(d.IsModal());
        EXPECT_EQ(m_boxes.Boxes().size(), 1u);
        d.ValueEdit(2)->SetValue("21.25");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_dValues[1], 21.25);
}

}  // namespace
