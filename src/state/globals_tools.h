// Shared state of the science tools: photogates, kinematics and energy graphs, heat tools, drop counter.
#pragma once

#include <array>


struct PhotogateMotionState {
    int samplesSinceEdge = 0;
    double distance = 0;  // metres at the last edge
    double velocity = 0;  // m/s at the last edge
    bool operator==(const PhotogateMotionState&) const = default;
};


// ToolState: replaces g_PhotogateLength, g_PhotogateGateCount, g_PhotogateEdges, g_PhotogateSpacing, g_PhotogatePlotRequested, g_PhotogateMotion, g_KinematicsGraphMode, g_EnergyGraphMode, g_CoolingAlignmentOn, g_AlignmentChangedTimeBase, g_HeatTimeDifference, g_HeatTemperatureDifference, g_TheoreticalHeatCapacity.
struct ToolState {
    // Photogate experiments (the capture loop of "Velocity && Acceleration Experiments").
    double photogateLength = 0.1;  // length of the object in metres
    int photogateGateCount = 1;    // 1 or 2 gates
    // Blocked intervals: one slot cleared only with the table, then three (start, end) pairs.
    std::array<int, 7> photogateEdges{};
    // Photogate kinematics graph (picket fence or smart pulley on channel 1).
    double photogateSpacing = 0;     // metres between the fence's edges
    int photogatePlotRequested = 0;  // "Plot && Exit" was chosen in the velocity table
    PhotogateMotionState photogateMotion{};
    // The kinematics graphs: 0 off, 1 the velocity step, 2 the graph shown (the scales and the captions read it).
    int kinematicsGraphMode = 0;
    // The energy graphs were drawn; cleared with the kinematics state.
    int energyGraphMode = 0;
    // Cooling curve alignment and the heat-of-neutralization construction.
    int coolingAlignmentOn = 0;
    int alignmentChangedTimeBase = 0;  // switching the alignment off restores the time base
    // The heat tools' shared differences of the last calculation.
    double heatTimeDifference = 0;         // seconds
    double heatTemperatureDifference = 0;  // degrees
    std::array<double, 5> theoreticalHeatCapacity{2200, 2400, 140, 3900,
                                                  4200};  // J/(kg K) of the liquids in list order
    bool operator==(const ToolState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreToolGlobals();
