// Shared state of the soundcard inputs: the E.M.F. demodulator, the camera flag and the switch back to USB.
#include "state/globals_sound_input.h"

#include "state/program_state.h"


void RestoreSoundInputGlobals() { Program().soundInput = SoundInputState{}; }
