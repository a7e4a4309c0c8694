// Restoring the whole block of shared globals to the values they have when the program is loaded.
#include "state/load_time_defaults.h"

#include "state/globals_acquisition.h"
#include "state/globals_logger_control.h"
#include "state/globals_logger_services.h"
#include "state/program_state.h"

void RestoreLoadTimeGlobals() {
    Program() = ProgramState{};
    // The thread-shared flags stand outside the program state; these restores also reset them.
    RestoreAcquisitionGlobals();
    RestoreLoggerControlGlobals();
    RestoreLoggerServiceGlobals();
}
