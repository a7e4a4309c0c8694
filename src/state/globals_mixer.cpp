// The soundcard mixer's saved states: the start-up copy, the settings copy a data file carries, the switch.
#include "state/globals_mixer.h"

MixerSnapshot g_MixerSettingsCopy{};
MixerStartupCopy g_MixerStartupCopy{};
int g_MixerSwitchState = 0;

void RestoreMixerGlobals() {
    g_MixerSettingsCopy = {};
    g_MixerStartupCopy = {};
    g_MixerSwitchState = 0;
}
