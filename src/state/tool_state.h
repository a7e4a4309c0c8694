// Shared state of the science tools: photogates, kinematics and energy graphs, heat tools, drop counter.
#pragma once

#include <array>

struct PhotogateMotionState {
    int samplesSinceEdge = 0;
    double distance = 0;  // metres at the last edge
    double velocity = 0;  // m/s at the last edge
    bool operator==(const PhotogateMotionState&) const = default;
};

// ToolState: replaces g_KinematicsGraphMode, g_EnergyGraphMode, g_CoolingAlignmentOn.
struct ToolState {
    // The kinematics graphs: 0 off, 1 the velocity step, 2 the graph shown (the scales and the captions read it).
    int kinematicsGraphMode = 0;
    // The energy graphs were drawn; cleared with the kinematics state.
    int energyGraphMode = 0;
    // Cooling curve alignment.
    int coolingAlignmentOn = 0;
    bool operator==(const ToolState&) const = default;
};
