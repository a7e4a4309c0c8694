// Shared state of the scope painters: per-channel scale state, view options, texts and flags they show.
#pragma once

#include <array>
#include <string>
#include <vector>

// The last curve fit, regression and X-Y overlay.
struct FitResultState {
    int linearType = 0;                // 1 polynomial, 2 inverse polynomial, 3 A/X^n, 4 A X^n
    int termCount = 0;                 // terms of the last X-Y least-squares overlay
    std::vector<double> coefficients;  // its coefficients, termCount of them (the constant first)
    double correlation = 0;            // r of the last linear fit or regression
    int nonlinearModel = 0;            // 1 A exp(BX), 2 A(1-exp(BX))+C, 4 A exp(BX)+C, 5 A sin(B(x-C))+D
    int cKnown = 0;                    // the C of A exp(BX) + C was given
    double cValue = 0;
    std::string equationLine1, equationLine2;
    int equationShown = 0;                                // the two result lines are drawn
    double regressionSlope = 0, regressionIntercept = 0;  // the last X-Y regression line
    int overlayModel = 0;                   // the model of the last X-Y non-linear overlay (as nonlinearModel)
    std::vector<double> overlayParameters;  // its A, B, ...
    double overlayKnownC = 0;               // the known C its curve adds, else 0
    double splitX = 0;                      // where the two-segment construction splits the points
    bool operator==(const FitResultState&) const = default;
};

// Character height and average character width of the font last measured.
struct TextMetrics {
    int height = 0;
    int averageWidth = 0;
    bool operator==(const TextMetrics&) const = default;
};

// PainterState: replaces g_ChannelStartSample, g_ChannelPrevTimeSpan, g_ChannelAmpDivTable, g_ChannelAmpStep, g_ChannelSliderPos, g_ChannelVisibleMin, g_ChannelVisibleMax, g_ChannelGroupIndex, g_AxisLeftTime, g_AxisRightTime, g_ViewChanged, g_SeparateTimeBase, g_ShowGrid, g_ThickTraces, g_NonLinearInterpolation, g_AutoStatistics, g_ThreeDEffect, g_LogicScopeOn, g_Ch4Internal, g_ChannelA, g_ChannelB, g_ScopeTitle, g_AlarmHighActive, g_AlarmLowActive, g_AlarmHighRepeat, g_AlarmLowRepeat, g_AlarmHighDisplayText, g_AlarmLowDisplayText, g_EmfSensorPresent, g_EmfCalibrationRunning, FitResult, g_StatisticsShown, g_MeasurementPoints, g_UnitDisplayText, g_StatsPeakToPeak, g_FrequencyEstimate, g_TriggerTrace, g_AveragedChannel, g_LogicThreshold, g_ClearXYPending, g_TextMetrics.
struct PainterState {
    // Per channel 1 to 6 (index 0 to 5).
    std::array<float, 6> channelStartSample{};  // first sample at the plot's left edge
    std::array<float, 6> channelPrevTimeSpan{1000, 1000, 1000,
                                             1000, 1000, 1000};  // the span before the last time-base change
    std::array<std::array<float, 6>, 6> channelAmpDivTable{
        {{0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f},
         {0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f},
         {0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f},
         {0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f},
         {0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f},
         {0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f}}};  // six amp/div steps, coarsest first
    std::array<int, 6> channelAmpStep{};               // index 0 to 5 of the chosen step
    std::array<int, 6> channelSliderPos{};             // vertical offset slider, -80 to 80
    std::array<float, 6> channelVisibleMin{};          // axis ends as last drawn
    std::array<float, 6> channelVisibleMax{};
    std::array<int, 6> channelGroupIndex{1, 1, 1, 1, 1, 1};  // sensor group of channels 1 to 5 for the legend
    float axisLeftTime = 0;                                  // times at the ends of the last full-width time axis
    float axisRightTime = 0;
    int viewChanged = 0;  // scales or positions changed since the last trace paint
    // View options.
    int separateTimeBase = 0;        // "Separate Time-Base for Each Channel"
    int showGrid = 1;                // "&Grid"
    int thickTraces = 0;             // "Thick" trace pens
    int nonLinearInterpolation = 0;  // "Non-Linear" interpolation of a zoomed-in screen
    int autoStatistics = 0;          // automatic statistics readouts ("D_HZVOLT", kept in the data file)
    int threeDEffect = 1;            // bevel frames with highlight and shadow
    int logicScopeOn = 0;            // mode 12 shows the logic scope; view commands and loads clear it
    int ch4Internal = 0;             // logger channel 4 is the internal channel
    int channelA = 2;                // the channel pair (1 to 6) of display modes 64 to 67
    int channelB = 1;
    // Texts and flags the scope painter shows.
    std::string scopeTitle{};
    int alarmHighActive = 0;
    int alarmLowActive = 0;
    int alarmHighRepeat = 0;
    int alarmLowRepeat = 0;
    std::string alarmHighDisplayText{};
    std::string alarmLowDisplayText{};
    int emfSensorPresent = 1;
    int emfCalibrationRunning = 0;
    FitResultState fitResult{};
    int statisticsShown = 0;
    std::array<int, 4> measurementPoints{};  // x1, y1, x2, y2 in back-buffer pixels
    std::string unitDisplayText{};           // the unit text after the last unit-font choice
    // The automatic statistics readouts: the last peak-to-peak value (the gain tuning reads it), in physical
    // units, and the last frequency told from mean crossings, in hertz, which "Statistics" and the sine fit share.
    float statsPeakToPeak = 0;
    float frequencyEstimate = 0;
    // The logger oscilloscope's sweep display, set before each trace and read by the trace primitives.
    int triggerTrace = 0;     // the trace being drawn is the trigger source channel
    int averagedChannel = 0;  // the trace being drawn, 1 to 5
    std::array<double, 6> logicThreshold{2.5, 2.5, 2.5, 2.5,
                                         2.5, 2.5};  // per channel (n at n - 1): a logic trace is high from here on
    int clearXYPending = 0;                          // the next X-Y paint clears the plot first
    TextMetrics textMetrics{};
    bool operator==(const PainterState&) const = default;
};
