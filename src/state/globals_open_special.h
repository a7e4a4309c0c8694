// What "Open Special..." leaves for the rest of the program: which channels it placed and how long each
// graph's recording was.
#pragma once

#include <array>


// OpenSpecialState: replaces g_OpenSpecialData, g_OpenSpecialSampleCount.
struct OpenSpecialState {
    // Set when channels were placed by Open Special: their names then come from the opened files.
    int openSpecialData = 0;
    // The samples per channel that the file of each graph 1-4 held.
    std::array<int, 4> openSpecialSampleCount{};
    bool operator==(const OpenSpecialState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreOpenSpecialGlobals();
