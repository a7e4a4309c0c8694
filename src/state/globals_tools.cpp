// Shared state of the science tools.
#include "state/globals_tools.h"

#include "state/program_state.h"


void RestoreToolGlobals() { Program().tools = ToolState{}; }
