// Shared state of the scope and generator switches that the timers, the replay and the devices also use.
#include "state/globals_scope_switch.h"

#include "state/program_state.h"

int& g_LoggerStopSeen = state_detail::theProgramState.scopeSwitch.loggerStopSeen;
int& g_FullDuplex = state_detail::theProgramState.scopeSwitch.fullDuplex;
int& g_FadeOutRunning = state_detail::theProgramState.scopeSwitch.fadeOutRunning;

void RestoreScopeSwitchGlobals() { Program().scopeSwitch = ScopeSwitchState{}; }
