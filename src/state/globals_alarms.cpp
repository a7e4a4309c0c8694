// Load-time values of the alarms' settings and run-time state.
#include "state/globals_alarms.h"

#include "state/program_state.h"


void RestoreAlarmGlobals() { Program().alarms = AlarmState{}; }
