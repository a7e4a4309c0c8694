// What "Open Special..." leaves for the rest of the program: which channels it placed and how long each
// graph's recording was.
#include "state/globals_open_special.h"

#include "state/program_state.h"


void RestoreOpenSpecialGlobals() { Program().openSpecial = OpenSpecialState{}; }
