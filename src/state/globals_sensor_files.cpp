// Shared state read from the sensor-set files: versions, calibration points, the auto-ID tables.
#include "state/globals_sensor_files.h"

#include "state/program_state.h"

int& g_SensorGroupCount = state_detail::theProgramState.sensorFiles.sensorGroupCount;
SensorSetVersion& g_SensorListVersions = state_detail::theProgramState.sensorFiles.sensorListVersions;
SensorSetVersion& g_SystemFileVersions = state_detail::theProgramState.sensorFiles.systemFileVersions;
SensorSetVersion& g_AutoIdVersions = state_detail::theProgramState.sensorFiles.autoIdVersions;
std::array<double, 3>& g_BoxCalibration = state_detail::theProgramState.sensorFiles.boxCalibration;
CalibrationPoints& g_FactoryPoints = state_detail::theProgramState.sensorFiles.factoryPoints;
std::vector<CalibrationPoints>& g_UserPoints = state_detail::theProgramState.sensorFiles.userPoints;
std::array<AutoIdEntry, kAutoIdRowCount>& g_AutoIdEntries = state_detail::theProgramState.sensorFiles.autoIdEntries;
std::array<int, 12>& g_AutoIdGroupSize = state_detail::theProgramState.sensorFiles.autoIdGroupSize;
int& g_SensorSetNumber = state_detail::theProgramState.sensorFiles.sensorSetNumber;
std::string& g_ClassFilePath = state_detail::theProgramState.sensorFiles.classFilePath;
std::string& g_SensorsFilePath = state_detail::theProgramState.sensorFiles.sensorsFilePath;
std::string& g_SystemFilePath = state_detail::theProgramState.sensorFiles.systemFilePath;

void RestoreSensorFileGlobals() { Program().sensorFiles = SensorFileState{}; }
