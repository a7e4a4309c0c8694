// Load-time values of the ECG and slow-sensor filters' state.
#include "state/globals_logger_smoothing.h"

#include "state/program_state.h"


void RestoreLoggerSmoothingGlobals() { Program().loggerSmoothing = LoggerSmoothingState{}; }
