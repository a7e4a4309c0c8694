// Load-time values of the logger services' shared state.
#include "state/globals_logger_services.h"

#include "state/program_state.h"

void RestoreLoggerServiceGlobals() { Program().loggerServices = LoggerServiceState{}; }
