// The "Export As Text File" dialog run for real: its opening by data mode and total, the overwrite question, OK.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <functional>

#include "analysis/export_file_dialog.h"
#include "platform/message_box.h"
#include "platform/wx_services.h"
#include "support/message_box_recorder.h"
#include "support/modal_run.h"
#include "support/temp_folder.h"

namespace {

using testing_support::Click;
using testing_support::kStillOpen;
using testing_support::RunModal;

// The cast is unchecked, so the id must belong to a text control of this dialog; FindWindow gives
// a null pointer for an id it does not find.
wxTextCtrl* Edit(wxWindow* dialog, int id) { return static_cast<wxTextCtrl*>(dialog->FindWindow(id)); }
wxCheckBox* Box(wxWindow* dialog, int id) { return static_cast<wxCheckBox*>(dialog->FindWindow(id)); }

// Each test gets its own recorder and its own folder, so no file or recorded box carries over from
// one test to the next. Message boxes are answered No unless a test sets another answer, which
// makes refusing to overwrite the default.
class ExportFileDialogTest : public testing::Test {
protected:
    testing_support::MessageBoxRecorder m_boxes{platform::IDNO};
    testing_support::TempFolder m_folder;
};

TEST_F(ExportFileDialogTest, ASmallTotalIsTheOnlyChoice) {
    Cexportfile dialog(nullptr);
    // The inputs are set before the dialog runs, because its opening turns them into the list, the
    // range and the file name.
    dialog.m_DataMode = 2;
    dialog.m_TotalPoints = 8000;
    dialog.m_Folder = m_folder.Path().string();
    RunModal(dialog, [this](Cexportfile& d) {
        EXPECT_EQ(d.GetTitle(), "Export As Text File");
        // A failed ASSERT inside the lambda leaves only the lambda; the test itself goes on after
        // RunModal.
        ASSERT_EQ(d.PointsCombo()->GetCount(), 1u);
        EXPECT_EQ(d.PointsCombo()->GetValue(), "8000");
        EXPECT_FALSE(d.PointsCombo()->IsEnabled());
        EXPECT_EQ(Edit(&d, Cexportfile::IDC_FIRST_EDIT)->GetValue(), "0");
        // Points are numbered from 0, so the last of 8000 is 7999.
        EXPECT_EQ(Edit(&d, Cexportfile::IDC_LAST_EDIT)->GetValue(), "7999");
        EXPECT_EQ(Edit(&d, Cexportfile::IDC_FILE_EDIT)->GetValue(),
                  platform::ToWx((m_folder.Path() / "untitled.csv").string()));
        // Data mode 2: only the first two channels, both checked.
        EXPECT_TRUE(Box(&d, Cexportfile::IDC_CHANNEL1)->GetValue() && Box(&d, Cexportfile::IDC_CHANNEL2)->GetValue());
        EXPECT_TRUE(Box(&d, Cexportfile::IDC_CHANNEL2)->IsEnabled());
        // The negated "or" demands that both are false: channel 3 is neither enabled nor checked.
        EXPECT_FALSE(Box(&d, Cexportfile::IDC_CHANNEL3)->IsEnabled() || Box(&d, Cexportfile::IDC_CHANNEL3)->GetValue());
        EXPECT_FALSE(Box(&d, Cexportfile::IDC_CHANNEL4)->IsEnabled());
    });
}

TEST_F(ExportFileDialogTest, ALargeTotalOffersTheListWith500SelectedAndOkTakesTheChoices) {
    Cexportfile dialog(nullptr);
    dialog.m_DataMode = 3;
    dialog.m_TotalPoints = 44100;
    dialog.m_Folder = m_folder.Path().string();
    const int result = RunModal(dialog, [](Cexportfile& d) {
        EXPECT_EQ(d.PointsCombo()->GetCount(), 8u);
        EXPECT_EQ(d.PointsCombo()->GetValue(), "500");
        // The range follows the selected count, not the total: 500 points from 0 end at 499,
        // although 44100 are there.
        EXPECT_EQ(Edit(&d, Cexportfile::IDC_LAST_EDIT)->GetValue(), "499");
        // Another count does not move the range; only the opening sets it.
        d.PointsCombo()->SetSelection(7);
        EXPECT_EQ(Edit(&d, Cexportfile::IDC_LAST_EDIT)->GetValue(), "499");
        Box(&d, Cexportfile::IDC_CHANNEL3)->SetValue(false);
        // ChangeValue sets the text without sending a text event, unlike SetValue.
        Edit(&d, Cexportfile::IDC_FIRST_EDIT)->ChangeValue("100");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    // Entry 7 is the last of the eight and holds the total itself. The maximum therefore becomes
    // 44100 while the range stays at 100 to 499: the two are taken over separately.
    EXPECT_EQ(dialog.m_MaximumPoints, 44100);
    // All four boxes start checked in mode 3, so clearing the third leaves the first, second and
    // fourth.
    EXPECT_EQ(dialog.m_Channels, (std::array<bool, 4>{true, true, false, true}));
    EXPECT_EQ(dialog.m_FirstPoint, 100);
    EXPECT_EQ(dialog.m_LastPoint, 499);
    EXPECT_EQ(dialog.m_FileName, (m_folder.Path() / "untitled.csv").string());
    // The folder holds no untitled.csv, so OK has nothing to ask.
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(ExportFileDialogTest, AnExistingFileIsOverwrittenOnlyAfterYes) {
    // The file has to exist before OK is clicked, under the default name, since the test leaves
    // the file field as it opens.
    m_folder.Write("untitled.csv", "old");
    Cexportfile dialog(nullptr);
    dialog.m_TotalPoints = 100;
    dialog.m_Folder = m_folder.Path().string();
    // The recorder answers No, so OK does not close the dialog and RunModal reports it as still
    // open.
    EXPECT_EQ(RunModal(dialog, [](Cexportfile& d) { Click(d, wxID_OK); }), kStillOpen);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "File Exists! Overwrite?");
    EXPECT_EQ(m_boxes.Boxes()[0].text,
              "Are you sure you want to overwrite the file: " + (m_folder.Path() / "untitled.csv").string() + " ?");
    // The same question is now answered Yes. A fresh dialog with the same inputs meets the same
    // file, so only the answer differs between the two runs.
    m_boxes.SetAnswer(platform::IDYES);
    Cexportfile again(nullptr);
    again.m_TotalPoints = 100;
    again.m_Folder = m_folder.Path().string();
    EXPECT_EQ(RunModal(again, [](Cexportfile& d) { Click(d, wxID_OK); }), wxID_OK);
}

TEST_F(ExportFileDialogTest, ARangeThatIsNoIntegerKeepsTheDialogOpen) {
    Cexportfile dialog(nullptr);
    dialog.m_TotalPoints = 100;
    dialog.m_Folder = m_folder.Path().string();
    const int result = RunModal(dialog, [](Cexportfile& d) {
        // 9.5 is a number but not an integer, and it lies within the 100 points, so the refusal
        // comes from its form and not from its size.
        Edit(&d, Cexportfile::IDC_LAST_EDIT)->ChangeValue("9.5");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, kStillOpen);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Please enter an integer.");
}

TEST_F(ExportFileDialogTest, BrowseChoosesTheFileWithoutAskingAboutOverwriting) {
    // The name differs from the default untitled.csv, so finding it in the field shows that the
    // choice was taken over.
    const std::string chosen = (m_folder.Path() / "run1.csv").string();
    Cexportfile dialog(nullptr);
    dialog.m_TotalPoints = 100;
    dialog.m_Folder = m_folder.Path().string();
    RunModal(dialog, [&chosen](Cexportfile& d) {
        // wxTEST_DIALOG answers the file dialog with the chosen path instead of showing it, and
        // reports a failure if the click opens no such dialog.
        wxTEST_DIALOG(Click(d, Cexportfile::IDC_BROWSE), wxExpectModal<wxFileDialog>(platform::ToWx(chosen)));
        EXPECT_EQ(Edit(&d, Cexportfile::IDC_FILE_EDIT)->GetValue(), platform::ToWx(chosen));
        // Choosing a file leaves the range alone: 100 points still end at 99.
        EXPECT_EQ(Edit(&d, Cexportfile::IDC_LAST_EDIT)->GetValue(), "99");
    });
}

}  // namespace
