// Shared state of the sensor catalogue: names, units, ranges and slots by sensor code.
#pragma once

#include <array>
#include <string>

inline constexpr int kSensorCodeCount = 3900;  // 13 groups x 300 slots
inline constexpr int kSensorGroupCount = 13;

extern std::array<std::string, kSensorCodeCount> g_SensorName;
extern std::array<std::string, kSensorCodeCount> g_SensorUnit;
extern std::array<int, kSensorCodeCount> g_SensorDecimals;
extern std::array<double, kSensorCodeCount> g_SensorMin;
extern std::array<double, kSensorCodeCount> g_SensorMax;
extern std::array<int, kSensorCodeCount> g_SensorCodeBySlot;  // group x 300 + position
// Names shown by the two sensor-conversion dialogs.
extern std::array<std::array<std::string, kSensorCodeCount>, 2> g_ConversionSensorNames;
extern std::array<std::string, kSensorGroupCount> g_SensorGroupName;
extern int g_MaxSensorCode;
// Per channel 1 to 5 (index 0 to 4): the chosen sensor group and position in it.
extern std::array<int, 5> g_ChannelGroupChoice;
extern std::array<int, 5> g_ChannelSlotChoice;
// By sensor type (0 to 20): calibration points needed (0 = none) and smoothing on by default.
extern std::array<int, 21> g_TypeCalibrationPoints;
extern std::array<int, 21> g_TypeSmoothing;
// The first version numbers of sensors.txt and kpx.ini, compared at start.
extern int g_SensorListVersion;
extern int g_SystemFileVersion;

// Restores every global above to its load-time value (all empty until the catalogue is read).
void RestoreSensorGlobals();
