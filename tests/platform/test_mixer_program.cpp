// Tests of the mixer-program launcher with a fake mixer script.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/mixer_program.h"
#include "platform/registry.h"
#include "support/file_pcm.h"
#include "support/temp_folder.h"

namespace {

using platform::ArgumentVector;
using Result = platform::MixerProgramLauncher::Result;

// A script that records its arguments, one a line, and runs until the file "stop" appears beside it.
std::string WriteFakeMixer(const testing_support::TempFolder& folder, const std::string& name) {
    const std::string stop = (folder.Path() / "stop").string();
    // Each argument goes on its own line, and >> adds to the lines of earlier runs, so "calls"
    // shows every start in order. Both paths stand in single quotes inside the script, so the
    // folder's path must not contain one.
    const auto script =
        folder.Write(name, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + (folder.Path() / "calls").string() +
                               "'\nwhile [ ! -e '" + stop + "' ]; do sleep 0.02; done\n");
    ::chmod(script.c_str(), 0755);
    return script.string();
}

bool WaitUntilEnded(platform::MixerProgramLauncher& launcher) {
    for (int i = 0; i < 500; ++i) {
        if (!launcher.Running()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(MixerProgram, CommandLinesSplitIntoWords) {
    // Spaces and tabs separate words however many there are, quotes keep the spaces inside them,
    // and "" is a word of its own. An empty line gives no words at all, not one empty word.
    const struct {
        const char* line;
        ArgumentVector words;
    } cases[] = {
        {"pavucontrol", {"pavucontrol"}},
        {"  x-terminal-emulator\t-e  alsamixer ", {"x-terminal-emulator", "-e", "alsamixer"}},
        {"\"/opt/my mixer/bin/mix\" --tab=3", {"/opt/my mixer/bin/mix", "--tab=3"}},
        {"mix \"\"", {"mix", ""}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::SplitCommandLine(c.line), c.words) << c.line;
}

TEST(MixerProgram, StartsTheFirstFoundOnceWhileItRuns) {
    testing_support::TempFolder folder;
    const std::string mixer = WriteFakeMixer(folder, "fake-mixer");
    platform::MixerProgramLauncher launcher({
        {(folder.Path() / "not-installed").string()},
        {mixer, "-e", "no-such-program-anywhere"},  // a terminal whose program is missing is passed over
        {mixer, "--tab", "3"},
    });
    // Candidates are tried in order: the first path does not exist, the second has a real program
    // but its -e argument names none, so the third is started.
    EXPECT_EQ(launcher.Start(), Result::Started);
    EXPECT_EQ(launcher.Started(), (ArgumentVector{mixer, "--tab", "3"}));
    EXPECT_EQ(launcher.Start(), Result::AlreadyRunning);
    EXPECT_TRUE(launcher.Running());

    folder.Write("stop", "");
    ASSERT_TRUE(WaitUntilEnded(launcher));
    // The second run would otherwise find the file and leave its loop at once.
    std::filesystem::remove(folder.Path() / "stop");
    EXPECT_EQ(launcher.Start(), Result::Started);
    folder.Write("stop", "");
    ASSERT_TRUE(WaitUntilEnded(launcher));
    // Two runs of two lines each. A start made during AlreadyRunning, or one of the passed-over -e
    // candidate, would have left further lines here.
    EXPECT_EQ(testing_support::ReadBytes(folder.Path() / "calls"), "--tab\n3\n--tab\n3\n");
}

TEST(MixerProgram, NothingFoundStartsNothing) {
    // Three ways to find nothing: a bare name, a candidate with no words, and a full path to a
    // missing file.
    platform::MixerProgramLauncher launcher({{"no-such-mixer-program"}, {}, {"/no/such/folder/mixer"}});
    EXPECT_EQ(launcher.Start(), Result::NotFound);
    EXPECT_FALSE(launcher.Running());
}

TEST(MixerProgram, TheSettingReplacesTheDefaults) {
    testing_support::IsolatedHome home;
    EXPECT_EQ(platform::MixerProgramCandidates(),
              (std::vector<ArgumentVector>{{"pavucontrol"}, {"x-terminal-emulator", "-e", "alsamixer"}}));
    ASSERT_TRUE(platform::Registry::User().SetValue(platform::RegistryRoot::CurrentUser, platform::kSoundSettingsKey,
                                                    platform::kMixerProgramValue, "qasmixer --tab playback"));
    // The line is split into words as a command line and becomes the only candidate; the defaults
    // are not kept behind it as a fallback.
    EXPECT_EQ(platform::MixerProgramCandidates(), (std::vector<ArgumentVector>{{"qasmixer", "--tab", "playback"}}));
}

}  // namespace
