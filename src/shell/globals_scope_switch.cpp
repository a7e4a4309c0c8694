// Shared state of the scope switch that the timers and the recorded-data replay also set.
#include "shell/globals_scope_switch.h"

int g_LoggerStopSeen;

void RestoreScopeSwitchGlobals() { g_LoggerStopSeen = 0; }

namespace {
const bool kScopeSwitchGlobalsLoaded = (RestoreScopeSwitchGlobals(), true);
}  // namespace
