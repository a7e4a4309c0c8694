// Shared state of the sensor set-ups, the calibrations and the sensor identification.
#include "state/globals_calibration.h"

int g_ReferenceMeasurement;
int g_ReferenceReadingTaken;
std::array<int, 5> g_SavedChannelSensor;
int g_DisplayModeToRestore;
int g_AutoDisplayDigitalMeters;

std::array<int, 3> g_CalibrationSensor;
int g_CalibrationChannel = 1;
int g_CalibrationPoint;
int g_CalibrationFirstPoint;
int g_CalibrationFirstStep;
int g_CalibrationPaused;
int g_CalibrationStepIndex;
std::array<int, 3> g_CalibrationChannelFlags;
std::array<int, 6> g_CalibrationChoice;
std::array<int, 3> g_CalibrationSumCounts;
std::array<double, 3> g_CalibrationSums;
int g_BoxCalibrationRunning;
int g_CalibrationStepFlag;
int g_SystemFileTimerAllowed = 1;
int g_SystemFileSaveSwitch;
int g_FixedDisplaySwitch;
int g_LoggerSetupFromCalibration;

std::array<int, 8> g_AutoSensorIdFlags = {1, 0, 0, 0, 0, 0, 0, 0};
std::array<int, 8> g_AutoSensorIdCandidates;
std::string g_AutoSensorIdTitle = "Auto Sensor ID";

std::array<int, 4> g_ChannelZeroFlags;
std::array<int, 4> g_ChannelManualChoice;
std::array<int, 4> g_LoggerOptionFlags;

void RestoreCalibrationGlobals() {
    g_ReferenceMeasurement = 0;
    g_ReferenceReadingTaken = 0;
    g_SavedChannelSensor = {};
    g_DisplayModeToRestore = 0;
    g_AutoDisplayDigitalMeters = 0;
    g_CalibrationSensor = {};
    g_CalibrationChannel = 1;
    g_CalibrationPoint = 0;
    g_CalibrationFirstPoint = 0;
    g_CalibrationFirstStep = 0;
    g_CalibrationPaused = 0;
    g_CalibrationStepIndex = 0;
    g_CalibrationChannelFlags = {};
    g_CalibrationChoice = {};
    g_CalibrationSumCounts = {};
    g_CalibrationSums = {};
    g_BoxCalibrationRunning = 0;
    g_CalibrationStepFlag = 0;
    g_SystemFileTimerAllowed = 1;
    g_SystemFileSaveSwitch = 0;
    g_FixedDisplaySwitch = 0;
    g_LoggerSetupFromCalibration = 0;
    g_AutoSensorIdFlags = {1, 0, 0, 0, 0, 0, 0, 0};
    g_AutoSensorIdCandidates = {};
    g_AutoSensorIdTitle = "Auto Sensor ID";
    g_ChannelZeroFlags = {};
    g_ChannelManualChoice = {};
    g_LoggerOptionFlags = {};
}
