// Shared state of the science tools: photogates, kinematics and energy graphs, heat tools, drop counter.
#pragma once

#include <array>

// Photogate experiments (the capture loop of "Velocity && Acceleration Experiments").
extern double g_PhotogateLength;  // length of the object in metres
extern int g_PhotogateGateCount;  // 1 or 2 gates
// Blocked intervals: one slot cleared only with the table, then three (start, end) pairs.
extern std::array<int, 7> g_PhotogateEdges;

// Photogate kinematics graph (picket fence or smart pulley on channel 1).
extern double g_PhotogateSpacing;     // metres between the fence's edges
extern int g_PhotogatePlotRequested;  // "Plot && Exit" was chosen in the velocity table
struct PhotogateMotionState {
    int samplesSinceEdge = 0;
    double distance = 0;  // metres at the last edge
    double velocity = 0;  // m/s at the last edge
};
extern PhotogateMotionState g_PhotogateMotion;

// The kinematics graphs: 0 off, 1 the velocity step, 2 the graph shown (the scales and the captions read it).
extern int g_KinematicsGraphMode;
// The energy graphs were drawn; cleared with the kinematics state.
extern int g_EnergyGraphMode;

// Cooling curve alignment and the heat-of-neutralization construction.
extern int g_CoolingAlignmentOn;
extern int g_AlignmentChangedTimeBase;  // switching the alignment off restores the time base

// The heat tools' shared differences of the last calculation.
extern double g_HeatTimeDifference;                      // seconds
extern double g_HeatTemperatureDifference;               // degrees
extern std::array<double, 5> g_TheoreticalHeatCapacity;  // J/(kg K) of the liquids in list order

// Restores every global above to its load-time value.
void RestoreToolGlobals();
