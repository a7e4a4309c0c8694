// What analysis mode and the differentiation commands keep from one command to the next.
#pragma once

#include <array>
#include <vector>

// What analysis mode and the differentiation commands keep from one command to the next; the view owns it.
// AnalysisSession: replaces g_SavedChannelSensors, g_KeepDiffSource, g_DiffSourceIsCopy, g_BouncingMotion,
// g_BounceSlopes.
struct AnalysisSession {
    // Sensor codes of channels 1 to 5 as they were before analysis mode was entered.
    std::array<int, 5> savedChannelSensors{};
    // One-shot mark the differentiation commands set before entering analysis mode; while it is clear,
    // entering clears diffSourceIsCopy.
    int keepDiffSource = 0;
    // The last differentiation left its result in the CH4 buffer, where the next one takes its source.
    int diffSourceIsCopy = 0;
    // Set only while "Differentiation (Bouncing Motion)" runs.
    int bouncingMotion = 0;
    // The sliding-window slope of channel 1 the bounce correction reads; made by each bouncing-motion run.
    std::vector<double> bounceSlopes{};
};
