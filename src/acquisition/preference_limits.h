// The rules of the Preference (Duration) button: which rate and duration pairs are allowed, and the rate limits by channel count.
#pragma once

#include <cstdint>
#include <string>

inline const std::string kTooLargePairText =
    "You may have choosen too large monitor duration or sampling rate. We will offer the largest time duration "
    "allowed under this samping rate. Otherwise, kindly please re-select the values.";
inline const std::string kSelectOscModeText = "Please select Osc mode for this sampling rate!";
inline const std::string kSelectOscModeTitle = "qLinker Kyr";
inline const std::string kAutoStopInOscModeText =
    "Please stop manually. AutoStopScope not applicable in oscilloscope mode. ";

// The position of a rate index in the auto-preference dialog's rate list. Variant 5 lists 500 Hz
// (index 12) at position 4: indexes 0-3 keep their number, 4-11 move up by one.
int RatePositionOfIndex(int loggerVariant, int rateIndex);
// The rate index of a list position (the inverse of the above). Variant 5's list goes on to position
// 14 with the high-rate entries; positions 10 to 12 are indexes 9 to 11, and 13 and 14, which no index
// of their own follows, take index 11.
int RateIndexOfPosition(int loggerVariant, int position);

// The duration and rate pair the user chose, after the logger's limits.
struct DurationRatePair {
    int durationIndex = 0;
    int ratePosition = 0;
    bool tooLarge = false;  // the pair broke a limit: the message is shown
};
// The highest rate position a duration index allows (-1: no limit) and the highest duration index a
// rate position allows (-1: no limit).
int RatePositionLimit(int durationIndex);
int DurationIndexLimit(int ratePosition);
// Checks the pair; a pair too large for a position from 4 up gets that position's longest duration.
DurationRatePair LimitDurationRatePair(int durationIndex, int ratePosition);

// What the rate limits of the preference look at.
struct RateLimitInputs {
    int rateHz = 0;
    int rateIndex = 0;
    bool oscMode = false;
    bool usbInput = false;
    bool olderInterfaceBox = false;  // g_InterfaceKind set
    int activeChannels = 0;
};
struct RateLimitResult {
    int rateHz = 0;
    int rateIndex = 0;
    bool askForOscMode = false;  // "Please select Osc mode for this sampling rate!"
};
RateLimitResult LimitRateByChannels(const RateLimitInputs& in);

// Words of the upload's recording ring for a rate and duration: rate x duration, but never below a
// floor that covers the recording thread's pauses, nor above 4,000,000.
inline constexpr int64_t kUploadRingFloor = 65536;
inline constexpr int64_t kUploadRingCeiling = 4000000;
int64_t UploadRingCapacity(double rateHz, int durationSeconds);
