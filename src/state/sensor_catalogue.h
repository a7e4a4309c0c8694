// Shared state of the sensor catalogue: names, units, ranges and slots by sensor code.
#pragma once

#include <array>
#include <string>

inline constexpr int kSensorCodeCount = 3900;  // 13 groups x 300 slots
inline constexpr int kSensorGroupCount = 13;

// SensorCatalogue: replaces g_SensorName, g_SensorUnit, g_SensorDecimals, g_SensorMin, g_SensorMax, g_SensorCodeBySlot, g_SensorGroupName, g_TypeCalibrationPoints, g_SensorListVersion, g_SystemFileVersion.
struct SensorCatalogue {
    std::array<std::string, kSensorCodeCount> sensorName{};
    std::array<std::string, kSensorCodeCount> sensorUnit{};
    std::array<int, kSensorCodeCount> sensorDecimals{};
    std::array<double, kSensorCodeCount> sensorMin{};
    std::array<double, kSensorCodeCount> sensorMax{};
    std::array<int, kSensorCodeCount> sensorCodeBySlot{};  // group x 300 + position
    std::array<std::string, kSensorGroupCount> sensorGroupName{};
    // By sensor type (0 to 20): calibration points needed (0 = none).
    std::array<int, 21> typeCalibrationPoints{};
    // The first version numbers of sensors.txt and kpx.ini, compared at start.
    int sensorListVersion = 0;
    int systemFileVersion = 0;
    bool operator==(const SensorCatalogue&) const = default;
};
