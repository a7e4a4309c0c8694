// Tests of the sound-file player: files made with sox, played through ALSA's file plugin.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/user_folders.h"
#include "platform/wav_player.h"
#include "support/file_pcm.h"
#include "support/temp_folder.h"

namespace {

using testing_support::FilePcm;
using testing_support::ReadBytes;

// A WAV made by sox, and the raw 16-bit samples sox reads out of it (the player's expected output).
struct SoxSound {
    std::filesystem::path wav;
    std::string raw;
};

// Makes the WAV first and then has sox decode that same file, so the expected samples come from
// the file the player opens and not from the synthesis settings. The tests take an empty raw as
// the sign that sox could not run, and skip.
SoxSound MakeSound(const testing_support::TempFolder& folder, const std::string& name, int rate, int channels,
                   const std::string& seconds) {
    SoxSound sound{folder.Path() / (name + ".wav"), {}};
    // The -D option turns sox's dithering off; its random noise could make the samples differ
    // between the two sox runs. With -n there is no input file, so the synth effect supplies the
    // sound.
    std::vector<std::string> synth = {"sox",
                                      "-D",
                                      "-n",
                                      "-r",
                                      std::to_string(rate),
                                      "-c",
                                      std::to_string(channels),
                                      "-b",
                                      "16",
                                      sound.wav.string(),
                                      "synth",
                                      seconds};
    // Each channel gets its own pitch, 300, 500, 700 and 900 Hz for four channels, so a swapped or
    // mixed channel shows up when the bytes are compared.
    for (int ch = 0; ch < channels; ++ch) {
        synth.push_back("sine");
        synth.push_back(std::to_string(300 + 200 * ch));
    }
    platform::RunAndCapture(synth);
    const auto raw = folder.Path() / (name + ".raw");
    platform::RunAndCapture(
        {"sox", "-D", sound.wav.string(), "-t", "raw", "-e", "signed-integer", "-b", "16", raw.string()});
    sound.raw = ReadBytes(raw);
    return sound;
}

// The first two channels of interleaved 16-bit frames of `channels` channels.
std::string FirstTwoChannels(const std::string& raw, int channels) {
    std::string kept;
    // The bound drops an incomplete last frame: with four channels a frame is 8 bytes, so 20 bytes
    // give the frames at 0 and 8 and leave out the last 4.
    for (size_t frame = 0; (frame + 1) * 2 * channels <= raw.size(); ++frame) {
        // Four bytes are two 16-bit samples, so this needs at least two channels; with one channel
        // it would reach into the next frame.
        kept.append(raw, frame * 2 * channels, 4);
    }
    return kept;
}

TEST(WavPlayer, PlaysTheFilesSamplesOnTheDevice) {
    testing_support::TempFolder folder;
    struct Case {
        int rate, channels;
    };
    for (const Case c : {Case{8000, 1}, Case{22050, 2}, Case{11025, 4}}) {
        const std::string name = "tone" + std::to_string(c.channels);
        const SoxSound sound = MakeSound(folder, name, c.rate, c.channels, "0.25");
        if (sound.raw.empty()) GTEST_SKIP() << "sox is not installed";
        const auto out = folder.Path() / (name + ".played");
        platform::WavPlayer player(FilePcm({}, out));
        ASSERT_TRUE(player.Play(sound.wav.string())) << player.LastError();
        EXPECT_EQ(player.LastError(), "");
        // The wait must come before Stop, which would cut the sound short and leave fewer samples
        // than expected.
        ASSERT_TRUE(player.WaitUntilPlayed(5000));
        player.Stop();
        const std::string expected = c.channels > 2 ? FirstTwoChannels(sound.raw, c.channels) : sound.raw;
        // The sizes are compared first and the bytes as a plain true or false, so a failure prints
        // two numbers instead of thousands of binary characters.
        ASSERT_EQ(ReadBytes(out).size(), expected.size()) << c.channels << " channels";
        EXPECT_TRUE(ReadBytes(out) == expected) << c.channels << " channels";
    }
}

TEST(WavPlayer, AMissingOrUnreadableFileStartsNothing) {
    testing_support::TempFolder folder;
    // Thirty seconds is long enough for the sound to be still playing when the failed start and
    // Stop come further down.
    const SoxSound sound = MakeSound(folder, "long", 8000, 1, "30");
    if (sound.raw.empty()) GTEST_SKIP() << "sox is not installed";
    const auto text = folder.Write("notes.wav", "not a sound at all\n");
    platform::WavPlayer player(FilePcm({}, folder.Path() / "played.raw"));
    // Three ways to fail: no such file, a file whose name ends in .wav but whose content is text,
    // and a folder.
    for (const std::string& bad : {(folder.Path() / "missing.wav").string(), text.string(), folder.Path().string()}) {
        EXPECT_FALSE(player.Play(bad)) << bad;
        EXPECT_NE(player.LastError(), "") << bad;
        EXPECT_FALSE(player.Playing());
    }
    // A failed start leaves the sound that plays alone; Stop ends it.
    ASSERT_TRUE(player.Play(sound.wav.string()));
    EXPECT_FALSE(player.Play((folder.Path() / "missing.wav").string()));
    player.Stop();
    EXPECT_FALSE(player.Playing());
    // A limit of 0 leaves no time to wait, so true here means that a stopped player counts as
    // finished.
    EXPECT_TRUE(player.WaitUntilPlayed(0));
}

// The first sound lasts 30 seconds, so it is still playing when the second Play comes. The second
// has two channels instead of one, so the device also has to change its format.
TEST(WavPlayer, ANewSoundReplacesTheOneThatPlays) {
    testing_support::TempFolder folder;
    const SoxSound first = MakeSound(folder, "first", 8000, 1, "30");
    const SoxSound second = MakeSound(folder, "second", 8000, 2, "0.1");
    if (second.raw.empty()) GTEST_SKIP() << "sox is not installed";
    const auto out = folder.Path() / "played.raw";
    platform::WavPlayer player(FilePcm({}, out));
    ASSERT_TRUE(player.Play(first.wav.string()));
    ASSERT_TRUE(player.Play(second.wav.string()));
    ASSERT_TRUE(player.WaitUntilPlayed(5000));
    player.Stop();
    // The file device starts a new file with each sound: what was heard last is the second sound alone.
    EXPECT_TRUE(ReadBytes(out) == second.raw);
}

TEST(WavPlayer, WithoutASoundCardAFileStillCountsAsStarted) {
    testing_support::TempFolder folder;
    const SoxSound sound = MakeSound(folder, "beep", 8000, 1, "0.1");
    if (sound.raw.empty()) GTEST_SKIP() << "sox is not installed";
    // The device name is one ALSA does not know, so opening it fails although the sound file
    // itself is good. Play then returns true, and a caller learns of the silence from LastError
    // and Playing.
    platform::WavPlayer player(platform::SoundDevice{"no_such_pcm_here", ""});
    EXPECT_TRUE(player.Play(sound.wav.string()));
    EXPECT_NE(player.LastError().find("no_such_pcm_here"), std::string::npos) << player.LastError();
    EXPECT_FALSE(player.Playing());
}

}  // namespace
