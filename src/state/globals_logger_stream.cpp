// The logger reader's state kept between runs.
#include "state/globals_logger_stream.h"

#include "state/program_state.h"

void RestoreLoggerStreamGlobals() { Program().loggerStream = LoggerStreamState{}; }
