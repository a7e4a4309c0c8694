// Shared state of the logger stream control, the scope switch and the view's timers.
#pragma once

#include <array>
#include <atomic>
#include <string>

// Flags the reader thread, the sample store or the upload's end also touch are atomic; the rest
// belong to the user-interface thread. The stream-idle and transfer-error flags live in the link
// state (LoggerLinkState::m_StreamIdle and m_TransferError), which the reply parser writes.

inline constexpr int kLoggerRateIndexCount = 17;

extern std::atomic<int> g_OscStreamRunning;  // the scope runs in logger oscilloscope mode
extern std::atomic<int> g_StartArmed;        // a manual-sampling start is allowed
extern std::atomic<int> g_FrameCounter;      // frames the sample store has handed over


extern std::atomic<int> g_ReArmRequest;      // re-arm the oscilloscope stream at the next timer-29 tick
extern std::atomic<int> g_FrameReceived;     // a sample of the running oscilloscope sweep arrived (set by the reader)
extern std::atomic<int> g_RepaintRequest;    // repaint the view at the next tick
extern std::atomic<int> g_DropCounterCheck;  // check the drop-counter sensors at the next poll

// LoggerControlState: replaces g_SetupBeforeStart, g_FrameCountLimit, g_ScopeRestartPending, g_TimedRunActive, g_SensorListLoadEnabled, g_DuplexCaptureOpened, g_PhotogateCheck, g_PhotogateResult, g_BannerText, g_BlinkPhase, g_BlinkCount, g_InterfaceKind, g_CursorStep.
struct LoggerControlState {
    int setupBeforeStart = 0;                                  // the next re-arm sends the whole start sequence
    std::array<int, kLoggerRateIndexCount> frameCountLimit{};  // per rate index: where the store wraps the counter
    int scopeRestartPending = 0;    // "Osc" went off: the scope switch reloads the parked set-up
    int timedRunActive = 0;         // a logger run with auto-stop is under way (timer 27)
    int sensorListLoadEnabled = 1;  // command 33243 is offered
    // The scope switch's own flags.
    int duplexCaptureOpened = 0;  // the generator switch opened the wave input and must close it
    int photogateCheck = 0;       // check the logic-sensor edges of channels 1 and 2 after a logger stop
    int photogateResult = 0;      // 1 good, 2 wrong
    // The view's timers.
    std::string bannerText{};  // the status banner drawn over the plot area
    int blinkPhase = 0;        // phase of the blinking texts (timers 26 and 29)
    int blinkCount = 0;        // ticks of timer 29's blank phase
    int interfaceKind = 0;     // interface box of the older variants (1 = the LQ box)
    int cursorStep = 0;        // steps of the playback cursor
    bool operator==(const LoggerControlState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreLoggerControlGlobals();
