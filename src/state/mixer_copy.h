// The rows every copy of the soundcard mixer's settings has, and the copy's type.
#pragma once

#include <array>

// Rows of a mixer copy, in the order a data file stores them.
enum MixerCopyRow {
    kMixerRecordList = 0,  // recording sources selected (1) or not
    kMixerPlaybackList,    // the playback destination's list; ALSA has none, so it stays 0
    kMixerRecordVolume,    // recording sources' volumes on the 0 to 65535 scale
    kMixerPlaybackVolume,
    kMixerRecordMute,  // recording sources muted (1) or not
    kMixerPlaybackMute,
};
inline constexpr int kMixerCopyRows = 6;
inline constexpr int kMixerSourcesKept = 30;  // sources beyond the 30th of a side are not kept

// The settings copy: one block, entry j for source j, that both mixers write and receive.
using MixerSnapshot = std::array<std::array<int, kMixerSourcesKept>, kMixerCopyRows>;
