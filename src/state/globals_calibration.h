// Shared state of the sensor set-ups, the calibrations and the sensor identification: what the set-up
// commands, the calibration dialogs, the view's timers and the block processing hand each other.
#pragma once

#include <array>
#include <string>

// The box's first set-up (its reference check is g_ReferenceCheckDone of the quick settings).
extern int g_ReferenceMeasurement;               // the first box set-up measures the box's reference with sensor 654
extern int g_ReferenceReadingTaken;              // a block of the box arrived while it measured
extern std::array<int, 5> g_SavedChannelSensor;  // the channel sensors kept during a calibration
extern int g_DisplayModeToRestore;               // the display mode a set-up keeps for after its calibration
extern int g_AutoDisplayDigitalMeters;           // "Auto Display Select": 1 "Digital Meters", 0 "MultiScope"

// A calibration run (the calibration command, its dialogs and timers 11 to 14).
extern std::array<int, 3> g_CalibrationSensor;  // the sensor being calibrated, per channel 1 to 3
extern int g_CalibrationChannel;                // the channel under calibration, 1 to 3
extern int g_CalibrationPoint;                  // the point being measured, 1 to 3
extern int g_CalibrationFirstPoint;             // the first point starts from the sensor's first reference value
extern int g_CalibrationFirstStep;
extern int g_CalibrationPaused;     // a calibration dialog is open: the step timers wait
extern int g_CalibrationStepIndex;  // 0 at a box calibration's end, 1 once its points are shown
extern std::array<int, 3> g_CalibrationChannelFlags;
extern std::array<int, 6> g_CalibrationChoice;     // the calibration state words of channels 1 to 6
extern std::array<int, 3> g_CalibrationSumCounts;  // the per-channel measured sums
extern std::array<double, 3> g_CalibrationSums;
extern int g_BoxCalibrationRunning;  // the box calibration runs from timer 11
extern int g_CalibrationStepFlag;
extern int g_SystemFileTimerAllowed;      // timer 16 (kpx.ini 180 s after a box calibration) may be started
extern int g_SystemFileSaveSwitch;        // agt.ini: write kpx.ini after a box calibration
extern int g_FixedDisplaySwitch;          // agt.ini: a box calibration keeps the current display mode
extern int g_LoggerSetupFromCalibration;  // the logger set-up runs for the calibration command

// The range question of an identified sensor.
extern std::array<int, 8> g_AutoSensorIdFlags;       // the first is 1 when the dialog opens
extern std::array<int, 8> g_AutoSensorIdCandidates;  // sensor codes of the ranges
extern std::string g_AutoSensorIdTitle;

// The channel-choice dialogs and the logger set-up's own options.
extern std::array<int, 4> g_ChannelZeroFlags;     // "Zeroing": channels 1 to 4 to zero
extern std::array<int, 4> g_ChannelManualChoice;  // channels 1 to 4 whose sensor the user chose
extern std::array<int, 4> g_LoggerOptionFlags;    // sound level, light, temperature, relative humidity

// Restores every global above to its load-time value.
void RestoreCalibrationGlobals();
