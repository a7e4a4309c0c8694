// What "Open Special..." leaves for the rest of the program: which channels it placed and how long each
// graph's recording was.
#include "state/globals_open_special.h"

int g_OpenSpecialData;
std::array<int, 4> g_OpenSpecialSampleCount;

void RestoreOpenSpecialGlobals() {
    g_OpenSpecialData = 0;
    g_OpenSpecialSampleCount = {};
}
