// Load-time values of the alarms' settings and run-time state.
#include "state/globals_alarms.h"

int g_AlarmHighEnabled = 0, g_AlarmLowEnabled = 0;
double g_AlarmHighThreshold = 0, g_AlarmLowThreshold = 0;
int16_t g_AlarmHighStage = 0, g_AlarmLowStage = 0;
double g_AlarmHighValue = 0, g_AlarmLowValue = 0;
int g_AlarmHighSoundIndex = 0, g_AlarmLowSoundIndex = 0;

void RestoreAlarmGlobals() {
    g_AlarmHighEnabled = g_AlarmLowEnabled = 0;
    g_AlarmHighThreshold = g_AlarmLowThreshold = 0;
    g_AlarmHighStage = g_AlarmLowStage = 0;
    g_AlarmHighValue = g_AlarmLowValue = 0;
    g_AlarmHighSoundIndex = g_AlarmLowSoundIndex = 0;
}
