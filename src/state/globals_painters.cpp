// Shared state of the scope painters: per-channel scale state, view options, texts and flags they show.
#include "state/globals_painters.h"

std::array<float, 6> g_ChannelStartSample;
std::array<float, 6> g_ChannelPrevTimeSpan;
std::array<std::array<float, 6>, 6> g_ChannelAmpDivTable;
std::array<int, 6> g_ChannelAmpStep;
std::array<int, 6> g_ChannelSliderPos;
std::array<float, 6> g_ChannelVisibleMin;
std::array<float, 6> g_ChannelVisibleMax;
std::array<int, 6> g_ChannelGroupIndex;
float g_AxisLeftTime;
float g_AxisRightTime;
int g_ViewChanged;
int g_SeparateTimeBase;
int g_ShowGrid;
int g_ThickTraces;
int g_NonLinearInterpolation;
int g_AutoStatistics;
int g_ThreeDEffect;
int g_LogicScopeOn;
int g_Ch4Internal;
int g_ChannelA;
int g_ChannelB;
std::string g_ScopeTitle;
std::string g_DeviceTitle;
int g_AlarmHighActive, g_AlarmLowActive;
int g_AlarmHighRepeat, g_AlarmLowRepeat;
std::string g_AlarmHighDisplayText, g_AlarmLowDisplayText;
int g_BoxSignalPresent;
int g_EmfSensorPresent;
int g_EmfCalibrationRunning;
FitResultState FitResult;
int g_StatisticsShown;
std::array<int, 4> g_MeasurementPoints;
std::string g_UnitDisplayText;
std::array<unsigned, 2> g_GeneratorAmplitudeCode;
float g_StatsPeakToPeak;
std::array<float, 6> g_StatsAverage;
float g_FrequencyEstimate;
int g_TriggerTrace;
int g_AveragedChannel;
int g_SweepAveraging;
std::array<double, 6> g_LogicThreshold;
int g_ClearXYPending;
std::array<float, 5> g_MeterDisplayValue;
TextMetrics g_TextMetrics;

void RestorePainterGlobals() {
    g_ChannelStartSample.fill(0);
    g_ChannelPrevTimeSpan.fill(1000);
    for (auto& table : g_ChannelAmpDivTable) table = {0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f};
    g_ChannelAmpStep.fill(0);
    g_ChannelSliderPos.fill(0);
    g_ChannelVisibleMin.fill(0);
    g_ChannelVisibleMax.fill(0);
    g_ChannelGroupIndex.fill(1);
    g_AxisLeftTime = 0;
    g_AxisRightTime = 0;
    g_ViewChanged = 0;
    g_SeparateTimeBase = 0;
    g_ShowGrid = 1;
    g_ThickTraces = 0;
    g_NonLinearInterpolation = 0;
    g_AutoStatistics = 0;
    g_ThreeDEffect = 1;
    g_LogicScopeOn = 0;
    g_Ch4Internal = 0;
    g_ChannelA = 2;
    g_ChannelB = 1;
    g_ScopeTitle.clear();
    g_DeviceTitle.clear();
    g_AlarmHighActive = g_AlarmLowActive = 0;
    g_AlarmHighRepeat = g_AlarmLowRepeat = 0;
    g_AlarmHighDisplayText.clear();
    g_AlarmLowDisplayText.clear();
    g_BoxSignalPresent = 1;
    g_EmfSensorPresent = 1;
    g_EmfCalibrationRunning = 0;
    FitResult = FitResultState{};
    g_StatisticsShown = 0;
    g_MeasurementPoints.fill(0);
    g_UnitDisplayText.clear();
    g_GeneratorAmplitudeCode = {0, 0};
    g_StatsPeakToPeak = 0;
    g_StatsAverage.fill(0);
    g_FrequencyEstimate = 0;
    g_TriggerTrace = 0;
    g_AveragedChannel = 0;
    g_SweepAveraging = 0;
    g_LogicThreshold.fill(2.5);
    g_ClearXYPending = 0;
    g_MeterDisplayValue.fill(0);
    g_TextMetrics = {};
}

namespace {
// Globals hold their load-time values before anything runs.
const bool kRestoredAtLoad = (RestorePainterGlobals(), true);
}  // namespace
