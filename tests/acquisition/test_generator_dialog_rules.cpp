// The generator, harmonics and playback dialogs' rules without windows.
#include <gtest/gtest.h>

#include "acquisition/generator_dialog_rules.h"

namespace {

// Checks the dialogs' rules as plain functions, mostly through tables of inputs and expected
// results. They cover reading a signal's text, keeping loudness and fundamental in range, and
// choosing what the playback dialog shows and returns.
TEST(GeneratorDialogRules, ToneTextsGivePulseFlagAndFrequency) {
    // The odd rows fix the fallbacks: an empty text is a pulse of frequency 0, a text without
    // digits also gives 0, and too many digits are held at 999999999, which still fits an int.
    const struct {
        const char* text;
        int pulse, frequency;
    } cases[] = {
        {"3000 Hz Pulse", 1, 3000},
        {"20000 Hz Tone", 0, 20000},
        {"10 Hz Tone", 0, 10},
        {"", 1, 0},
        {"Tone", 0, 0},
        {"99999999999999 Hz Pulse", 1, 999999999},
    };
    for (const auto& c : cases) {
        const ToneChoice choice = ParseToneChoice(c.text);
        EXPECT_EQ(choice.pulse, c.pulse) << c.text;
        EXPECT_EQ(choice.frequency, c.frequency) << c.text;
    }
    // Every signal offered in the set-up dialog must yield a usable frequency, so a new entry that
    // cannot be read fails here.
    for (const char* text : kGeneratorSetupChoices) EXPECT_GT(ParseToneChoice(text).frequency, 0) << text;
}

TEST(GeneratorDialogRules, LoudnessStaysWithinItsBar) {
    EXPECT_EQ(ClampLoudness(250), 100);
    EXPECT_EQ(ClampLoudness(-3), 0);
    // A line moves by 1 and a page by 5, then the bar's limits apply: 98 + 5 becomes 100 and 3 - 5
    // becomes 0. The thumb value counts only for Thumb.
    const struct {
        int current;
        LoudnessScroll move;
        int thumb, expected;
    } moves[] = {
        {50, LoudnessScroll::LineLeft, 0, 49},   {50, LoudnessScroll::PageRight, 0, 55},
        {98, LoudnessScroll::PageRight, 0, 100}, {3, LoudnessScroll::PageLeft, 0, 0},
        {40, LoudnessScroll::Thumb, 77, 77},     {40, LoudnessScroll::LeftEnd, 0, 0},
        {40, LoudnessScroll::RightEnd, 0, 100},  {40, LoudnessScroll::Other, 0, 40},
    };
    for (const auto& m : moves) EXPECT_EQ(ScrolledLoudness(m.current, m.move, m.thumb), m.expected);
}

TEST(GeneratorDialogRules, FundamentalIsKeptWithinOneTo1500) {
    EXPECT_EQ(ClampFundamental(0), 1);
    EXPECT_EQ(ClampFundamental(-20), 1);
    EXPECT_EQ(ClampFundamental(440), 440);
    EXPECT_EQ(ClampFundamental(2000), 1500);
}

TEST(GeneratorDialogRules, PlaybackDialogOffersTheChannelsWithData) {
    const struct {
        int withData;
        std::array<bool, 4> enabled;
    } cases[] = {
        {0, {false, false, false, true}},
        {1, {true, false, false, true}},
        {2, {true, true, false, true}},
        {3, {true, true, true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetUpPlaybackDialog(c.withData, true, 1, 0).channelEnabled, c.enabled) << c.withData;

    // The fourth channel choice is enabled even without data. A channel outside 1 to 4, such as
    // the 7 below, falls back to 1.
    const PlaybackDialogSetUp play = SetUpPlaybackDialog(3, true, 3, 1);
    EXPECT_EQ(play.okText, "PLAY");
    EXPECT_TRUE(play.volumeEnabled);
    EXPECT_EQ(play.checkedChannel, 3);
    EXPECT_TRUE(play.autoAmplify);
    const PlaybackDialogSetUp stop = SetUpPlaybackDialog(3, false, 7, 0);
    EXPECT_EQ(stop.okText, "STOP");
    EXPECT_FALSE(stop.volumeEnabled);
    EXPECT_EQ(stop.checkedChannel, 1);
    EXPECT_FALSE(stop.autoAmplify);

    // The arguments are radios 2, 3 and 4; the highest one set wins, and none set means channel 1.
    EXPECT_EQ(PlaybackChannelOfRadios(false, false, false), 1);
    EXPECT_EQ(PlaybackChannelOfRadios(true, false, false), 2);
    EXPECT_EQ(PlaybackChannelOfRadios(true, true, false), 3);
    EXPECT_EQ(PlaybackChannelOfRadios(false, true, true), 4);
}

}  // namespace
