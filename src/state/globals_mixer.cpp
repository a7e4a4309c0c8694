// Load-time value of the soundcard mixer's settings copy.
#include "state/globals_mixer.h"

#include "state/program_state.h"


void RestoreMixerGlobals() { Program().mixer = MixerState{}; }
