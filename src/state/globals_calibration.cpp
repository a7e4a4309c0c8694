// Shared state of the sensor set-ups, the calibrations and the sensor identification.
#include "state/globals_calibration.h"

#include "state/program_state.h"

int& g_ReferenceMeasurement = state_detail::theProgramState.calibration.referenceMeasurement;
int& g_ReferenceReadingTaken = state_detail::theProgramState.calibration.referenceReadingTaken;
std::array<int, 5>& g_SavedChannelSensor = state_detail::theProgramState.calibration.savedChannelSensor;
int& g_DisplayModeToRestore = state_detail::theProgramState.calibration.displayModeToRestore;
int& g_AutoDisplayDigitalMeters = state_detail::theProgramState.calibration.autoDisplayDigitalMeters;

std::array<int, 3>& g_CalibrationSensor = state_detail::theProgramState.calibration.calibrationSensor;
int& g_CalibrationChannel = state_detail::theProgramState.calibration.calibrationChannel;
int& g_CalibrationPoint = state_detail::theProgramState.calibration.calibrationPoint;
int& g_CalibrationFirstPoint = state_detail::theProgramState.calibration.calibrationFirstPoint;
int& g_CalibrationFirstStep = state_detail::theProgramState.calibration.calibrationFirstStep;
int& g_CalibrationPaused = state_detail::theProgramState.calibration.calibrationPaused;
int& g_CalibrationStepIndex = state_detail::theProgramState.calibration.calibrationStepIndex;
std::array<int, 3>& g_CalibrationChannelFlags = state_detail::theProgramState.calibration.calibrationChannelFlags;
std::array<int, 6>& g_CalibrationChoice = state_detail::theProgramState.calibration.calibrationChoice;
std::array<int, 3>& g_CalibrationSumCounts = state_detail::theProgramState.calibration.calibrationSumCounts;
std::array<double, 3>& g_CalibrationSums = state_detail::theProgramState.calibration.calibrationSums;
int& g_BoxCalibrationRunning = state_detail::theProgramState.calibration.boxCalibrationRunning;
int& g_CalibrationStepFlag = state_detail::theProgramState.calibration.calibrationStepFlag;
int& g_SystemFileTimerAllowed = state_detail::theProgramState.calibration.systemFileTimerAllowed;
int& g_SystemFileSaveSwitch = state_detail::theProgramState.calibration.systemFileSaveSwitch;
int& g_FixedDisplaySwitch = state_detail::theProgramState.calibration.fixedDisplaySwitch;
int& g_LoggerSetupFromCalibration = state_detail::theProgramState.calibration.loggerSetupFromCalibration;

std::array<int, 8>& g_AutoSensorIdFlags = state_detail::theProgramState.calibration.autoSensorIdFlags;
std::array<int, 8>& g_AutoSensorIdCandidates = state_detail::theProgramState.calibration.autoSensorIdCandidates;
std::string& g_AutoSensorIdTitle = state_detail::theProgramState.calibration.autoSensorIdTitle;

std::array<int, 4>& g_ChannelZeroFlags = state_detail::theProgramState.calibration.channelZeroFlags;
std::array<int, 4>& g_ChannelManualChoice = state_detail::theProgramState.calibration.channelManualChoice;
std::array<int, 4>& g_LoggerOptionFlags = state_detail::theProgramState.calibration.loggerOptionFlags;

void RestoreCalibrationGlobals() { Program().calibration = CalibrationState{}; }
