// Analysis mode on the real view: the backup in the user's data folder, the channel taken by display
// mode and by "Data Analysis", leaving with Yes and No, the two-step exit, the view options, the gates
// of the scope and the reset, and what a missing or damaged backup does.
#include <wx/menu.h>

#include "analysis_view_fixture.h"
#include "analysis/analysis_commands.h"
#include "shell/menus/main_menu.h"
#include "state/interaction_state.h"
#include "shell/app/program.h"

using namespace analysis_view;
namespace fs = std::filesystem;

namespace {

// Climbs from -10000 at sample 0 to 9999 at sample 19999 and then starts over, so it fits int16_t
// for every non-negative index. The negative first half gives Absolute something to change: sample
// 0 becomes 10000.
int16_t Ramp(int i) { return static_cast<int16_t>(i % 20000 - 10000); }
// Swings within plus or minus 12000 with a period of about 628 samples. It starts at 0 where Ramp
// starts at -10000, so a test can tell which channel's samples it is looking at.
int16_t Wave(int i) { return static_cast<int16_t>(12000 * std::sin(i * 0.01)); }

}  // namespace

// Compares the bytes of the backup file at three moments: before any command, after the first and
// after the second. The first pair must differ and the second pair must match, because a rewrite
// by the chained command would replace the original recording with processed data.
TEST_F(AnalysisViewTest, TheFirstCommandWritesTheBackupOnceAndChainsAfterIt) {
    SoundSensorRecording(Ramp);
    // Has to be read before the first command, which overwrites this file; the inequality below
    // then proves that the command wrote it.
    const std::string starter = Bytes(BackupPath());  // the data folder's starter file
    Command(33094);                                   // Absolute
    ASSERT_EQ(Program().acquisition.analysisMode, 1);
    const std::string backup = Bytes(BackupPath());
    EXPECT_NE(backup, starter);
    EXPECT_EQ(Program().document.channelCount, 2);  // the single sound sensor got a second channel
    EXPECT_EQ(Channel(2).size(), Channel(1).size());
    // Index 1 is channel 2, since the sensor array counts from zero. The processed channel has a
    // sensor code of its own, and that code's name records the chain of transforms: the next
    // command wraps the present name in "sine( ... )".
    EXPECT_EQ(Program().acquisition.channelSensor[1], kProcessedSensor);
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "Absolute(Original Data)");

    Command(33057);  // Sine, chained on channel 2
    EXPECT_EQ(Program().sensors.sensorName[kProcessedSensor], "sine( Absolute(Original Data) )");
    EXPECT_EQ(Bytes(BackupPath()), backup);  // not written again
    EXPECT_TRUE(Boxes().empty());
}

// Enters the mode from three views and checks that the analysed channel's samples and sensor end
// up in channel 1, while the session keeps the sensors of channels 1 and 2 as they were before.
TEST_F(AnalysisViewTest, TheDisplayModeChoosesTheAnalysedChannel) {
    struct Case {
        int displayMode;
        int channel;
    };
    // Channel 2's view analyses channel 2, the CH6 view channel 6 (copied like 2 to 5).
    const Case cases[] = {{2, 1}, {3, 2}, {7, 6}};
    // Entering the mode overwrites channel 1, so each round records afresh and plants its markers
    // again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayMode);
        LineInputRecording(Ramp, Wave);
        Program().painters.channelSliderPos[1] = 37;
        Program().display.channelAmpCode[1] = 160;
        Program().acquisition.channelSensor[5] = kSecondSensor;
        // The samples of channel 6 are the third processed buffer, index 2, while its sensor code
        // is at index 5 of channelSensor.
        SampleBuffer& ch6 = Doc().m_ProcessedData[2];
        // Repeats 0 to 6, which matches neither Ramp nor Wave, so finding it in channel 1 proves
        // that the copy came from channel 6.
        for (size_t i = 0; i < ch6.size(); ++i) ch6[i] = static_cast<int16_t>(i % 7);
        // A copy rather than a reference, because channel 1 is replaced during entry and the
        // comparison needs the samples from before.
        const SampleBuffer shown = c.channel == 1 ? Channel(1) : c.channel == 2 ? Channel(2) : ch6;
        // The round before left its channel number here; the mode must be off for the next entry
        // to count as a new one.
        Program().acquisition.analysisMode = 0;
        Program().display.displayMode = ToDisplayMode(c.displayMode);
        EXPECT_EQ(m_view->EnterDataAnalysis(), 1);
        EXPECT_EQ(Program().acquisition.analysisMode, c.channel);
        EXPECT_EQ(m_view->m_AnalysisSession.savedChannelSensors[0], kSensor);
        EXPECT_EQ(m_view->m_AnalysisSession.savedChannelSensors[1], kSecondSensor);
        // Channels 2 and 6 were both given kSecondSensor, so one expected value serves both cases.
        EXPECT_EQ(Program().acquisition.channelSensor[0], c.channel == 1 ? kSensor : kSecondSensor);
        // The comparison covers the Count() recorded samples, not whole buffers, so the source and
        // channel 1 need not have the same length.
        const size_t n = static_cast<size_t>(Count());
        EXPECT_TRUE(std::equal(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(n), Channel(1).begin()));
        // The slider position and the amplitude code planted at index 1 must move to index 0 along
        // with channel 2's samples, or channel 1 would show them at its old position and scale.
        if (c.channel == 2) {
            EXPECT_EQ(Program().painters.channelSliderPos[0], 37);
            EXPECT_EQ(Program().display.channelAmpCode[0], 160);
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

// Runs the entry under a dialog hook that picks a channel, first channel 2 and then channel 1, and
// checks that the pick becomes the analysis mode.
TEST_F(AnalysisViewTest, ViewsOfSeveralChannelsAskWhichChannel) {
    LineInputRecording(Ramp, Wave);
    const SampleBuffer second = Channel(2);
    ChooseAnalysedChannel choose(2);
    // Neither 0 nor 1, the two results these tests expect from the entry, so the 1 checked below
    // must come from the call.
    int result = -1;
    // wxTEST_DIALOG runs its first argument while the hook answers the modal dialog, and it
    // reports a failure if the expected dialog does not appear. The test therefore proves that the
    // question was asked, not just that channel 2 was taken.
    wxTEST_DIALOG(result = m_view->EnterDataAnalysis(), choose);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(choose.m_caption, "Data Analysis");
    EXPECT_TRUE(choose.m_digitalHidden);
    EXPECT_EQ(Program().acquisition.analysisMode, 2);
    EXPECT_EQ(Channel(1), second);

    // A mode the channel table does not list takes the first row's rule: it asks as well.
    LineInputRecording(Ramp, Wave);
    // The first half left the mode at 2. With it cleared, the 1 expected at the end can come from
    // nothing but the second dialog.
    Program().acquisition.analysisMode = 0;
    Program().display.displayMode = ToDisplayMode(13);
    wxTEST_DIALOG(result = m_view->EnterDataAnalysis(), ChooseAnalysedChannel(1));
    EXPECT_EQ(Program().acquisition.analysisMode, 1);
}

// Cancelling has to stop the whole command, not just the question: the transform must not run, and
// neither channel 1 nor the sensor of channel 2 may change.
TEST_F(AnalysisViewTest, CancelInTheChannelDialogLeavesAnalysisModeOff) {
    LineInputRecording(Ramp, Wave);
    const SampleBuffer first = Channel(1);
    // The hook still carries channel 2 as its choice but closes with wxID_CANCEL, so the command
    // has to go by the button and ignore the selection.
    wxTEST_DIALOG(Command(33094), ChooseAnalysedChannel(2, wxID_CANCEL));
    EXPECT_EQ(Program().acquisition.analysisMode, 0);
    EXPECT_EQ(Channel(1), first);
    EXPECT_EQ(Program().acquisition.channelSensor[1], kSecondSensor);
    EXPECT_TRUE(fs::exists(BackupPath()));
}

// The reload brings back samples, sensors and display mode from the file, yet the zero settings
// made during analysis must survive it and the statistics must go.
TEST_F(AnalysisViewTest, YesReloadsTheBackupAndKeepsTheZeroFlags) {
    LineInputRecording(Ramp, Wave);
    const SampleBuffer first = Channel(1), second = Channel(2);
    // Showing channel 2 alone settles which channel is analysed, so the command runs without the
    // channel dialog.
    Program().display.displayMode = DisplayMode::Channel2;
    Command(33094);
    ASSERT_EQ(Program().acquisition.analysisMode, 2);
    // Channel 1 now holds channel 2's samples. If it still equalled the recording, the comparison
    // after the exit would pass without any reload.
    ASSERT_NE(Channel(1), first);
    // Set after the backup was written, so these values are not in the file. They can be there
    // after the exit only if the reload leaves them alone.
    Program().loggerServices.zeroArmed = {1, 0, 1, 0, 0};
    Program().files.zeroState = {2, 0, 2, 0, 0};
    Program().painters.statisticsShown = 1;
    StatisticsLine(Program().texts, 1) = "Mean = 1.000 V";

    // The answer has to be in place before the command, which shows its box and acts on the reply
    // before it returns.
    m_boxes->SetAnswer(platform::IDYES);
    Command(kCommandExitDataAnalysis);
    // Exactly one box means that the question was asked and that the loader had nothing to report.
    // The ASSERT also keeps Boxes()[0] in range.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Exit Data Analysis Mode");
    EXPECT_EQ(
        Boxes()[0].text,
        "This will exit Data Analysis Mode and \nyour processed data will be lost.\n\nAre you sure you want to exit?");
    EXPECT_EQ(Program().acquisition.analysisMode, 0);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel2);
    EXPECT_EQ(Program().acquisition.channelSensor[0], kSensor);
    EXPECT_EQ(Program().acquisition.channelSensor[1], kSecondSensor);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), Channel(1).begin()));
    EXPECT_TRUE(std::equal(second.begin(), second.end(), Channel(2).begin()));
    EXPECT_EQ(Program().loggerServices.zeroArmed, (std::array<int, 5>{1, 0, 1, 0, 0}));
    EXPECT_EQ(Program().files.zeroState, (std::array<int, 5>{2, 0, 2, 0, 0}));
    EXPECT_EQ(Program().painters.statisticsShown, 0);
    EXPECT_EQ(StatisticsLine(Program().texts, 1), "");
}

// Answering No must be a complete no-op: the mode, the processed samples and the processed sensor
// are all compared with their state before the question.
TEST_F(AnalysisViewTest, NoKeepsTheProcessedData) {
    SoundSensorRecording(Ramp);
    Command(33094);
    const SampleBuffer processed = Channel(2);
    m_boxes->SetAnswer(platform::IDNO);
    Command(kCommandExitDataAnalysis);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Program().acquisition.analysisMode, 1);
    EXPECT_EQ(Channel(2), processed);
    EXPECT_EQ(Program().acquisition.channelSensor[1], kProcessedSensor);
}

// One exit command undoes one layer: measurement lines first, then the fit overlay, then the mode
// itself. All are present at once here, so a command that cleared two layers together would fail
// the checks between the steps.
TEST_F(AnalysisViewTest, ExitRemovesMeasurementLinesThenAFitOverlayBeforeItAsks) {
    SoundSensorRecording(Ramp);
    Command(33094);
    Program().interaction.mouseState.heatLinesOn = 1;
    Program().document.processedDataFlags = {0, 1, 0};
    Program().painters.fitResult.equationShown = 1;
    Program().painters.fitResult.equationLine1 = "y = 2x";
    Program().painters.fitResult.equationLine2 = "r = 1";
    // With No as the answer the third command can show its question and still leave the mode at 1,
    // which the last line checks.
    m_boxes->SetAnswer(platform::IDNO);

    Command(kCommandExitDataAnalysis);  // the measurement lines only
    EXPECT_EQ(Program().interaction.mouseState.heatLinesOn, 0);
    EXPECT_EQ(Program().document.processedDataFlags, (std::array<int, 3>{0, 1, 0}));
    Command(kCommandExitDataAnalysis);  // then the overlay
    EXPECT_EQ(Program().document.processedDataFlags, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Program().painters.fitResult.equationShown, 0);
    EXPECT_EQ(Program().painters.fitResult.equationLine1, "");
    // Checked after two commands, so neither of the first two steps may ask anything.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Program().acquisition.analysisMode, 1);
    Command(kCommandExitDataAnalysis);  // and only then the question
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].flags, platform::MB_YESNO | platform::MB_ICONWARNING);
    EXPECT_EQ(Program().acquisition.analysisMode, 1);
}

TEST_F(AnalysisViewTest, OutsideAnalysisModeTheExitAndTheViewOptionsSaySo) {
    SoundSensorRecording(Ramp);
    struct Case {
        int command;
        const char* caption;
    };
    const Case cases[] = {{kCommandExitDataAnalysis, "Exit Data Analysis Mode"},
                          {kCommandOriginalAndProcessedOverlap, "View Original & Processed Data (Overlap)"},
                          {kCommandOriginalAndProcessedSeparate, "View Original & Processed Data (Separate)"},
                          {kCommandOriginalDataOnly, "View Original Data Only"},
                          {kCommandProcessedDataOnly, "View Processed Data Only"}};
    // The boxes pile up in command order, so box k belongs to case k in the loop below.
    for (const Case& c : cases) Command(c.command);
    // Has to be an ASSERT: with fewer boxes the loop below would index past the end.
    ASSERT_EQ(Boxes().size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(Boxes()[k].text, "You are currently not in Data Analysis Mode.");
        EXPECT_EQ(Boxes()[k].caption, cases[k].caption);
        EXPECT_EQ(Boxes()[k].flags, platform::MB_OK | platform::MB_ICONINFORMATION);
    }
    // None of the three view commands' kind may take effect outside the mode, so the single
    // sensor's display mode is still in place after all five.
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel1);
}

TEST_F(AnalysisViewTest, ViewOptionsSwitchAmongTheAnalysisViews) {
    SoundSensorRecording(Ramp);
    Command(33094);
    // Together with the next line this sets up a finished measurement. Its positions belong to the
    // view being left, so the switch has to clear it.
    Program().interaction.mouseState.measurementDone = 1;
    Program().interaction.mouseState.nextIsFirst = 0;
    // The first entry spells out std::pair and so fixes the element type of the list; the bare
    // braces after it are converted to that type.
    for (auto [command, mode] : {std::pair{kCommandOriginalAndProcessedOverlap, 40},
                                 {kCommandOriginalDataOnly, 41},
                                 {kCommandProcessedDataOnly, 42},
                                 {kCommandOriginalAndProcessedSeparate, 44}}) {
        Command(command);
        EXPECT_EQ(Program().display.displayMode, mode);
        EXPECT_FALSE(MeasurementComplete(Program().interaction.mouseState));
        EXPECT_TRUE(MeasurementCleared(Program().interaction.mouseState));
    }
    EXPECT_EQ(Program().acquisition.analysisMode, 1);
    EXPECT_TRUE(Boxes().empty());
}

// Two other ways out of the mode, each with a question of its own. No must stop both before they
// touch data, and Yes must let the reset go through.
TEST_F(AnalysisViewTest, TheResetAndTheScopeAskBeforeTheyLeaveAnalysisMode) {
    SoundSensorRecording(Ramp);
    Command(33094);
    const SampleBuffer processed = Channel(2);
    m_boxes->SetAnswer(platform::IDNO);
    m_view->ClearAllData();
    m_view->OnScopeOnOff();
    // One box from each call; the recorder keeps them until the end of the test.
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Program().acquisition.analysisMode, 1);
    EXPECT_EQ(Channel(2), processed);
    // Still 0 because the refused scope command must not have started a capture.
    EXPECT_EQ(Doc().m_CaptureRunning, 0);

    m_boxes->SetAnswer(platform::IDYES);
    m_view->ClearAllData();
    EXPECT_EQ(Program().acquisition.analysisMode, 0);
    // The second channel existed only for the processed data, so after the reset it has no sensor
    // again.
    EXPECT_EQ(Program().acquisition.channelSensor[1], 0);
}

// Each case sets up one reason to refuse, and the entry must return 0 with one box while the mode,
// the fit equation and the backup file stay as they were.
TEST_F(AnalysisViewTest, RefusalsComeBeforeAnythingChanges) {
    struct Case {
        const char* text;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"Data Analysis is currently not available in Oscilloscope mode",
         [] { Program().acquisition.loggerOscMode = 1; }},
        {"Please save data before using Data Analysis", [] { Program().document.importReplacedSetup = 1; }},
        // No Documents folder, so no data folder for the backup.
        {"Data Analysis keeps a backup of your data in your data folder, and there is no data folder (no Documents "
         "folder was found).",
         [] { Program().acquisition.dataFolder.clear(); }},
    };
    for (const Case& c : cases) {
        SoundSensorRecording(Ramp);
        // Kept because the third case clears the data folder. The copy is needed twice: to find
        // the starter file after the refusal and to put the setting back.
        const std::string folder = Program().acquisition.dataFolder;
        const std::string starter = Bytes(BackupPath());
        // A shown equation serves as a marker: an entry that began its clean-up before checking
        // its conditions would reset it to 0.
        Program().painters.fitResult.equationShown = 1;
        c.arrange();
        // Boxes are not cleared between cases, so the check is on growth by one: from 0 to 1, then
        // to 2, then to 3.
        const size_t before = Boxes().size();
        EXPECT_EQ(m_view->EnterDataAnalysis(), 0);
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(Boxes().back().text, c.text);
        EXPECT_EQ(Program().acquisition.analysisMode, 0);
        EXPECT_EQ(Program().painters.fitResult.equationShown, 1);
        EXPECT_EQ(Bytes(folder + "/zt_da_00.vq6"), starter);
        // All three settings are undone whichever case ran, so that the next round meets its own
        // obstacle and no other.
        Program().acquisition.loggerOscMode = 0;
        Program().document.importReplacedSetup = 0;
        Program().acquisition.dataFolder = folder;
    }
}

// The write comes before the second channel is added, so a failed write has to leave one channel,
// no second sensor and the mode off.
TEST_F(AnalysisViewTest, ABackupThatCannotBeWrittenRefusesTheMode) {
    SoundSensorRecording(Ramp);
    // A data folder below a plain file cannot hold the backup, whoever runs the test.
    const std::string plain = Program().acquisition.dataFolder + "/plain";
    { std::ofstream(plain) << "a file"; }
    // Changed after the recording was set up, so the failure strikes at the backup and not
    // earlier.
    Program().acquisition.dataFolder = plain;
    Command(33094);
    EXPECT_EQ(Program().acquisition.analysisMode, 0);
    EXPECT_EQ(Program().acquisition.channelSensor[1], 0);
    EXPECT_EQ(Program().document.channelCount, 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find("could not be saved"), std::string::npos);
}

// Yes starts a reload that fails. The processed channel has to survive it, because dropping it
// first would leave the user with neither the original nor the result.
TEST_F(AnalysisViewTest, ADamagedBackupGetsTheLoadersBoxAndTheModeStays) {
    SoundSensorRecording(Ramp);
    Command(33094);
    { std::ofstream(BackupPath(), std::ios::binary | std::ios::trunc) << "not a data file"; }
    m_boxes->SetAnswer(platform::IDYES);
    Command(kCommandExitDataAnalysis);
    ASSERT_EQ(Boxes().size(), 2u);  // the question, then the loader's box
    EXPECT_EQ(Boxes()[1].caption, "Vantiro");
    EXPECT_EQ(Program().acquisition.analysisMode, 1);
    EXPECT_EQ(Program().acquisition.channelSensor[1], kProcessedSensor);
}

TEST_F(AnalysisViewTest, TheMenuHoldsTheCommandsAndTheGreyedTransforms) {
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int index = bar->FindMenu("&Data Analysis");
    // wxNOT_FOUND is -1, which the cast to size_t below would turn into a huge index, so the test
    // has to stop here.
    ASSERT_NE(index, wxNOT_FOUND);
    wxMenu* menu = bar->GetMenu(static_cast<size_t>(index));
    for (auto [command, text] : {std::pair{kCommandDifferentiation, "Differentiation"},
                                 {kCommandDifferentiationSlowVaryingRate, "Differentiation (Slow Varying Rate)"},
                                 {kCommandIntegration, "Integration"},
                                 {kCommandStatistics, "Statistics"},
                                 {kCommandInstantaneousFrequency, "Instantaneous Frequency"},
                                 {kCommandExitDataAnalysis, "Exit Data Analysis Mode"},
                                 {kCommandOriginalDataOnly, "Original Data Only"},
                                 {kCommandOriginalAndProcessedOverlap, "Original && Processed Data (Overlap)"}}) {
        // A lookup by id also descends into submenus, so this holds for entries at either level;
        // the lookup by position further down counts the top level alone.
        wxMenuItem* item = menu->FindItem(MenuItemId(command));
        ASSERT_NE(item, nullptr) << text;
        // GetItemLabel returns the raw label, in which a literal ampersand is written twice, hence
        // the "&&" in the expected text.
        EXPECT_EQ(item->GetItemLabel().utf8_string(), text);
    }
    wxMenuItem* last = menu->FindItemByPosition(menu->GetMenuItemCount() - 1);
    ASSERT_TRUE(last->IsSubMenu());
    // Disabling the entry that opens the submenu makes everything below it unreachable, so the
    // transforms need no disabling one by one.
    EXPECT_FALSE(last->IsEnabled());
    // The thirteen transforms, the bouncing-motion differentiation and "Data Transformation...".
    EXPECT_EQ(last->GetSubMenu()->GetMenuItemCount(), 15u);
    EXPECT_NE(last->GetSubMenu()->FindItem(MenuItemId(33372)), nullptr);
    EXPECT_NE(last->GetSubMenu()->FindItem(MenuItemId(33122)), nullptr);
    // The fits sit in the enabled part of the menu.
    for (int command : {33078, 33315, 33316, 33317, 33318, 33319, 33320, 33321, 33064}) {
        wxMenuItem* item = menu->FindItem(MenuItemId(command));
        ASSERT_NE(item, nullptr) << command;
        EXPECT_TRUE(item->IsEnabled()) << command;
    }
    EXPECT_NE(last->GetSubMenu()->FindItem(MenuItemId(33063)), nullptr);
}

// An account without a Documents folder keeps its data folder in the data home, so Data Analysis has
// a place for its backup.
class AnalysisWithoutDocumentsTest : public AnalysisViewTest {
protected:
    // Replaces the base set-up. The folder has to be gone before SetUpView runs, because the data
    // folder is already chosen when the test body starts.
    void SetUp() override {
        fs::remove_all(m_home.Root() / "home" / "Documents");
        SetUpView(platform::IDYES);
    }
};

// Checks the fallback folder and its starter file before any command, then runs one command to
// show that the backup can be written there without a box.
TEST_F(AnalysisWithoutDocumentsTest, TheDataFolderIsMadeInTheDataHomeAndAnalysisRuns) {
    const fs::path folder = m_home.Root() / "data" / "vantiro" / "Kelvary" / "Vantiro_v60";
    EXPECT_EQ(fs::path(Program().acquisition.dataFolder), folder);
    EXPECT_TRUE(fs::is_regular_file(folder / "zt_da_00.vq6"));
    SoundSensorRecording(Ramp);
    Command(33094);  // Absolute
    EXPECT_EQ(Program().acquisition.analysisMode, 1);
    EXPECT_TRUE(Boxes().empty());
}
