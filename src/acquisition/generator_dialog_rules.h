// The rules of the generator, harmonics and playback dialogs, apart from their windows.
#pragma once

#include <array>
#include <string>

// The tones and pulses of "Generator Settings", in the order of its list.
inline constexpr std::array<const char*, 22> kGeneratorSetupChoices = {
    "10 Hz Tone",    "20 Hz Tone",    "50 Hz Tone",    "100 Hz Tone",   "200 Hz Tone",   "500 Hz Tone",
    "1000 Hz Tone",  "2000 Hz Tone",  "5000 Hz Tone",  "10000 Hz Tone", "11000 Hz Tone", "12000 Hz Tone",
    "13000 Hz Tone", "14000 Hz Tone", "15000 Hz Tone", "16000 Hz Tone", "17000 Hz Tone", "18000 Hz Tone",
    "19000 Hz Tone", "20000 Hz Tone", "3000 Hz Pulse", "5000 Hz Pulse",
};

// A chosen text as the generator takes it: a pulse unless it says "Tone", at its leading number.
struct ToneChoice {
    int pulse = 0;
    int frequency = 0;
};
ToneChoice ParseToneChoice(const std::string& text);

// The loudness (percent) the edit and the scroll bar hold: limited to 0 to 100.
int ClampLoudness(int percent);

// The scroll bar's moves, with the codes the scroll messages carry.
enum class LoudnessScroll { LineLeft, LineRight, PageLeft, PageRight, Thumb, LeftEnd, RightEnd, Other };
// The loudness after a scroll-bar move from `current`; thumb is the dragged position.
int ScrolledLoudness(int current, LoudnessScroll move, int thumb);

// The harmonics panel's fundamental: 0 or less becomes 1, above 1500 becomes 1500.
inline constexpr int kHighestFundamental = 1500;
int ClampFundamental(int fundamental);

// What "Playback Options" shows when it opens.
struct PlaybackDialogSetUp {
    std::array<bool, 4> channelEnabled{};  // "Channel 1" to "Channel 4"
    int checkedChannel = 1;                // 1 to 4
    bool autoAmplify = false;
    bool volumeEnabled = true;  // "Normal" and "Auto Amplify"
    std::string okText;         // "PLAY" or "STOP"
};
// channelsWithData 0 to 3; the preset channel and volume mode (1 auto amplify) come from the last play.
PlaybackDialogSetUp SetUpPlaybackDialog(int channelsWithData, bool playFlag, int channel, int volumeMode);
// The channel "PLAY" takes: 4, 3 or 2 by the first of those radios checked, else 1.
int PlaybackChannelOfRadios(bool channel2, bool channel3, bool channel4);
