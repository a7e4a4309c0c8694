// The alarms' settings.
#pragma once

#include <cstdint>

// AlarmState: replaces g_AlarmHighEnabled, g_AlarmLowEnabled, g_AlarmHighThreshold, g_AlarmLowThreshold.
struct AlarmState {
    // Settings of the "Alarm Settings" dialog, upper and lower alarm on channel 1.
    int alarmHighEnabled = 0;
    int alarmLowEnabled = 0;
    double alarmHighThreshold = 0;
    double alarmLowThreshold = 0;
    bool operator==(const AlarmState&) const = default;
};
