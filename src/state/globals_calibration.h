// Shared state of the sensor set-ups, the calibrations and the sensor identification: what the set-up
// commands, the calibration dialogs, the view's timers and the block processing hand each other.
#pragma once

#include <array>
#include <string>


// CalibrationState: replaces g_ReferenceMeasurement, g_ReferenceReadingTaken, g_SavedChannelSensor, g_DisplayModeToRestore, g_AutoDisplayDigitalMeters, g_CalibrationSensor, g_CalibrationChannel, g_CalibrationPoint, g_CalibrationFirstPoint, g_CalibrationFirstStep, g_CalibrationPaused, g_CalibrationStepIndex, g_CalibrationChannelFlags, g_CalibrationChoice, g_CalibrationSumCounts, g_CalibrationSums, g_BoxCalibrationRunning, g_CalibrationStepFlag, g_SystemFileTimerAllowed, g_SystemFileSaveSwitch, g_FixedDisplaySwitch, g_LoggerSetupFromCalibration, g_AutoSensorIdFlags, g_AutoSensorIdCandidates, g_AutoSensorIdTitle, g_ChannelZeroFlags, g_ChannelManualChoice, g_LoggerOptionFlags.
struct CalibrationState {
    // The box's first set-up (its reference check is g_ReferenceCheckDone of the quick settings).
    int referenceMeasurement = 0;             // the first box set-up measures the box's reference with sensor 654
    int referenceReadingTaken = 0;            // a block of the box arrived while it measured
    std::array<int, 5> savedChannelSensor{};  // the channel sensors kept during a calibration
    int displayModeToRestore = 0;             // the display mode a set-up keeps for after its calibration
    int autoDisplayDigitalMeters = 0;         // "Auto Display Select": 1 "Digital Meters", 0 "MultiScope"
    // A calibration run (the calibration command, its dialogs and timers 11 to 14).
    std::array<int, 3> calibrationSensor{};  // the sensor being calibrated, per channel 1 to 3
    int calibrationChannel = 1;              // the channel under calibration, 1 to 3
    int calibrationPoint = 0;                // the point being measured, 1 to 3
    int calibrationFirstPoint = 0;           // the first point starts from the sensor's first reference value
    int calibrationFirstStep = 0;
    int calibrationPaused = 0;     // a calibration dialog is open: the step timers wait
    int calibrationStepIndex = 0;  // 0 at a box calibration's end, 1 once its points are shown
    std::array<int, 3> calibrationChannelFlags{};
    std::array<int, 6> calibrationChoice{};     // the calibration state words of channels 1 to 6
    std::array<int, 3> calibrationSumCounts{};  // the per-channel measured sums
    std::array<double, 3> calibrationSums{};
    int boxCalibrationRunning = 0;  // the box calibration runs from timer 11
    int calibrationStepFlag = 0;
    int systemFileTimerAllowed = 1;      // timer 16 (kpx.ini 180 s after a box calibration) may be started
    int systemFileSaveSwitch = 0;        // agt.ini: write kpx.ini after a box calibration
    int fixedDisplaySwitch = 0;          // agt.ini: a box calibration keeps the current display mode
    int loggerSetupFromCalibration = 0;  // the logger set-up runs for the calibration command
    // The range question of an identified sensor.
    std::array<int, 8> autoSensorIdFlags{1, 0, 0, 0, 0, 0, 0, 0};  // the first is 1 when the dialog opens
    std::array<int, 8> autoSensorIdCandidates{};                   // sensor codes of the ranges
    std::string autoSensorIdTitle = "Auto Sensor ID";
    // The channel-choice dialogs and the logger set-up's own options.
    std::array<int, 4> channelZeroFlags{};     // "Zeroing": channels 1 to 4 to zero
    std::array<int, 4> channelManualChoice{};  // channels 1 to 4 whose sensor the user chose
    std::array<int, 4> loggerOptionFlags{};    // sound level, light, temperature, relative humidity
    bool operator==(const CalibrationState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreCalibrationGlobals();
