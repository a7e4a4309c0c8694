// Shared state of the science tools.
#include "state/globals_tools.h"

#include "state/program_state.h"

double& g_PhotogateLength = state_detail::theProgramState.tools.photogateLength;
int& g_PhotogateGateCount = state_detail::theProgramState.tools.photogateGateCount;
std::array<int, 7>& g_PhotogateEdges = state_detail::theProgramState.tools.photogateEdges;
double& g_PhotogateSpacing = state_detail::theProgramState.tools.photogateSpacing;
int& g_PhotogatePlotRequested = state_detail::theProgramState.tools.photogatePlotRequested;
PhotogateMotionState& g_PhotogateMotion = state_detail::theProgramState.tools.photogateMotion;
int& g_KinematicsGraphMode = state_detail::theProgramState.tools.kinematicsGraphMode;
int& g_EnergyGraphMode = state_detail::theProgramState.tools.energyGraphMode;
int& g_CoolingAlignmentOn = state_detail::theProgramState.tools.coolingAlignmentOn;
int& g_AlignmentChangedTimeBase = state_detail::theProgramState.tools.alignmentChangedTimeBase;
double& g_HeatTimeDifference = state_detail::theProgramState.tools.heatTimeDifference;
double& g_HeatTemperatureDifference = state_detail::theProgramState.tools.heatTemperatureDifference;
std::array<double, 5>& g_TheoreticalHeatCapacity = state_detail::theProgramState.tools.theoreticalHeatCapacity;

void RestoreToolGlobals() { Program().tools = ToolState{}; }
