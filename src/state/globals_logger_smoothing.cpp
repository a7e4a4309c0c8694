// Load-time values of the ECG and slow-sensor filters' state.
#include "state/globals_logger_smoothing.h"

std::array<EcgChannelFilter, 5> g_EcgFilter{};
std::array<int, 5> g_EcgFirstBlock{};
std::array<SlowSensorWindows, 4> g_SlowSensorWindows{};

void RestoreLoggerSmoothingGlobals() {
    g_EcgFilter = {};
    g_EcgFirstBlock = {};
    g_SlowSensorWindows = {};
}
