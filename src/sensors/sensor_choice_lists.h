// The lists the sensor dialogs offer: groups by class.txt line, sensors of a group by position.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sensors/own_sensor_files.h"

// The group combo's items, one per class.txt line 0 to the last (the combo index is the line).
std::vector<std::string> GroupComboItems(const GroupNameTable& table);

// A group's sensors as a combo offers them: "None Selected" first, then positions 1 to the highest one
// used (a position without a sensor gives an empty line); the code behind each line (0 for line 0).
struct SensorComboList {
    std::vector<std::string> items;
    std::vector<int> codes;
};
SensorComboList SensorComboItems(const SensorListText& list, int group);

// Whether the text of a sensors.txt has a row at position 300 or beyond, which no group can hold.
bool HasOverfullPosition(std::string_view sensorsText);

inline constexpr const char* kMissingSensorFileText =
    "Vantiro failed to open the file, please ensure that the file is in the Vantiro Directory!";
inline constexpr const char* kOverfullSensorListText = "ERROR! Maximum number of sensors (299) exceeded!";
