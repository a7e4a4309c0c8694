// The line-volume calls of the mixer, for a program that does not drive the mixer yet: no lines, no changes.
#include "shell/mixer_seams.h"

MixerSnapshot g_MixerSettingsCopy{};

int GetMixerLineVolume(const std::string&, const std::string&) { return 999; }
bool SetMixerLineVolume(const std::string&, const std::string&, int) { return false; }
