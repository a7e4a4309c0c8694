// The Preference (Duration) rules: rate positions, allowed duration and rate pairs, rate limits, the upload ring.
#include <gtest/gtest.h>

#include "acquisition/logger_frames.h"
#include "acquisition/preference_limits.h"

namespace {

TEST(PreferenceLimits, Variant5ListsHalfAKilohertzFourthAndMapsBack) {
    const int positions[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 4};
    for (int index = 0; index <= 12; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(RatePositionOfIndex(5, index), positions[index]);
        EXPECT_EQ(RateIndexOfPosition(5, positions[index]), index);
    }
    EXPECT_EQ(GetLoggerSampleRate(5, RateIndexOfPosition(5, 4)), 500);
    // The high-rate entries 10 to 12 are 20, 24 and 32 kHz; 13 and 14 have no index of their own.
    EXPECT_EQ(GetLoggerSampleRate(5, RateIndexOfPosition(5, 10)), 20000);
    EXPECT_EQ(GetLoggerSampleRate(5, RateIndexOfPosition(5, 12)), 32000);
    EXPECT_EQ(RateIndexOfPosition(5, 13), 11);
    EXPECT_EQ(RateIndexOfPosition(5, 14), 11);
    // Other variants list every index in order.
    EXPECT_EQ(RatePositionOfIndex(3, 12), 12);
    EXPECT_EQ(RateIndexOfPosition(3, 16), 16);
}

TEST(PreferenceLimits, DurationAndRatePairs) {
    struct Case {
        int duration, position;
        bool tooLarge;
        int resultDuration;
    };
    const Case cases[] = {
        {5, 11, true, 4},                        // limit 10 for duration 5; position 11 allows duration 4
        {14, 2, true, 14},                       // too large, but below position 4 the duration stays
        {5, 10, false, 5},                       // at the limit
        {9, 4, false, 9},   {10, 4, true, 9},    // the duration is beyond position 4's limit of 9
        {16, 0, false, 16},                      // 1 Hz may run 2 days
        {16, 1, true, 16},  {3, 16, false, 3},   // 10 s at the fastest rate
        {4, 13, true, 3},   {18, 0, false, 18},  // no limit for 10 days at 1 Hz
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << "/" << c.position);
        const DurationRatePair pair = LimitDurationRatePair(c.duration, c.position);
        EXPECT_EQ(pair.tooLarge, c.tooLarge);
        EXPECT_EQ(pair.durationIndex, c.resultDuration);
        EXPECT_EQ(pair.ratePosition, c.position);
    }
}

TEST(PreferenceLimits, RatesByActiveChannels) {
    struct Case {
        int rate, index, channels;
        bool usb, older, osc;
        int rateOut, indexOut;
        bool ask;
    };
    const Case cases[] = {
        {16000, 8, 4, true, false, false, 10000, 7, false},
        {5000, 5, 4, true, false, false, 10000, 7, false},    // raised as written: 4 channels run at 10 kHz
        {1000, 4, 4, true, false, false, 1000, 4, false},     // below 4001 nothing changes
        {10000, 7, 3, true, false, false, 24000, 10, false},  // raised as written
        {8000, 6, 3, true, false, false, 8000, 6, false},
        {16000, 8, 5, true, false, false, 8000, 6, false},
        {60000, 12, 2, true, false, false, 24000, 10, false},
        {50000, 12, 2, true, false, false, 50000, 12, false},
        {32000, 11, 1, true, false, false, 32000, 11, false},
        {200000, 16, 1, true, false, false, 24000, 10, true},
        {200000, 16, 4, true, false, false, 10000, 7, true},
        {200000, 16, 4, true, false, true, 200000, 16, false},  // oscilloscope mode keeps its rate
        {32000, 11, 2, true, true, false, 24000, 10, false},    // the older box
        {20000, 9, 3, false, true, false, 16000, 8, false},     // the older box outside USB input
        {20000, 9, 4, false, false, false, 20000, 9, false},    // no box rules outside USB input
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        const RateLimitResult out = LimitRateByChannels({c.rate, c.index, c.osc, c.usb, c.older, c.channels});
        EXPECT_EQ(out.rateHz, c.rateOut);
        EXPECT_EQ(out.rateIndex, c.indexOut);
        EXPECT_EQ(out.askForOscMode, c.ask);
    }
}

TEST(PreferenceLimits, TheUploadRingHasAFloorAndACeiling) {
    EXPECT_EQ(UploadRingCapacity(1, 1), kUploadRingFloor);  // one word would be overwritten at once
    EXPECT_EQ(UploadRingCapacity(1000, 600), 600000);
    EXPECT_EQ(UploadRingCapacity(32000, 864000), kUploadRingCeiling);
    EXPECT_EQ(UploadRingCapacity(-5, 10), kUploadRingFloor);
}

}  // namespace
