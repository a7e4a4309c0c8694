// The alarms' settings and run-time state.
#pragma once

#include <cstdint>


// AlarmState: replaces g_AlarmHighEnabled, g_AlarmLowEnabled, g_AlarmHighThreshold, g_AlarmLowThreshold, g_AlarmHighStage, g_AlarmLowStage, g_AlarmHighValue, g_AlarmLowValue, g_AlarmHighSoundIndex, g_AlarmLowSoundIndex.
struct AlarmState {
    // Settings of the "Alarm Settings" dialog, upper and lower alarm on channel 1.
    int alarmHighEnabled = 0;
    int alarmLowEnabled = 0;
    double alarmHighThreshold = 0;
    double alarmLowThreshold = 0;
    // State of the alarm check: 0 quiet, 1 the first block after firing, 2 afterwards; the block value
    // the log records; the position in the sound list.
    int16_t alarmHighStage = 0;
    int16_t alarmLowStage = 0;
    double alarmHighValue = 0;
    double alarmLowValue = 0;
    int alarmHighSoundIndex = 0;
    int alarmLowSoundIndex = 0;
    bool operator==(const AlarmState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreAlarmGlobals();
