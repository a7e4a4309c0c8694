// Load-time values of the alarms' settings and run-time state.
#include "state/globals_alarms.h"

#include "state/program_state.h"

int& g_AlarmHighEnabled = state_detail::theProgramState.alarms.alarmHighEnabled;
int& g_AlarmLowEnabled = state_detail::theProgramState.alarms.alarmLowEnabled;
double& g_AlarmHighThreshold = state_detail::theProgramState.alarms.alarmHighThreshold;
double& g_AlarmLowThreshold = state_detail::theProgramState.alarms.alarmLowThreshold;
int16_t& g_AlarmHighStage = state_detail::theProgramState.alarms.alarmHighStage;
int16_t& g_AlarmLowStage = state_detail::theProgramState.alarms.alarmLowStage;
double& g_AlarmHighValue = state_detail::theProgramState.alarms.alarmHighValue;
double& g_AlarmLowValue = state_detail::theProgramState.alarms.alarmLowValue;
int& g_AlarmHighSoundIndex = state_detail::theProgramState.alarms.alarmHighSoundIndex;
int& g_AlarmLowSoundIndex = state_detail::theProgramState.alarms.alarmLowSoundIndex;

void RestoreAlarmGlobals() { Program().alarms = AlarmState{}; }
