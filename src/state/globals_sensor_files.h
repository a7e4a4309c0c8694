// Shared state read from the sensor-set files: versions, calibration points, the auto-ID tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "state/globals_sensors.h"

// The four numbers of a "VR" line.
using SensorSetVersion = std::array<int, 4>;

// Per calibration kind 0 to 5, row 0 to 4 (1 reference values, 2 measured values), value 0 to 5.
struct CalibrationPoints {
    std::array<std::array<std::array<double, 6>, 5>, 6> values{};
    double& At(int kind, int row, int value) { return values[kind][row][value]; }
    double At(int kind, int row, int value) const { return values[kind][row][value]; }
};

// One row of AutoID.txt: auto-ID group, position in the group (from 1), number of ranges.
struct AutoIdEntry {
    uint8_t group = 0;
    uint8_t position = 0;
    uint8_t rangeCount = 0;
};
inline constexpr int kAutoIdRowCount = 200;

// The pairs read from AUTOIDLOAD.txt: first `count` pairs, then `count` more.
struct AutoIdLoadList {
    int count = 0;
    std::vector<int> values;  // 4 x count integers
};

extern int g_SensorGroupCount;                 // the last group number read from class.txt
extern SensorSetVersion g_SensorListVersions;  // sensors.txt
extern SensorSetVersion g_SystemFileVersions;  // kpx.ini
extern SensorSetVersion g_AutoIdVersions;      // AutoID.txt
extern std::array<double, 3> g_BoxCalibration;
extern CalibrationPoints g_FactoryPoints;
extern std::vector<CalibrationPoints> g_UserPoints;  // by sensor code, kSensorCodeCount entries
extern std::array<AutoIdEntry, kAutoIdRowCount> g_AutoIdEntries;
extern std::array<int, 12> g_AutoIdGroupSize;  // by group 1 to 11
extern int g_SensorSetNumber;                  // the set the default paths name; 0 until first used
extern std::string g_ClassFilePath;            // class.txt of the default program folder
extern std::string g_SensorsFilePath;          // sensors.txt of the default sensor set
// The kpx.ini last read, which the calibrations are written back to; empty: the program folder's.
extern std::string g_SystemFilePath;

// Restores every global above to its load-time value.
void RestoreSensorFileGlobals();
