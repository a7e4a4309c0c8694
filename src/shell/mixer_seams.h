// The mixer calls that the data files use; the mixer itself comes with the sound features.
#pragma once

#include <array>
#include <string>

// Two mixers, three control kinds (source selection, mute, volume), thirty lines each.
using MixerSnapshot = std::array<std::array<int, 30>, 6>;
// The mixer's settings copy that the save and restore calls go through.
extern MixerSnapshot g_MixerSettingsCopy;

// The volume of a line of a destination ("Record", "Playback"); 999 when there is none.
int GetMixerLineVolume(const std::string& line, const std::string& destination);
bool SetMixerLineVolume(const std::string& line, const std::string& destination, int volume);
// Read the mixer into its settings copy, or write the copy to the mixer.
void SaveMixerSourceSelection(int flag);
void SaveMixerMutes(int flag);
void SaveMixerVolumes(int flag);
void RestoreMixerSourceSelection(int flag);
void RestoreMixerMutes(int flag);
void RestoreMixerVolumes(int flag);
