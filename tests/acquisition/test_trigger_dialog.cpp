// The "Trigger Control" dialog run for real: trackbar, level check, the radios' refreshes and what ends it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <functional>

#include "acquisition/trigger_dialog.h"
#include "support/message_box_recorder.h"
#include "support/modal_run.h"

namespace {

using testing_support::kStillOpen;
using testing_support::RunModal;

// Sends the event straight to the control's handler, so the dialog has reacted by the time this
// returns. A radio button is set first, because SetValue raises no event of its own; any other
// control is treated as a push button. A missing id fails the test but returns only from this
// helper, so the caller's remaining steps still run.
void Click(wxWindow* dialog, int id) {
    wxWindow* control = dialog->FindWindow(id);
    ASSERT_NE(control, nullptr) << id;
    if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
        return;
    }
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(click);
}

// SetValue moves the thumb silently, so the slider event has to follow by hand or the dialog would
// not notice the move.
void MoveTrackbar(CDialogTrgCtrl& dialog, int position) {
    dialog.Trackbar()->SetValue(position);
    wxCommandEvent event(wxEVT_SLIDER, CDialogTrgCtrl::IDC_LEVEL_SLIDER);
    event.SetEventObject(dialog.Trackbar());
    event.SetInt(position);
    dialog.Trackbar()->GetEventHandler()->ProcessEvent(event);
}

// The cast is unchecked: the id must belong to a radio button that exists in the dialog.
bool Checked(wxWindow* dialog, int id) { return static_cast<wxRadioButton*>(dialog->FindWindow(id))->GetValue(); }

class TriggerDialogTest : public testing::Test {
protected:
    testing_support::MessageBoxRecorder m_boxes;
};

TEST_F(TriggerDialogTest, OpensOnTheSettingsWithATrackbarInTens) {
    CDialogTrgCtrl dialog(nullptr);
    dialog.m_Level = 30;
    dialog.m_Slope = 0;
    // Sources count from zero, so 2 selects the channel 3 radio; slope 0 is the negative one.
    dialog.m_Source = 2;
    RunModal(dialog, [](CDialogTrgCtrl& d) {
        EXPECT_EQ(d.GetTitle(), "Trigger Control");
        EXPECT_EQ(d.Trackbar()->GetMin(), 0);
        EXPECT_EQ(d.Trackbar()->GetMax(), 100);
        EXPECT_EQ(d.Trackbar()->GetPageSize(), 10);
        EXPECT_EQ(d.Trackbar()->GetLineSize(), 10);
        EXPECT_EQ(d.Trackbar()->GetValue(), 30);
        EXPECT_EQ(d.LevelEdit()->GetValue(), "30");
        EXPECT_TRUE(Checked(&d, CDialogTrgCtrl::IDC_SOURCE_CHANNEL3));
        EXPECT_TRUE(Checked(&d, CDialogTrgCtrl::IDC_SLOPE_NEGATIVE));
        EXPECT_EQ(d.FindWindow(wxID_OK)->GetLabel(), "DONE");
    });
}

TEST_F(TriggerDialogTest, TheTrackbarAndRadiosSetTheValuesAndDoneTakesThem) {
    CDialogTrgCtrl dialog(nullptr);
    // Starts on the negative slope so that the click on the positive radio has a change to make,
    // from 0 to 1.
    dialog.m_Slope = 0;
    const int result = RunModal(dialog, [](CDialogTrgCtrl& d) {
        MoveTrackbar(d, 70);
        EXPECT_EQ(d.LevelEdit()->GetValue(), "70");
        Click(&d, CDialogTrgCtrl::IDC_SLOPE_POSITIVE);
        Click(&d, CDialogTrgCtrl::IDC_SOURCE_CHANNEL2);
        Click(&d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_Level, 70);
    EXPECT_EQ(dialog.m_Slope, 1);
    EXPECT_EQ(dialog.m_Source, 1);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(TriggerDialogTest, ALevelOutsideZeroToHundredIsRefusedAndTheDialogStays) {
    // The first two parse as integers but fall outside the range; the last is no integer and gets
    // a different message. The order matters, as the boxes are checked by index below.
    for (const char* typed : {"150", "-1", "fifty"}) {
        SCOPED_TRACE(typed);
        CDialogTrgCtrl dialog(nullptr);
        const int result = RunModal(dialog, [typed](CDialogTrgCtrl& d) {
            d.LevelEdit()->ChangeValue(typed);
            Click(&d, wxID_OK);
        });
        EXPECT_EQ(result, kStillOpen);
        // Nothing here sets the level, so 50 is what a new dialog holds; the refused text must not
        // replace it.
        EXPECT_EQ(dialog.m_Level, 50);
    }
    ASSERT_EQ(m_boxes.Boxes().size(), 3u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Please enter an integer between 0 and 100.");
    EXPECT_EQ(m_boxes.Boxes()[2].text, "Please enter an integer.");
}

TEST_F(TriggerDialogTest, TheSlopeRadiosShowTheStoredLevelAgainAndTheSourceRadiosTakeTheTypedOne) {
    CDialogTrgCtrl dialog(nullptr);
    dialog.m_Level = 40;
    RunModal(dialog, [](CDialogTrgCtrl& d) {
        d.LevelEdit()->ChangeValue("85");
        Click(&d, CDialogTrgCtrl::IDC_SLOPE_NEGATIVE);
        EXPECT_EQ(d.LevelEdit()->GetValue(), "40");
        EXPECT_EQ(d.m_Slope, 0);
        // Typed again because the slope click has put 40 back in the field.
        d.LevelEdit()->ChangeValue("85");
        Click(&d, CDialogTrgCtrl::IDC_SOURCE_CHANNEL3);
        EXPECT_EQ(d.m_Level, 85);
        EXPECT_EQ(d.m_Source, 2);
    });
}

TEST_F(TriggerDialogTest, ClosingKeepsTheChangedValuesButReportsNoDone) {
    TriggerSettings settings{50, 1, 0};
    // Queued beforehand because EditTriggerSettings blocks in its modal loop, which then runs
    // this. The dialog is created inside that call, so it has to be found among the top-level
    // windows.
    wxTheApp->CallAfter([] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<CDialogTrgCtrl*>(window);
            if (!dialog) continue;
            MoveTrackbar(*dialog, 20);
            Click(dialog, CDialogTrgCtrl::IDC_SLOPE_NEGATIVE);
            dialog->Close();
        }
    });
    // False means only that Done was not pressed: the settings are written back all the same, so a
    // caller cannot take it as "unchanged".
    EXPECT_FALSE(EditTriggerSettings(nullptr, settings));
    EXPECT_EQ(settings.level, 20);
    EXPECT_EQ(settings.slope, 0);
}

}  // namespace
