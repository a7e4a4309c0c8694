// Shared state of the small logger services: channel sensor slots and zeroing.
#pragma once

#include <array>

// LoggerServiceState: replaces g_ChannelSensorIndex, g_ZeroArmed.
struct LoggerServiceState {
    // Index of the sensor of logger channels 1 to 5 (index 0 to 4) within its group; 0: no sensor. The
    // group goes to g_ChannelGroupIndex.
    std::array<int, 5> channelSensorIndex{};
    // Zeroing armed on channels 1 to 5 (index 0 to 4); the state words are g_ZeroState.
    std::array<int, 5> zeroArmed{};
    bool operator==(const LoggerServiceState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreLoggerServiceGlobals();
