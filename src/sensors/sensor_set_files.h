// What the sensor-set files last read leave behind for the sensor code alone: versions, the factory
// points, the auto-ID table, the kpx.ini to write back to and the highest sensor code.
#pragma once

#include <array>
#include <string>

#include "state/sensor_file_state.h"

// SensorFiles: replaces g_SensorGroupCount, g_SensorListVersions, g_SystemFileVersions, g_AutoIdVersions,
// g_FactoryPoints, g_AutoIdEntries, g_AutoIdGroupSize, g_SystemFilePath, g_MaxSensorCode. Owned by whoever
// loads the sensor files (the view), passed by reference to the readers, the writers and the look-ups.
struct SensorFiles {
    int sensorGroupCount = 0;               // the last group number read from class.txt
    SensorSetVersion sensorListVersions{};  // sensors.txt
    SensorSetVersion systemFileVersions{};  // kpx.ini
    SensorSetVersion autoIdVersions{};      // AutoID.txt
    CalibrationPoints factoryPoints{};
    std::array<AutoIdEntry, kAutoIdRowCount> autoIdEntries{};
    std::array<int, 12> autoIdGroupSize{};  // by group 1 to 11
    // The kpx.ini last read, which the calibrations are written back to; empty: the program folder's.
    std::string systemFilePath{};
    int maxSensorCode = 0;  // the highest code sensors.txt named; kpx.ini is read and written up to it
    bool operator==(const SensorFiles&) const = default;
};
