// Shared state of the scope painters: per-channel scale state, view options, texts and flags they show.
#include "state/globals_painters.h"

#include "state/program_state.h"

std::array<float, 6>& g_ChannelStartSample = state_detail::theProgramState.painters.channelStartSample;
std::array<float, 6>& g_ChannelPrevTimeSpan = state_detail::theProgramState.painters.channelPrevTimeSpan;
std::array<std::array<float, 6>, 6>& g_ChannelAmpDivTable = state_detail::theProgramState.painters.channelAmpDivTable;
std::array<int, 6>& g_ChannelAmpStep = state_detail::theProgramState.painters.channelAmpStep;
std::array<int, 6>& g_ChannelSliderPos = state_detail::theProgramState.painters.channelSliderPos;
std::array<float, 6>& g_ChannelVisibleMin = state_detail::theProgramState.painters.channelVisibleMin;
std::array<float, 6>& g_ChannelVisibleMax = state_detail::theProgramState.painters.channelVisibleMax;
std::array<int, 6>& g_ChannelGroupIndex = state_detail::theProgramState.painters.channelGroupIndex;
float& g_AxisLeftTime = state_detail::theProgramState.painters.axisLeftTime;
float& g_AxisRightTime = state_detail::theProgramState.painters.axisRightTime;
int& g_ViewChanged = state_detail::theProgramState.painters.viewChanged;
int& g_SeparateTimeBase = state_detail::theProgramState.painters.separateTimeBase;
int& g_ShowGrid = state_detail::theProgramState.painters.showGrid;
int& g_ThickTraces = state_detail::theProgramState.painters.thickTraces;
int& g_NonLinearInterpolation = state_detail::theProgramState.painters.nonLinearInterpolation;
int& g_AutoStatistics = state_detail::theProgramState.painters.autoStatistics;
int& g_ThreeDEffect = state_detail::theProgramState.painters.threeDEffect;
int& g_LogicScopeOn = state_detail::theProgramState.painters.logicScopeOn;
int& g_Ch4Internal = state_detail::theProgramState.painters.ch4Internal;
int& g_ChannelA = state_detail::theProgramState.painters.channelA;
int& g_ChannelB = state_detail::theProgramState.painters.channelB;
std::string& g_ScopeTitle = state_detail::theProgramState.painters.scopeTitle;
std::string& g_DeviceTitle = state_detail::theProgramState.painters.deviceTitle;
int& g_AlarmHighActive = state_detail::theProgramState.painters.alarmHighActive;
int& g_AlarmLowActive = state_detail::theProgramState.painters.alarmLowActive;
int& g_AlarmHighRepeat = state_detail::theProgramState.painters.alarmHighRepeat;
int& g_AlarmLowRepeat = state_detail::theProgramState.painters.alarmLowRepeat;
std::string& g_AlarmHighDisplayText = state_detail::theProgramState.painters.alarmHighDisplayText;
std::string& g_AlarmLowDisplayText = state_detail::theProgramState.painters.alarmLowDisplayText;
int& g_BoxSignalPresent = state_detail::theProgramState.painters.boxSignalPresent;
int& g_EmfSensorPresent = state_detail::theProgramState.painters.emfSensorPresent;
int& g_EmfCalibrationRunning = state_detail::theProgramState.painters.emfCalibrationRunning;
FitResultState& FitResult = state_detail::theProgramState.painters.fitResult;
int& g_StatisticsShown = state_detail::theProgramState.painters.statisticsShown;
std::array<int, 4>& g_MeasurementPoints = state_detail::theProgramState.painters.measurementPoints;
std::string& g_UnitDisplayText = state_detail::theProgramState.painters.unitDisplayText;
std::array<unsigned, 2>& g_GeneratorAmplitudeCode = state_detail::theProgramState.painters.generatorAmplitudeCode;
float& g_StatsPeakToPeak = state_detail::theProgramState.painters.statsPeakToPeak;
std::array<float, 6>& g_StatsAverage = state_detail::theProgramState.painters.statsAverage;
float& g_FrequencyEstimate = state_detail::theProgramState.painters.frequencyEstimate;
int& g_TriggerTrace = state_detail::theProgramState.painters.triggerTrace;
int& g_AveragedChannel = state_detail::theProgramState.painters.averagedChannel;
int& g_SweepAveraging = state_detail::theProgramState.painters.sweepAveraging;
std::array<double, 6>& g_LogicThreshold = state_detail::theProgramState.painters.logicThreshold;
int& g_ClearXYPending = state_detail::theProgramState.painters.clearXYPending;
std::array<float, 5>& g_MeterDisplayValue = state_detail::theProgramState.painters.meterDisplayValue;
TextMetrics& g_TextMetrics = state_detail::theProgramState.painters.textMetrics;

void RestorePainterGlobals() { Program().painters = PainterState{}; }
