// The automatic gain tuning's steps, buffer by buffer, against a fake mixer and view: the voice and tone
// sequences, their failures and completions, the limits of the levels and the refusal to start.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "acquisition/gain_tuning_steps.h"
#include "state/acquisition_state.h"
#include "state/gain_tuning_state.h"
#include "state/painter_state.h"
#include "state/program_state.h"

namespace {

// Feeds the gain tuning one captured buffer at a time and checks what it does to the mixer, the
// view and the stored settings. The fake host keeps mixer levels in a map and logs whatever it is
// asked to do; the fixture joins it to a fresh program state and run. A test first calls
// StartAutomaticGainTuning and then Step, once per buffer, until the active flag drops. Voice runs
// are judged by the samples Step builds, tone runs by statsPeakToPeak, which a test sets before
// stepping.
class FakeTuningHost : public GainTuningHost {
public:
    // The lines start at 40 while the fixture's settings hold 60, so a check can tell an untouched
    // mixer line from one set out of the settings.
    std::map<std::string, int> levels = {
        {"Record/Microphone", 40}, {"Record/Volume", 40}, {"Playback/Volume", 40}, {"Playback/Wave", 40}};
    bool capture = false;
    bool generator = false;
    std::vector<std::string> saved;
    int gainFilesWritten = 0;
    std::vector<std::string> texts;
    std::vector<std::string> messages;
    std::vector<std::string> levelCalls;

    int GetMixerLineVolume(const std::string& d, const std::string& l) override {
        const auto found = levels.find(d + "/" + l);
        // 999 lies outside the 0 to 100 of a level and stands for a line the mixer lacks; the last
        // test erases a line to get it.
        return found == levels.end() ? 999 : found->second;
    }
    bool SetMixerLineVolume(const std::string& d, const std::string& l, int percent) override {
        // Logged before the line is looked up, so attempts on a missing line count too. An empty
        // levelCalls therefore proves that no level was even tried.
        levelCalls.push_back(d + "/" + l + " " + std::to_string(percent));
        if (!levels.count(d + "/" + l)) return false;
        levels[d + "/" + l] = percent;
        return true;
    }
    bool CaptureRunning() override { return capture; }
    // A switch, not a setter: the steps must call it once to start and once to stop, and a surplus
    // call would leave the flag wrong. The generator below works the same way.
    void OnScopeOnOff() override { capture = !capture; }
    bool GeneratorRunning() override { return generator; }
    void OnGeneratorOnOff() override { generator = !generator; }
    void SaveCapture(const std::string& name) override { saved.push_back(name); }
    void SaveAutoGainParameters() override { ++gainFilesWritten; }
    void WriteTuningText(const std::string& text, double at, TuningTextStyle style) override {
        // The half is added because the cast cuts off: 0.29 * 100 comes out just under 29 in
        // double and would print as 28.
        texts.push_back(std::to_string(static_cast<int>(at * 100 + 0.5)) + "% " +
                        (style == TuningTextStyle::Done   ? "done "
                         : style == TuningTextStyle::Hint ? "hint "
                                                          : "red ") +
                        text);
    }
    void BlankCaptionLine() override { texts.push_back("blank caption"); }
    void BlankLine(double at) override {
        texts.push_back("blank " + std::to_string(static_cast<int>(at * 100 + 0.5)) + "%");
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

class GainTuningStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_state = ProgramState{};
        // Entries 12 to 29 all start at 60, so an entry still at 60 after a run was not written,
        // and any other value shows what was stored.
        for (size_t e = 12; e <= 29; ++e) m_state.acquisition.acqSettings[e] = 60;
    }
    // Builds a buffer 100 samples longer than the block the voice tuning looks at. The peak is
    // negative and sits on the last sample, so the reported amplitude is right only if the newest
    // end is taken and the sign dropped: Step(20) must report 20, not 32000.
    std::string Step(int amplitude) {
        std::vector<int16_t> block(kVoiceTuningBlock + 100, 0);
        block[block.size() - 1] = static_cast<int16_t>(-amplitude);
        block[0] = 32000;  // older than the newest block: not looked at
        return RunGainTuningSteps(m_state, m_Run, m_Host, block);
    }
    ProgramState m_state{};
    AutomaticTuningRun m_Run;
    FakeTuningHost m_Host;
};

// Without a start both active flags are 0, so even a loud buffer must give an empty text and leave
// the mixer alone.
TEST_F(GainTuningStepsTest, NoTuningNoStepNoText) {
    EXPECT_EQ(Step(20000), "");
    EXPECT_TRUE(m_Host.levelCalls.empty());
}

TEST_F(GainTuningStepsTest, AVoiceTuningWithASilentSensorFailsOnTheFirstBuffer) {
    ASSERT_TRUE(StartAutomaticGainTuning(m_state, m_Run, m_Host, AutomaticTuning::Voice));
    EXPECT_TRUE(m_Host.capture);
    EXPECT_FALSE(m_Host.generator);
    EXPECT_EQ(m_Host.levels["Record/Microphone"], 95);
    // The text holds the level padded to three places and the amplitude padded to six.
    EXPECT_EQ(Step(20), "( 95,     20)");
    EXPECT_EQ(m_state.gainTuning.voiceTuningActive, 0);
    EXPECT_FALSE(m_Host.capture);
    // A failed run still saves its capture; only the settings and the gain file stay untouched.
    EXPECT_EQ(m_Host.saved, (std::vector<std::string>{"TuningSpeech.vq6"}));
    EXPECT_EQ(m_Host.texts, (std::vector<std::string>{"30% red FAILED: Please ensure that",
                                                      "35% red the Sound Sensor is properly connected.",
                                                      "blank caption", "blank 6%"}));
    EXPECT_EQ(m_Host.gainFilesWritten, 0);
    EXPECT_EQ(m_state.acquisition.acqSettings[16], 60);
}

TEST_F(GainTuningStepsTest, ALoudVoiceLowersTheLevelToZeroAndCompletesOnThe31stBuffer) {
    ASSERT_TRUE(StartAutomaticGainTuning(m_state, m_Run, m_Host, AutomaticTuning::Voice));
    for (int buffer = 1; buffer <= 30; ++buffer) {
        Step(20000);
        ASSERT_EQ(m_state.gainTuning.voiceTuningActive, 1) << buffer;
        // Each loud buffer takes 5 off both record lines: 90 after the first, 0 after the 19th.
        // Buffers 20 to 30 would go negative without the limit.
        EXPECT_EQ(m_Host.levels["Record/Microphone"], std::max(0, 95 - 5 * buffer)) << buffer;
        EXPECT_EQ(m_Host.levels["Record/Volume"], std::max(0, 95 - 5 * buffer)) << buffer;
    }
    // The 31st buffer ends the run whatever the level has come to, and its text still shows the
    // level and amplitude of that buffer.
    EXPECT_EQ(Step(20000), "(  0,  20000)");
    EXPECT_EQ(m_state.gainTuning.voiceTuningActive, 0);
    // The final level goes into two entries nine apart, here 16 and 25; the middle tone uses 13
    // and 22, the high tone 14 and 23.
    EXPECT_EQ(m_state.acquisition.acqSettings[16], 0);
    EXPECT_EQ(m_state.acquisition.acqSettings[25], 0);
    EXPECT_EQ(m_Host.gainFilesWritten, 1);
    EXPECT_EQ(m_Host.saved, (std::vector<std::string>{"TuningSpeech.vq6"}));
    EXPECT_EQ(m_Host.texts.front(), "30% done Automatic Gain Tuning for Voice Completed!");
}

TEST_F(GainTuningStepsTest, AModerateVoiceKeepsItsLevel) {
    ASSERT_TRUE(StartAutomaticGainTuning(m_state, m_Run, m_Host, AutomaticTuning::Voice));
    // An amplitude of 13106 is neither silent nor too loud, so the level stays at its starting 95
    // for all 31 buffers.
    for (int buffer = 1; buffer <= 31; ++buffer) Step(13106);
    EXPECT_EQ(m_state.gainTuning.voiceTuningActive, 0);
    EXPECT_EQ(m_state.acquisition.acqSettings[16], 95);
}

TEST_F(GainTuningStepsTest, AToneThatNeverReachesItsAmplitudeRaisesTheMicrophoneThenTheWave) {
    m_state.acquisition.acqSettings[20] = 60;
    // Entry 18 differs from entry 20 on purpose: the wave line must start at 60, which shows that
    // entry 20 supplies it.
    m_state.acquisition.acqSettings[18] = 65;
    ASSERT_TRUE(StartAutomaticGainTuning(m_state, m_Run, m_Host, AutomaticTuning::MidTone));
    EXPECT_TRUE(m_Host.capture);
    EXPECT_TRUE(m_Host.generator);
    EXPECT_EQ(m_Host.levels["Record/Microphone"], 0);
    EXPECT_EQ(m_Host.levels["Playback/Wave"], 60);
    // 0.5 is below the target but not silence, so the run raises levels and ends as completed. The
    // zero samples passed to Step do not make a tone run fail.
    m_state.painters.statsPeakToPeak = 0.5f;
    // The text gives the levels the buffer was recorded with, before this step raises the
    // microphone to 5.
    EXPECT_EQ(Step(0), "(  0, 60)");
    // Twenty buffers of 5 each bring the microphone from 0 to 100; the wave must not move before
    // that.
    for (int buffer = 2; buffer <= 20; ++buffer) Step(0);
    EXPECT_EQ(m_Host.levels["Record/Microphone"], 100);
    EXPECT_EQ(m_Host.levels["Playback/Wave"], 60);
    // With the microphone at its limit, the wave and playback volume climb together by 1 per
    // buffer, from 61 up to their limit of 70.
    for (int buffer = 1; buffer <= 10; ++buffer) {
        Step(0);
        EXPECT_EQ(m_Host.levels["Playback/Wave"], 60 + buffer);
        EXPECT_EQ(m_Host.levels["Playback/Volume"], 60 + buffer);
    }
    ASSERT_EQ(m_state.gainTuning.toneTuningActive, 1);
    EXPECT_EQ(Step(0), "(100, 70)");  // no rule raises it further: done
    EXPECT_EQ(m_state.gainTuning.toneTuningActive, 0);
    EXPECT_EQ(m_state.acquisition.acqSettings[13], 100);
    EXPECT_EQ(m_state.acquisition.acqSettings[22], 100);
    EXPECT_EQ(m_state.acquisition.acqSettings[18], 70);
    EXPECT_EQ(m_state.acquisition.acqSettings[20], 70);
    EXPECT_FALSE(m_Host.generator);
    EXPECT_FALSE(m_Host.capture);
    EXPECT_EQ(m_Host.saved, (std::vector<std::string>{"TuningToneMid.vq6"}));
    EXPECT_EQ(m_Host.texts,
              (std::vector<std::string>{"30% done Automatic Gain Tuning for Tone Completed!", "blank caption"}));
    EXPECT_EQ(m_Host.gainFilesWritten, 1);
}

TEST_F(GainTuningStepsTest, AToneThatStaysSilentFailsOnceNothingCanBeRaised) {
    m_state.acquisition.acqSettings[20] = 68;
    ASSERT_TRUE(StartAutomaticGainTuning(m_state, m_Run, m_Host, AutomaticTuning::LowTone));
    // 0.02 counts as silence, yet a tone run does not fail at once as a voice run does: it first
    // raises everything it can.
    m_state.painters.statsPeakToPeak = 0.02f;
    int buffers = 0;
    // The bound of 100 keeps a run that never finishes from hanging the test.
    while (m_state.gainTuning.toneTuningActive && buffers < 100) {
        Step(0);
        ++buffers;
    }
    // Twenty buffers take the microphone from 0 to 100 by fives, two take the wave from 68 to its
    // limit of 70, and one more finds nothing left to raise and fails.
    EXPECT_EQ(buffers, 20 + 2 + 1);
    EXPECT_EQ(m_Host.saved, (std::vector<std::string>{"TuningToneLow.vq6"}));
    EXPECT_FALSE(m_Host.generator);
    EXPECT_EQ(m_Host.texts,
              (std::vector<std::string>{"30% red FAILED: Please ensure that the Sound Sensor",
                                        "35% red and the Loudspeaker are properly connected.",
                                        "40% hint (Use batteries for the loudspeaker if playback sound is too soft.)",
                                        "blank caption"}));
    EXPECT_EQ(m_state.acquisition.acqSettings[12], 60);  // nothing stored
    EXPECT_EQ(m_Host.gainFilesWritten, 0);
}

TEST_F(GainTuningStepsTest, ALoudToneLowersTheWaveThenCompletesWithTheMicrophoneNeverBelowZero) {
    // 14 is chosen so that a single lowering by 5 gives 9, which is under the floor of 10 and
    // makes the next buffer complete the run.
    m_state.acquisition.acqSettings[20] = 14;
    m_state.acquisition.acqSettings[18] = 30;
    ASSERT_TRUE(StartAutomaticGainTuning(m_state, m_Run, m_Host, AutomaticTuning::HighTone));
    m_state.painters.statsPeakToPeak = 2.0f;
    Step(0);
    EXPECT_EQ(m_Host.levels["Playback/Wave"], 9);
    EXPECT_EQ(m_state.acquisition.acqSettings[18], 9);  // the stored wave level follows it down
    EXPECT_EQ(m_state.acquisition.acqSettings[20], 9);
    Step(0);  // wave below 10: completion at a microphone level of 0 - 2
    EXPECT_EQ(m_state.gainTuning.toneTuningActive, 0);
    EXPECT_EQ(m_state.acquisition.acqSettings[14], 0);
    EXPECT_EQ(m_state.acquisition.acqSettings[23], 0);
    EXPECT_EQ(m_Host.levels["Record/Microphone"], 0);
}

TEST_F(GainTuningStepsTest, ToneAboveTheTargetAfterRaisingTheMicrophoneEndsTwoBelow) {
    ASSERT_TRUE(StartAutomaticGainTuning(m_state, m_Run, m_Host, AutomaticTuning::LowTone));
    m_state.painters.statsPeakToPeak = 0.5f;
    for (int buffer = 0; buffer < 8; ++buffer) Step(0);  // 40
    // The ninth buffer is above the target with the microphone at 40, so the run completes at 40 -
    // 2 = 38, which is both stored and set on the two record lines.
    m_state.painters.statsPeakToPeak = 1.6f;
    Step(0);
    EXPECT_EQ(m_state.gainTuning.toneTuningActive, 0);
    EXPECT_EQ(m_state.acquisition.acqSettings[12], 38);
    EXPECT_EQ(m_Host.levels["Record/Microphone"], 38);
    EXPECT_EQ(m_Host.levels["Record/Volume"], 38);
}

// Both kinds of tuning must refuse before changing anything: each gives one message, neither flag
// is set, capture stays off and a later buffer does nothing.
TEST_F(GainTuningStepsTest, NoMicrophoneLevelRefusesToStart) {
    m_Host.levels.erase("Record/Microphone");
    EXPECT_FALSE(StartAutomaticGainTuning(m_state, m_Run, m_Host, AutomaticTuning::Voice));
    EXPECT_FALSE(StartAutomaticGainTuning(m_state, m_Run, m_Host, AutomaticTuning::HighTone));
    EXPECT_EQ(m_Host.messages.size(), 2u);
    EXPECT_EQ(m_state.gainTuning.voiceTuningActive + m_state.gainTuning.toneTuningActive, 0);
    EXPECT_FALSE(m_Host.capture);
    EXPECT_TRUE(m_Host.levelCalls.empty());
    EXPECT_EQ(Step(20000), "");
}

}  // namespace
