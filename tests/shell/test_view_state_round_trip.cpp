// Capture before saving, the file, the pre-read and the application: the global state comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>

#include "shell/app/data_file_loading.h"
#include "shell/app/view_state_capture.h"
#include "state/data_file_format.h"
#include "state/format_codes.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "support/message_box_recorder.h"
#include "support/quiet_acquisition_host.h"
#include "support/temp_folder.h"
#include "shell/app/program.h"

namespace {

namespace fs = std::filesystem;

using FakeAcquisitionHost = testing_support::QuietAcquisitionHost;

// Plays the part of the window and mixer for the capture and apply steps. Questions are answered
// from plain fields that a test can set, a few calls are logged in calls, and most of the other
// handlers do nothing. The settings and calculator live here and not in Program(), so resetting
// Program() leaves them as they were and a test that wants them fresh has to assign them itself.
class FakeFileHost : public FileStateHost {
public:
    // Log of calls in the order they were made. Mixer writes, the three generator handlers and
    // catalogue reloads end up here; a handler with an empty body leaves no trace, so a test
    // cannot tell from this log whether it ran.
    std::vector<std::string> calls;
    int displaySamples = 44100;
    int viewRate = 1000;
    bool autoRadio = true;
    std::map<std::string, int> mixer;

    // Looks the level up under the key "destination/line", for example "Record/Microphone". A line
    // the test did not list gives 999, which stands apart from the levels the tests use and shows
    // up in the captured document as a line that was asked for but absent.
    int MixerLineVolume(const std::string& destination, const std::string& line) override {
        auto it = mixer.find(destination + "/" + line);
        return it == mixer.end() ? 999 : it->second;
    }
    void SetMixerVolume(const std::string& destination, const std::string& line, int volume) override {
        calls.push_back("mixer " + destination + "/" + line + " " + std::to_string(volume));
    }
    int DisplayedChannelCount() override { return 2; }
    int DisplaySampleCount() override { return displaySamples; }
    int ViewLoggerRate() override { return viewRate; }
    void SetSweepBlockCount(int) override {}
    bool AutoRadioSelected() override { return autoRadio; }
    void SelectSamplingRadio(bool a) override { autoRadio = a; }
    void SetOscCheck(bool) override {}
    void ControlsFromVariables() override {}
    void OnWaveformGenerator() override { calls.push_back("waveform generator"); }
    void OnHarmonicsGenerator() override { calls.push_back("harmonics generator"); }
    void OnGeneratorThirdMode() override { calls.push_back("third mode"); }
    // Writes to the global state instead of the log, so the effect of a thick-pen setting can be
    // seen in Program().painters.
    void OnPlotPenThick() override { Program().painters.thickTraces = 1; }
    void UpdateChannelScales() override {}
    void SetChannelCountForInput() override {}
    void PadChannelBufferStarts() override {}
    void RefreshGeneratorControls(int) override {}
    void LoadTimeBasePresets(int) override {}
    void UpdateScaleControls() override {}
    void SyncChannelRadios() override {}
    void ReloadSensorCatalogue(int set) override { calls.push_back("catalogue " + std::to_string(set)); }
    int DetectSerialBox() override { return 1; }
    void RedrawFitOverlay() override {}
    void SaveCalcSettings() override {}
    void DrawView() override {}
    int SensorSet() override { return 50; }
    // Handed out by reference: what the apply step writes lands in the settings member, where the
    // tests read it, and what a test puts there is what the capture step sees.
    LoadedViewSettings& LoadedSettings() override { return settings; }
    CalculatorState& Calculator() override { return calculator; }
    LoadedViewSettings settings;
    CalculatorState calculator;
};

class RoundTripTest : public ::testing::Test {
protected:
    // Program() is global and outlives the fixture object, so it has to be put back before a test
    // starts. The plot rectangle needs a real size because measurement points from a file are
    // scaled to it. Some tests also call this by hand inside a loop to start each case afresh;
    // that resets Program() but not host, acquisition, boxes or the temporary folder.
    void SetUp() override {
        Program() = ProgramState{};
        Program().files = {};
        Program() = ProgramState{.display = {.positionBarRange = 10000, .plotRect = {0, 0, 800, 400, 800, 800}}};
    }
    void TearDown() override {
        Program() = ProgramState{};
        Program().files = {};
    }
    // Saves the document after the capture and reads it back into a fresh document.
    LoadReport SaveAndLoad(DocumentData& saved, DocumentData& loaded) {
        // The order matters: the capture copies the global state into the document, and only then
        // is the document written. Callers set m_Duration on the saved document beforehand. The
        // file stays in the temporary folder as a.vq6, so a test can reset the state and read the
        // same file a second time.
        StoreViewInDocument(saved, host);
        std::string message;
        // An EXPECT and not an ASSERT, because gtest's fatal assertions need a function that
        // returns void. After a failed save the read still runs and its report tells the caller
        // what happened.
        EXPECT_TRUE(SaveDocumentFile(saved, folder.Path() / "a.vq6", &message)) << message;
        return LoadDataFile(loaded, acquisition, folder.Path() / "a.vq6");
    }

    testing_support::TempFolder folder;
    testing_support::MessageBoxRecorder boxes;
    FakeAcquisitionHost acquisition;
    FakeFileHost host;
};

// One global, a value to give it before saving, and how to compare it after loading.
struct Field {
    const char* name;
    // Runs before the save. Entries whose value lives in the fixture's host capture this; the
    // others reach Program() directly.
    std::function<void()> set;
    // Runs after the state was reset and the file applied, so it must look at the live state and
    // not at a document.
    std::function<bool()> same;
};

// Sets a whole table of settings at once, saves them, wipes the state, reads the file again and
// checks the table. Having all of them in one file means that a value written to or read from
// another setting's place tends to show up as a mismatch.
TEST_F(RoundTripTest, SoundcardSettingsComeBackEqual) {
    Program().acquisition.inputType = InputType::SoundSensor;
    Program().acquisition.usbInput = 0;
    Program().acquisition.timeBaseIndex = 2;
    Program().acquisition.monitorDuration = 5;
    // To cover another setting, add an entry with a value that differs from the start value;
    // otherwise its check passes even if the file does not carry it. The nChannel entry checks two
    // places, since the read hands the generator channel to the acquisition host and the apply
    // step puts it in the view settings.
    const std::vector<Field> fields = {
        {"active channel", [] { Program().display.activeChannel = 2; },
         [] { return Program().display.activeChannel == 2; }},
        {"display mode", [] { Program().display.displayMode = ToDisplayMode(14); },
         [] { return Program().display.displayMode == 14; }},
        {"X_Scope1", [] { Program().display.channelTimeSpan[0] = 200.0f; },
         [] { return Program().display.channelTimeSpan[0] == 200.0f; }},
        {"Y_Scope2", [] { Program().display.channelAmpCode[1] = 800; },
         [] { return Program().display.channelAmpCode[1] == 800; }},
        {"ScrollP3", [] { Program().display.channelScrollPos[2] = 4321; },
         [] { return Program().display.channelScrollPos[2] == 4321; }},
        {"generator waveform", [] { Program().acquisition.generatorWaveform[1] = 1; },
         [] { return Program().acquisition.generatorWaveform[1] == 1; }},
        {"generator amplitude", [] { Program().acquisition.generatorAmplitude[0] = 17; },
         [] { return Program().acquisition.generatorAmplitude[0] == 17; }},
        {"generator frequency", [] { Program().acquisition.generatorFrequency[1] = 440; },
         [] { return Program().acquisition.generatorFrequency[1] == 440; }},
        {"nChannel", [this] { host.settings.generatorChannel = 1; },
         [this] { return host.settings.generatorChannel == 1 && acquisition.generatorChannel == 1; }},
        {"MONOFLAG", [] { Program().files.monoFlag = 1; }, [] { return Program().files.monoFlag == 1; }},
        {"HUMREMOV", [] { Program().files.humFilterLevel = 3; }, [] { return Program().files.humFilterLevel == 3; }},
        {"HSlider4", [] { Program().files.harmonicSettings[4] = 77; },
         [] { return Program().files.harmonicSettings[4] == 77; }},
        {"grid", [] { Program().painters.showGrid = 1; }, [] { return Program().painters.showGrid == 1; }},
        {"D_HZVOLT", [] { Program().painters.autoStatistics = 1; },
         [] { return Program().painters.autoStatistics == 1; }},
        {"SMOOTH_2", [] { Program().acquisition.channelSmoothing[1] = 1; },
         [] { return Program().acquisition.channelSmoothing[1] == 1; }},
        {"FADE_OUT", [] { Program().files.fadeOut = 1; }, [] { return Program().files.fadeOut == 1; }},
        {"auto stop", [this] { host.settings.autoStop = 1; }, [this] { return host.settings.autoStop == 1; }},
        {"sensor of channel 2", [] { Program().acquisition.channelSensor[1] = 305; },
         [] { return Program().acquisition.channelSensor[1] == 305; }},
        {"vertical position 3", [] { Program().painters.channelSliderPos[2] = -40; },
         [] { return Program().painters.channelSliderPos[2] == -40; }},
        {"sensor range", [] { Program().sensors.sensorMax[305] = 12.5; },
         [] { return Program().sensors.sensorMax[305] == 12.5; }},
        {"analysis mode", [] { Program().acquisition.analysisMode = 1; },
         [] { return Program().acquisition.analysisMode == 1; }},
        {"print title", [] { Program().files.printTexts[0] = "Pendulum"; },
         [] { return Program().files.printTexts[0] == "Pendulum" && Program().painters.scopeTitle == "Pendulum"; }},
        {"print class", [] { Program().files.printTexts[2] = "4B"; },
         [] { return Program().files.printTexts[2] == "4B"; }},
        {"fit model", [] { Program().painters.fitResult.linearType = 3; },
         [] { return Program().painters.fitResult.linearType == 3; }},
        {"fit terms",
         [] {
             Program().painters.fitResult.termCount = 3;
             Program().painters.fitResult.coefficients = {4.5, -0.25, 1e-6};
         },
         [] {
             // Coefficients come back with float precision. 4.5 and -0.25 are exact in a float,
             // but 1e-6 is not, so the expected value is the float nearest to it widened to
             // double; comparing with plain 1e-6 would fail.
             return Program().painters.fitResult.termCount == 3 &&
                    Program().painters.fitResult.coefficients == std::vector<double>{4.5, -0.25, double(1e-6f)};
         }},
        {"graph comments",
         [] {
             Program().texts.graphCommentCount = 1;
             Program().texts.graphComments[0].text = "peak";
         },
         [] { return Program().texts.graphCommentCount == 1 && Program().texts.graphComments[0].text == "peak"; }},
        {"calculator equation", [this] { host.calculator.calcEquations[1] = "CH1*2"; },
         [this] { return host.calculator.calcEquations[1] == "CH1*2"; }},
        {"harmonics flag", [this] { host.settings.harmonicsGenerator = 1; },
         [this] { return host.settings.harmonicsGenerator == 1; }},
        {"processed view mode", [this] { host.settings.processedViewMode = 1; },
         [this] { return host.settings.processedViewMode == 1; }},
        {"measurement point",
         [] {
             Program().painters.measurementPoints = {100, 50, 300, 60};
         },
         [] {
             return Program().painters.measurementPoints == std::array<int, 4>{100, 50, 300, 60};
         }},
    };
    for (const Field& f : fields) f.set();
    // Kept out of the table because it is not expected to come back in the view settings: the
    // checks at the end want 1 in the acquisition host and 0 here.
    host.settings.sincInt = 1;
    // Sensor 305 is the one the table gives to channel 2, so its name and unit travel with that
    // channel. The name is longer than the file keeps, to show where it is cut.
    Program().sensors.sensorName[305] = "Temperature sensor with a very long name over thirty";
    // The degree sign as a single byte. An octal escape ends after three digits; written in hex as
    // \xB0C, the C would be taken as one more digit.
    Program().sensors.sensorUnit[305] = "\260C";

    DocumentData saved, loaded;
    saved.m_Duration = 5;
    const LoadReport report = SaveAndLoad(saved, loaded);
    ASSERT_EQ(report.outcome, LoadOutcome::Loaded) << report.message;

    // Puts back everything the setters touched: Program(), the host's settings and calculator, and
    // the acquisition host. If one of these were left out, its checks could pass on values still
    // in memory from before the save.
    Program() = ProgramState{};
    Program().files = {};
    host.settings = LoadedViewSettings{};
    host.calculator = CalculatorState{};
    acquisition = FakeAcquisitionHost{};
    Program() = ProgramState{.display = {.positionBarRange = 10000, .plotRect = {0, 0, 800, 400, 800, 800}}};
    // Load again into the restored state, then apply.
    DocumentData again;
    ASSERT_EQ(LoadDataFile(again, acquisition, folder.Path() / "a.vq6").outcome, LoadOutcome::Loaded);
    // Reading alone does not finish the job; this copies the document into the live state and has
    // to come after a successful read. The tests pass true here for a document read from a file
    // and false for one built in memory.
    ApplyDocumentToView(again, host, true);
    // EXPECT lets the loop go on after a mismatch, so one run names all the settings that did not
    // come back.
    for (const Field& f : fields) EXPECT_TRUE(f.same()) << f.name;
    EXPECT_EQ(again.m_FormatCode, kFormatSoundcard);
    EXPECT_EQ(Program().acquisition.monitorDuration, 5);
    EXPECT_EQ(Program().acquisition.timeBaseIndex, 2);
    EXPECT_EQ(Program().acquisition.acqSettings[9], 22050);
    EXPECT_EQ(Program().acquisition.usbInput, 0);
    EXPECT_EQ(Program().sensors.sensorName[305], "Temperature sensor with a very");  // cut to 30 characters
    EXPECT_EQ(Program().sensors.sensorUnit[305], "\260C");
    EXPECT_EQ(Program().sensors.sensorName[0], "None Selected");
    EXPECT_EQ(Program().acquisition.unsavedData, 0);
    // The header hands "SINC_INT" over, but the view never takes it from the file.
    EXPECT_EQ(acquisition.sincInt, 1);
    EXPECT_EQ(host.settings.sincInt, 0);
}

// Without USB the result is the soundcard format with its fixed parameter, whatever the other two
// flags are set to in the rows here. With USB, replaced data selects the replay format ahead of
// the oscilloscope flag, which otherwise decides between the two logger formats.
TEST(SavedFormatTest, DecisionTable) {
    struct Case {
        bool usb, osc, replaced;
        float code;
        int parameter;
        bool fromView;
    } cases[] = {
        {false, false, false, kFormatSoundcard, 2009213, false},
        {false, true, true, kFormatSoundcard, 2009213, false},
        {true, false, false, kFormatLogger, 1000, false},
        {true, true, false, kFormatLoggerOsc, 1000, false},
        {true, false, true, kFormatReplay, 50, true},
        {true, true, true, kFormatReplay, 50, true},
    };
    for (const Case& c : cases) {
        // The two rates differ so that the parameter shows which one was used: the logger formats
        // take the fourth argument, 1000, and the replay format takes the fifth, 50, and reports
        // it as coming from the view.
        const SavedFormat f = ChooseSavedFormat(c.usb, c.osc, c.replaced, 1000, 50);
        EXPECT_EQ(f.code, c.code);
        EXPECT_EQ(f.parameter, c.parameter);
        EXPECT_EQ(f.rateFromView, c.fromView);
    }
}

// With m_SaveWithSettings at 0 the capture must leave the document's own format code and settings
// alone. The document holds channel 4 and the program channel 1, so a 1 after the capture would
// mean the settings block was overwritten.
TEST_F(RoundTripTest, SaveWithSettingsOffKeepsTheSettingsBlock) {
    DocumentData d;
    d.m_SaveWithSettings = 0;
    d.m_FormatCode = kFormat200921;
    d.m_ActiveChannel = 4;
    Program().display.activeChannel = 1;
    // Print texts are captured even with the settings switched off, so this one is expected in the
    // document.
    Program().files.printTexts[0] = "kept";
    StoreViewInDocument(d, host);
    EXPECT_EQ(d.m_FormatCode, kFormat200921);
    EXPECT_EQ(d.m_ActiveChannel, 4);
    EXPECT_EQ(d.m_PrintTexts[0], "kept");
}

TEST_F(RoundTripTest, InputLineLevelFollowsTheInputType) {
    // Playback/Wave and Record/Volume are left out on purpose, so the host answers 999 for them.
    host.mixer = {{"Record/Microphone", 60}, {"Record/Line-In", 30}, {"Playback/Volume", 80}};
    DocumentData d;
    // The first element names std::pair so that the list's element type can be deduced; the braces
    // after it are converted to that type. A sound sensor takes the microphone level, 60, an
    // induced EMF sensor the line-in level, 30, and the line input type stores 0.
    for (auto [type, level] :
         {std::pair{InputType::SoundSensor, 60}, {InputType::InducedEmfSensor, 30}, {InputType::LineInput, 0}}) {
        Program().acquisition.inputType = type;
        StoreViewInDocument(d, host);
        EXPECT_EQ(d.m_InputSettings[5], level) << type;
    }
    // The four slots are playback volume, playback wave, record volume and record microphone. They
    // do not depend on the input type: the microphone's 60 is still there although the last type
    // in the loop was line input.
    EXPECT_EQ(d.m_MixerLevels, (std::array<int, 4>{80, 999, 999, 60}));
}

TEST_F(RoundTripTest, LoggerFileRestoresItsLoggerState) {
    Program().acquisition.inputType = InputType::UsbLogger;
    Program().acquisition.usbInput = 1;
    // Slot 9 holds the sampling rate. For a logger file it must come back as the 1000 set here.
    Program().acquisition.acqSettings[9] = 1000;
    Program().acquisition.channelSensor = {305, 662, 12, 0, 0, 0};
    DocumentData saved, loaded;
    saved.m_Duration = 10;
    ASSERT_EQ(SaveAndLoad(saved, loaded).outcome, LoadOutcome::Loaded);
    // The capture picks the format from the live state: USB input with neither oscilloscope nor
    // replaced data gives the plain logger format.
    EXPECT_EQ(saved.m_FormatCode, kFormatLogger);
    Program() = ProgramState{};
    Program().display.plotRect = {0, 0, 800, 400, 800, 800};
    DocumentData again;
    ASSERT_EQ(LoadDataFile(again, acquisition, folder.Path() / "a.vq6").outcome, LoadOutcome::Loaded);
    ApplyDocumentToView(again, host, true);
    EXPECT_EQ(Program().acquisition.usbInput, 1);
    EXPECT_EQ(Program().acquisition.acqSettings[9], 1000);
    EXPECT_EQ(Program().document.kyrsetSaved, 1);
    EXPECT_EQ(Program().acquisition.monitorDuration, 10);
    // Pseudo-sensor 662 enables no logger channel.
    EXPECT_EQ(Program().acquisition.acqSettings[1], 1);
    EXPECT_EQ(Program().acquisition.acqSettings[2], 0);
    EXPECT_EQ(Program().acquisition.acqSettings[3], 1);
    // Channels 1 and 3, with sensors 305 and 12, are counted. Channel 2 has the pseudo-sensor, and
    // channels 4 to 6 have sensor 0.
    EXPECT_EQ(Program().files.loggerEnabledCount, 2);
}

// A replay file has no analysis block: its tail values follow the program's own statistics text, and
// tail values that text asks for but the file lacks end the read without error.
TEST_F(RoundTripTest, ReplayFilesOpenWithAndWithoutTailValues) {
    // Fills a document by hand instead of capturing it, so the file does not depend on the program
    // state at that moment.
    auto replayFile = [&](const std::string& name, bool withTail) {
        DocumentData d;
        d.m_FormatCode = kFormatReplay;
        d.m_FormatParameter = 100;
        d.SetInputType(30);
        d.m_Duration = 10;
        d.m_DisplaySampleCount = 1000;
        d.m_SampleCount = 1000;
        d.m_LoggerState = {100, 0, 0, 1};
        d.m_ChannelSensor = {305, 0, 0, 0, 0, 0};
        for (auto& channel : d.m_ChannelData) channel.assign(1000, 0);
        // A ramp from -20000 to -20, which fits 16 bits and gives each sample of the channel its
        // own value. A read that is off by even one sample then gives a wrong last value.
        for (int i = 0; i < 1000; ++i)
            d.m_ChannelData[0][static_cast<size_t>(i)] = static_cast<int16_t>(20 * i - 20000);
        // This text settles at save time whether the tail values are written. On reading, the
        // program's own text is what counts, which is why the cases below can make the two
        // disagree.
        d.m_AnalysisTexts.statistics[1] = withTail ? "2" : "";
        d.m_GeneratorModes = {1, 1, 1, 0};
        EXPECT_TRUE(SaveDocumentFile(d, folder.Path() / name, nullptr));
        return folder.Path() / name;
    };
    const fs::path withTail = replayFile("tail.vq6", true), withoutTail = replayFile("plain.vq6", false);
    struct Case {
        const char* state;
        const char* statisticsText;  // the program's second statistics text when the file is opened
        const fs::path& file;
        int firstTailValue;  // m_GeneratorModes[0] after the read (9: not read)
    };
    // The second file has tail values but nothing asks for them, so they are skipped and the 9
    // stays. In the third the program's text asks and the file has them, giving 1. In the fourth
    // the text asks in vain: the read ends early, still reports Loaded, and the 9 stays.
    const Case cases[] = {
        {"after start-up, without tail values", "", withoutTail, 9},
        {"after start-up, with tail values", "", withTail, 9},
        {"after a statistics run, with tail values", "2", withTail, 1},
        {"after a statistics run, without tail values", "2", withoutTail, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // gtest calls this once per test, not once per case, so the loop repeats it to drop what
        // the previous file left in Program().
        SetUp();
        Program().texts.statisticsTexts[1] = c.statisticsText;
        // The document as a save leaves it (the logger set-up is parked in a file before an open).
        DocumentData document;
        StoreViewInDocument(document, host);
        // The capture puts "2" in the document in all four cases, even when the program's text
        // differs. A reader that went by the document's copy would therefore look for tail values
        // in the first two cases as well; the expected 9 with the tail file shows that it goes by
        // Program().
        ASSERT_EQ(document.m_AnalysisTexts.statistics[1], "2");
        // A marker that no file here contains. It is set after the capture, which could otherwise
        // overwrite it, and a 9 after the read means the tail values were not taken.
        document.m_GeneratorModes = {9, 9, 9, 9};
        const LoadReport r = LoadDataFile(document, acquisition, c.file);
        ASSERT_EQ(r.outcome, LoadOutcome::Loaded) << r.message;
        EXPECT_EQ(document.m_GeneratorModes[0], c.firstTailValue);
        const size_t last = static_cast<size_t>(document.m_DisplaySampleCount) - 1;
        EXPECT_EQ(document.m_ChannelData[0][last], 20 * 999 - 20000);
        ApplyDocumentToView(document, host, true);
        EXPECT_EQ(document.m_FormatCode, kFormatReplay);
        EXPECT_EQ(Program().acquisition.sampleCount, 1000);
    }
}

// The oldest format has one time span, one amplitude code and one scroll position; they are spread
// to the other channels, checked here on the third. It has no channel sensors either, so sensor
// 305 from the earlier state must be cleared.
TEST_F(RoundTripTest, OldFileRules) {
    DocumentData d;
    d.m_FormatCode = kFormatOldest;
    d.m_FormatParameter = 1638;
    d.m_XScope1 = 100.0f;
    d.m_YScope1 = 400;
    d.m_ScrollP1 = 7000;
    d.m_MixerLevels = {10, 20, 30, 40};
    d.m_Duration = 5;
    Program().acquisition.channelSensor[0] = 305;
    ApplyDocumentToView(d, host, false);
    EXPECT_EQ(Program().display.channelTimeSpan[2], 100.0f);
    EXPECT_EQ(Program().display.channelAmpCode[2], 400);
    EXPECT_EQ(Program().display.channelScrollPos[2], 7000);
    EXPECT_EQ(Program().acquisition.channelSensor[0], 0);
    EXPECT_EQ(Program().acquisition.monitorDuration, 1);
    EXPECT_EQ(Program().acquisition.timeBaseIndex, 0);
    // The duration is corrected in the document as well as in the live state, so the two agree: 5
    // becomes 1 in both.
    EXPECT_EQ(d.m_Duration, 1);
    EXPECT_EQ(Program().files.refreshHigh, 1);
    // The count comes from the host's display size, 44100, as the document here gives none.
    EXPECT_EQ(Program().acquisition.sampleCount, host.displaySamples);
    std::vector<std::string> mixer;
    // Keeps the log entries that begin with "mixer", since other calls may be logged in between.
    // The comparison below covers the order of the writes as well as the levels: slots 2, 4, 1 and
    // 3 of m_MixerLevels.
    std::copy_if(host.calls.begin(), host.calls.end(), std::back_inserter(mixer),
                 [](const std::string& c) { return c.rfind("mixer", 0) == 0; });
    EXPECT_EQ(mixer, (std::vector<std::string>{"mixer Playback/Wave 20", "mixer Record/Microphone 40",
                                               "mixer Playback/Volume 10", "mixer Record/Volume 30"}));
}

TEST_F(RoundTripTest, MeasurementPointsFollowThePlotWidth) {
    DocumentData d;
    d.m_FormatCode = kFormatSoundcard;
    d.m_FormatParameter = 2009213;
    // The saved plot is 400 by 200 and the current one 800 by 400, so the coordinates double: 100,
    // 50 becomes 200, 100 and 200, 100 becomes 400, 200.
    d.m_ViewGeometry.plotRect = {0, 0, 400, 200, 400};
    d.m_ViewGeometry.measurementPoints = {100, 50, 200, 100};
    Program().display.plotRect = {0, 0, 800, 400, 800, 800};
    ApplyDocumentToView(d, host, false);
    EXPECT_EQ(Program().painters.measurementPoints, (std::array<int, 4>{200, 100, 400, 200}));
    // A file without a plot rectangle divides by nothing.
    d.m_ViewGeometry.plotRect = {};
    ApplyDocumentToView(d, host, false);
    EXPECT_EQ(Program().painters.measurementPoints, (std::array<int, 4>{100, 50, 200, 100}));
}

// A file's rectangle and points may be any numbers: they land on the current plot, never beyond it,
// and the arithmetic does not overflow.
TEST_F(RoundTripTest, HostilePlotNumbersKeepTheMeasurementPointsOnThePlot) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        std::array<int, 5> saved;
        std::array<int, 4> points;
        std::array<int, 4> expected;
    };
    // The current plot starts at 10, 20 and measures 800 by 400, so results lie between 10 and 810
    // across and 20 and 420 down. In the first case the distance from the saved corner is the
    // largest int minus the smallest, which does not fit an int. In the last, 500 scales to 1000,
    // plus 10 is 1010, and is held at 810; -100 gives -190 and is held at 10.
    const Case cases[] = {
        {{kMin, kMin, 1, 1, 1}, {kMax, kMax, kMax, kMax}, {810, 420, 810, 420}},
        {{kMax, kMax, 1, 1, 1}, {kMin, kMin, kMin, kMin}, {10, 20, 10, 20}},
        {{0, 0, kMax, kMax, kMax}, {kMax, kMax, 0, 0}, {810, 420, 10, 20}},
        {{0, 0, 400, 200, 400}, {-100, -100, 500, 250}, {10, 20, 810, 420}},
    };
    for (const Case& c : cases) {
        DocumentData d;
        d.m_FormatCode = kFormatSoundcard;
        d.m_FormatParameter = 2009213;
        d.m_ViewGeometry.plotRect = c.saved;
        d.m_ViewGeometry.measurementPoints = c.points;
        // The saved selection edge gets the same number as the first point, so it must be moved
        // and limited in the same way.
        d.m_ViewGeometry.mouseState = {1, c.points[0], 0};
        Program().display.plotRect = {10, 20, 800, 400, 800, 800};
        ApplyDocumentToView(d, host, false);
        EXPECT_EQ(Program().painters.measurementPoints, c.expected) << c.saved[0] << " " << c.points[0];
        EXPECT_EQ(Program().interaction.mouseState.selectionLeft, c.expected[0]);
    }
}

// A size that decides how much is read or allocated still refuses the file, and nothing changes.
TEST_F(RoundTripTest, AnUnofferedDurationIsRefusedWithoutTouchingTheState) {
    DocumentData bad;
    bad.m_Duration = 7;
    StoreViewInDocument(bad, host);
    // Set again after the capture, so that 7 is what reaches the file whatever the capture wrote
    // into the field. Saving does not object to the value; the refusal comes when the file is
    // read.
    bad.m_Duration = 7;
    ASSERT_TRUE(SaveDocumentFile(bad, folder.Path() / "bad.vq6", nullptr));
    // These are set after the save, as the state that must survive. A reader that changed the
    // globals before it had checked the duration would be caught here.
    Program().display.displayMode = DisplayMode::Channel1;
    Program().acquisition.inputType = InputType::SoundSensor;
    Program().display.activeChannel = 1;
    DocumentData current;
    current.m_ChannelData[0].assign(100, 7);
    const LoadReport r = LoadDataFile(current, acquisition, folder.Path() / "bad.vq6");
    EXPECT_EQ(r.outcome, LoadOutcome::Refused);
    EXPECT_NE(r.message.find("bad.vq6"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("7 s"), std::string::npos) << r.message;
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel1);
    EXPECT_EQ(Program().acquisition.inputType, InputType::SoundSensor);
    EXPECT_EQ(Program().display.activeChannel, 1);
    // The document passed in keeps its samples too: a refused file must not empty or resize its
    // buffers.
    EXPECT_EQ(current.m_ChannelData[0].size(), 100u);
}

// A value that only chooses a setting or a table entry is brought into its range: the file opens with
// all its samples.
TEST_F(RoundTripTest, SettingsOutOfRangeAreBroughtIntoRangeAndTheFileOpens) {
    // Unlike the Field at the top, this one damages the document just before it is saved and then
    // reads back a single number.
    struct Field {
        const char* what;
        std::function<void(DocumentData&)> spoil;
        std::function<int()> loaded;  // the global (or document value) after the load
        int expected;
    };
    // Declared before the table because the sensor code entry captures it by reference. The loop
    // assigns to it instead of declaring a new one, so that entry sees the document just loaded.
    DocumentData current;
    // Numbers are mostly moved to the nearest end of their range: amplitude 70 becomes 20 and -3
    // becomes 0, hum level 12 becomes 3, display mode 400 becomes 67. Codes that have to match a
    // known entry fall back instead: input type 9999 and sensor code 3900 both become 0.
    const Field fields[] = {
        {"generator amplitude", [](DocumentData& d) { d.m_GeneratorSettings[3] = 70; },
         [] { return Program().acquisition.generatorAmplitude[0]; }, 20},
        {"negative amplitude", [](DocumentData& d) { d.m_GeneratorSettings[4] = -3; },
         [] { return Program().acquisition.generatorAmplitude[1]; }, 0},
        {"waveform", [](DocumentData& d) { d.m_GeneratorSettings[1] = 9; },
         [] { return Program().acquisition.generatorWaveform[0]; }, 1},
        {"generator output", [](DocumentData& d) { d.m_GeneratorSettings[0] = 5; },
         [this] {
             // The acquisition host and the view settings must agree on the corrected channel. If
             // they differ, -1 is returned, which cannot equal the expected 1.
             return acquisition.generatorChannel == host.settings.generatorChannel ? host.settings.generatorChannel
                                                                                   : -1;
         },
         1},
        {"hum filter level", [](DocumentData& d) { d.m_InputSettings[3] = 12; },
         [] { return Program().files.humFilterLevel; }, 3},
        {"display mode", [](DocumentData& d) { d.m_DisplayMode = -5; }, [] { return Program().display.displayMode; },
         0},
        {"display mode above", [](DocumentData& d) { d.m_DisplayMode = 400; },
         [] { return Program().display.displayMode; }, 67},
        {"input type", [](DocumentData& d) { d.SetInputType(9999); },
         [] { return InputCode(Program().acquisition.inputType); }, 0},
        {"active channel", [](DocumentData& d) { d.m_ActiveChannel = 1000000; },
         [] { return Program().display.activeChannel; }, 5},
        {"sensor code", [](DocumentData& d) { d.m_ChannelSensor[0] = 3900; },
         [&] { return current.m_ChannelSensor[0]; }, 0},
        // A channel outside 1 to 6 takes the start value: 2 for A, 1 for B.
        {"A/B channel", [](DocumentData& d) { d.m_ViewGeometry.abChannels[0] = 99; },
         [] { return Program().painters.channelA; }, 2},
        {"A/B channel of none",
         [](DocumentData& d) {
             d.m_ViewGeometry.abChannels = {2, 0};
         },
         [] { return Program().painters.channelB; }, 1},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.what);
        SetUp();
        DocumentData file;
        file.m_Duration = 1;
        StoreViewInDocument(file, host);
        file.SetInputType(10);
        file.m_DisplaySampleCount = 44100;
        // The file carries three samples for a display of 44100, and they belong at its end:
        // indexes 44097 to 44099. The two marked values are the first and the last of them.
        file.m_SampleCount = 3;
        for (auto& channel : file.m_ChannelData) channel.assign(44100, 0);
        file.m_ChannelData[0][44097] = 100;
        file.m_ChannelData[0][44099] = -300;
        // Comes last, so that neither the capture nor the lines above overwrite the damaged value.
        f.spoil(file);
        ASSERT_TRUE(SaveDocumentFile(file, folder.Path() / "odd.vq6", nullptr));

        current = DocumentData{};
        const LoadReport r = LoadDataFile(current, acquisition, folder.Path() / "odd.vq6");
        ASSERT_EQ(r.outcome, LoadOutcome::Loaded) << r.message;
        ApplyDocumentToView(current, host, true);
        EXPECT_EQ(f.loaded(), f.expected);
        const size_t display = static_cast<size_t>(current.m_DisplaySampleCount);
        ASSERT_EQ(display, 44100u);
        // Finding both markers in place shows that the odd setting neither stopped the read nor
        // shifted the samples that are read with it.
        EXPECT_EQ(current.m_ChannelData[0][display - 3], 100);
        EXPECT_EQ(current.m_ChannelData[0][display - 1], -300);
    }
}

// A file that gives a channel's sensor no range (both ends equal, or not numbers) keeps the sensor's own
// range: taken as it stands, every trace of that sensor is drawn flat at zero. A usable range is taken.
TEST_F(RoundTripTest, ASensorRangeThatIsNoRangeKeepsTheSensorsOwn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double min, max;
        double expectedMin, expectedMax;
    };
    // A range is usable when both ends are finite and differ. That makes 3 to 3 unusable, so the
    // sensor keeps -2 to 2, while 5 to -5 is taken as it stands, without swapping the ends.
    const Case cases[] = {
        {"both ends zero", 0, 0, -2, 2},      {"both ends equal", 3, 3, -2, 2}, {"minimum not a number", nan, 1, -2, 2},
        {"maximum infinite", -1, inf, -2, 2}, {"a usable range", -5, 5, -5, 5}, {"a reversed range", 5, -5, 5, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Channel 1 uses sensor 1 before the capture, so the range saved for the channel is
        // applied to that sensor on loading.
        Program().acquisition.channelSensor[0] = 1;
        DocumentData file;
        file.m_Duration = 1;
        StoreViewInDocument(file, host);
        file.SetInputType(10);
        // Written over what the capture stored, so the file holds the case's range and not the
        // sensor's.
        file.m_ChannelMin[0] = c.min;
        file.m_ChannelMax[0] = c.max;
        ASSERT_TRUE(SaveDocumentFile(file, folder.Path() / "range.vq6", nullptr));

        // The catalogue's range of sensor 1, as the program has it before the file is opened.
        Program().sensors.sensorMin[1] = -2;
        Program().sensors.sensorMax[1] = 2;
        DocumentData loaded;
        ASSERT_EQ(LoadDataFile(loaded, acquisition, folder.Path() / "range.vq6").outcome, LoadOutcome::Loaded);
        ApplyDocumentToView(loaded, host, true);
        // If the channel had lost its sensor, the range of sensor 1 would stay at -2 to 2 for the
        // wrong reason and several cases would pass without testing anything.
        ASSERT_EQ(Program().acquisition.channelSensor[0], 1);
        EXPECT_EQ(Program().sensors.sensorMin[1], c.expectedMin);
        EXPECT_EQ(Program().sensors.sensorMax[1], c.expectedMax);
    }
}

// A document that held another file is read over where it stands: nothing of the earlier file stays,
// neither before the samples a file carries, nor in a channel that its cut-short logger block leaves
// unread, nor in the processed channels that a file without them leaves alone.
TEST_F(RoundTripTest, ReadingOverAnEarlierFileLeavesNothingOfIt) {
    // The value 7 marks the earlier file, and that file alone is saved with valid processed data.
    // Channel 5 has its own value so that its samples can be found in the file's bytes.
    auto logger = [&](const std::string& name, float code, int sampleCount, int16_t value, int16_t fifth) {
        DocumentData d;
        d.m_FormatCode = code;
        d.m_FormatParameter = 10;
        d.SetInputType(30);
        d.m_Duration = 10;
        d.m_DisplaySampleCount = 100;
        d.m_SampleCount = sampleCount;
        d.m_LoggerState = {10, 0, 0, 1};
        d.m_ChannelSensor = {305, 305, 305, 305, 305, 0};
        for (auto& channel : d.m_ChannelData) channel.assign(100, value);
        d.m_ChannelData[4].assign(100, fifth);
        d.m_ProcessedValid = value == 7 ? 1 : 0;
        for (SampleBuffer* buffer : d.FurtherBuffers()) buffer->assign(100, value);
        EXPECT_TRUE(SaveDocumentFile(d, folder.Path() / name, nullptr));
        return folder.Path() / name;
    };
    const fs::path earlier = logger("earlier.vq6", kFormatLogger, 100, 7, 7);
    const fs::path fewer = logger("fewer.vq6", kFormatLogger, 3, 5, 5);
    // A file that ends after ten of channel 5's samples (0x1234 each, found by their bytes).
    const fs::path cut = logger("cut.vq6", kFormat200922, 100, 5, 0x1234);
    {
        std::ifstream in(cut, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string run;
        // 0x1234 is stored low byte first. The search is for the whole run of 200 bytes, as a
        // single pair could also turn up elsewhere in the file.
        for (int i = 0; i < 100; ++i) run += "\x34\x12";
        const size_t at = bytes.find(run);
        ASSERT_NE(at, std::string::npos);
        // Ten samples of two bytes each are kept, so the file ends inside channel 5 with channels
        // 1 to 4 complete.
        fs::resize_file(cut, at + 20);
    }
    struct Case {
        const char* what;
        fs::path file;
        std::array<int, 5> first;  // each channel's first sample after the read
        std::array<int, 5> last;   // and its last
        size_t boxes;
    };
    // The short file puts its three samples of 5 at the end, so the first of the 100 is 0 and the
    // last is 5. The cut file still loads, with one message box; channels 1 to 4 are full, and
    // channel 5 has 0 at both ends instead of 7s from the earlier file.
    const Case cases[] = {
        {"fewer samples than the display", fewer, {0, 0, 0, 0, 0}, {5, 5, 5, 5, 5}, 0},
        {"a logger block cut inside channel 5", cut, {5, 5, 5, 5, 0}, {5, 5, 5, 5, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder lives as long as the test, so boxes from the previous case would be counted
        // again.
        boxes.Clear();
        DocumentData document;
        ASSERT_EQ(LoadDataFile(document, acquisition, earlier).outcome, LoadOutcome::Loaded);
        // Makes sure the 7s are really there first, in a channel and in the processed data;
        // without them the later checks that none remain would prove nothing.
        ASSERT_EQ(document.m_ChannelData[4][0], 7);
        ASSERT_EQ(document.m_ProcessedData[0][50], 7);
        const LoadReport r = LoadDataFile(document, acquisition, c.file);
        ASSERT_EQ(r.outcome, LoadOutcome::Loaded) << r.message;
        EXPECT_EQ(boxes.Boxes().size(), c.boxes);
        for (size_t k = 0; k < 5; ++k) {
            const SampleBuffer& channel = document.m_ChannelData[k];
            ASSERT_EQ(channel.size(), 100u) << k;
            EXPECT_EQ(channel.front(), c.first[k]) << "channel " << k + 1;
            EXPECT_EQ(channel.back(), c.last[k]) << "channel " << k + 1;
            EXPECT_EQ(std::count(channel.begin(), channel.end(), 7), 0) << "channel " << k + 1;
        }
        // The processed buffers must be empty or all zero: the number of zeros has to equal the
        // buffer's size, which also holds for a size of 0.
        for (SampleBuffer* buffer : document.FurtherBuffers())
            EXPECT_EQ(std::count(buffer->begin(), buffer->end(), 0), static_cast<long>(buffer->size()));
    }
}

// A file that does not exist and one cut to half its length give different outcomes. Both leave
// the document's ten samples in place, and the damaged one leaves the display mode as well.
TEST_F(RoundTripTest, MissingAndDamagedFilesAreToldApart) {
    DocumentData d;
    d.m_ChannelData[0].assign(10, 3);
    EXPECT_EQ(LoadDataFile(d, acquisition, folder.Path() / "none.vq6").outcome, LoadOutcome::Missing);
    DocumentData good;
    ASSERT_TRUE(SaveDocumentFile(good, folder.Path() / "g.vq6", nullptr));
    const auto size = fs::file_size(folder.Path() / "g.vq6");
    fs::resize_file(folder.Path() / "g.vq6", size / 2);
    Program().display.displayMode = DisplayMode::Channel1;
    const LoadReport r = LoadDataFile(d, acquisition, folder.Path() / "g.vq6");
    EXPECT_EQ(r.outcome, LoadOutcome::Damaged);
    EXPECT_EQ(Program().display.displayMode, DisplayMode::Channel1);
    EXPECT_EQ(d.m_ChannelData[0].size(), 10u);
}

}  // namespace
