// Settings and flags that travel in data files or steer the file commands.
#include "state/globals_file_state.h"

#include "state/program_state.h"


void RestoreFileStateGlobals() { Program().files = FileState{}; }
