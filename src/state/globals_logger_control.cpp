// Shared state of the logger stream control, the scope switch and the view's timers.
#include "state/globals_logger_control.h"

std::atomic<int> g_OscStreamRunning{0};
std::atomic<int> g_StartArmed{0};
int g_SetupBeforeStart;
std::atomic<int> g_FrameCounter{0};
std::array<int, kLoggerRateIndexCount> g_FrameCountLimit;
int g_ScopeRestartPending;
int g_TimedRunActive;
int g_SensorListLoadEnabled;
int g_DuplexCaptureOpened;
int g_PhotogateCheck;
int g_PhotogateResult;
std::string g_BannerText;
int g_BlinkPhase;
int g_BlinkCount;
std::atomic<int> g_ReArmRequest{0};
std::atomic<int> g_FrameReceived{0};
std::atomic<int> g_RepaintRequest{0};
std::atomic<int> g_DropCounterCheck{0};
int g_InterfaceKind;
int g_CursorStep;

void RestoreLoggerControlGlobals() {
    g_OscStreamRunning = 0;
    g_StartArmed = 0;
    g_SetupBeforeStart = 0;
    g_FrameCounter = 0;
    g_FrameCountLimit.fill(0);
    g_ScopeRestartPending = 0;
    g_TimedRunActive = 0;
    g_SensorListLoadEnabled = 1;
    g_DuplexCaptureOpened = 0;
    g_PhotogateCheck = 0;
    g_PhotogateResult = 0;
    g_BannerText.clear();
    g_BlinkPhase = 0;
    g_BlinkCount = 0;
    g_ReArmRequest = 0;
    g_FrameReceived = 0;
    g_RepaintRequest = 0;
    g_DropCounterCheck = 0;
    g_InterfaceKind = 0;
    g_CursorStep = 0;
}

namespace {
const bool kLoggerControlGlobalsLoaded = (RestoreLoggerControlGlobals(), true);
}  // namespace
