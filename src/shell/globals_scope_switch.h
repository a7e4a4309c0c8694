// Shared state of the scope switch that the timers and the recorded-data replay also set.
#pragma once

extern int g_LoggerStopSeen;  // the logger's stop was seen (the timer or a replay set it; a scope press clears it)

// Restores every global above to its load-time value.
void RestoreScopeSwitchGlobals();
