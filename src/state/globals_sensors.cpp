// Shared state of the sensor catalogue: names, units, ranges and slots by sensor code.
#include "state/globals_sensors.h"

std::array<std::string, kSensorCodeCount> g_SensorName;
std::array<std::string, kSensorCodeCount> g_SensorUnit;
std::array<int, kSensorCodeCount> g_SensorDecimals;
std::array<double, kSensorCodeCount> g_SensorMin;
std::array<double, kSensorCodeCount> g_SensorMax;
std::array<int, kSensorCodeCount> g_SensorCodeBySlot;
std::array<std::array<std::string, kSensorCodeCount>, 2> g_ConversionSensorNames;
std::array<std::string, kSensorGroupCount> g_SensorGroupName;
int g_MaxSensorCode;
std::array<int, 5> g_ChannelGroupChoice;
std::array<int, 5> g_ChannelSlotChoice;
std::array<int, 21> g_TypeCalibrationPoints;
std::array<int, 21> g_TypeSmoothing;
int g_SensorListVersion;
int g_SystemFileVersion;

void RestoreSensorGlobals() {
    for (auto& s : g_SensorName) s.clear();
    for (auto& s : g_SensorUnit) s.clear();
    g_SensorDecimals.fill(0);
    g_SensorMin.fill(0);
    g_SensorMax.fill(0);
    g_SensorCodeBySlot.fill(0);
    for (auto& table : g_ConversionSensorNames)
        for (auto& s : table) s.clear();
    for (auto& s : g_SensorGroupName) s.clear();
    g_MaxSensorCode = 0;
    g_ChannelGroupChoice.fill(0);
    g_ChannelSlotChoice.fill(0);
    g_TypeCalibrationPoints.fill(0);
    g_TypeSmoothing.fill(0);
    g_SensorListVersion = 0;
    g_SystemFileVersion = 0;
}

namespace {
const bool kSensorGlobalsLoaded = (RestoreSensorGlobals(), true);
}  // namespace
