// Shared state of the logger stream control, the scope switch and the view's timers.
#pragma once

#include <array>
#include <string>

// The flags the reader thread also touches are the logger link's hand-over (state/logger_handover.h);
// the stream-idle and transfer-error flags live in the link state (LoggerLinkState::m_StreamIdle and
// m_TransferError), which the reply parser writes.

inline constexpr int kLoggerRateIndexCount = 17;

// LoggerControlState: replaces g_SetupBeforeStart, g_FrameCountLimit, g_ScopeRestartPending, g_TimedRunActive, g_InterfaceKind, g_CursorStep.
struct LoggerControlState {
    int setupBeforeStart = 0;                                  // the next re-arm sends the whole start sequence
    std::array<int, kLoggerRateIndexCount> frameCountLimit{};  // per rate index: where the store wraps the counter
    int scopeRestartPending = 0;  // "Osc" went off: the scope switch reloads the parked set-up
    int timedRunActive = 0;       // a logger run with auto-stop is under way (timer 27)
    int interfaceKind = 0;        // interface box of the older variants (1 = the LQ box)
    int cursorStep = 0;           // steps of the playback cursor
    bool operator==(const LoggerControlState&) const = default;
};
