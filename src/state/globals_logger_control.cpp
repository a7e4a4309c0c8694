// Shared state of the logger stream control, the scope switch and the view's timers.
#include "state/globals_logger_control.h"

#include "state/program_state.h"

std::atomic<int> g_OscStreamRunning{0};
std::atomic<int> g_StartArmed{0};
std::atomic<int> g_FrameCounter{0};
std::atomic<int> g_ReArmRequest{0};
std::atomic<int> g_FrameReceived{0};
std::atomic<int> g_RepaintRequest{0};
std::atomic<int> g_DropCounterCheck{0};

void RestoreLoggerControlGlobals() {
    Program().loggerControl = LoggerControlState{};
    g_OscStreamRunning = 0;
    g_StartArmed = 0;
    g_FrameCounter = 0;
    g_ReArmRequest = 0;
    g_FrameReceived = 0;
    g_RepaintRequest = 0;
    g_DropCounterCheck = 0;
}
