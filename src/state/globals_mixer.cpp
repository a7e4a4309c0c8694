// The soundcard mixer's saved states: the start-up copy, the settings copy a data file carries, the switch.
#include "state/globals_mixer.h"

#include "state/program_state.h"


void RestoreMixerGlobals() { Program().mixer = MixerState{}; }
