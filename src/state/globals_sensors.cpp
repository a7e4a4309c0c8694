// Shared state of the sensor catalogue: names, units, ranges and slots by sensor code.
#include "state/globals_sensors.h"

#include "state/program_state.h"

std::array<std::string, kSensorCodeCount>& g_SensorName = state_detail::theProgramState.sensors.sensorName;
std::array<std::string, kSensorCodeCount>& g_SensorUnit = state_detail::theProgramState.sensors.sensorUnit;
std::array<int, kSensorCodeCount>& g_SensorDecimals = state_detail::theProgramState.sensors.sensorDecimals;
std::array<double, kSensorCodeCount>& g_SensorMin = state_detail::theProgramState.sensors.sensorMin;
std::array<double, kSensorCodeCount>& g_SensorMax = state_detail::theProgramState.sensors.sensorMax;
std::array<int, kSensorCodeCount>& g_SensorCodeBySlot = state_detail::theProgramState.sensors.sensorCodeBySlot;
std::array<std::array<std::string, kSensorCodeCount>, 2>& g_ConversionSensorNames =
    state_detail::theProgramState.sensors.conversionSensorNames;
std::array<std::string, kSensorGroupCount>& g_SensorGroupName = state_detail::theProgramState.sensors.sensorGroupName;
int& g_MaxSensorCode = state_detail::theProgramState.sensors.maxSensorCode;
std::array<int, 5>& g_ChannelGroupChoice = state_detail::theProgramState.sensors.channelGroupChoice;
std::array<int, 5>& g_ChannelSlotChoice = state_detail::theProgramState.sensors.channelSlotChoice;
std::array<int, 21>& g_TypeCalibrationPoints = state_detail::theProgramState.sensors.typeCalibrationPoints;
std::array<int, 21>& g_TypeSmoothing = state_detail::theProgramState.sensors.typeSmoothing;
int& g_SensorListVersion = state_detail::theProgramState.sensors.sensorListVersion;
int& g_SystemFileVersion = state_detail::theProgramState.sensors.systemFileVersion;

void RestoreSensorGlobals() { Program().sensors = SensorCatalogue{}; }
