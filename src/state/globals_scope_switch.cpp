// Shared state of the scope and generator switches that the timers, the replay and the devices also use.
#include "state/globals_scope_switch.h"

#include "state/program_state.h"


void RestoreScopeSwitchGlobals() { Program().scopeSwitch = ScopeSwitchState{}; }
