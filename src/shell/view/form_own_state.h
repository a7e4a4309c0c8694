// The state only the view keeps, grouped by what uses it. A fresh value of each holds what the program
// starts with.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "state/display_state.h"
#include "state/logger_smoothing.h"
#include "state/tool_state.h"

// A calibration run: the calibration command, its dialogs and timers 11 to 14, the box calibration, and
// what a sensor set-up keeps for after it.
// Replaces g_SavedChannelSensor, g_DisplayModeToRestore, g_CalibrationSensor, g_CalibrationChannel,
// g_CalibrationPoint, g_CalibrationFirstPoint, g_CalibrationFirstStep, g_CalibrationPaused,
// g_CalibrationStepIndex, g_CalibrationChannelFlags, g_CalibrationChoice, g_CalibrationSumCounts,
// g_CalibrationSums, g_BoxCalibrationRunning, g_CalibrationStepFlag, g_SystemFileTimerAllowed,
// g_LoggerSetupFromCalibration.
struct CalibrationRun {
    std::array<int, 5> savedChannelSensor{};  // the channel sensors kept during a calibration
    int displayModeToRestore = 0;             // the display mode a set-up keeps for after its calibration
    std::array<int, 3> calibrationSensor{};   // the sensor being calibrated, per channel 1 to 3
    int calibrationChannel = 1;               // the channel under calibration, 1 to 3
    int calibrationPoint = 0;                 // the point being measured, 1 to 3
    int calibrationFirstPoint = 0;            // the first point starts from the sensor's first reference value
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
    int loggerSetupFromCalibration = 0;  // the logger set-up runs for the calibration command
};

// The sensor set-up dialogs' own choices.
// Replaces g_AutoDisplayDigitalMeters, g_ChannelZeroFlags, g_ChannelManualChoice, g_LoggerOptionFlags.
struct SensorSetupOptions {
    int autoDisplayDigitalMeters = 0;          // "Auto Display Select": 1 "Digital Meters", 0 "MultiScope"
    std::array<int, 4> channelZeroFlags{};     // "Zeroing": channels 1 to 4 to zero
    std::array<int, 4> channelManualChoice{};  // channels 1 to 4 whose sensor the user chose
    std::array<int, 4> loggerOptionFlags{};    // sound level, light, temperature, relative humidity
};

// The sensor chosen for each channel 1 to 5 (index 0 to 4): its group and position in it; and by sensor
// type (0 to 20) whether smoothing is on by default.
// Replaces g_ChannelGroupChoice, g_ChannelSlotChoice, g_TypeSmoothing.
struct ChannelSensorChoice {
    std::array<int, 5> channelGroupChoice{};
    std::array<int, 5> channelSlotChoice{};
    std::array<int, 21> typeSmoothing{};
};

// The photogate experiments (the capture loop of "Velocity && Acceleration Experiments") and the
// kinematics graph of a picket fence or smart pulley on channel 1.
// Replaces g_PhotogateLength, g_PhotogateGateCount, g_PhotogateEdges, g_PhotogateSpacing,
// g_PhotogateMotion, g_PhotogateCheck, g_PhotogateResult.
struct PhotogateTool {
    double photogateLength = 0.1;  // length of the object in metres
    int photogateGateCount = 1;    // 1 or 2 gates
    // Blocked intervals: one slot cleared only with the table, then three (start, end) pairs.
    std::array<int, 7> photogateEdges{};
    double photogateSpacing = 0;  // metres between the fence's edges
    PhotogateMotionState photogateMotion{};
    int photogateCheck = 0;   // check the logic-sensor edges of channels 1 and 2 after a logger stop
    int photogateResult = 0;  // 1 good, 2 wrong
};

// The heat tools' differences of the last calculation and the cooling-curve alignment.
// Replaces g_HeatTimeDifference, g_HeatTemperatureDifference, g_AlignmentChangedTimeBase.
struct HeatTool {
    double heatTimeDifference = 0;         // seconds
    double heatTemperatureDifference = 0;  // degrees
    int alignmentChangedTimeBase = 0;      // switching the alignment off restores the time base
};

// The scope and generator switches' own flags.
// Replaces g_LoggerStopSeen, g_FullDuplex, g_FadeOutRunning, g_DuplexCaptureOpened.
struct ScopeSwitchFlags {
    int loggerStopSeen = 0;       // the logger's stop was seen (a scope press clears it)
    int fullDuplex = 0;           // the soundcard records and plays at once (the duplex check at start-up)
    int fadeOutRunning = 0;       // the generator's fade-out runs until its output closes
    int duplexCaptureOpened = 0;  // the generator switch opened the wave input and must close it
};

// What the ECG noise removal and the slow-sensor smoothing keep from block to block.
// Replaces g_EcgFilter, g_EcgFirstBlock, g_SlowSensorWindows.
struct LoggerSmoothing {
    std::array<EcgChannelFilter, 5> ecgFilter{};           // channels 1 to 5
    std::array<int, 5> ecgFirstBlock{};                    // set by the run start, cleared after the first block
    std::array<SlowSensorWindows, 4> slowSensorWindows{};  // channels 1 to 4
};

// The form's look: the measured font heights, the slider limits and the generator indicators.
// Replaces g_FontHeightBold, g_FontHeightLarge, g_FontHeightHuge, g_FontHeightCaption, g_SliderMin,
// g_SliderMax, g_GeneratorAmplitudeCode.
struct FormLook {
    int fontHeightBold = 14;     // font 1
    int fontHeightLarge = 25;    // font 2
    int fontHeightHuge = 15;     // font 13
    int fontHeightCaption = 10;  // font 10
    int sliderMin = -80;         // vertical slider limits
    int sliderMax = 80;
    std::array<unsigned, 2> generatorAmplitudeCode{0, 0};  // generator amplitudes as 16-bit sample amplitudes
};

// What the view's set-up leaves for later commands.
// Replaces g_DigitalTimer, g_GeneratorEnvelope, g_GainTuningResult, g_SensorListLoadEnabled.
struct FormSetup {
    int digitalTimer = 0;                    // the digital-timer variant's flag
    std::vector<float> generatorEnvelope{};  // decay envelope of the generator (its length too)
    int gainTuningResult = 0;                // cleared by "Gain &Tuning..."
    int sensorListLoadEnabled = 1;           // command 33243 is offered
};
