// Shared state of the scope and generator switches that the timers, the replay and the devices also use.
#include "state/globals_scope_switch.h"

int g_LoggerStopSeen;
int g_FullDuplex;
int g_FadeOutRunning;

void RestoreScopeSwitchGlobals() {
    g_LoggerStopSeen = 0;
    g_FullDuplex = 0;
    g_FadeOutRunning = 0;
}

namespace {
const bool kScopeSwitchGlobalsLoaded = (RestoreScopeSwitchGlobals(), true);
}  // namespace
