// Shared state of analysis mode: the sensors saved on entry and the differentiation's hand-over flags.
#pragma once

#include <array>
#include <vector>

// Sensor codes of channels 1 to 5 as they were before analysis mode was entered.
extern std::array<int, 5> g_SavedChannelSensors;
// One-shot mark the differentiation commands set before entering analysis mode; while it is clear,
// entering clears g_DiffSourceIsCopy.
extern int g_KeepDiffSource;
// The last differentiation left its result in the CH4 buffer, where the next one takes its source.
extern int g_DiffSourceIsCopy;
// Set only while "Differentiation (Bouncing Motion)" runs.
extern int g_BouncingMotion;
// The sliding-window slope of channel 1 the bounce correction reads; made by each bouncing-motion run.
extern std::vector<double> g_BounceSlopes;

// Restores every global above to its load-time value.
void RestoreAnalysisGlobals();
