// Load-time values of the ECG and slow-sensor filters' state.
#include "state/globals_logger_smoothing.h"

#include "state/program_state.h"

std::array<EcgChannelFilter, 5>& g_EcgFilter = state_detail::theProgramState.loggerSmoothing.ecgFilter;
std::array<int, 5>& g_EcgFirstBlock = state_detail::theProgramState.loggerSmoothing.ecgFirstBlock;
std::array<SlowSensorWindows, 4>& g_SlowSensorWindows = state_detail::theProgramState.loggerSmoothing.slowSensorWindows;

void RestoreLoggerSmoothingGlobals() { Program().loggerSmoothing = LoggerSmoothingState{}; }
