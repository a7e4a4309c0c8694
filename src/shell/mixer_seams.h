// The mixer calls that the data files use beyond the mixer's start-up state.
#pragma once

#include <array>
#include <string>

#include "acquisition/mixer_control.h"

// Two mixers, three control kinds (source selection, mute, volume), thirty lines each.
using MixerSnapshot = std::array<std::array<int, 30>, 6>;
// The mixer's settings copy that the save and restore calls go through.
extern MixerSnapshot g_MixerSettingsCopy;

// The volume of a line of a destination ("Record", "Playback"); 999 when there is none.
int GetMixerLineVolume(const std::string& line, const std::string& destination);
bool SetMixerLineVolume(const std::string& line, const std::string& destination, int volume);
// The data files restore the volumes with one flag for both the mixer and the restore.
inline void RestoreMixerVolumes(int flag) { RestoreMixerVolumes(flag, flag); }
