// Loading the sensor groups, the sensor catalogue and the sensor-set system file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sensors/sensor_set_files.h"
#include "sensors/system_file.h"
#include "state/sensor_file_state.h"

struct ProgramState;

// One line of sensors.txt.
struct SensorRecord {
    int group = 0;
    int position = 0;
    int code = 0;
    std::string unit;
    int decimals = 0;
    double minimum = 0;  // single precision, as read
    double maximum = 0;
    std::string name;
};

// One line of class.txt.
struct SensorGroup {
    int number = 0;
    std::string name;
};

// What a reader found in a file: its rows and the lines it had to skip.
struct SensorListText {
    bool hasVersion = false;
    SensorSetVersion version{};
    std::vector<SensorRecord> records;
    std::vector<int> skippedLines;  // group, position or code out of the tables' range, or unreadable
};
struct SensorGroupText {
    std::vector<SensorGroup> groups;
    std::vector<int> skippedLines;
};

SensorListText ParseSensorList(std::string_view text);
SensorGroupText ParseSensorGroups(std::string_view text);
// The text of sensors.txt for a version line and rows, the last row without a line end.
std::string FormatSensorList(const SensorSetVersion& version, const std::vector<SensorRecord>& records);

// Reads class.txt into the group names; false (after its message) when the file is missing.
bool LoadSensorGroups(ProgramState& state, SensorFiles& files);
// Reads the catalogue of a sensor set; false (after its message) when the file is missing.
bool LoadSensorList(ProgramState& state, SensorFiles& files, int sensorSet);
// Rewrites the default set's sensors.txt with the rows of one code made an undefined sensor; false
// when the file cannot be read or written or holds more than 300 rows (it is then unchanged).
bool ResetUserSensor(ProgramState& state, int sensorCode);
