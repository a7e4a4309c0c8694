// The soundcard mixer's saved states: the start-up copy, the settings copy a data file carries, the switch.
#include "state/globals_mixer.h"

#include "state/program_state.h"

MixerSnapshot& g_MixerSettingsCopy = state_detail::theProgramState.mixer.mixerSettingsCopy;
MixerStartupCopy& g_MixerStartupCopy = state_detail::theProgramState.mixer.mixerStartupCopy;
int& g_MixerSwitchState = state_detail::theProgramState.mixer.mixerSwitchState;

void RestoreMixerGlobals() { Program().mixer = MixerState{}; }
