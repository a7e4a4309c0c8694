// What "Open Special..." leaves for the rest of the program: which channels it placed and how long each
// graph's recording was.
#include "state/globals_open_special.h"

#include "state/program_state.h"

int& g_OpenSpecialData = state_detail::theProgramState.openSpecial.openSpecialData;
std::array<int, 4>& g_OpenSpecialSampleCount = state_detail::theProgramState.openSpecial.openSpecialSampleCount;

void RestoreOpenSpecialGlobals() { Program().openSpecial = OpenSpecialState{}; }
