// Shared state read from the sensor-set files: versions, calibration points, the auto-ID tables.
#include "state/globals_sensor_files.h"

int g_SensorGroupCount;
SensorSetVersion g_SensorListVersions;
SensorSetVersion g_SystemFileVersions;
SensorSetVersion g_AutoIdVersions;
std::array<double, 3> g_BoxCalibration;
CalibrationPoints g_FactoryPoints;
std::vector<CalibrationPoints> g_UserPoints(kSensorCodeCount);
std::array<AutoIdEntry, kAutoIdRowCount> g_AutoIdEntries;
std::array<int, 12> g_AutoIdGroupSize;
int g_SensorSetNumber;
std::string g_ClassFilePath;
std::string g_SensorsFilePath;
std::string g_SystemFilePath;

void RestoreSensorFileGlobals() {
    g_SensorGroupCount = 0;
    g_SensorListVersions = {};
    g_SystemFileVersions = {};
    g_AutoIdVersions = {};
    g_BoxCalibration = {};
    g_FactoryPoints = {};
    g_UserPoints.assign(kSensorCodeCount, CalibrationPoints{});
    g_AutoIdEntries = {};
    g_AutoIdGroupSize = {};
    g_SensorSetNumber = 0;
    g_ClassFilePath.clear();
    g_SensorsFilePath.clear();
    g_SystemFilePath.clear();
}
