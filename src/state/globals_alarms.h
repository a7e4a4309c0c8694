// The alarms' settings and run-time state.
#pragma once

#include <cstdint>

// Settings of the "Alarm Settings" dialog, upper and lower alarm on channel 1.
extern int g_AlarmHighEnabled, g_AlarmLowEnabled;
extern double g_AlarmHighThreshold, g_AlarmLowThreshold;

// State of the alarm check: 0 quiet, 1 the first block after firing, 2 afterwards; the block value
// the log records; the position in the sound list.
extern int16_t g_AlarmHighStage, g_AlarmLowStage;
extern double g_AlarmHighValue, g_AlarmLowValue;
extern int g_AlarmHighSoundIndex, g_AlarmLowSoundIndex;

// Restores every global above to its load-time value.
void RestoreAlarmGlobals();
