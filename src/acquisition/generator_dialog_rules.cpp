// The rules of the generator, harmonics and playback dialogs, apart from their windows.
#include "acquisition/generator_dialog_rules.h"

#include <algorithm>
#include <cctype>
#include <climits>

// Turns raw dialog input into values within limits, using no window and no shared state, so
// results depend on the arguments alone. A list text becomes a pulse flag and a frequency,
// loudness and the fundamental are clamped, and the playback options are translated to and from a
// channel number. Scroll moves end in ClampLoudness, so a position past either end cannot get out.
ToneChoice ParseToneChoice(const std::string& text) {
    ToneChoice choice;
    choice.pulse = text.find("Tone") == std::string::npos ? 1 : 0;
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    long value = 0;
    // Stopping at INT_MAX / 10 keeps the result inside an int even where long has 32 bits. "3000
    // Hz Pulse" gives 3000; a text without a leading number gives 0.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < INT_MAX / 10) {
        value = value * 10 + (text[i] - '0');
        ++i;
    }
    choice.frequency = static_cast<int>(value);
    return choice;
}

int ClampLoudness(int percent) { return std::clamp(percent, 0, 100); }

int ScrolledLoudness(int current, LoudnessScroll move, int thumb) {
    int position = current;
    switch (move) {
        case LoudnessScroll::LineLeft: position -= 1; break;
        case LoudnessScroll::LineRight: position += 1; break;
        case LoudnessScroll::PageLeft: position -= 5; break;
        case LoudnessScroll::PageRight: position += 5; break;
        case LoudnessScroll::Thumb: position = thumb; break;
        case LoudnessScroll::LeftEnd: position = 0; break;
        case LoudnessScroll::RightEnd: position = 100; break;
        case LoudnessScroll::Other: break;
    }
    // A step past an end is cut back here: 98 with PageRight gives 103, then 100.
    return ClampLoudness(position);
}

int ClampFundamental(int fundamental) {
    if (fundamental <= 0) return 1;
    return std::min(fundamental, kHighestFundamental);
}

PlaybackDialogSetUp SetUpPlaybackDialog(int channelsWithData, bool playFlag, int channel, int volumeMode) {
    PlaybackDialogSetUp setUp;
    // Two channels with data give true, true, false, true: channel 4 does not depend on the count.
    setUp.channelEnabled = {channelsWithData >= 1, channelsWithData >= 2, channelsWithData >= 3, true};
    // Any other count (the sensor box's) leaves the three enabled, as the dialog always did.
    if (channelsWithData < 0 || channelsWithData > 3) setUp.channelEnabled = {true, true, true, true};
    setUp.okText = playFlag ? "PLAY" : "STOP";
    setUp.volumeEnabled = playFlag;
    setUp.checkedChannel = channel >= 2 && channel <= 4 ? channel : 1;
    setUp.autoAmplify = volumeMode == 1;
    return setUp;
}

int PlaybackChannelOfRadios(bool channel2, bool channel3, bool channel4) {
    if (channel4) return 4;
    if (channel3) return 3;
    if (channel2) return 2;
    return 1;
}
