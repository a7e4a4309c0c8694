// Shared state of the scope and generator switches that the timers, the replay and the devices also use.
#pragma once

extern int g_LoggerStopSeen;  // the logger's stop was seen (the timer or a replay set it; a scope press clears it)
extern int g_FullDuplex;      // the soundcard records and plays at once (the duplex check at start-up)
extern int g_FadeOutRunning;  // the generator's fade-out runs until its output closes

// Restores every global above to its load-time value.
void RestoreScopeSwitchGlobals();
