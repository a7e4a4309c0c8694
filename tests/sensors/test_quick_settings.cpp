// The jw.ini token reader and the section runner with its keys.
#include "sensor_files_fixture.h"

#include <stdexcept>

#include "shell/app/quick_settings_file.h"
#include "shell/app/quick_settings_runner.h"
#include "state/acquisition_setup.h"
#include "state/display_state.h"
#include "state/file_state.h"
#include "state/quick_settings_state.h"
#include "support/message_box_recorder.h"
#include "shell/app/program.h"

namespace {

// Runs the jw.ini token reader and the section runner against a host that carries out nothing and
// notes most of its actions as text lines in one list, so a test can check which actions came and
// in what order. The fixture presets the program's state, writes a jw.ini and runs a section by
// its number. Results then show in three places: the state behind Program(), the host's call list
// and the recorded message boxes. One nesting object is passed to the runs of a test, since a
// section can start another through QUICKSET.
class RecordingHost : public QuickSettingsHost {
public:
    std::vector<std::string> calls;
    bool selectWorks = true;
    bool thickPen = false;
    bool captureRunning = false;
    bool volumeThrows = false;

    void ClearScopeTitle() override { calls.push_back("ClearScopeTitle"); }
    bool CaptureRunning() override { return captureRunning; }
    void OnScopeOnOff() override { calls.push_back("OnScopeOnOff"); }
    void ResetChannelPositions() override { calls.push_back("ResetChannelPositions"); }
    void ResetScopeInputState() override { calls.push_back("ResetScopeInputState"); }
    void ReleaseFrameGrabber() override { calls.push_back("ReleaseFrameGrabber"); }
    bool SwitchedFromUsb() override { return false; }
    void SetSoundAmplitudeSteps() override { calls.push_back("SetSoundAmplitudeSteps"); }
    bool SerialBoxProbeOn() override { return false; }
    bool DetectSerialBox() override { return false; }
    void RestoreSerialBoxLines() override { calls.push_back("RestoreSerialBoxLines"); }
    void CloseSerialBoxPort() override { calls.push_back("CloseSerialBoxPort"); }
    bool ThickPenOn() override { return thickPen; }
    void OnPlotPenThick() override { calls.push_back("OnPlotPenThick"); }
    void OnPlotPenStandard() override { calls.push_back("OnPlotPenStandard"); }
    void OnWaveformGenerator() override { calls.push_back("OnWaveformGenerator"); }
    void OnHarmonicsGenerator() override { calls.push_back("OnHarmonicsGenerator"); }
    void SetOpenWithSettings(bool on) override { calls.push_back("OpenWithSettings " + std::to_string(on)); }
    void SetSaveWithSettings(bool on) override { calls.push_back("SaveWithSettings " + std::to_string(on)); }
    void Repaint() override { calls.push_back("Repaint"); }
    // The call is noted before the answer is given, so a selection refused through selectWorks
    // still shows in the list.
    bool SelectMixerSource(const std::string& d, const std::string& l, bool select) override {
        calls.push_back("Select " + d + "/" + l + " " + std::to_string(select));
        return selectWorks;
    }
    bool SetMixerLineMute(const std::string& d, const std::string& l, bool mute) override {
        calls.push_back("Mute " + d + "/" + l + " " + std::to_string(mute));
        return true;
    }
    bool SetMixerLineVolume(const std::string& d, const std::string& l, int level) override {
        // The throw comes before the note, so a failed volume call leaves no entry behind.
        if (volumeThrows) throw std::runtime_error("mixer gone");
        calls.push_back("Volume " + d + "/" + l + " " + std::to_string(level));
        return true;
    }
    int ClearMixerSourceSelections() override {
        calls.push_back("ClearMixerSourceSelections");
        return 1;
    }
    void MuteAllMixerSources() override { calls.push_back("MuteAllMixerSources"); }
    void RestoreMixerVolumes(int flag) override { calls.push_back("RestoreMixerVolumes " + std::to_string(flag)); }
    int MaxDurationIndex(InputType) override { return 18; }
    // Just the index is noted; the tests make no claim about the first argument.
    void AllocateAcquisitionBuffers(int, int index) override {
        calls.push_back("AllocateAcquisitionBuffers " + std::to_string(index));
    }
    void ResetChannelTimeOffsets() override { calls.push_back("ResetChannelTimeOffsets"); }
    void UpdateChannelScales() override {}
    void RequestFullRepaint() override {}
    void RefreshGeneratorControls(int) override {}
    void UpdateScaleControls() override {}
    void SyncChannelRadios() override {}
    void ResetScopeAnimation() override {}
    void LoadQuickSettingsFile(const std::string& name) override { calls.push_back("LoadQuickSettingsFile " + name); }
    double GetLoggerSampleRate(int) override { return 0; }
    void LookUpChannelSensorSlots() override { calls.push_back("LookUpChannelSensorSlots"); }
    // Hands out a reference to the member below, so what the runner writes can be read from
    // host.settings after the run.
    LoadedViewSettings& LoadedSettings() override { return settings; }
    LoadedViewSettings settings;

    // The calls that name a mixer line or a marker, in order.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> picked;
        for (const auto& call : calls) {
            // rfind with start 0 can match at the very beginning alone, which makes this a
            // starts-with test. "Mute " with its blank therefore leaves out "MuteAllMixerSources".
            if (call.rfind(prefix, 0) == 0) picked.push_back(call);
        }
        return picked;
    }
};

// The quick settings are the shell's and still reach the program's state.
class QuickSettingsTest : public SensorFilesTest {
protected:
    // The runner takes no state argument, so the fixture has to work on the same Program() that
    // the tests inspect.
    QuickSettingsTest() : SensorFilesTest(&Program()) {}
    void SetUp() override {
        SensorFilesTest::SetUp();
        // The state comes from Program() and not from this fixture, so the fields the tests build
        // on get known values here, after the base setup.
        Program().acquisition.loggingRuns = Program().acquisition.usbInput = 0;
        Program().acquisition.importRuns = 0;
        Program().acquisition.acqSettings.fill(0);
        Program().acquisition.inputType = InputType::UsbLogger;
        Program().acquisition.timeBaseIndex = 0;
        Program().display.channelTimeSpan.fill(0);
    }
    // Writes the file first and drops the runner's result. Tests that need the result, or no file
    // at all, call the runner directly.
    void Run(const std::string& jwIni, int number) {
        Write("jw.ini", jwIni);
        RunQuickSettingsSection(nesting, host, number);
    }
    // Holds the sections under way and the pointer to a given text. Both must be back to empty
    // once the outermost run ends, also when it ends by an exception.
    QuickSettingsNesting nesting;
    RecordingHost host;
    testing_support::MessageBoxRecorder boxes;
};

}  // namespace

TEST(QuickSettingsTokens, TokensIntegersAndLineText) {
    // One string covers the separators (blank, tab, line end), a signed number and a token longer
    // than the reader's limit.
    QuickSettingsTokens tokens("  /note key = 12 x\tUser_Def =  Aux line\r\nnext -7 " + std::string(300, 'a'));
    std::string token;
    int value = 0;
    ASSERT_TRUE(tokens.Next(token));
    EXPECT_EQ(token, "/note");
    // These two reads pass over "key" and "=", as Integer looks at the very next token.
    tokens.Next(token);
    tokens.Next(token);
    EXPECT_TRUE(tokens.Integer(value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(tokens.Integer(value));  // "x" is left for the next read
    tokens.Next(token);
    EXPECT_EQ(token, "x");
    // Passes over "User_Def" and "=", so that LineText starts directly behind the equals sign and
    // stops before the line end.
    tokens.Next(token);
    tokens.Next(token);
    EXPECT_EQ(tokens.LineText(), " Aux line");  // one blank skipped, the second kept
    tokens.Next(token);
    EXPECT_EQ(token, "next");
    EXPECT_TRUE(tokens.Integer(value));
    EXPECT_EQ(value, -7);
    // A token is cut at 255 characters and the rest comes as the next one: 300 gives 255 and then
    // 45.
    tokens.Next(token);
    EXPECT_EQ(token.size(), 255u);
    tokens.Next(token);
    EXPECT_EQ(token.size(), 45u);
    EXPECT_FALSE(tokens.Next(token));
}

// The number's range picks the letter, and 2005 is written as 5 behind an E. A number without a
// section gives an empty header, which the runner takes as nothing to look up.
TEST(QuickSettingsTokens, SectionHeaders) {
    EXPECT_EQ(QuickSettingsSectionHeader(0), "[D_0000]");
    EXPECT_EQ(QuickSettingsSectionHeader(30), "[qLinker]");
    EXPECT_EQ(QuickSettingsSectionHeader(101), "[S_0101]");
    EXPECT_EQ(QuickSettingsSectionHeader(1400), "[S_1400]");
    EXPECT_EQ(QuickSettingsSectionHeader(2005), "[E_0005]");
    EXPECT_EQ(QuickSettingsSectionHeader(7), "");
    EXPECT_EQ(QuickSettingsSectionHeader(1500), "");
}

// The reader has no notion of lines here: key, separator and value are simply successive tokens,
// so one stray word shifts the reading of what follows.
TEST_F(QuickSettingsTest, CommentsUnknownKeysAndUnreadableValues) {
    Run("[D_0003]\n/one_word_comment\nDISPTYPE = 12\n/ two words\nsChannel = 2\n"
        "DC_G_Amp = 5\nSENSOR01 = oops\nSENSOR02 = 61\n[DEMO_1]\nDISPTYPE = 40\n",
        3);
    // The header [DEMO_1] ends section 3, so its DISPTYPE = 40 is not reached and the mode from 12
    // stays.
    EXPECT_EQ(Program().display.displayMode, DisplayMode::ThreeSeparate);
    // "/" alone is a comment; "two" is an unknown key that swallows "words" and reads nothing.
    EXPECT_EQ(Program().display.activeChannel, 2);
    // An unreadable value acts with the last number read; the token then comes up as a key.
    EXPECT_EQ(Program().acquisition.channelSensor[0], 5);
    // "oops" as a key takes "SENSOR02" as its separator and drops 61.
    EXPECT_EQ(Program().acquisition.channelSensor[1], 0);
    // Odd input of this kind is passed over silently.
    EXPECT_TRUE(boxes.Boxes().empty());
}

// User_Def must come before the keys that use its name. P_UD_Vol = 30 stands ahead of it and so
// causes no volume call.
TEST_F(QuickSettingsTest, UserLineNamesTheMixerLine) {
    Run("[D_0003]\nP_UD_Vol = 30\nR_MicVol = 40\nUser_Def = Stereo Mix\nR_UD_Vol = 55\nP_UD_Sel = 0\n", 3);
    // The middle entry comes from User_Def itself: naming the line also sets its recording volume,
    // with the 40 read just before. R_UD_Vol then sets 55.
    EXPECT_EQ(host.Only("Volume"),
              (std::vector<std::string>{"Volume Record/Microphone 40", "Volume Record/Stereo Mix 40",
                                        "Volume Record/Stereo Mix 55"}));
    EXPECT_EQ(host.Only("Select"), (std::vector<std::string>{"Select Playback/Stereo Mix 0"}));
}

// Section 0 stops at QUICKSET = 2, runs [ON_RUN] to its end and then goes on with sChannel, so the
// state holds one result from either section.
TEST_F(QuickSettingsTest, QuicksetRunsTheWholeOtherSectionFirst) {
    Run("[ON_RUN]\nDISPTYPE = 5\nOPENFILE = 1\n[D_0000]\nQUICKSET = 2\nsChannel = 3\n", 0);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel4);
    EXPECT_EQ(Program().display.activeChannel, 3);
    const auto order = host.Only("L");  // the inner closing step comes before the outer one
    EXPECT_EQ(order, (std::vector<std::string>{"LoadQuickSettingsFile on_run.vq6", "LookUpChannelSensorSlots",
                                               "LookUpChannelSensorSlots"}));
}

// 101 starts 102, which asks for 101 again. That request is refused with a message, and both
// sections still finish: DISPTYPE = 9 stands behind the QUICKSET in 101 and is applied.
TEST_F(QuickSettingsTest, ASectionThatRunsItselfStopsWithAMessage) {
    Run("[S_0101]\nsChannel = 1\nQUICKSET = 102\nDISPTYPE = 9\n[S_0102]\nQUICKSET = 101\n", 101);
    EXPECT_EQ(Program().display.displayMode, 9);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("[S_0101]"), std::string::npos);
    // One closing step for 101 and one for 102; the refused run adds none.
    EXPECT_EQ(host.Only("LookUp").size(), 2u);
}

TEST_F(QuickSettingsTest, AChainDeeperThanSixteenSectionsStopsWithAMessage) {
    // Seventeen different sections, one more than may be nested, so that the depth limit stops the
    // chain and not the check for a section running twice.
    constexpr int kChain[] = {101, 102, 201, 202, 203, 300, 400, 500, 601, 602, 701, 702, 703, 704, 800, 901, 902};
    std::string jwIni;
    for (size_t i = 0; i < std::size(kChain); ++i) {
        jwIni += QuickSettingsSectionHeader(kChain[i]) + "\n";
        if (i + 1 < std::size(kChain)) jwIni += "QUICKSET = " + std::to_string(kChain[i + 1]) + "\n";
        // Stands behind the QUICKSET, so it is applied while the chain unwinds: section 16 writes
        // 16, then 15 follows, down to 1 from the outermost.
        jwIni += "REFRESHL = " + std::to_string(i + 1) + "\n";
    }
    Run(jwIni, 101);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("[S_0902]"), std::string::npos);
    // Every key after a QUICKSET still applies, the outermost last.
    EXPECT_EQ(Program().quickSettings.refreshLowDivider, 1);
    // Sixteen sections ran to their closing step; the seventeenth, [S_0902], was refused before
    // it.
    EXPECT_EQ(host.Only("LookUp").size(), 16u);
    EXPECT_TRUE(nesting.runningSections.empty());
}

// No jw.ini is written in this test, so the nested [ON_RUN] can be found in the given text alone.
// Once the outer run returns, the text is released and a plain run goes to the file.
TEST_F(QuickSettingsTest, AGivenTextServesTheNestedRunsAndThenTheFileIsReadAgain) {
    const std::string text = "[ON_RUN]\nDISPTYPE = 5\n[D_0000]\nQUICKSET = 2\nsChannel = 3\n";
    EXPECT_TRUE(RunQuickSettingsSectionOnText(nesting, host, 0, text));
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel4);
    EXPECT_EQ(Program().display.activeChannel, 3);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(nesting.fixedFileText, nullptr);
    EXPECT_FALSE(RunQuickSettingsSection(nesting, host, 2));  // there is no jw.ini
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Warning - ERROR CODE 006");
}

// A key whose action throws ends the runs under way: none of their sections stays marked as running, and the
// given text is let go.
TEST_F(QuickSettingsTest, ARunEndedByAThrowLeavesNothingBehind) {
    const std::string text = "[S_0101]\nQUICKSET = 102\n[S_0102]\nR_MicVol = 40\nsChannel = 2\n";
    Write("jw.ini", text);
    host.volumeThrows = true;
    {
        // The copy dies at the end of this block, so a pointer kept past the throw would refer to
        // a destroyed string in the runs below.
        const std::string given = text;
        EXPECT_THROW(RunQuickSettingsSectionOnText(nesting, host, 101, given), std::runtime_error);
    }
    // The same failure when the text comes from the file. It is thrown two sections deep, so both
    // marks have to be taken back.
    EXPECT_THROW(RunQuickSettingsSection(nesting, host, 101), std::runtime_error);
    EXPECT_TRUE(nesting.runningSections.empty());
    EXPECT_EQ(nesting.fixedFileText, nullptr);
    // With the mixer working, the same section runs through. A mark left on 101 or 102 would bring
    // up the message about a section that is already running. sChannel stands behind the volume
    // key and is reached in this run.
    host.volumeThrows = false;
    EXPECT_TRUE(RunQuickSettingsSection(nesting, host, 101));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Program().display.activeChannel, 2);
}

// Number 7 has an empty header. Comparing the whole call list shows that the closing step is left
// out too: there is no LookUpChannelSensorSlots.
TEST_F(QuickSettingsTest, ANumberWithoutSectionOnlyRunsTheOpeningStep) {
    host.captureRunning = true;
    RunQuickSettingsSection(nesting, host, 7);  // no jw.ini at all: not even looked for
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ClearScopeTitle", "OnScopeOnOff", "ResetChannelPositions"}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The preparation for section 80 is done before the file is looked for and is not undone when the
// file is missing. The fixture starts with UsbLogger, so SoundSensor must come from that step.
TEST_F(QuickSettingsTest, MissingFileKeepsThePreparation) {
    RunQuickSettingsSection(nesting, host, 80);
    EXPECT_EQ(Program().acquisition.inputType, InputType::SoundSensor);
    EXPECT_EQ(Program().acquisition.soundRate, 44100);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Quick Settings Initialization file not found! ");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Warning - ERROR CODE 006");
    EXPECT_TRUE(host.Only("Allocate").empty());
}

// Section 30 is [qLinker], which this file lacks. The levels come from the tuned elements: 29
// gives the microphone 60 and 28 gives the master 70.
TEST_F(QuickSettingsTest, SensorBoxWithoutItsSectionGetsTheDefaultRecordingMix) {
    Program().acquisition.acqSettings[28] = 70;
    Program().acquisition.acqSettings[29] = 60;
    host.selectWorks = false;
    Run("[ON_RUN]\n", 30);
    EXPECT_EQ(host.Only("Volume"),
              (std::vector<std::string>{"Volume Record/Microphone 60", "Volume Record/Volume 70"}));
    // With selections refused, the mix is expressed through mutes: 0 opens the microphone and 1
    // silences the wave line.
    EXPECT_EQ(host.Only("Mute"), (std::vector<std::string>{"Mute Record/Microphone 0", "Mute Record/Wave 1"}));
}

// Duration = 3 accounts for the one allocation and the one offset reset. The later 99 changes
// nothing and yields a message that names the section and the key.
TEST_F(QuickSettingsTest, DurationResetsTheSpansAndIgnoresValuesOffItsTable) {
    Run("[D_0003]\nDuration = 3\nX_Scope1 = 20\nDuration = 99\n", 3);
    EXPECT_EQ(Program().acquisition.timeBaseIndex, 3);
    EXPECT_DOUBLE_EQ(Program().acquisition.monitorDuration, 10);
    EXPECT_FLOAT_EQ(Program().display.channelTimeSpan[0], static_cast<float>(Program().display.timeBaseSteps[0]));
    EXPECT_EQ(host.Only("Allocate"), (std::vector<std::string>{"AllocateAcquisitionBuffers 3"}));
    EXPECT_EQ(host.Only("ResetChannelTimeOffsets").size(), 1u);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("section [D_0003]: Duration"), std::string::npos) << boxes.Boxes()[0].text;
}

// The value has to be exactly 1, as in the QUICKSET test above; 2 is not taken as a yes.
TEST_F(QuickSettingsTest, OnlyOpenFileOneLoadsTheOnRunFile) {
    Run("[D_0003]\nOPENFILE = 2\n", 3);
    EXPECT_TRUE(host.Only("LoadQuickSettingsFile").empty());
}

// The keys read their numbers differently. PLOTHICK takes 5 as on, while OPEN_SET = 3 ends as 0
// and R_MicSel = 2 counts as not selected. FUNCTION = 0 starts no generator.
TEST_F(QuickSettingsTest, PenGeneratorAndSelectionKeys) {
    host.selectWorks = false;
    // Starts at 1 so that the 0 expected below proves the key was applied; SINC_INT = 1 stores the
    // opposite of its value.
    host.settings.sincInt = 1;
    Run("[D_0003]\nPLOTHICK = 5\nFUNCTION = 2\nFUNCTION = 0\nSINC_INT = 1\nFADE_OUT = 2\nR_MicSel = 2\n"
        "MUTE_ALL = 1\nOPEN_SET = 3\n",
        3);
    EXPECT_EQ(host.Only("OnPlotPen"), (std::vector<std::string>{"OnPlotPenThick"}));
    EXPECT_EQ(host.Only("On").size(), 2u);  // the thick pen and the harmonics generator
    EXPECT_EQ(host.Only("OnHarmonicsGenerator").size(), 1u);
    EXPECT_EQ(host.settings.sincInt, 0);
    EXPECT_EQ(Program().files.fadeOut, 0);
    // A refused deselection falls back to muting the line.
    EXPECT_EQ(host.Only("Mute "), (std::vector<std::string>{"Mute Record/Microphone 1"}));
    EXPECT_EQ(host.Only("MuteAll").size(), 1u);
    EXPECT_EQ(host.Only("RestoreMixerVolumes"), (std::vector<std::string>{"RestoreMixerVolumes 0"}));
    EXPECT_EQ(host.Only("OpenWith"), (std::vector<std::string>{"OpenWithSettings 0"}));
}

// One row of the table: a whole key line, the element of acqSettings to tune, its tuned value, and
// the volume calls expected in order.
struct TunedCase {
    const char* line;
    int element;
    double tuned;
    std::vector<std::string> expected;
};

class TunedKeys : public QuickSettingsTest, public ::testing::WithParamInterface<TunedCase> {};

TEST_P(TunedKeys, LevelsScaleByTheTunedValues) {
    const TunedCase& c = GetParam();
    // The tuned element is written before 25 and 21, so a row for one of those two would be
    // overwritten here; the table has none.
    Program().acquisition.acqSettings[c.element] = c.tuned;
    Program().acquisition.acqSettings[25] = 40;
    Program().acquisition.acqSettings[21] = 150;
    Run(std::string("[D_0003]\n") + c.line + "\n", 3);
    EXPECT_EQ(host.Only("Volume"), c.expected) << c.line;
}

// A level is value * tuned / 100 with the fraction dropped: 99 * 50 / 100 = 49.5 gives 49, and 10
// * 33 / 100 gives 3. Most keys limit the result to 0 to 100, so 300 * 40 / 100 = 120 becomes 100
// and -15 becomes 0. P_Mas_GT has no such upper limit and passes 140 on. The second recording call
// takes its level from element 25 (40) for R_MicVoc and from element 21 (150, cut to 100) for
// RMic_500.
INSTANTIATE_TEST_SUITE_P(
    Table, TunedKeys,
    ::testing::Values(TunedCase{"R_MicVoc = 50", 16, 40, {"Volume Record/Microphone 20", "Volume Record/Volume 40"}},
                      TunedCase{"R_MicVoc = 300", 16, 40, {"Volume Record/Microphone 100", "Volume Record/Volume 40"}},
                      TunedCase{"RMic_500 = 10", 12, 33, {"Volume Record/Microphone 3", "Volume Record/Volume 100"}},
                      TunedCase{"P_Mas_GT = 200", 20, 70, {"Volume Playback/Wave 140"}},
                      TunedCase{"P_WavSpk = 200", 18, 70, {"Volume Playback/Volume 100"}},
                      TunedCase{"P_WavEmf = 99", 19, 50, {"Volume Playback/Volume 49"}},
                      TunedCase{"R_Mas_MX = -30", 28, 50, {"Volume Record/Volume 0"}},  // no level below 0
                      TunedCase{"R_Mic_MX = 250", 29, 30, {"Volume Record/Microphone 75"}},
                      TunedCase{"R_Mic_MX = 250", 29, 90, {"Volume Record/Microphone 100"}}));

// The cut to 100 is not confined to the mixer call: the element itself is changed, so later
// readers see 100.
TEST_F(QuickSettingsTest, TunedMasterAboveOneHundredIsStoredBack) {
    Program().acquisition.acqSettings[21] = 150;
    Run("[D_0003]\nRMic_500 = 10\n", 3);
    EXPECT_DOUBLE_EQ(Program().acquisition.acqSettings[21], 100);
}

TEST_F(QuickSettingsTest, ShippedSectionsRunWithoutAWord) {
    // The test writes no jw.ini; it relies on the program folder prepared here, and a failure ends
    // the test before the sections run.
    ASSERT_TRUE(platform::EnsureProgramFolder(5).problems.empty());
    // The sections share one state without a reset in between, so the order counts: 2005 has to
    // stay last for the sensor check below.
    for (int n :
         {2, 30, 0, 1, 3, 4, 5, 40, 80, 81, 84, 90, 91, 101, 201, 701, 800, 1000, 1200, 1300, 1400, 2001, 2005}) {
        RunQuickSettingsSection(nesting, host, n);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Program().acquisition.channelSensor[0], 61);  // the last experiment's sensor
}
