// The catalogue of prepared set-ups: its invariants against the shipped folder, and the steps its
// commands run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "shell/app/quick_settings_catalogue.h"
#include "shell/app/quick_settings_file.h"
#include "shell/app/user_experiments.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/display_state.h"
#include "state/file_state.h"
#include "state/quick_settings_state.h"
#include "shell/app/program.h"

namespace {

namespace fs = std::filesystem;

// These tests read the real shipped files from the source folder, so a change to jw.ini,
// emodule.ini or a set-up file can break them without any change of code.
const fs::path kData = VANTIRO_DATA_SOURCE_DIR;

// Records the steps, with the flags that matter at the moment of each.
class RecordingHost : public QuickSettingsCommandHost {
public:
    // One entry for each step in the order of the calls, among them I, S with the section, F with
    // the file, C, and B with the title.
    std::vector<std::string> steps;
    // What the loads and the save report back. The step is recorded first, so a failed one still
    // appears in steps.
    bool sectionLoads = true;
    bool fileLoads = true;
    bool saves = true;

    void MakeInstallFolderCurrent() override { steps.push_back("I"); }
    bool LoadQuickSettingsSection(int experiment) override {
        steps.push_back("S " + std::to_string(experiment));
        return sectionLoads;
    }
    bool LoadQuickSettingsFile(const std::string& name) override {
        steps.push_back("F " + name);
        return fileLoads;
    }
    void ClearAllData() override { steps.push_back("C"); }
    void OnClearAllData() override { steps.push_back("OnClearAllData"); }
    void ShowSettingsFileBanner(const std::string& title, bool saved) override {
        steps.push_back(std::string(saved ? "saved " : "B ") + title);
    }
    void RunDropCounterSetup(int channel) override {
        // The keep flag is written down at the time of the call, because the titration command has
        // set it back to 0 by the time a test can look.
        steps.push_back("DropCounter " + std::to_string(channel) + " keep " + std::to_string(run.dropCounterKeepSetup));
    }
    bool SaveDocument(const std::string& name) override {
        // Picks a readout of channel 1, one of channel 3 and one of channel 4, as they stand
        // during the save; the caller puts the old values back afterwards.
        steps.push_back("Save " + name + " meters " + std::to_string(Program().files.meterValues[0][0]) + " " +
                        std::to_string(Program().files.meterValues[1][2]) + " " +
                        std::to_string(Program().files.meterValues[0][3]));
        return saves;
    }
    void Repaint() override { steps.push_back("Repaint mode " + std::to_string(Program().display.displayMode)); }
    // Returned by reference, so tests can prepare run beforehand and read the changes afterwards.
    QuickSettingsRunState& QuickSettingsRun() override { return run; }
    QuickSettingsRunState run;
};

class CatalogueTest : public ::testing::Test {
protected:
    // Program() is shared state, so it is cleared before and after each test.
    void SetUp() override { Program() = ProgramState{}; }
    void TearDown() override { Program() = ProgramState{}; }
    // Returns all steps since host.steps was last cleared, so a test that runs a second command
    // must clear it in between. Variant 5 leads to .vq6 files and 3 to .vq3.
    std::vector<std::string> Run(int command, int variant = 5) {
        EXPECT_TRUE(RunQuickSettingsCommand(host, command, variant)) << command;
        return host.steps;
    }
    RecordingHost host;
};

using Steps = std::vector<std::string>;

TEST_F(CatalogueTest, HoldsEveryCommandOnceAndTheMenuItemsInOrder) {
    const auto rows = QuickSettingsCatalogue();
    EXPECT_EQ(rows.size(), 176u);
    std::set<int> commands;
    for (const QuickSettingsRow& row : rows) commands.insert(row.command);
    EXPECT_EQ(commands.size(), 176u);
    // The other 31 rows have a command but no menu text.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const QuickSettingsRow& r) { return r.item != nullptr; }),
              145);
    EXPECT_EQ(FindQuickSettingsRow(kKiteSession14Command), nullptr);
    // The menu's first items and the last item of the biology and chemistry sub-menus, in that order.
    EXPECT_EQ(rows[0].command, 33077);
    EXPECT_EQ(rows[1].command, 32919);
    EXPECT_STREQ(rows[1].item, "Default (Sound Experiment)");
    // Searches from the end for the last row with a text, since rows without one may follow it.
    const auto lastItem = std::find_if(rows.rbegin(), rows.rend(), [](const QuickSettingsRow& r) { return r.item; });
    EXPECT_EQ(lastItem->command, 33165);
    EXPECT_STREQ(lastItem->item, "Session 17: Colorimeter");
}

TEST_F(CatalogueTest, EveryFileIsShippedAndEverySectionIsInJwIni) {
    std::string jw;
    ASSERT_TRUE(platform::ReadWholeFile(kData / "jw.ini", jw));
    QuickSettingsTokens tokens(jw);
    std::set<std::string> headers;
    for (std::string token; tokens.Next(token);)
        if (token.front() == '[') headers.insert(token);
    int files = 0;
    for (const QuickSettingsRow& row : QuickSettingsCatalogue()) {
        if (row.steps & kStepF) {
            ++files;
            ASSERT_NE(row.stem, nullptr) << row.command;
            EXPECT_TRUE(fs::is_regular_file(kData / QuickSettingsFileName(row.stem, row.alwaysVq6, 5))) << row.stem;
        }
        if (row.steps & kStepS) {
            EXPECT_TRUE(headers.count(QuickSettingsSectionHeader(row.experiment))) << row.command;
        }
        // A title without the banner step, or the step without a title, is an error in the
        // catalogue.
        EXPECT_EQ((row.steps & kStepB) != 0, row.title != nullptr) << row.command;
    }
    // Counts rows and not distinct files, so two rows for one file count twice.
    EXPECT_EQ(files, 147);
}

TEST_F(CatalogueTest, StemsBecomePathsOfTheInstallFolder) {
    // A leading backslash is dropped and the others become slashes. Variant 3 gives .vq3, but
    // always set to true keeps .vq6, as for Sound12.
    const struct {
        const char* stem;
        bool always;
        int variant;
        const char* name;
    } cases[] = {
        {"\\QS-RXA-BIO\\Task 1", false, 5, "QS-RXA-BIO/Task 1.vq6"},
        {"QS-Ger-Mech\\Mech09", false, 5, "QS-Ger-Mech/Mech09.vq6"},
        {"bio01", false, 3, "bio01.vq3"},
        {"Sound12", true, 3, "Sound12.vq6"},
    };
    for (const auto& c : cases) EXPECT_EQ(QuickSettingsFileName(c.stem, c.always, c.variant), c.name) << c.stem;
}

TEST_F(CatalogueTest, RowsRunTheirStepsInTheFixedOrder) {
    // The order is I, S, F, C, B, and a row leaves out what it does not need: 32811 has I, S, F
    // and B, 32997 only S, and 33332 ends without a banner.
    const struct {
        int command;
        int variant;
        Steps steps;
    } cases[] = {
        {33172, 5, {"I", "F bio01.vq6", "C", "B Biology Session 1"}},
        {33172, 3, {"I", "F bio01.vq3", "C", "B Biology Session 1"}},
        {33289, 5, {"F QS-RXA-BIO/Task 1.vq6", "C", "B RXA Biology Task 1"}},
        {32850, 3, {"F Sound12.vq6", "B Sound Session 12"}},
        {32811, 5, {"I", "S 201", "F KITE_Assignment2_1.vq6", "B Sound Session 2-1"}},
        {33436, 5, {"S 1400", "F Sound14_3.vq6", "B Sound Session 14-3"}},
        {33245, 5, {"F Mechanics2_T03G1.vq6", "B Mechanics Module Tutorial 3 - Graph 1"}},
        {33246, 5, {"F Mechanics2_T03G2.vq6", "B Mechanics Module Tutorial 3 - Graph 2"}},
        {33332, 5, {"F QS-Ger-Mech/Mech09.vq6", "C"}},
        {33331, 5, {"F QS-Ger-Mech/Mech08.vq6", "C", "B Mechanics Session 8"}},
        {32997, 5, {"S 2003"}},
        {33037, 5, {"S 3"}},
        {33131, 5, {"F Thermal_Default_Setting.vq6", "B Default (Thermal Physics Experiment)"}},
    };
    for (const auto& c : cases) {
        host.steps.clear();
        EXPECT_EQ(Run(c.command, c.variant), c.steps) << c.command;
    }
}

TEST_F(CatalogueTest, TheModeStepsResetTheirFlags) {
    // These flags start non-zero, so that a reset can be told from a flag that was never touched.
    Program() = ProgramState{.acquisition = {.loggerOscMode = 1}, .bufferCycle = {.equalizationOn = 1}};
    Program().acquisition.importRuns = Program().acquisition.usbInput = 1;
    host.run.equalizationSums = {1.5, 2.5, 3.5};
    // A task file (F C B) leaves the modes alone.
    Run(33301);
    EXPECT_EQ(Program().acquisition.usbInput, 1);
    EXPECT_EQ(Program().bufferCycle.equalizationOn, 1);
    EXPECT_EQ(Program().quickSettings.referenceCheckDone, 0);
    // A module session (L Q F C R B) leaves them all.
    Run(33113);
    EXPECT_EQ(Program().acquisition.importRuns, 0);
    EXPECT_EQ(Program().acquisition.usbInput, 0);
    EXPECT_EQ(Program().acquisition.loggerOscMode, 0);
    EXPECT_EQ(Program().bufferCycle.equalizationOn, 0);
    EXPECT_EQ(host.run.equalizationSums, (std::array<double, 3>{}));
    EXPECT_EQ(Program().quickSettings.referenceCheckDone, 1);
}

TEST_F(CatalogueTest, ASetUpThatDidNotLoadGetsNoBannerButTheRestRuns) {
    host.fileLoads = false;
    // The load fails, so B is missing, while C and the reference flag still come.
    EXPECT_EQ(Run(33196), (Steps{"F Mechanics_S01.vq6", "C"}));
    EXPECT_EQ(Program().quickSettings.referenceCheckDone, 1);
    host.steps.clear();
    host.fileLoads = true;
    host.sectionLoads = false;
    EXPECT_EQ(Run(32919), (Steps{"S 0"}));
}

TEST_F(CatalogueTest, TheTitrationTaskSetsUpItsDropCounterAndClearsAgain) {
    // The keep flag is 1 while the drop counter is set up and 0 again once the command is over;
    // the second clearing comes after the set-up.
    EXPECT_EQ(Run(kTitrationTaskCommand), (Steps{"F QS-RXA-CHEM/Task 4.vq6", "C", "B RXA Chemistry Task 4",
                                                 "DropCounter 2 keep 1", "OnClearAllData"}));
    EXPECT_EQ(host.run.dropCounterKeepSetup, 0);
}

TEST_F(CatalogueTest, TheDorvalenRangeLoadsItsSessionsByNumber) {
    // The session number is the command less 33277: 33287 gives 10, hence Mech_Ger10 and the title
    // "10". The loop below tries the commands just outside, which would be 0 and 11 and run
    // nothing.
    RunMechanicsModuleSession(host, 33287, 5);
    EXPECT_EQ(host.steps, (Steps{"F Mech_Ger10.vq6", "C", "B 10"}));
    for (int command : {33277, 33288}) {
        host.steps.clear();
        RunMechanicsModuleSession(host, command, 5);
        EXPECT_TRUE(host.steps.empty()) << command;
    }
    // Its rows say what the range command does, so the menu and the shipped files agree with it.
    for (int command = 33278; command <= 33287; ++command) {
        const QuickSettingsRow* row = FindQuickSettingsRow(command);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->handler, QuickSettingsRow::Handler::MechanicsSession);
        host.steps.clear();
        RunMechanicsModuleSession(host, command, 5);
        EXPECT_EQ(host.steps.front(), "F " + QuickSettingsFileName(row->stem, false, 5));
        EXPECT_EQ(host.steps.back(), std::string("B ") + row->title);
        // RunQuickSettingsCommand turns these rows down by returning false, so a caller has to
        // send them to RunMechanicsModuleSession itself.
        EXPECT_FALSE(RunQuickSettingsCommand(host, command, 5));
    }
}

TEST_F(CatalogueTest, UserExperimentLoadSetsUpOnlyTheFirstDropCounterAndKeepsTheDisplayMode) {
    Program() = ProgramState{.display = {.displayMode = DisplayMode::DualSeparate},
                             .acquisition = {.sampleCount = 500, .channelSensor = {60, 100, 0, 313, 0, 0}}};
    host.run.equalizationSums = {1, 2, 3};
    RunUserExperimentChoice(host, true, "udexp3.vq6", "Titration");
    // The clearing goes through OnClearAllData alone, ahead of the banner. The keep flag is 0
    // here, unlike in the titration task, and the display mode set above is still in force at the
    // repaint.
    EXPECT_EQ(host.steps,
              (Steps{"I", "F udexp3.vq6", "OnClearAllData", "B Titration", "DropCounter 2 keep 0", "Repaint mode 10"}));
    EXPECT_EQ(Program().acquisition.sampleCount, 0);
    EXPECT_EQ(host.run.equalizationSums, (std::array<double, 3>{}));
}

TEST_F(CatalogueTest, UserExperimentSaveWritesZeroReadoutsAndKeepsThem) {
    // Ten different values, so a readout that is zeroed, kept or restored in the wrong place
    // shows. The save sees 0, 0 and 4.5, and 1.5 and 8.5 are back afterwards.
    Program().files.meterValues[0] = {1.5, 2.5, 3.5, 4.5, 5.5};
    Program().files.meterValues[1] = {6.5, 7.5, 8.5, 9.5, 10.5};
    RunUserExperimentChoice(host, false, "udexp3.vq6", "Pendulum");
    // Channels 1 to 3 of both rows are 0 in the file; channel 4 keeps its value.
    EXPECT_EQ(host.steps, (Steps{"I", "Save udexp3.vq6 meters 0.000000 0.000000 4.500000", "saved Pendulum"}));
    EXPECT_EQ(Program().files.meterValues[0][0], 1.5);
    EXPECT_EQ(Program().files.meterValues[1][2], 8.5);
    host.steps.clear();
    host.saves = false;
    RunUserExperimentChoice(host, false, "udexp3.vq6", "Pendulum");
    EXPECT_EQ(host.steps.size(), 2u);  // no banner for a slot that was not written
}

TEST_F(CatalogueTest, TheEModuleListNamesTheModulesSessions) {
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(kData / "emodule.ini", text));
    const std::vector<NumberedTitle> titles = ParseNumberedTitles(text);
    ASSERT_EQ(titles.size(), 25u);
    for (int k = 1; k <= 25; ++k) {
        // Session k has command 33206 + k, from 33207 to 33231, and entry k - 1 in the list.
        std::string item = FindQuickSettingsRow(33206 + k)->item;
        // A menu text doubles the ampersand to show one; the loop takes one of each pair away, so
        // "A && B" becomes "A & B", the form a plain title has.
        for (size_t at; (at = item.find("&&")) != std::string::npos;) item.erase(at, 1);
        EXPECT_EQ(titles[static_cast<size_t>(k - 1)].number, k);
        EXPECT_EQ(titles[static_cast<size_t>(k - 1)].title, item);
    }
}

}  // namespace
