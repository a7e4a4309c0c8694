// Shared state of the logger stream control, the scope switch and the view's timers.
#include "state/globals_logger_control.h"

#include "state/program_state.h"

void RestoreLoggerControlGlobals() { Program().loggerControl = LoggerControlState{}; }
