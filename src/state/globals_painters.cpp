// Shared state of the scope painters: per-channel scale state, view options, texts and flags they show.
#include "state/globals_painters.h"

#include "state/program_state.h"


void RestorePainterGlobals() { Program().painters = PainterState{}; }
