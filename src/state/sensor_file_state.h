// Shared state read from the sensor-set files: versions, calibration points, the auto-ID tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "state/sensor_catalogue.h"

// The four numbers of a "VR" line.
using SensorSetVersion = std::array<int, 4>;

// Per calibration kind 0 to 5, row 0 to 4 (1 reference values, 2 measured values), value 0 to 5.
struct CalibrationPoints {
    std::array<std::array<std::array<double, 6>, 5>, 6> values{};
    double& At(int kind, int row, int value) { return values[kind][row][value]; }
    double At(int kind, int row, int value) const { return values[kind][row][value]; }
    bool operator==(const CalibrationPoints&) const = default;
};

// One row of AutoID.txt: auto-ID group, position in the group (from 1), number of ranges.
struct AutoIdEntry {
    uint8_t group = 0;
    uint8_t position = 0;
    uint8_t rangeCount = 0;
    bool operator==(const AutoIdEntry&) const = default;
};
inline constexpr int kAutoIdRowCount = 200;

// The pairs read from AUTOIDLOAD.txt: first `count` pairs, then `count` more.
struct AutoIdLoadList {
    int count = 0;
    std::vector<int> values;  // 4 x count integers
};

// SensorFileState: replaces g_BoxCalibration, g_UserPoints, g_SensorSetNumber, g_ClassFilePath, g_SensorsFilePath.
struct SensorFileState {
    std::array<double, 3> boxCalibration{};
    std::vector<CalibrationPoints> userPoints =
        std::vector<CalibrationPoints>(kSensorCodeCount);  // by sensor code, kSensorCodeCount entries
    int sensorSetNumber = 0;                               // the set the default paths name; 0 until first used
    std::string classFilePath{};                           // class.txt of the default program folder
    std::string sensorsFilePath{};                         // sensors.txt of the default sensor set
    bool operator==(const SensorFileState&) const = default;
};
