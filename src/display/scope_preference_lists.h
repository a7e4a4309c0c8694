// The duration and sampling-rate lists of the auto scope preference dialog.
#pragma once

#include <array>
#include <string>
#include <vector>

// The monitor durations the dialog offers. With the logger's list: 1 s to 10 days, ending at
// "5 hours" when a motion sensor is on one of channels 1-4. Without it, by the input's last duration
// index: from 4 the first five, from 5 "1 min" as well, from 6 all of them.
std::vector<std::string> PreferenceDurationList(bool loggerList, bool motionSensor, int lastDurationIndex);

// The sampling rates the dialog offers with the logger's list. Variant 5 has ten, and five more for a
// high-rate logger (the logger-kind flag) or a high-rate sensor; other variants have thirteen, and four
// more unless the view restricts the high rates. The texts keep their spacing.
std::vector<std::string> PreferenceRateList(int loggerVariant, bool highRateLogger,
                                            const std::array<int, 4>& channelSensors, bool highRateRestriction);

// The sensor codes that open variant 5's high-rate entries.
inline constexpr std::array<int, 6> kHighRateSensors = {83, 124, 162, 204, 254, 354};
// The sensor kind of a motion sensor (its durations end at 5 hours).
inline constexpr int kMotionSensorKind = 16;
