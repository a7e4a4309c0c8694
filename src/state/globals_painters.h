// Shared state of the scope painters: per-channel scale state, view options, texts and flags they show.
#pragma once

#include <array>
#include <string>
#include <vector>

// Per channel 1 to 6 (index 0 to 5).
extern std::array<float, 6> g_ChannelStartSample;                 // first sample at the plot's left edge
extern std::array<float, 6> g_ChannelPrevTimeSpan;                // the span before the last time-base change
extern std::array<std::array<float, 6>, 6> g_ChannelAmpDivTable;  // six amp/div steps, coarsest first
extern std::array<int, 6> g_ChannelAmpStep;                       // index 0 to 5 of the chosen step
extern std::array<int, 6> g_ChannelSliderPos;                     // vertical offset slider, -80 to 80
extern std::array<float, 6> g_ChannelVisibleMin;                  // axis ends as last drawn
extern std::array<float, 6> g_ChannelVisibleMax;
extern std::array<int, 6> g_ChannelGroupIndex;  // sensor group of channels 1 to 5 for the legend

extern float g_AxisLeftTime;  // times at the ends of the last full-width time axis
extern float g_AxisRightTime;
extern int g_ViewChanged;  // scales or positions changed since the last trace paint

// View options.
extern int g_SeparateTimeBase;        // "Separate Time-Base for Each Channel"
extern int g_ShowGrid;                // "&Grid"
extern int g_ThickTraces;             // "Thick" trace pens
extern int g_NonLinearInterpolation;  // "Non-Linear" interpolation of a zoomed-in screen
extern int g_AutoStatistics;          // automatic statistics readouts ("D_HZVOLT", kept in the data file)
extern int g_ThreeDEffect;            // bevel frames with highlight and shadow
extern int g_LogicScopeOn;            // mode 12 shows the logic scope; view commands and loads clear it
extern int g_Ch4Internal;             // logger channel 4 is the internal channel
extern int g_ChannelA;                // the channel pair (1 to 6) of display modes 64 to 67
extern int g_ChannelB;

// Texts and flags the scope painter shows.
extern std::string g_ScopeTitle;
extern std::string g_DeviceTitle;
extern int g_AlarmHighActive, g_AlarmLowActive;
extern int g_AlarmHighRepeat, g_AlarmLowRepeat;
extern std::string g_AlarmHighDisplayText, g_AlarmLowDisplayText;
extern int g_BoxSignalPresent;  // the sensor box answers
extern int g_EmfSensorPresent;
extern int g_EmfCalibrationRunning;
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
};
extern FitResultState FitResult;
extern int g_StatisticsShown;
extern std::array<int, 4> g_MeasurementPoints;  // x1, y1, x2, y2 in back-buffer pixels
extern std::string g_UnitDisplayText;           // the unit text after the last unit-font choice

extern std::array<unsigned, 2> g_GeneratorAmplitudeCode;  // generator amplitudes as 16-bit sample amplitudes

// The automatic statistics readouts: the last peak-to-peak value (the gain tuning reads it), the mean
// of each channel 1 to 6 (index 0 to 5), both in physical units, and the last frequency told from mean
// crossings, in hertz, which "Statistics" and the sine fit share.
extern float g_StatsPeakToPeak;
extern std::array<float, 6> g_StatsAverage;
extern float g_FrequencyEstimate;

// The logger oscilloscope's sweep display, set before each trace and read by the trace primitives.
extern int g_TriggerTrace;     // the trace being drawn is the trigger source channel
extern int g_AveragedChannel;  // the trace being drawn, 1 to 5
extern int g_SweepAveraging;   // traces averaged over five sweeps (no menu item switches it on)

extern std::array<double, 6> g_LogicThreshold;    // per channel (n at n - 1): a logic trace is high from here on
extern int g_ClearXYPending;                      // the next X-Y paint clears the plot first
extern std::array<float, 5> g_MeterDisplayValue;  // the values the meter panels last showed, channels 1 to 5

// Character height and average character width of the font last measured.
struct TextMetrics {
    int height = 0;
    int averageWidth = 0;
};
extern TextMetrics g_TextMetrics;

// Restores every global above to its load-time value.
void RestorePainterGlobals();
