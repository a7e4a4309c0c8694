// Shared state of the science tools.
#include "state/globals_tools.h"

double g_PhotogateLength;
int g_PhotogateGateCount;
std::array<int, 7> g_PhotogateEdges;
double g_PhotogateSpacing;
int g_PhotogatePlotRequested;
PhotogateMotionState g_PhotogateMotion;
int g_KinematicsGraphMode;
int g_EnergyGraphMode;
int g_CoolingAlignmentOn;
int g_AlignmentChangedTimeBase;
double g_HeatTimeDifference;
double g_HeatTemperatureDifference;
std::array<double, 5> g_TheoreticalHeatCapacity;

void RestoreToolGlobals() {
    g_PhotogateLength = 0.1;
    g_PhotogateGateCount = 1;
    g_PhotogateEdges.fill(0);
    g_PhotogateSpacing = 0;
    g_PhotogatePlotRequested = 0;
    g_PhotogateMotion = {};
    g_KinematicsGraphMode = 0;
    g_EnergyGraphMode = 0;
    g_CoolingAlignmentOn = 0;
    g_AlignmentChangedTimeBase = 0;
    g_HeatTimeDifference = 0;
    g_HeatTemperatureDifference = 0;
    g_TheoreticalHeatCapacity = {2200, 2400, 140, 3900, 4200};
}

namespace {
const bool kToolGlobalsLoaded = (RestoreToolGlobals(), true);
}  // namespace
