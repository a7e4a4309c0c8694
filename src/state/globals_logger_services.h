// Shared state of the small logger services: sensor-set version, channel sensor slots, zeroing, type 99.
#pragma once

#include <array>

// LoggerServiceState: replaces g_ActiveSensorSetVersion, g_LastVersionReplyType, g_ChannelSensorIndex, g_ZeroArmed.
struct LoggerServiceState {
    int activeSensorSetVersion = 0;  // the sensor-set version last accepted from the logger; 0 none
    int lastVersionReplyType = 0;    // the logger type code of the last version report
    // Index of the sensor of logger channels 1 to 5 (index 0 to 4) within its group; 0: no sensor. The
    // group goes to g_ChannelGroupIndex.
    std::array<int, 5> channelSensorIndex{};
    // Zeroing armed on channels 1 to 5 (index 0 to 4); the state words are g_ZeroState.
    std::array<int, 5> zeroArmed{};
    bool operator==(const LoggerServiceState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreLoggerServiceGlobals();
