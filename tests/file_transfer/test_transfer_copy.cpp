// The copy operation: what is copied in each direction, the titles merged, and the numbered boxes.
#include "transfer_fixture.h"

#include <algorithm>
#include <memory>

#include "file_transfer/transfer_texts.h"

namespace {
using namespace file_transfer;
using transfer_testing::TransferTree;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Runs the dialog's logic without a window. A test fills the folders first and then calls Start,
// because the experiment list is already made when Start returns; Select and the check marks come
// after that, and OnOK does the copy.
class TransferCopy : public TransferTree {
protected:
    // The dialog as the user left it: started, the other folder chosen, the role picked.
    TransferDialogLogic& Start(int role) {
        // Destroys the logic of an earlier Start, so a reference returned by that call must not be
        // used any more.
        m_logic = std::make_unique<TransferDialogLogic>(Folders());
        m_logic->OnInitDialog();
        m_logic->OnSaveDestination(other.string());
        // The role goes into the state before its handler runs, and the folder was chosen before
        // both, so the handler finds the complete choice. The teacher's handler sets up saving
        // from the program folder, the other one loading into it.
        m_logic->State().role = role;
        if (role == kRoleTeacher)
            m_logic->OnTeacher();
        else
            m_logic->OnStudentOrTechnician();
        // Installed last, so the steps above leave no entries. Repeated values are stored once.
        // The list is not cleared by another Start, so a test that compares it should start only
        // once.
        m_logic->SetProgressListener([this] {
            if (progress.empty() || progress.back() != m_logic->State().progress)
                progress.push_back(m_logic->State().progress);
        });
        return *m_logic;
    }
    // Sets the mark of every entry, not just the named ones: an empty list clears them all, and a
    // number that is not listed is passed over.
    void Select(std::initializer_list<int> numbers) {
        for (ExperimentEntry& entry : m_logic->State().experiments) {
            entry.selected = std::find(numbers.begin(), numbers.end(), entry.number) != numbers.end();
        }
    }
    static Strings Files(const fs::path& folder) {
        Strings names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<TransferDialogLogic> m_logic;
    std::vector<int> progress;
};

TEST_F(TransferCopy, SavingTwoOfFiveExperimentsCopiesThoseAndMergesTheirTitles) {
    PutExperiments(program, {{1, "One"}, {2, "Two"}, {3, "Three"}, {4, "Four"}, {5, "Five"}}, {1, 2, 3, 4, 5});
    // An experiment can have a file in the older format besides its .vq6 file; choosing number 4
    // must bring both.
    Write(program / "udexp4.fun", "older file of four");
    // The target already has a title for 2, which is to be replaced, and experiment 7, which is to
    // survive.
    PutExperiments(other, {{2, "Old two"}, {7, "Seven"}}, {7});

    TransferDialogLogic& logic = Start(kRoleTeacher);
    ASSERT_EQ(logic.State().experiments.size(), 5u);
    Select({2, 4});
    logic.OnOK();

    EXPECT_EQ(Files(other), (Strings{"exp.txt", "udexp2.vq6", "udexp4.fun", "udexp4.vq6", "udexp7.vq6"}));
    EXPECT_EQ(Read(other / "udexp2.vq6"), "data of 2");
    ExperimentTitles titles;
    ASSERT_TRUE(ReadExperimentTitles(other, titles));
    // Comparing the whole table also proves that the titles of 1, 3 and 5, which were not
    // selected, were not carried over.
    ExperimentTitles expected;
    expected[2] = "Two";
    expected[4] = "Four";
    expected[7] = "Seven";
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(logic.State().progress, 100);
    EXPECT_EQ(logic.State().status, "All Files are saved successfully into directory <" + other.string() + ">");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, texts::kSaveNotice);
    // The values fit 10 plus twice the experiment number: 2 gives 14 and 4 gives 18. The jump to
    // 50 comes with the next stage, and the later stages report even though their groups are not
    // checked.
    EXPECT_EQ(progress, (std::vector<int>{0, 10, 14, 18, 50, 60, 80, 90, 100}));
}

TEST_F(TransferCopy, StudentLoadsEverythingIntoTheProgramAndDataFolders) {
    // Experiment 1 exists only here and must keep its file and title; 3 exists on both sides, so
    // its title is taken from the other folder.
    PutExperiments(program, {{1, "Mine"}, {3, "Replaced"}}, {1, 3});
    PutExperiments(other, {{3, "Three from class"}, {20, "Twenty"}}, {3, 20});
    Write(other / "zt_id_00.tmp", "keyed-in table");
    Write(other / "sensors.txt", "sensor list");
    Write(other / "class.txt", "groups");

    TransferDialogLogic& logic = Start(kRoleStudent);
    // This one mark covers two files, sensors.txt and class.txt, as the checks below show.
    logic.State().sensors.checked = true;
    logic.State().keyedInTable.checked = true;
    logic.OnOK();

    EXPECT_EQ(Read(program / "udexp3.vq6"), "data of 3");
    EXPECT_EQ(Read(program / "udexp20.vq6"), "data of 20");
    EXPECT_EQ(Read(program / "udexp1.vq6"), "data of 1");
    ExperimentTitles titles;
    ASSERT_TRUE(ReadExperimentTitles(program, titles));
    EXPECT_EQ(titles[1], "Mine");
    EXPECT_EQ(titles[3], "Three from class");
    EXPECT_EQ(titles[20], "Twenty");
    // The table goes where the main program keeps it, made if the program never ran.
    EXPECT_EQ(Read(userData / "zt_id_00.tmp"), "keyed-in table");
    EXPECT_FALSE(fs::exists(program / "zt_id_00.tmp"));
    EXPECT_EQ(Read(program / "sensors.txt"), "sensor list");
    EXPECT_EQ(Read(program / "class.txt"), "groups");
    EXPECT_EQ(logic.State().status, texts::kAllLoaded);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, texts::kLoadConfirmCaption);
    EXPECT_EQ(boxes.Boxes()[0].flags, platform::MB_OKCANCEL);
    // The last experiment brings the progress to where the system files begin.
    EXPECT_EQ(progress, (std::vector<int>{0, 10, 16, 50, 60, 80, 90, 100}));
}

TEST_F(TransferCopy, CancelInTheLoadConfirmationCopiesNothing) {
    PutExperiments(other, {{1, "One"}}, {1});
    Write(other / "sensors.txt", "sensor list");
    TransferDialogLogic& logic = Start(kRoleStudent);
    logic.State().sensors.checked = true;
    // The answer has to be in place before OnOK, which shows the box and waits for its result.
    boxes.SetAnswer(platform::IDCANCEL);
    logic.OnOK();
    // No title file either: the confirmation comes before the first write.
    EXPECT_EQ(Files(program), Strings{});
    EXPECT_EQ(logic.State().progress, 0);
    EXPECT_EQ(logic.State().status, "");
}

TEST_F(TransferCopy, NothingCheckedGivesBox006) {
    TransferDialogLogic& logic = Start(kRoleTeacher);
    // The experiments are the only group checked at the start, so this leaves none.
    logic.State().userExperiments.checked = false;
    logic.OnOK();
    EXPECT_EQ(Captions(), Strings{"Vantiro - ERROR CODE 006"});
    EXPECT_EQ(boxes.Boxes()[0].text, texts::kNothingSelected);
}

TEST_F(TransferCopy, ListedExperimentsButNoneSelected) {
    PutExperiments(program, {{1, "One"}}, {1});
    PutExperiments(other, {{1, "One"}}, {1});
    // There is no Select call because saving starts with nothing marked. Loading starts with
    // everything marked, which is why the second half has to clear the list itself.
    Start(kRoleTeacher).OnOK();
    EXPECT_EQ(Captions().back(), "WARNING - ERROR CODE 015");
    boxes.SetAnswer(platform::IDOK);
    TransferDialogLogic& load = Start(kRoleStudent);
    Select({});
    load.OnOK();
    EXPECT_EQ(Captions().back(), "WARNING - ERROR CODE 008");
    EXPECT_EQ(boxes.Boxes().back().text, texts::kNoExperimentSelected);
    EXPECT_EQ(load.State().progress, 0);
}

// A folder below a regular file cannot be written, even by root.
TEST_F(TransferCopy, AnUnwritableTargetGivesItsBoxAndLeavesTheSourceAlone) {
    PutExperiments(program, {{1, "One"}}, {1});
    Write(program / "sensors.txt", "sensor list");
    Write(program / "class.txt", "groups");
    Write(program / "jw.ini", "quick settings");
    Write(program / "agt.ini", "gain");
    Write(userData / "zt_id_00.tmp", "table");
    Write(m_tree.Path() / "plain-file", "not a folder");
    // A path below plain-file, which is no folder, so creating it must fail.
    const fs::path blocked = m_tree.Path() / "plain-file" / "stick";

    const struct {
        const char* group;
        int role;
        std::string caption;
    } cases[] = {
        {"experiments", kRoleTeacher, "Vantiro File sharing Utility - ERROR CODE 014"},
        {"system", kRoleTechnician, "Vantiro File sharing Utility - ERROR CODE 017"},
        {"table", kRoleTeacher, "Vantiro File sharing Utility - ERROR CODE 016"},
        {"sensors", kRoleTeacher, "Vantiro File sharing Utility - ERROR CODE 018"},
    };
    for (const auto& c : cases) {
        // Start is not used because the blocked path goes straight into folderText, after the
        // handler has run. The technician's round calls OnTeacher too, as all four rounds test
        // saving.
        m_logic = std::make_unique<TransferDialogLogic>(Folders());
        m_logic->OnInitDialog();
        TransferDialogState& state = m_logic->State();
        state.role = c.role;
        m_logic->OnTeacher();
        state.folderText = blocked.string();
        const std::string group = c.group;
        // Exactly one group is checked in a round, so the code in the caption can only come from
        // that group.
        state.userExperiments.checked = group == "experiments";
        state.systemFiles.checked = group == "system";
        state.keyedInTable.checked = group == "table";
        state.sensors.checked = group == "sensors";
        Select({1});
        m_logic->OnOK();
        // Boxes pile up over the rounds, and other boxes may come before the error, so only the
        // last one counts.
        EXPECT_EQ(Captions().back(), c.caption) << c.group;
        // A failed copy puts the bar back to 0 instead of leaving it at the stage it had reached.
        EXPECT_EQ(state.progress, 0) << c.group;
        EXPECT_EQ(state.status.find("successfully"), std::string::npos) << c.group;
    }
    EXPECT_EQ(Read(program / "udexp1.vq6"), "data of 1");
    EXPECT_EQ(Read(program / "sensors.txt"), "sensor list");
    EXPECT_EQ(Read(userData / "zt_id_00.tmp"), "table");
}

TEST_F(TransferCopy, LoadFailuresNameTheirFile) {
    PutExperiments(other, {{2, "Two"}}, {2});
    Write(other / "agt.ini", "gain");
    Write(other / "zt_id_00.tmp", "table");
    Write(other / "sensors.txt", "sensor list");
    // jw.ini and class.txt are missing from the other folder: their copies fail and say so.
    const struct {
        const char* group;
        std::string caption;
    } cases[] = {
        {"system", "Vantiro File sharing Utility:jw.ini  - ERROR CODE 011"},
        {"sensors", "Vantiro File sharing Utility:class.txt  - ERROR CODE 013"},
    };
    for (const auto& c : cases) {
        // With this role Start takes the loading path, so the other folder is the source and the
        // program folder the target.
        TransferDialogLogic& logic = Start(kRoleTechnician);
        const std::string group = c.group;
        logic.State().userExperiments.checked = false;
        logic.State().systemFiles.checked = group == "system";
        logic.State().sensors.checked = group == "sensors";
        logic.OnOK();
        EXPECT_EQ(Captions().back(), c.caption) << c.group;
        EXPECT_EQ(boxes.Boxes().back().text, texts::kErrorCopying) << c.group;
        EXPECT_EQ(logic.State().progress, 0) << c.group;
    }
    // The sensor file before the failing group file was copied whole; nothing half-written is left.
    EXPECT_EQ(Read(program / "sensors.txt"), "sensor list");
    // agt.ini was there to be copied but is not in the program folder, so the failure of jw.ini
    // ended the system group before it.
    EXPECT_EQ(Files(program), Strings{"sensors.txt"});
}

TEST_F(TransferCopy, AnExperimentThatCannotBeLoadedShowsTheReasonThenBox009) {
    PutExperiments(other, {{2, "Two"}}, {2});
    Write(m_tree.Path() / "plain-file", "not a folder");
    const fs::path blocked = m_tree.Path() / "plain-file" / "program";
    TransferDialogLogic& logic = Start(kRoleStudent);
    // This value redirects the program folder. It is set after Start, so the list is made normally
    // and only the copy meets the blocked target.
    platform::Registry::User().SetValue(platform::RegistryRoot::ClassesRoot, "NRQ\\Dir2.2", "", blocked.string());
    logic.OnOK();
    const Strings captions = Captions();
    // Guards the index of the last but one box below. The three are the load confirmation, the
    // reason and the numbered box.
    ASSERT_GE(captions.size(), 3u);
    EXPECT_EQ(captions[captions.size() - 2], "Vantiro Utility Error: " + other.string());
    // A search that may match only at position 0, so this tests how the text begins.
    EXPECT_EQ(boxes.Boxes()[captions.size() - 2].text.rfind("ERROR MESSAGE: ", 0), 0u);
    EXPECT_EQ(captions.back(),
              "Vantiro File sharing Utility: " + (blocked / "udexp2.vq6").string() + " - ERROR CODE 009");
    EXPECT_FALSE(fs::exists(program / "exp.txt"));
}

TEST_F(TransferCopy, TitlesThatCannotBeWrittenGiveBox010) {
    PutExperiments(program, {{2, "Two"}}, {2});
    // A folder with the name of the title file makes writing the titles fail while the
    // experiment's own file can still be copied. The caption then names the experiment file,
    // although it is the title step that failed.
    fs::create_directories(other / "exp.txt");
    TransferDialogLogic& logic = Start(kRoleTeacher);
    Select({2});
    logic.OnOK();
    EXPECT_EQ(Captions().back(), "Vantiro File sharing Utility: udexp2.vq6  - ERROR CODE 010");
    EXPECT_EQ(boxes.Boxes().back().text, texts::kErrorUpdatingNames);
    EXPECT_EQ(logic.State().progress, 0);
}

TEST_F(TransferCopy, AFailedCopyLeavesTheOldFileWhole) {
    PutExperiments(other, {{2, "Two"}}, {2});
    Write(program / "udexp2.vq6", "the good old file");
    TransferDialogLogic& logic = Start(kRoleStudent);
    // The source vanished after the list was made.
    fs::remove(other / "udexp2.vq6");
    logic.OnOK();
    EXPECT_EQ(Read(program / "udexp2.vq6"), "the good old file");
    // No title file and no partly written copy: the titles are merged only after the experiment's
    // file has arrived.
    EXPECT_EQ(Files(program), (Strings{"udexp2.vq6"}));
    EXPECT_NE(Captions().back().find("ERROR CODE 009"), std::string::npos);
}

}  // namespace
