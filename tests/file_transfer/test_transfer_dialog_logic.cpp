// The transfer dialog without its window: first-start defaults, roles and modes, the defaults file
// and which item groups are offered.
#include "transfer_fixture.h"

#include "file_transfer/transfer_texts.h"

namespace {
using namespace file_transfer;
using transfer_testing::TransferTree;
using Strings = std::vector<std::string>;

// Drives TransferDialogLogic as its window would: write a field of State(), call the matching
// handler, then compare what the handler left behind. OnInitDialog comes first for each logic
// object, after the test has put its files into the tree from TransferTree. Folders on disk, the
// registry store and Zdefault.ini are the input; lists, checks, texts and recorded message boxes
// are the output. Zdefault.ini also carries settings from one logic object to the next. One test
// leaves the dialog out and looks at the folders ForUser names.
class TransferDialog : public TransferTree {};

TEST_F(TransferDialog, FirstStartIsATeacherSavingTheExperimentsToDocuments) {
    // Experiment 2 has a title but no data file, so the list expected below leaves it out: a title
    // alone does not offer an experiment.
    PutExperiments(program, {{1, "Pendulum"}, {2, "Unused"}, {3, "Cooling"}}, {1});
    // The older name of the experiment files counts as well.
    Write(program / "udexp3.fun", "old");
    Write(program / "agt.ini", "gain");
    Write(program / "sensors.txt", "sensors");
    // The keyed-in table lives in the user's data folder; a stray copy in the program folder is not it.
    Write(userData / "zt_id_00.tmp", "table");

    TransferDialogLogic logic(Folders());
    logic.OnInitDialog();
    const TransferDialogState& state = logic.State();
    EXPECT_EQ(state.role, kRoleTeacher);
    EXPECT_EQ(state.modeIndex, kModeSave);
    EXPECT_EQ(state.folderText, documents.string());
    EXPECT_TRUE(state.userExperiments.checked);
    EXPECT_TRUE(state.userExperiments.enabled);
    // Listed puts a star after the number of a selected entry; in save mode the entries arrive
    // unselected, unlike those of a folder loaded from.
    EXPECT_EQ(Listed(state), (Strings{"1 Pendulum", "3 Cooling"}));
    EXPECT_FALSE(state.sensors.checked);
    EXPECT_TRUE(state.sensors.enabled);
    EXPECT_FALSE(state.keyedInTable.checked);
    EXPECT_TRUE(state.keyedInTable.enabled);
    // The teacher never gets the system files, even where agt.ini is.
    EXPECT_FALSE(state.systemFiles.enabled);
    EXPECT_FALSE(state.systemFiles.checked);
    EXPECT_EQ(state.itemsGroupText, texts::kItemsGroupTemplate);
    EXPECT_EQ(state.runButtonText, texts::kRunButtonSave);
    EXPECT_EQ(state.progress, 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TransferDialog, TheTableInTheProgramFolderIsNotTheMainProgramsTable) {
    Write(program / "zt_id_00.tmp", "stray");
    TransferDialogLogic logic(Folders());
    logic.OnInitDialog();
    EXPECT_FALSE(logic.State().keyedInTable.enabled);
}

TEST_F(TransferDialog, StudentLoadsFromTheOtherFolderWithEverythingSelected) {
    PutExperiments(program, {{1, "Teacher's own"}}, {1});
    Write(program / "sensors.txt", "sensors");
    PutExperiments(other, {{2, "Lens"}, {5, "Free fall"}}, {2, 5});
    Write(other / "zt_id_00.tmp", "table");

    TransferDialogLogic logic(Folders());
    logic.OnInitDialog();
    logic.OnSaveDestination(other.string());
    EXPECT_EQ(Listed(logic.State()), (Strings{"1 Teacher's own"}));  // still saving: the program folder
    // State() gives access to the live state, so the test sets the role itself and then calls the
    // handler, which moves the mode to load and lists the other folder.
    logic.State().role = kRoleStudent;
    logic.OnStudentOrTechnician();
    const TransferDialogState& state = logic.State();
    EXPECT_EQ(state.modeIndex, kModeLoad);
    EXPECT_EQ(state.itemsGroupText, texts::kItemsGroupLoad);
    EXPECT_EQ(state.runButtonText, texts::kRunButtonLoad);
    EXPECT_EQ(state.destinationButtonText, texts::kDestinationButtonLoad);
    EXPECT_EQ(Listed(state), (Strings{"2* Lens", "5* Free fall"}));
    // No table was written to the user's data folder here, so in load mode it is the copy in the
    // chosen folder that enables the group.
    EXPECT_TRUE(state.keyedInTable.enabled);
    // The other folder has no sensor files, so that group is no longer offered.
    EXPECT_FALSE(state.sensors.enabled);

    logic.State().role = kRoleTeacher;
    logic.OnTeacher();
    EXPECT_EQ(logic.State().modeIndex, kModeSave);
    EXPECT_EQ(logic.State().itemsGroupText, texts::kItemsGroupSave);
    EXPECT_EQ(logic.State().destinationButtonText, texts::kDestinationButtonSave);
    EXPECT_EQ(Listed(logic.State()), (Strings{"1 Teacher's own"}));
}

TEST_F(TransferDialog, AFolderWithoutExpTxtStillHasItsOtherGroupsExamined) {
    Write(program / "sensors.txt", "sensors");
    Write(userData / "zt_id_00.tmp", "table");
    Write(other / "udexp1.vq6", "no titles file beside it");
    TransferDialogLogic logic(Folders());
    logic.OnInitDialog();
    // Both groups are checked while their files exist on the saving side. After the switch to a
    // folder without them the checks must go as well, not just the enabling.
    logic.State().sensors.checked = true;
    logic.State().keyedInTable.checked = true;
    logic.OnSaveDestination(other.string());
    logic.State().modeIndex = kModeLoad;
    logic.OnSelchangeMode();
    EXPECT_TRUE(logic.State().experiments.empty());
    EXPECT_FALSE(logic.State().sensors.enabled);
    EXPECT_FALSE(logic.State().sensors.checked);
    EXPECT_FALSE(logic.State().keyedInTable.checked);
}

TEST_F(TransferDialog, SetAsDefaultIsRestoredAtTheNextStart) {
    Write(other / "sensors.txt", "sensors");
    Write(other / "zt_id_00.tmp", "table");
    {
        // This logic object lives in its own block, so nothing but what it stored reaches the
        // second one.
        TransferDialogLogic logic(Folders());
        logic.OnInitDialog();
        logic.OnSaveDestination(other.string());
        logic.State().role = kRoleStudent;
        logic.OnStudentOrTechnician();
        logic.State().sensors.checked = true;
        logic.State().keyedInTable.checked = true;
        logic.State().userExperiments.checked = false;
        logic.OnSetAsDefault();
    }
    // In field order: role 1 (student), mode 0 (load), system files 0, user experiments 0,
    // calibration 0, sensors 1, keyed-in table 1, then the folder. Each field, the last included,
    // ends with a TAB.
    EXPECT_EQ(Read(settings / "Zdefault.ini"), "1\t0\t0\t0\t0\t1\t1\t" + other.string() + "\t");

    TransferDialogLogic logic(Folders());
    logic.OnInitDialog();
    const TransferDialogState& state = logic.State();
    EXPECT_EQ(state.role, kRoleStudent);
    EXPECT_EQ(state.modeIndex, kModeLoad);
    EXPECT_EQ(state.folderText, other.string());
    EXPECT_TRUE(state.sensors.checked);
    EXPECT_TRUE(state.keyedInTable.checked);
    EXPECT_FALSE(state.userExperiments.checked);
    EXPECT_EQ(state.itemsGroupText, texts::kItemsGroupLoad);
    EXPECT_EQ(state.runButtonText, texts::kRunButtonLoad);
}

TEST_F(TransferDialog, ADamagedDefaultsFileGivesTheFirstStartDefaults) {
    // Role 7 is out of range and most fields are missing; such a line is dropped as a whole, so
    // role, mode and folder fall back together.
    Write(settings / "Zdefault.ini", "7\tjunk");
    TransferDialogLogic logic(Folders());
    logic.OnInitDialog();
    EXPECT_EQ(logic.State().role, kRoleTeacher);
    EXPECT_EQ(logic.State().modeIndex, kModeSave);
    EXPECT_EQ(logic.State().folderText, documents.string());
}

TEST_F(TransferDialog, TheTechnicianGetsTheSystemFiles) {
    Write(program / "agt.ini", "gain");
    // Role 2 with mode 1 (save) and the system files field at 1. With the same agt.ini in place
    // the teacher finds this group disabled, so the role makes the difference.
    Write(settings / "Zdefault.ini", "2\t1\t1\t0\t0\t0\t0\t" + other.string() + "\t");
    TransferDialogLogic logic(Folders());
    logic.OnInitDialog();
    EXPECT_TRUE(logic.State().systemFiles.enabled);
    EXPECT_TRUE(logic.State().systemFiles.checked);
}

TEST_F(TransferDialog, MissingFoldersGiveTheirBoxes) {
    // Overwrites the folder the fixture recorded under this key, so the program folder the dialog
    // looks up does not exist. The empty name addresses the key's default value.
    platform::Registry::User().SetValue(platform::RegistryRoot::ClassesRoot, "NRQ\\Dir2.2", "",
                                        (program / "gone").string());
    TransferDialogLogic logic(Folders());
    logic.OnInitDialog();
    // The mode is set without calling its handler, which leaves it to OnSaveDestination to examine
    // the chosen folder in load mode and show the second box.
    logic.State().modeIndex = kModeLoad;
    logic.OnSaveDestination((other / "gone").string());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Vantiro cannot find " + (program / "gone").string() + " directory!");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Vantiro Warning - ERROR CODE 002");
    EXPECT_EQ(boxes.Boxes()[1].text, "Vantiro cannot find " + (other / "gone").string() + " directory!");
    EXPECT_EQ(boxes.Boxes()[1].caption, "Vantiro Warning - ERROR CODE 004");
}

TEST_F(TransferDialog, WithoutTheRegistryKeyTheProgramFolderIsTheFallback) {
    platform::Registry::User().DeleteKey(platform::RegistryRoot::ClassesRoot, "NRQ\\Dir2.2");
    // PutExperiments also creates the fallback folder, which the fixture's constructor leaves out.
    PutExperiments(Folders().fallbackProgramFolder, {{4, "Found"}}, {4});
    TransferDialogLogic logic(Folders());
    logic.OnInitDialog();
    EXPECT_EQ(Listed(logic.State()), (Strings{"4 Found"}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TransferDialog, TheUsersFoldersComeFromTheEnvironment) {
    const TransferFolders folders = TransferFolders::ForUser();
    EXPECT_EQ(folders.settingsFolder, platform::ConfigFolder());
    EXPECT_EQ(folders.defaultFolder, platform::DocumentsFolder());
    EXPECT_EQ(folders.userDataFolder, platform::DocumentsFolder() / "Kelvary" / "Vantiro_v60");
    EXPECT_EQ(folders.fallbackProgramFolder, platform::ProgramFolderPath(5));
}

TEST_F(TransferDialog, TheExperimentListFollowsItsCheck) {
    TransferDialogLogic logic(Folders());
    logic.OnInitDialog();
    // No experiments exist in this tree, so the enabling follows the check box alone and not the
    // contents of the list.
    logic.State().userExperiments.checked = false;
    logic.OnUserExperiments();
    EXPECT_FALSE(logic.State().experimentListEnabled);
    logic.State().userExperiments.checked = true;
    logic.OnUserExperiments();
    EXPECT_TRUE(logic.State().experimentListEnabled);
}

// The defaults line ends each field with a TAB: a folder name holding one (or a line break) would come
// back cut short, so it is refused and the defaults file is left as it was.
TEST_F(TransferDialog, AFolderNameWithATabOrLineBreakIsNotSetAsDefault) {
    for (const char* name : {"two\tparts", "two\nlines", "line\r"}) {
        SCOPED_TRACE(name);
        // Written anew on each pass, so every name is tried against the same known line, which
        // must still be there byte for byte at the end.
        Write(settings / "Zdefault.ini", "0\t1\t0\t1\t0\t0\t0\t" + other.string() + "\t");
        const std::filesystem::path odd = other / name;
        // The folder really exists, so the refusal is due to its name and not to a missing
        // directory.
        std::filesystem::create_directories(odd);
        TransferDialogLogic logic(Folders());
        logic.OnInitDialog();
        logic.OnSaveDestination(odd.string());
        // Counted just before the call, so boxes from the earlier steps do not matter.
        const size_t before = boxes.Boxes().size();
        logic.OnSetAsDefault();
        ASSERT_EQ(boxes.Boxes().size(), before + 1);
        EXPECT_EQ(boxes.Boxes().back().text, "The folder " + odd.string() +
                                                 " has a tab or a line break in its name, which the defaults cannot "
                                                 "keep. The defaults are not set.");
        EXPECT_EQ(Read(settings / "Zdefault.ini"), "0\t1\t0\t1\t0\t0\t0\t" + other.string() + "\t");
    }
}

}  // namespace
