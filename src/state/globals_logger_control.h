// Shared state of the logger stream control, the scope switch and the view's timers.
#pragma once

#include <array>
#include <atomic>
#include <string>

// Flags the reader thread, the sample store or the upload's end also touch are atomic; the rest
// belong to the user-interface thread. The stream-idle and transfer-error flags live in the link
// state (LoggerLinkState::m_StreamIdle and m_TransferError), which the reply parser writes.

inline constexpr int kLoggerRateIndexCount = 17;

extern std::atomic<int> g_OscStreamRunning;                       // the scope runs in logger oscilloscope mode
extern std::atomic<int> g_StartArmed;                             // a manual-sampling start is allowed
extern int g_SetupBeforeStart;                                    // the next re-arm sends the whole start sequence
extern std::atomic<int> g_FrameCounter;                           // frames the sample store has handed over
extern std::array<int, kLoggerRateIndexCount> g_FrameCountLimit;  // per rate index: where the store wraps the counter
extern int g_ScopeRestartPending;    // "Osc" went off: the scope switch reloads the parked set-up
extern int g_TimedRunActive;         // a logger run with auto-stop is under way (timer 27)
extern int g_SensorListLoadEnabled;  // command 33243 is offered

// The scope switch's own flags.
extern int g_DuplexCaptureOpened;  // the generator switch opened the wave input and must close it
extern int g_PhotogateCheck;       // check the logic-sensor edges of channels 1 and 2 after a logger stop
extern int g_PhotogateResult;      // 1 good, 2 wrong

// The view's timers.
extern std::string g_BannerText;             // the status banner drawn over the plot area
extern int g_BlinkPhase;                     // phase of the blinking texts (timers 26 and 29)
extern int g_BlinkCount;                     // ticks of timer 29's blank phase
extern std::atomic<int> g_ReArmRequest;      // re-arm the oscilloscope stream at the next timer-29 tick
extern std::atomic<int> g_FrameReceived;     // a sample of the running oscilloscope sweep arrived (set by the reader)
extern std::atomic<int> g_RepaintRequest;    // repaint the view at the next tick
extern std::atomic<int> g_DropCounterCheck;  // check the drop-counter sensors at the next poll
extern int g_InterfaceKind;                  // interface box of the older variants (1 = the LQ box)
extern int g_CursorStep;                     // steps of the playback cursor

// Restores every global above to its load-time value.
void RestoreLoggerControlGlobals();
