// The user experiments' dialog and the e Module chooser run for real, and the view's commands
// that open them.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/testing.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/atomic_file.h"
#include "platform/user_folders.h"
#include "sensors/install_folder.h"
#include "shell/dialogs/emodule_dialog.h"
#include "shell/dialogs/input_edit_dialog.h"
#include "shell/dialogs/user_experiments_dialog.h"
#include "state/data_file_format.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/file_state.h"
#include "state/quick_settings_state.h"
#include "support/message_box_recorder.h"
#include "support/modal_run.h"
#include "support/temp_folder.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

using testing_support::Click;
using testing_support::kStillOpen;
using testing_support::RunModal;

namespace fs = std::filesystem;

// Answers the title dialog with a typed text.
class TypeTitle : public wxExpectModalBase<Cinputedit> {
public:
    explicit TypeTitle(std::string text, int result = wxID_OK) : m_text(std::move(text)), m_result(result) {}

protected:
    // wxTEST_DIALOG calls this instead of showing the dialog. Setting m_strText plays the typing
    // and the returned id the button. The text found on opening is noted first, because the next
    // line replaces it.
    int OnInvoked(Cinputedit* dialog) const override {
        m_opened = dialog->m_strText;
        dialog->m_strText = m_text;
        return m_result;
    }

public:
    // Mutable because OnInvoked is const. A test that wants to read it keeps the object in a
    // variable of its own, as the Change test does.
    mutable std::string m_opened;

private:
    std::string m_text;
    int m_result;
};

class UserExperimentsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program state is shared by the whole process, so it starts fresh here and is reset
        // again in TearDown. m_home is a member and already stands when SetUp creates the program
        // folder in it; the folder's path is asked for after that.
        Program() = ProgramState{};
        ASSERT_TRUE(platform::EnsureProgramFolder(5).problems.empty());
        m_folder = InstallFolderPath(Program());
    }
    void TearDown() override { Program() = ProgramState{}; }
    void WriteExpTxt(const std::string& text) {
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(platform::WriteFileAtomically(m_folder / "exp.txt", text));
    }
    std::string ExpTxt() {
        std::string text;
        // EXPECT, since ASSERT returns without a value and does not compile in a function that
        // returns a string.
        EXPECT_TRUE(platform::ReadWholeFile(m_folder / "exp.txt", text));
        return text;
    }
    static std::vector<std::string> Entries(Cudexp& dialog) {
        std::vector<std::string> entries;
        for (unsigned i = 0; i < dialog.List()->GetCount(); ++i)
            entries.push_back(dialog.List()->GetString(i).ToStdString());
        return entries;
    }

    testing_support::IsolatedHome m_home;
    // Questions are answered with Yes unless a test sets another answer.
    testing_support::MessageBoxRecorder m_boxes{platform::IDYES};
    fs::path m_folder;
    UserExperimentTitles m_titles{};  // the view's titles, kept between openings
};

TEST_F(UserExperimentsDialogTest, ListsTheSlotsAndLoadsTheChosenOne) {
    WriteExpTxt("0\tPendulum\n1\tCooling");
    // exp.txt has to be in place before this line: the entries are checked right after
    // construction, without the dialog being shown.
    Cudexp dialog(nullptr, m_titles);
    EXPECT_EQ(dialog.GetTitle(), "Quick Settings for User Defined Experiments");
    EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"1 - Pendulum", "2 - Cooling"}));
    EXPECT_EQ(dialog.List()->GetSelection(), 0);
    // The choice is left in the dialog's members and stays readable after it closes. Index 1 is
    // the second slot, so the file is udexp2.vq6, and m_nLoad = 1 marks a load where SAVE leaves
    // 0.
    const int result = RunModal<Cudexp>(dialog, [](Cudexp& d) {
        d.List()->SetSelection(1);
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_strFileName, "udexp2.vq6");
    EXPECT_EQ(dialog.m_nLoad, 1);
    EXPECT_EQ(dialog.m_strTitle, "Cooling");
}

TEST_F(UserExperimentsDialogTest, TheShippedListOffersTwentyEmptySlots) {
    Cudexp dialog(nullptr, m_titles);
    // The test writes no exp.txt, so this is the list the program folder was set up with. ASSERT
    // protects the next line, which needs an entry 19.
    ASSERT_EQ(dialog.List()->GetCount(), 20u);
    EXPECT_EQ(dialog.List()->GetString(19), "20 - ");
}

TEST_F(UserExperimentsDialogTest, ChangeRewritesTheListAndExpTxt) {
    WriteExpTxt("0\tPendulum\n1\tCooling");
    Cudexp dialog(nullptr, m_titles);
    dialog.List()->SetSelection(1);
    TypeTitle typed("Cooling curve");
    // An empty event is enough, because OnChange is called directly instead of through the button.
    wxCommandEvent click;
    wxTEST_DIALOG(dialog.OnChange(click), typed);
    EXPECT_EQ(typed.m_opened, "Cooling");
    // The whole file is written again with both lines, and the view's titles follow, so the next
    // opening starts from the new name.
    EXPECT_EQ(ExpTxt(), "0\tPendulum\n1\tCooling curve");
    EXPECT_EQ(Entries(dialog)[1], "2 - Cooling curve");
    EXPECT_EQ(dialog.List()->GetSelection(), 1);
    EXPECT_EQ(m_titles[1], "Cooling curve");
}

TEST_F(UserExperimentsDialogTest, ATypedTitleIsCleanedOrRefused) {
    WriteExpTxt("0\tPendulum");
    Cudexp dialog(nullptr, m_titles);
    wxCommandEvent click;
    wxTEST_DIALOG(dialog.OnChange(click), TypeTitle("Swing\tof a\nbob"));
    EXPECT_EQ(ExpTxt(), "0\tSwing of a bob");

    // One character over the limit. A typed title that is too long is refused with a message,
    // whereas ReadExperimentTitles cuts one it finds in the file.
    const std::string tooLong(61, 'x');
    wxTEST_DIALOG(dialog.OnChange(click), TypeTitle(tooLong));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_NE(m_boxes.Boxes()[0].text.find("60 characters"), std::string::npos);
    // A refusal must leave the file and the list as the previous change left them.
    EXPECT_EQ(ExpTxt(), "0\tSwing of a bob");
    EXPECT_EQ(Entries(dialog)[0], "1 - Swing of a bob");
    // Exactly 60 characters is still accepted, which fixes the limit from the other side.
    wxTEST_DIALOG(dialog.OnChange(click), TypeTitle(std::string(60, 'y')));
    EXPECT_EQ(ExpTxt(), "0\t" + std::string(60, 'y'));
}

TEST_F(UserExperimentsDialogTest, WithoutExpTxtChangeNamesTheFirstSlot) {
    fs::remove(m_folder / "exp.txt");
    Cudexp dialog(nullptr, m_titles);
    EXPECT_EQ(dialog.List()->GetCount(), 0u);
    wxCommandEvent click;
    // With an empty list nothing can be selected, so the typed title goes to slot 0 and creates
    // both the file and the first entry.
    wxTEST_DIALOG(dialog.OnChange(click), TypeTitle("Pendulum"));
    EXPECT_EQ(ExpTxt(), "0\tPendulum");
    EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"1 - Pendulum"}));
}

TEST_F(UserExperimentsDialogTest, AnExpTxtThatCannotBeWrittenIsReported) {
    // The regular file is removed first, because a folder cannot be created while it holds the
    // name.
    fs::remove(m_folder / "exp.txt");
    fs::create_directory(m_folder / "exp.txt");  // a folder in its place: the rename over it fails
    Cudexp dialog(nullptr, m_titles);
    wxCommandEvent click;
    wxTEST_DIALOG(dialog.OnChange(click), TypeTitle("Pendulum"));
    // Just one box, naming the file. The failed write does not undo the new title, as the list
    // below shows.
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_NE(m_boxes.Boxes()[0].text.find("exp.txt"), std::string::npos);
    EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"1 - Pendulum"}));  // kept for this run
}

TEST_F(UserExperimentsDialogTest, SaveAsksFirstAndNoKeepsTheDialogOpen) {
    WriteExpTxt("0\tPendulum\n1\tCooling\n2\tSpring");
    Cudexp dialog(nullptr, m_titles);
    m_boxes.SetAnswer(platform::IDNO);
    // kStillOpen means that the answer No has brought the user back to the list instead of ending
    // the dialog.
    EXPECT_EQ(RunModal<Cudexp>(dialog,
                               [](Cudexp& d) {
                                   d.List()->SetSelection(2);
                                   Click(d, Cudexp::IDC_SAVE);
                               }),
              kStillOpen);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Are you sure you want to overwrite the current experiment?");
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Save Current Experiment");

    m_boxes.SetAnswer(platform::IDYES);
    // The same dialog object is run a second time, so the earlier refusal must not have left
    // anything behind that blocks saving.
    EXPECT_EQ(RunModal<Cudexp>(dialog,
                               [](Cudexp& d) {
                                   d.List()->SetSelection(2);
                                   Click(d, Cudexp::IDC_SAVE);
                               }),
              wxID_OK);
    EXPECT_EQ(dialog.m_strFileName, "udexp3.vq6");
    EXPECT_EQ(dialog.m_nLoad, 0);
    EXPECT_EQ(dialog.m_strTitle, "Spring");
}

TEST_F(UserExperimentsDialogTest, WithNothingListedLoadDoesNothingAndSaveAsksForASlot) {
    fs::remove(m_folder / "exp.txt");
    Cudexp dialog(nullptr, m_titles);
    EXPECT_EQ(RunModal<Cudexp>(dialog,
                               [](Cudexp& d) {
                                   // Both buttons are clicked in one run. A load that closed the
                                   // dialog would change the result, and one that complained would
                                   // add a box, so the single box below must come from SAVE.
                                   Click(d, wxID_OK);
                                   Click(d, Cudexp::IDC_SAVE);
                               }),
              kStillOpen);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Please select an Experiment to Save.");
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "");
    EXPECT_TRUE(dialog.m_strFileName.empty());
}

TEST_F(UserExperimentsDialogTest, TheEModuleChooserListsTheAssignments) {
    Cemodule dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Vantiro e Module Assigments");
    const int result = RunModal<Cemodule>(dialog, [](Cemodule& d) {
        // The entries come from the emodule.ini of the program folder; the test below shows what
        // happens without it.
        EXPECT_EQ(d.List()->GetCount(), 25u);
        d.List()->SetSelection(2);
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    // Index 2 is the third entry. The chooser hands back the title itself, not its position.
    EXPECT_EQ(dialog.m_strSelection, "Session 3: Cell's Internal Resistance");
}

TEST_F(UserExperimentsDialogTest, WithoutEModuleIniTheChooserSaysSoAndCancels) {
    fs::remove(m_folder / "emodule.ini");
    Cemodule dialog(nullptr);
    // Called directly, with nobody there to answer: the dialog has to end by itself, or the test
    // would wait here.
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Vantiro e Module is not installed yet!");
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Vantiro e Module");
}

// --- the view's commands ---

// Answers the user experiments' dialog as LOAD or SAVE of a slot.
class ChooseSlot : public wxExpectModalBase<Cudexp> {
public:
    ChooseSlot(int slot, bool load, std::string title) : m_slot(slot), m_load(load), m_title(std::move(title)) {}

protected:
    // Sets the members that the real dialog leaves behind, without touching its list, so the
    // view's command is tested apart from the dialog's own logic. Slot 2 becomes udexp3.vq6, the
    // naming ExperimentFileName follows.
    int OnInvoked(Cudexp* dialog) const override {
        dialog->m_strFileName = "udexp" + std::to_string(m_slot + 1) + ".vq6";
        dialog->m_nLoad = m_load ? 1 : 0;
        dialog->m_strTitle = m_title;
        return wxID_OK;
    }

private:
    int m_slot;
    bool m_load;
    std::string m_title;
};

class ChooseAssignment : public wxExpectModalBase<Cemodule> {
public:
    explicit ChooseAssignment(std::string title) : m_title(std::move(title)) {}

protected:
    // The title must be spelled as the chooser would return it, because the text is all that the
    // command gets.
    int OnInvoked(Cemodule* dialog) const override {
        dialog->m_strSelection = m_title;
        return wxID_OK;
    }

private:
    std::string m_title;
};

// The fixture supplies a view in m_view and recorded message boxes in m_boxes, so the commands can
// be called as the menu would call them.
class UserExperimentsViewTest : public testing_support::ViewFixture {};

TEST_F(UserExperimentsViewTest, CancelLeavesOnlyTheImportAndOscilloscopeModes) {
    // Four values that differ from 0, so it can be seen which are cleared. Opening the dialog ends
    // two modes even when it is cancelled, while the USB input and the sample count stay.
    Program().acquisition.importRuns = 1;
    Program().acquisition.usbInput = 1;
    Program().acquisition.loggerOscMode = 1;
    Program().acquisition.sampleCount = 77;
    wxTEST_DIALOG(m_view->OnUserDefinedExperiments(), wxExpectDismissableModal<Cudexp>(wxID_CANCEL));
    EXPECT_EQ(Program().acquisition.importRuns, 0);
    EXPECT_EQ(Program().acquisition.loggerOscMode, 0);
    EXPECT_EQ(Program().acquisition.usbInput, 1);
    EXPECT_EQ(Program().acquisition.sampleCount, 77);
}

TEST_F(UserExperimentsViewTest, SaveWritesTheSlotWithZeroReadoutsAndLoadBringsItBack) {
    Program().display.displayMode = DisplayMode::ThreeSeparate;
    // Readouts that are clearly not 0, to show that saving zeroes them in the file while the
    // running program keeps its own.
    Program().files.meterValues[0] = {1.5, 2.5, 3.5, 4.5, 5.5};
    Program().files.meterValues[1] = {6.5, 7.5, 8.5, 9.5, 10.5};
    wxTEST_DIALOG(m_view->OnUserDefinedExperiments(), ChooseSlot(2, false, "Pendulum"));
    EXPECT_EQ(m_view->m_strSettingsBanner, "All current settings saved in  < Pendulum >");
    EXPECT_EQ(Program().files.meterValues[0][0], 1.5);
    EXPECT_EQ(Program().files.meterValues[1][2], 8.5);
    DocumentData saved;
    std::string message;
    // Read into a separate document, so the contents of the file can be checked apart from the
    // program state.
    ASSERT_TRUE(LoadDocumentFile(Program().document.samplingRateF, saved,
                                 fs::path(InstallFolderPath(Program())) / "udexp3.vq6", &message))
        << message;
    EXPECT_EQ(saved.m_MeterValues[0][0], 0.0);
    EXPECT_EQ(saved.m_MeterValues[1][2], 0.0);
    // The file holds the view as a number; the ThreeSeparate set at the start is stored as 12.
    EXPECT_EQ(saved.m_DisplayMode, 12);

    // Moved to another view first, so that ThreeSeparate can come back only through the load.
    Program().display.displayMode = DisplayMode::Channel1;
    wxTEST_DIALOG(m_view->OnUserDefinedExperiments(), ChooseSlot(2, true, "Pendulum"));
    EXPECT_EQ(m_view->m_strSettingsBanner, "Quick settings loaded from  < Pendulum >");
    EXPECT_EQ(Program().display.displayMode, DisplayMode::ThreeSeparate);
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(UserExperimentsViewTest, TheEModuleCommandShowsTheChosenAssignment) {
    // Set to 1 so that the change to 0 is visible: choosing an assignment leaves the USB input,
    // unlike the cancelled dialog tested above.
    Program().acquisition.usbInput = 1;
    wxTEST_DIALOG(m_view->OnEModuleAssignments(), ChooseAssignment("Session 19: Transformer"));
    EXPECT_EQ(m_view->m_strSettingsBanner, "Quick settings loaded from  < Session 19: Transformer >");
    EXPECT_EQ(Program().acquisition.usbInput, 0);
    // Emptied so that a banner written by the cancelled command would show.
    m_view->m_strSettingsBanner.clear();
    wxTEST_DIALOG(m_view->OnEModuleAssignments(), wxExpectDismissableModal<Cemodule>(wxID_CANCEL));
    EXPECT_TRUE(m_view->m_strSettingsBanner.empty());
}

}  // namespace
