// The mixer calls through ALSA's real simple mixer, on cards served by the test-only control plugin;
// amixer, a program of its own, reads back what they did.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "acquisition/mixer_control.h"
#include "acquisition/mixer_lines.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "sensors/install_folder.h"
#include "state/acquisition_state.h"
#include "support/test_mixer_card.h"
#include "state/program_state.h"

using testing_support::TestMixerCard;

namespace {

// A card as an onboard codec shows it to ALSA, with a capture-source list.
const char* const kCodecCard =
    "Master Playback Volume\tint\t2\t0 65535\t32768 32768\n"
    "Master Playback Switch\tbool\t2\t-\t1 1\n"
    "PCM Playback Volume\tint\t2\t0 31\t20 20\n"
    "Mic Playback Volume\tint\t2\t0 31\t10 10\n"
    "Mic Playback Switch\tbool\t2\t-\t0 0\n"
    "Capture Volume\tint\t2\t-11520 0\t-5760 -5760\n"
    "Capture Switch\tbool\t2\t-\t1 1\n"
    "Mic Capture Volume\tint\t2\t0 100\t30 30\n"
    "Capture Source\tenum\t1\tMic|Line|Stereo Mix\t0\n"
    "Mic Boost (+20dB) Switch\tbool\t1\t-\t1\n";

// Each test makes its own card, points the mixer settings at it and checks the raw control text
// the card then holds. The registry outlives the fixture object, which googletest builds anew for
// every test, so the reset belongs in SetUp.
class MixerAlsaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last test writes a mixer device name under this key. Without the reset, a name left
        // by one test would decide which mixer the next one opens.
        platform::Registry::User().DeleteKey(platform::RegistryRoot::CurrentUser, kMixerSettingsKey);
    }
    // Each card gets a name of its own, so ALSA's configuration only ever grows.
    static std::string NextName() {
        // The counter is static because each test has a new fixture object; a member would hand
        // out vantiro_card1 again and again.
        static int count = 0;
        return "vantiro_card" + std::to_string(++count);
    }
    int keptSwitch = 0;  // the [AdvCtl] switch as read
    ProgramState m_state{};
};

TEST_F(MixerAlsaTest, LevelsMutesAndTheRecordingSourceReachTheCard) {
    TestMixerCard card(NextName(), kCodecCard);
    card.UseAsMixer();
    // Capture stands at -5760 in -11520..0, which is halfway. Wave reads PCM at 20 of 31, or 64.5
    // percent, and the reading rounds up to 65.
    EXPECT_EQ(GetMixerLineVolume("Record", "Volume"), 50);
    EXPECT_EQ(GetMixerLineVolume("Record", "Microphone"), 30);
    EXPECT_EQ(GetMixerLineVolume("Playback", "Wave"), 65);

    EXPECT_TRUE(SetMixerLineVolume("Record", "Volume", 100));
    // The top of this range is 0, so 100 percent is written as 0, to both channels.
    EXPECT_EQ(card.Control("Capture Volume"), "int\t2\t-11520 0\t0 0");
    EXPECT_NE(card.Amixer("sget Capture").find("Capture 0 [100%]"), std::string::npos) << card.Amixer("sget Capture");
    EXPECT_TRUE(SetMixerLineVolume("Playback", "Volume", 50));
    // Half of 65535 is 32767.5 and the fraction is dropped. The card started at 32768, so even
    // this one-step change shows that the write arrived.
    EXPECT_EQ(card.Control("Master Playback Volume"), "int\t2\t0 65535\t32767 32767");

    // Items of the enum count from 0, so Line is item 1 of Mic, Line and Stereo Mix.
    EXPECT_TRUE(SelectMixerSource("Record", "Line-In", 1));
    EXPECT_EQ(card.Control("Capture Source"), "enum\t1\tMic|Line|Stereo Mix\t1");
    EXPECT_NE(card.Amixer("sget Line").find("Capture [on]"), std::string::npos);
    EXPECT_FALSE(SelectMixerSource("Record", "Aux", 1));
    EXPECT_EQ(card.Control("Capture Source"), "enum\t1\tMic|Line|Stereo Mix\t1");

    EXPECT_TRUE(SetMixerLineMute("Playback", "Volume", 1));
    // Muting writes 0 to the switch: the ALSA switch means "sounding", the opposite of the
    // program's mute flag.
    EXPECT_EQ(card.Control("Master Playback Switch"), "bool\t2\t-\t0 0");
    EXPECT_NE(card.Amixer("sget Master").find("[off]"), std::string::npos);
}

TEST_F(MixerAlsaTest, TheStartUpCopyPutsBackWhatAnotherProgramChanged) {
    TestMixerCard card(NextName(), kCodecCard);
    card.UseAsMixer();
    const std::string before = card.State();
    MixerStartupCopy startup{};
    SaveMixerSourceSelection(startup);
    SaveMixerMutes(startup);
    SaveMixerVolumes(startup);
    // The three commands disturb one saved part each at least: PCM's volume, Mic's mute along with
    // its level, and the capture source.
    card.Amixer("sset PCM 0");
    card.Amixer("sset Mic 31 unmute");
    card.Amixer("sset 'Stereo Mix' cap");
    // If amixer had changed nothing, the final comparison would pass without any restore, so the
    // test stops here.
    ASSERT_NE(card.State(), before);
    RestoreMixerSourceSelection(startup);
    RestoreMixerMutes(startup);
    RestoreMixerVolumes(startup);
    EXPECT_EQ(card.State(), before);
}

TEST_F(MixerAlsaTest, MuteAllAndClearOnACard) {
    TestMixerCard card(NextName(), kCodecCard);
    card.UseAsMixer();
    EXPECT_EQ(ClearMixerSourceSelections(), 3);
    // This result is not a count of sources: 2 stands for both sides muted. The fake-card tests
    // show the other values.
    EXPECT_EQ(MuteAllMixerSources(), 2);
    EXPECT_EQ(card.Control("Mic Playback Switch"), "bool\t2\t-\t0 0");
    EXPECT_EQ(card.Control("Master Playback Switch"), "bool\t2\t-\t1 1");
    SilenceMixerVolumes();
    EXPECT_EQ(card.Control("PCM Playback Volume"), "int\t2\t0 31\t0 0");
    EXPECT_EQ(card.Control("Mic Capture Volume"), "int\t2\t0 100\t0 0");
    // Capture is the recording side's own line and not one of its sources, so it keeps its level
    // while Mic Capture goes to 0.
    EXPECT_EQ(card.Control("Capture Volume"), "int\t2\t-11520 0\t-5760 -5760");
}

TEST_F(MixerAlsaTest, TheAdvancedSwitchIsTurnedOffAtStartAndBackAtExit) {
    TestMixerCard card(NextName(), kCodecCard);
    card.UseAsMixer();
    m_state.acquisition.loggerVariant = 5;
    // The folder has to belong to the same variant number as the state above, 5, or the names in
    // jw.ini would not be the ones in use.
    const std::filesystem::path folder = platform::ProgramFolderPath(5);
    std::filesystem::create_directories(folder);
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the calls below.
    std::ofstream(folder / "jw.ini", std::ios::binary)
        << "[ON_RUN]\r\nHUMREMOV 0\r\n[AdvCtl]\r\nMicrophone %\r\nMic Boost %\r\n";
    ApplyAdvancedMixerControls(m_state, keptSwitch, 2);
    ApplyAdvancedMixerControls(m_state, keptSwitch, 0);
    // The variable began at 0 and the boost switch is off by now, so a 1 here can only come from a
    // reading taken before the switch was turned off.
    EXPECT_EQ(keptSwitch, 1);
    EXPECT_EQ(card.Control("Mic Boost (+20dB) Switch"), "bool\t1\t-\t0");
    ApplyAdvancedMixerControls(m_state, keptSwitch, 1);
    EXPECT_EQ(card.Control("Mic Boost (+20dB) Switch"), "bool\t1\t-\t1");
}

TEST_F(MixerAlsaTest, NoCardAndNoElementsAreQuietFailures) {
    // Standard error is caught while the calls run: ALSA must not write its own complaints there.
    char errors[] = "/tmp/vantiro-mixer-stderr-XXXXXX";
    // mkstemp writes the final name into the array, which is why it is no string constant; the
    // name is needed again to read and remove the file.
    const int caught = ::mkstemp(errors);
    ASSERT_GE(caught, 0);
    // The duplicate keeps the real standard error for the way back. Results are held in locals
    // until then, because a failing ASSERT in between would return with descriptor 2 still
    // redirected.
    const int saved = ::dup(2);
    ::dup2(caught, 2);

    platform::Registry::User().SetValue(platform::RegistryRoot::CurrentUser, kMixerSettingsKey, kMixerDeviceValue,
                                        "no_such_mixer");
    const int missing = GetMixerLineVolume("Record", "Volume");
    const int cleared = ClearMixerSourceSelections();
    TestMixerCard empty(NextName(), "");
    empty.UseAsMixer();
    const int nothing = GetMixerLineVolume("Playback", "Wave");
    const bool set = SetMixerLineVolume("Playback", "Volume", 10);
    // The test homes' default mixer is a card that is not there.
    platform::Registry::User().DeleteKey(platform::RegistryRoot::CurrentUser, kMixerSettingsKey);
    const int byDefault = MuteAllMixerSources();

    ::dup2(saved, 2);
    ::close(saved);
    ::close(caught);
    std::ifstream in(errors);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(errors);

    // 999 means that there is no level to report; 0 could not say so, being a valid level.
    EXPECT_EQ(missing, 999);
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(nothing, 999);
    EXPECT_FALSE(set);
    EXPECT_EQ(byDefault, 0);
    EXPECT_EQ(written, "");
}

}  // namespace
