// Shared state of the logger stream control, the scope switch and the view's timers.
#include "state/globals_logger_control.h"

#include "state/program_state.h"

std::atomic<int> g_OscStreamRunning{0};
std::atomic<int> g_StartArmed{0};
int& g_SetupBeforeStart = state_detail::theProgramState.loggerControl.setupBeforeStart;
std::atomic<int> g_FrameCounter{0};
std::array<int, kLoggerRateIndexCount>& g_FrameCountLimit = state_detail::theProgramState.loggerControl.frameCountLimit;
int& g_ScopeRestartPending = state_detail::theProgramState.loggerControl.scopeRestartPending;
int& g_TimedRunActive = state_detail::theProgramState.loggerControl.timedRunActive;
int& g_SensorListLoadEnabled = state_detail::theProgramState.loggerControl.sensorListLoadEnabled;
int& g_DuplexCaptureOpened = state_detail::theProgramState.loggerControl.duplexCaptureOpened;
int& g_PhotogateCheck = state_detail::theProgramState.loggerControl.photogateCheck;
int& g_PhotogateResult = state_detail::theProgramState.loggerControl.photogateResult;
std::string& g_BannerText = state_detail::theProgramState.loggerControl.bannerText;
int& g_BlinkPhase = state_detail::theProgramState.loggerControl.blinkPhase;
int& g_BlinkCount = state_detail::theProgramState.loggerControl.blinkCount;
std::atomic<int> g_ReArmRequest{0};
std::atomic<int> g_FrameReceived{0};
std::atomic<int> g_RepaintRequest{0};
std::atomic<int> g_DropCounterCheck{0};
int& g_InterfaceKind = state_detail::theProgramState.loggerControl.interfaceKind;
int& g_CursorStep = state_detail::theProgramState.loggerControl.cursorStep;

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
