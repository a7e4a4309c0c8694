// What "Open Special..." leaves for the rest of the program: which channels it placed and how long each
// graph's recording was.
#pragma once

#include <array>

// Set when channels were placed by Open Special: their names then come from the opened files.
extern int g_OpenSpecialData;
// The samples per channel that the file of each graph 1-4 held.
extern std::array<int, 4> g_OpenSpecialSampleCount;

// Restores every global above to its load-time value.
void RestoreOpenSpecialGlobals();
