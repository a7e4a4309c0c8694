// Restoring the whole block of shared globals to the values they have when the program is loaded.
#include "state/load_time_defaults.h"

#include "state/program_state.h"

void RestoreLoadTimeGlobals() { Program() = ProgramState{}; }
