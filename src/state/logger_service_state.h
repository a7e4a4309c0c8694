// Shared state of the small logger services: zeroing.
#pragma once

#include <array>

// LoggerServiceState: replaces g_ZeroArmed.
struct LoggerServiceState {
    // Zeroing armed on channels 1 to 5 (index 0 to 4); the state words are g_ZeroState.
    std::array<int, 5> zeroArmed{};
    bool operator==(const LoggerServiceState&) const = default;
};
