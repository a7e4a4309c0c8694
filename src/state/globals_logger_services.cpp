// Load-time values of the logger services' shared state.
#include "state/globals_logger_services.h"

#include "state/program_state.h"

std::atomic<int> g_LoggerType99{0};

void RestoreLoggerServiceGlobals() {
    Program().loggerServices = LoggerServiceState{};
    g_LoggerType99 = 0;
}
