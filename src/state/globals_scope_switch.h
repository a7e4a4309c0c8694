// Shared state of the scope and generator switches that the timers, the replay and the devices also use.
#pragma once


// ScopeSwitchState: replaces g_LoggerStopSeen, g_FullDuplex, g_FadeOutRunning.
struct ScopeSwitchState {
    int loggerStopSeen = 0;  // the logger's stop was seen (the timer or a replay set it; a scope press clears it)
    int fullDuplex = 0;      // the soundcard records and plays at once (the duplex check at start-up)
    int fadeOutRunning = 0;  // the generator's fade-out runs until its output closes
    bool operator==(const ScopeSwitchState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreScopeSwitchGlobals();
