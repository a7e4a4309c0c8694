// The default program folder and the paths of the sensor group and catalogue files in it.
#pragma once

#include <string>

#include "state/sensor_file_state.h"

struct ProgramState;

// Fills g_InstallFolder (ending with a separator) with the default program folder of this build
// variant, the class.txt path in it and the sensors.txt path of the default set (50 unless another
// set was reported).
void FindSensorFilePaths(ProgramState& state);

// The folder of a sensor set ("KPX<n>" in the folder, whatever the letter case it was shipped or
// copied with), ending with a separator.
std::string SensorSetFolder(const std::string& folder, int sensorSet);

// A file of a folder by name, whatever its letter case on disk; the name as given when no entry
// matches.
std::string FindFileInFolder(const std::string& folder, const std::string& name);

// The path of a sensor-set file: in the set's folder when the set is 1 or more, else in the
// install folder itself.
std::string SensorSetFilePath(ProgramState& state, int sensorSet, const std::string& name);
