// The mixer calls that the data files use, for a program that has no mixer yet: no lines, no changes.
#include "shell/mixer_seams.h"

MixerSnapshot g_MixerSettingsCopy{};

int GetMixerLineVolume(const std::string&, const std::string&) { return 999; }
bool SetMixerLineVolume(const std::string&, const std::string&, int) { return false; }
void SaveMixerSourceSelection(int) {}
void SaveMixerMutes(int) {}
void SaveMixerVolumes(int) {}
void RestoreMixerSourceSelection(int) {}
void RestoreMixerMutes(int) {}
void RestoreMixerVolumes(int) {}
