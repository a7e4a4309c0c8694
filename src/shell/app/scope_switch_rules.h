// The rules of the scope switch that need no window: the logger channel table and the checks of a start.
#pragma once

#include <array>
#include <functional>

inline constexpr int kLoggerChannels = 5;
// Sensor codes that never enable a logger channel.
inline constexpr int kCalibrationInputCode = 648;
inline constexpr int kCalibrationReferenceCode = 649;

// What the channel table is rebuilt from, channels 1 to 5 at index 0 to 4.
struct LoggerChannelTableInput {
    std::array<int, kLoggerChannels> sensorCodes{};
    std::array<bool, kLoggerChannels> vanished{};
    bool internalTemperatureOn = false;  // set-up option 2: channel 4 is the box's own sensor
};

struct LoggerChannelTable {
    std::array<bool, kLoggerChannels> enabled{};
    std::array<bool, kLoggerChannels> reset{};  // back to group 1, index 0, sensor 0
    int activeCount = 0;
    int lastChannel = 0;  // 1 to 5; 0 when none is enabled
    int mask = 0;         // bit 0 to bit 4 = channels 1 to 5
    std::array<int, kLoggerChannels> loggerCodes{};
};

// The table a logger start builds; groupCode maps a sensor code to the logger's code.
LoggerChannelTable BuildLoggerChannelTable(const LoggerChannelTableInput& input,
                                           const std::function<int(int)>& groupCode);

// True when no channel a logger run can use has a sensor: channels 1 to 4 on the delivered variant
// (a vanished channel counts as empty), channels 1 to 3 on the others.
bool NoLoggerSensorSelected(int loggerVariant, const std::array<int, kLoggerChannels>& sensorCodes,
                            const std::array<bool, kLoggerChannels>& vanished);
