// The guided gain tuning's procedures against a recording view: the common set-up, the slider dialog and
// where its levels go, the box, the free set-up of mode 0, and the chooser's rounds until "Done".
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "acquisition/gain_tuning_procedures.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/file_state.h"
#include "state/gain_tuning_state.h"
#include "state/painter_state.h"
#include "state/program_state.h"

namespace {

// Stands in for the program's windows and devices while the tuning procedures run, and logs each
// action by name so that tests can check the order as well as the result. The procedures query and
// toggle the scope and generator through it, and get the slider's levels and the chooser's answers
// from values set by the test. It refers to the same program state the procedure works on, so that
// state must outlive it. A test sets the answers first, runs a procedure, then compares the log,
// the recorded slider runs and the levels in the state.
class RecordingProcedureHost : public GainTuningProcedureHost {
public:
    explicit RecordingProcedureHost(ProgramState& state) : m_state(state) {}
    ProgramState& m_state;
    std::vector<std::string> calls;
    bool capture = true;
    bool generator = true;
    bool soundSensorAccepted = true;
    bool sliderOk = true;
    // The first number is the generator level and the second the scope level; after an accepted
    // slider they turn up as 33 and 77 in the settings.
    SliderResult sliderAnswer{33, 77};
    std::deque<int> choices;
    struct SliderRun {
        int mode, generator, scope;
        std::string text;
        int sliderOpen;
    };
    std::vector<SliderRun> sliders;

    bool CaptureRunning() override { return capture; }
    void OnScopeOnOff() override {
        // The flag flips before the name is logged, so the entry tells the new condition. A
        // procedure must ask CaptureRunning first, since a blind call could switch the scope on
        // instead of off.
        capture = !capture;
        calls.push_back(capture ? "scope on" : "scope off");
    }
    bool GeneratorRunning() override { return generator; }
    void OnGeneratorOnOff() override {
        generator = !generator;
        calls.push_back(generator ? "generator on" : "generator off");
    }
    void OnWaveformGenerator() override {
        m_state.acquisition.waveformMode = 1;
        calls.push_back("waveform generator");
    }
    void LoadGainTuningSettings() override { calls.push_back("load agt.ini"); }
    void SaveAutoGainParameters() override { calls.push_back("save agt.ini"); }
    bool OnSoundSensor() override {
        calls.push_back("sound sensor");
        return soundSensorAccepted;
    }
    void ClearAllData() override { calls.push_back("clear"); }
    void RefreshGeneratorControls() override { calls.push_back("generator controls"); }
    void ApplyScales() override { calls.push_back("scales"); }
    void SaveChannelSensors() override { calls.push_back("save sensors"); }
    void RestoreSensorSelection() override { calls.push_back("restore sensors"); }
    void LoadQuickSettingsSection(int section) override { calls.push_back("section " + std::to_string(section)); }
    bool RunGainSlider(int mode, int generatorLevel, int scopeLevel, const std::string& text,
                       SliderResult& result) override {
        calls.push_back("slider " + std::to_string(mode));
        // The open flag is copied while the dialog is running, because the procedure has cleared
        // it again by the time a test can look.
        sliders.push_back({mode, generatorLevel, scopeLevel, text, gainSliderOpen});
        // On cancel the result is left untouched, so a procedure may use it only after a true
        // return.
        if (sliderOk) result = sliderAnswer;
        return sliderOk;
    }
    int ChooseGainTuning() override {
        calls.push_back("chooser");
        // An empty queue answers 0, the same as "Done", so the chooser loop ends even if a test
        // supplies too few choices.
        if (choices.empty()) return 0;
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }
};

class GainTuningProceduresTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_state = ProgramState{.acquisition = {.waveformMode = 0}, .files = {.humFilterLevel = 2}};
        // Each level equals its own index, so a slider that starts at 13 was given setting 13.
        for (size_t e = 12; e <= 29; ++e) m_state.acquisition.acqSettings[e] = static_cast<double>(e);
    }
    ProgramState m_state{};
    RecordingProcedureHost m_Host{m_state};
};

TEST_F(GainTuningProceduresTest, TheCommonSetUpPreparesGeneratorInputAndScope) {
    struct Case {
        TuningProcedure procedure;
        int amplitude, frequency;
        float span;
        int scroll;
    };
    // The three tones differ in frequency, time span and scroll position but share amplitude 20;
    // the voice runs with amplitude 0, so the generator adds no tone.
    const Case cases[] = {{TuningProcedure::LowTone, 20, 500, 5.0f, 10000},
                          {TuningProcedure::MidTone, 20, 1000, 2.0f, 10000},
                          {TuningProcedure::HighTone, 20, 3000, 1.0f, 5000},
                          {TuningProcedure::Voice, 0, 500, 1000.0f, 5000}};
    for (const Case& c : cases) {
        // A new host starts with scope and generator running again and an empty log; the last
        // procedure left both switched off.
        RecordingProcedureHost host{m_state};
        // The procedures change the shared state, so these fields are set to values the set-up has
        // to overwrite, or the second case would pass on the work of the first.
        m_state.acquisition.waveformMode = 0;
        m_state.acquisition.generatorWaveform = {2, 3, 0};
        m_state.display.displayMode = DisplayMode::DigitalMeters;
        m_state.display.activeChannel = 2;
        m_state.files.humFilterLevel = 2;
        // Mode 0 ends after the common set-up: it succeeds without a slider and without saving the
        // file.
        EXPECT_TRUE(RunTuningProcedure(m_state, host, c.procedure, 0));
        // Scope and generator stop before anything is changed, and the levels are loaded before
        // the sound input is chosen.
        EXPECT_EQ(host.calls,
                  (std::vector<std::string>{"scope off", "generator off", "waveform generator", "load agt.ini",
                                            "sound sensor", "clear", "generator controls", "scales"}));
        EXPECT_EQ(m_state.acquisition.generatorAmplitude, (std::array<int, 2>{c.amplitude, 0}));
        EXPECT_EQ(m_state.acquisition.generatorFrequency[0], c.frequency);
        EXPECT_EQ(m_state.acquisition.generatorWaveform[0], 0);
        EXPECT_EQ(m_state.acquisition.generatorWaveform[1], 0);
        EXPECT_EQ(m_state.display.channelTimeSpanAlt[0], c.span);
        EXPECT_EQ(m_state.display.channelTimeSpan[0], c.span);
        EXPECT_EQ(m_state.display.channelScrollPos[0], c.scroll);
        EXPECT_EQ(m_state.display.channelAmpCode[0], 1600);
        EXPECT_EQ(m_state.files.humFilterLevel, 0);
        EXPECT_EQ(m_state.painters.autoStatistics, 1);
        EXPECT_EQ(m_state.display.activeChannel, 0);
        EXPECT_EQ(m_state.display.displayMode, DisplayMode::Channel1);
        EXPECT_TRUE(host.sliders.empty());
    }
}

TEST_F(GainTuningProceduresTest, KeepingTheOldInputStopsTheProcedure) {
    m_Host.soundSensorAccepted = false;
    EXPECT_FALSE(RunTuningProcedure(m_state, m_Host, TuningProcedure::LowTone, 3));
    // The refusal must be the last thing that happens: no data is cleared and no scales are
    // applied, although mode 3 would otherwise go on to the slider.
    EXPECT_EQ(m_Host.calls.back(), "sound sensor");
    EXPECT_TRUE(m_Host.sliders.empty());
}

TEST_F(GainTuningProceduresTest, ATonesSliderLevelsGoToItsElementsAndTheFile) {
    // With both already off, the procedure has nothing to stop at the start, so the later "on" and
    // "off" entries belong to the slider stage.
    m_Host.capture = false;
    m_Host.generator = false;
    m_state.acquisition.acqSettings[18] = 45;
    m_state.acquisition.acqSettings[20] = 40;
    EXPECT_TRUE(RunTuningProcedure(m_state, m_Host, TuningProcedure::MidTone, 3));
    ASSERT_EQ(m_Host.sliders.size(), 1u);
    EXPECT_EQ(m_Host.sliders[0].mode, 3);
    EXPECT_EQ(m_Host.sliders[0].generator, 40);  // the smaller of 18 and 20
    EXPECT_EQ(m_Host.sliders[0].scope, 13);
    EXPECT_EQ(m_Host.sliders[0].sliderOpen, 1);
    EXPECT_NE(m_Host.sliders[0].text.find("Place the Microphone 2 cm from the loudspeaker."), std::string::npos);
    // The generator level 33 goes into both settings it was the minimum of, and the scope level 77
    // into 13 and 22. Setting 12 belongs to another tone and stays.
    EXPECT_EQ(m_state.acquisition.acqSettings[18], 33);
    EXPECT_EQ(m_state.acquisition.acqSettings[20], 33);
    EXPECT_EQ(m_state.acquisition.acqSettings[13], 77);
    EXPECT_EQ(m_state.acquisition.acqSettings[22], 77);
    EXPECT_EQ(m_state.acquisition.acqSettings[12], 12);
    EXPECT_EQ(m_Host.gainSliderOpen, 0);
    // Scope and generator have to run while the user moves the slider. The levels are saved before
    // the file is loaded again at the end; the other way round, the load would bring back the old
    // ones.
    const std::vector<std::string> tail(m_Host.calls.end() - 8, m_Host.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"scales", "scope on", "generator on", "slider 3", "save agt.ini",
                                              "scope off", "generator off", "load agt.ini"}));
}

TEST_F(GainTuningProceduresTest, TheVoiceSliderStoresTheScopeLevelAloneAndCancelStoresNothing) {
    EXPECT_TRUE(RunTuningProcedure(m_state, m_Host, TuningProcedure::Voice, 3));
    ASSERT_EQ(m_Host.sliders.size(), 1u);
    // The voice always asks for slider mode 4 even though the procedure was started with 3, and
    // its scope level starts from setting 16.
    EXPECT_EQ(m_Host.sliders[0].mode, 4);
    EXPECT_EQ(m_Host.sliders[0].scope, 16);
    EXPECT_NE(m_Host.sliders[0].text.find("about 2 cm from your mouth"), std::string::npos);
    EXPECT_EQ(m_state.acquisition.acqSettings[16], 77);
    EXPECT_EQ(m_state.acquisition.acqSettings[25], 77);
    EXPECT_EQ(m_state.acquisition.acqSettings[18], 18);  // the voice leaves the generator levels
    // The host began with the generator running, so the procedure switched it off and never turned
    // it back on for the voice.
    EXPECT_EQ(std::count(m_Host.calls.begin(), m_Host.calls.end(), "generator on"), 0);

    // The state is carried over from the voice run, but the high tone's setting 14 was not touched
    // by it and still holds 14.
    RecordingProcedureHost cancelled{m_state};
    cancelled.sliderOk = false;
    EXPECT_FALSE(RunTuningProcedure(m_state, cancelled, TuningProcedure::HighTone, 3));
    EXPECT_EQ(m_state.acquisition.acqSettings[14], 14);
    EXPECT_EQ(std::count(cancelled.calls.begin(), cancelled.calls.end(), "save agt.ini"), 0);
    // A cancelled slider saves nothing but still ends with the reload, and the procedure reports
    // false.
    EXPECT_EQ(cancelled.calls.back(), "load agt.ini");
}

TEST_F(GainTuningProceduresTest, TheBoxTunesItsOwnLevelsOnSensor654) {
    m_state.acquisition.inputType = InputType::UsbLogger;
    // In mode 0 the box gets its sensor number but no slider, and the result is false, whereas the
    // tones and the voice return true in that mode.
    EXPECT_FALSE(RunTuningProcedure(m_state, m_Host, TuningProcedure::Box, 0));
    EXPECT_TRUE(m_Host.sliders.empty());
    EXPECT_EQ(m_state.acquisition.channelSensor[0], 654);

    RecordingProcedureHost host{m_state};
    EXPECT_TRUE(RunTuningProcedure(m_state, host, TuningProcedure::Box, 3));
    ASSERT_EQ(host.sliders.size(), 1u);
    EXPECT_EQ(host.sliders[0].mode, 4);
    // The scope level starts from setting 29, and the accepted 77 is stored in both 29 and 28.
    EXPECT_EQ(host.sliders[0].scope, 29);
    EXPECT_NE(host.sliders[0].text.find("connect the qLinker"), std::string::npos);
    EXPECT_EQ(m_state.acquisition.acqSettings[29], 77);
    EXPECT_EQ(m_state.acquisition.acqSettings[28], 77);
    // The box never asks for a sound sensor. It saves the channel sensors before loading section
    // 30, which keeps the earlier selection available for the restore.
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "sound sensor"), 0);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "restore sensors"), 2);
    const auto save = std::find(host.calls.begin(), host.calls.end(), "save sensors");
    ASSERT_NE(save, host.calls.end());
    EXPECT_EQ(*(save + 1), "section 30");
}

TEST_F(GainTuningProceduresTest, TheChooserComesBackAfterEachProcedureUntilDone) {
    m_state.gainTuning.gainTuningMode = 3;
    // Choices 1, 4 and 3 run the low tone, the voice and the high tone; 0 is "Done", and the 2
    // behind it must never be fetched.
    m_Host.choices = {1, 4, 3, 0, 2};
    RunAdvancedGainTuning(m_state, m_Host);
    // Three procedures and the final "Done" make four openings of the chooser.
    EXPECT_EQ(std::count(m_Host.calls.begin(), m_Host.calls.end(), "chooser"), 4);
    ASSERT_EQ(m_Host.sliders.size(), 3u);
    // The sliders start from settings 12 and 14 for the two tones, so the levels stored by one
    // procedure do not leak into the next one's start.
    EXPECT_EQ(m_Host.sliders[0].scope, 12);
    EXPECT_EQ(m_Host.sliders[1].mode, 4);
    EXPECT_EQ(m_Host.sliders[2].scope, 14);
    EXPECT_EQ(m_Host.choices.size(), 1u);  // "Done" ended it
}

}  // namespace
