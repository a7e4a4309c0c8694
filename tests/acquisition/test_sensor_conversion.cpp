// Conversion of readings to sample codes, the pulse-rate filter and the logger run state.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "acquisition/logger_run_state.h"
#include "acquisition/sensor_conversion.h"
#include "acquisition/sensor_rate_filter.h"
#include "state/channel_calibration_state.h"
#include "state/sensor_conversion_tables.h"

namespace {

// The hook and the fixture share this value. ConvertedValue clears it before each conversion and
// reads it straight afterwards, so it must not be used across calls.
double g_LastValue = 0;
// Takes the place of the step that turns a physical value into a sample code. It returns 0, so
// tests that go through ConvertedValue look at the captured double and drop the result of
// ConvertSensorValue. Tests of the sample code itself call ConvertSensorValue directly.
int CaptureValue(double value, int /*channel*/) {
    g_LastValue = value;
    return 0;
}

// googletest builds a new fixture for each test, so the tables start fresh per test. Within one
// test they are shared, and a later SetSensor for the same code overwrites the earlier one.
class SensorConversion : public ::testing::Test {
protected:
    // The physical value the conversion hands to the sample-code step.
    double ConvertedValue(double raw, int code, int channel, SensorConversionContext context) {
        // The context is passed by value, so the hook is set on this copy only and the caller's
        // context keeps its own sample-code step.
        context.valueToSampleCode = &CaptureValue;
        // If the conversion never reached the hook, NaN would remain, and a comparison with a
        // finite expected value would fail instead of passing on a value left from an earlier
        // call.
        g_LastValue = std::nan("");
        ConvertSensorValue(*tables, raw, code, channel, context);
        return g_LastValue;
    }

    // With the default window of 0 to 0 no voltage counts as inside, because both bounds are
    // exclusive. Gain 1 and offset 0 make the line an identity, and the empty coefficient list
    // becomes seven zeros.
    void SetSensor(int code, int kind, double min, double max, double windowLow = 0, double windowHigh = 0,
                   double gain = 1, double offset = 0, std::array<double, 7> coefficients = {}) {
        tables->sensorMin[code] = min;
        tables->sensorMax[code] = max;
        ChannelCalibration& c = tables->channelCalibration[code];
        // Starts again from the defaults, since most table cases reuse code 100 and a field not
        // set below would otherwise keep the value of the case before.
        c = ChannelCalibration{};
        c.kind = kind;
        c.windowLow = windowLow;
        c.windowHigh = windowHigh;
        c.gain = gain;
        c.offset = offset;
        c.coefficients = coefficients;
    }

    std::unique_ptr<SensorConversionTables> tables = std::make_unique<SensorConversionTables>();
};

// The rows are positional initialisers, so the order of these fields is part of the table:
// inserting or moving one shifts the meaning of every row.
struct ConversionCase {
    const char* name;
    int code;
    int kind;
    double min, max, windowLow, windowHigh, gain, offset;
    std::array<double, 7> coefficients;
    // Variant 5 with type99 false and view type 0 is the combination under which a kind 1 sensor
    // uses its window line or its range. Changing one of the three sends kind 1 to the polynomial.
    int variant;
    bool type99;
    int viewLoggerType;
    // A converter count, where 4096 counts are 5 V. Cases that need exactly 5 V pass 4096, because
    // 4095 gives only 4.998779296875 V.
    double raw;
    // NaN here means that the result itself must be NaN.
    double expected;
};

// The index is the power of the voltage. All seven values differ, so exchanged coefficients change
// the sum.
constexpr std::array<double, 7> kPoly = {1.0, 2.0, 0.5, 0.25, 0.125, 0.0625, 0.03125};
double Poly(double v) {
    double sum = 0;
    // Horner's scheme from the highest power down. For 2.5 the sum runs 0.03125, 0.140625,
    // 0.4765625 and so on, ending at 31.64697265625.
    for (int k = 6; k >= 0; --k) sum = sum * v + kPoly[static_cast<size_t>(k)];
    return sum;
}
constexpr double kHalfScale = 2048.0 * 5.0 / 4096.0;  // 2.5 V from a count of 2048

// Each row fixes one branch or boundary. At 2.5 V a window of 2 to 3 with gain 4 and offset 1
// gives 11, while the range 0 to 100 gives 50, so the result shows which path ran. Codes 60, 165
// and 488 use end points other than their sensor limits: code 60 reaches 110 at 5 V although its
// maximum is 200. Limits of plus and minus 1e6 keep the final clamp away from the value under
// test.
TEST_F(SensorConversion, EdgeTable) {
    const std::vector<ConversionCase> cases = {
        {"full count on a 0-100 linear sensor", 100, 1, 0, 100, 0, 0, 1, 0, {}, 5, false, 0, 4095, 99.9755859375},
        {"code 60 at 0 V", 60, 1, -10, 200, 0, 0, 1, 0, {}, 5, false, 0, 0, -10.0},
        {"code 60 at 5 V", 60, 1, -10, 200, 0, 0, 1, 0, {}, 5, false, 0, 4096, 110.0},
        {"code 165 at 0 V", 165, 1, -50, 200, 0, 0, 1, 0, {}, 5, false, 0, 0, -25.0},
        {"code 488 at 5 V", 488, 1, -50, 200, 0, 0, 1, 0, {}, 5, false, 0, 4096, 110.0},
        {"inside the window uses the line",
         100,
         1,
         -1000,
         1000,
         2.0,
         3.0,
         4.0,
         1.0,
         {},
         5,
         false,
         0,
         2048,
         kHalfScale * 4.0 + 1.0},
        {"equal to windowLow is outside", 100, 1, 0, 100, kHalfScale, 3.0, 4.0, 1.0, {}, 5, false, 0, 2048, 50.0},
        {"equal to windowHigh is outside", 100, 1, 0, 100, 2.0, kHalfScale, 4.0, 1.0, {}, 5, false, 0, 2048, 50.0},
        {"other variant takes the polynomial", 100, 1, -1e6, 1e6, 0, 0, 1, 0, kPoly, 4, false, 0, 2048,
         Poly(kHalfScale)},
        {"type 99 takes the polynomial", 100, 1, -1e6, 1e6, 0, 0, 1, 0, kPoly, 5, true, 0, 2048, Poly(kHalfScale)},
        {"view logger type 6 takes the polynomial", 100, 1, -1e6, 1e6, 0, 0, 1, 0, kPoly, 5, false, 6, 2048,
         Poly(kHalfScale)},
        {"view logger type 1 takes the polynomial", 100, 1, -1e6, 1e6, 0, 0, 1, 0, kPoly, 5, false, 1, 2048,
         Poly(kHalfScale)},
        {"code 604 maps its range before the window", 604, 1, 10, 30, 2.0, 3.0, 4.0, 1.0, {}, 5, false, 0, 2048, 20.0},
        {"code 604 with type 99 uses the window",
         604,
         1,
         -1000,
         1000,
         2.0,
         3.0,
         4.0,
         1.0,
         {},
         5,
         true,
         0,
         2048,
         kHalfScale * 4.0 + 1.0},
        {"kind 0 polynomial", 100, 0, -1e6, 1e6, 0, 0, 1, 0, kPoly, 5, false, 0, 2048, Poly(kHalfScale)},
        {"kind 2 exponential",
         100,
         2,
         -1e6,
         1e6,
         0,
         0,
         0.5,
         -1.0,
         {},
         5,
         false,
         0,
         2048,
         std::exp(kHalfScale * 0.5 - 1.0)},
        {"kind 3 on the delivered logger maps the range", 100, 3, -20, 80, 0, 0, 1, 0, {}, 5, false, 0, 2048, 30.0},
        {"kind 3 logarithm",
         100,
         3,
         -1e6,
         1e6,
         0,
         0,
         1,
         0,
         {2.0, 3.0, 0.5},
         5,
         true,
         0,
         2048,
         2.0 + 3.0 * std::log(kHalfScale - 0.5)},
        {"unknown kind leaves volts", 100, 9, -10, 10, 0, 0, 1, 0, {}, 5, false, 0, 2048, kHalfScale},
        {"above the range gives max", 100, 9, 0, 1, 0, 0, 1, 0, {}, 5, false, 0, 4095, 1.0},
        {"below the range gives min", 100, 9, 3, 4, 0, 0, 1, 0, {}, 5, false, 0, 0, 3.0},
        {"logarithm of a negative number is undefined",
         100,
         3,
         -1e6,
         1e6,
         0,
         0,
         1,
         0,
         {0, 1, 4.0},
         5,
         true,
         0,
         0,
         std::nan("")},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetSensor(c.code, c.kind, c.min, c.max, c.windowLow, c.windowHigh, c.gain, c.offset, c.coefficients);
        // A new context per case, so no logger flag carries over. No run state is set, which keeps
        // the digital and pulse-rate paths out of this table.
        SensorConversionContext context;
        context.loggerVariant = c.variant;
        context.loggerType99 = c.type99;
        context.viewLoggerType = c.viewLoggerType;
        const double value = ConvertedValue(c.raw, c.code, 1, context);
        // NaN compares unequal to everything, itself included, so EXPECT_NEAR could not accept it.
        // The case takes the logarithm of 0 - 4 and also shows that the range clamp lets NaN
        // through.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(value));
        } else {
            EXPECT_NEAR(value, c.expected, 1e-9);
        }
    }
}

// A digital channel skips the volt scaling and its kind: the offset is subtracted first, then the
// gain applied, so 40000 becomes 39900 * 0.5 = 19950. Multiplying first and adding the offset
// would give 20100. Kind 0 with kPoly is set so that leaving the digital path shows up as the
// polynomial.
TEST_F(SensorConversion, DigitalChannelAppliesOnlyTheLiveLine) {
    SetSensor(600, 0, -1e6, 1e6, 0, 0, 0.5, 100.0, kPoly);
    LoggerRunState runState;
    // The array counts from 0 and the channels from 1, so the first two entries enable channels 1
    // and 2.
    runState.SetChannelEnables({1, 1, 0, 0});
    runState.SetChannelCodes(1, 600, 0);
    // Channel 2 holds a code that is not digital. The check below still passes sensor code 600,
    // which proves that the channel's entry in the run state decides, not the code argument.
    runState.SetChannelCodes(2, 100, 0);
    SensorConversionContext context;
    // The context holds a pointer, so the run state has to outlive every conversion made with it.
    context.runState = &runState;
    EXPECT_DOUBLE_EQ(ConvertedValue(40000, 600, 1, context), (40000 - 100.0) * 0.5);
    // The same sensor on a channel the run state does not call digital goes through its kind.
    EXPECT_DOUBLE_EQ(ConvertedValue(2048, 600, 2, context), Poly(kHalfScale));
    // Channel 5 does not exist in the run state, which answers -1 for it. That must be treated
    // like "not digital" and not like a true value.
    EXPECT_DOUBLE_EQ(ConvertedValue(2048, 600, 5, context), Poly(kHalfScale));
}

// A minute rate carries a factor of ten, so 1200 stands for 120 pulses a minute. Dividing by the
// 0.01220703125 that the filter uses for code 607 gives 98304 counts, and 98304 * 5 / 4096 is 120.
TEST_F(SensorConversion, MinuteRateReadingIsRescaledBeforeTheLine) {
    SetSensor(607, 1, 0, 300, 0.0, 5.0, 1.0, 0.0);
    LoggerRunState runState;
    runState.SetChannelEnables({1, 0, 0, 0});
    runState.SetChannelCodes(1, 607, 0);
    SensorConversionContext context;
    context.runState = &runState;
    EXPECT_DOUBLE_EQ(ConvertedValue(1200, 607, 1, context), 120.0);
    // Channel 5 is never rescaled.
    EXPECT_DOUBLE_EQ(ConvertedValue(1200, 607, 5, context), 1200.0 * 5.0 / 4096.0);
}

// Import bypasses the channel scale and spreads min to max over -32767 to 32767, so one unit is
// worth s = 65534 / (max - min). For -5 to 5 a value of 0 gives 5 * 6553.4 - 32767 = 0. Kind 9
// leaves the value in volts, which keeps the arithmetic visible.
TEST_F(SensorConversion, ImportMapsTheSensorRangeOntoTheWholeScale) {
    SetSensor(100, 9, -5, 5);
    SensorConversionContext context;
    context.importRunning = true;
    EXPECT_EQ(ConvertSensorValue(*tables, 0, 100, 1, context), 0);         // s = 6553.4
    EXPECT_EQ(ConvertSensorValue(*tables, 4095, 100, 1, context), 32759);  // 32759.0003 truncated
    SetSensor(103, 9, -2.5, 7.5);
    EXPECT_EQ(ConvertSensorValue(*tables, 0, 103, 1, context), -16383);  // -16383.5 toward zero
    // A range of 0 to 1 reaches both ends: 4.9988 V is clamped to 1 and gives the top code, 0 V
    // gives the bottom one.
    SetSensor(101, 9, 0, 1);
    EXPECT_EQ(ConvertSensorValue(*tables, 4095, 101, 1, context), 32767);
    EXPECT_EQ(ConvertSensorValue(*tables, 0, 101, 1, context), -32767);
}

// Neither input has a usable position in the range: max - min is 0 in the first case, and the
// value is NaN in the second. Converting NaN or an infinity to an integer is undefined in C++, so
// a fixed code is required for both.
TEST_F(SensorConversion, ImportOfAnEmptyRangeGivesTheBottomCode) {
    SetSensor(100, 9, 3.0, 3.0);
    SensorConversionContext context;
    context.importRunning = true;
    EXPECT_EQ(ConvertSensorValue(*tables, 2048, 100, 1, context), -32767);
    SetSensor(102, 3, -1e6, 1e6, 0, 0, 1, 0, {0, 1, 4.0});
    // Type 99 is needed to reach the logarithm; without it kind 3 maps the voltage onto the range.
    context.loggerType99 = true;
    EXPECT_EQ(ConvertSensorValue(*tables, 0, 102, 1, context), -32767);  // the logarithm of a negative number
}

// With no hook and no import the channel's own scale applies: 2.5 * 1000 + 5 = 2505. Channel 2
// reads index 1 of the scale tables.
TEST_F(SensorConversion, LiveSamplesUseTheChannelScale) {
    SetSensor(100, 9, -10, 10);
    tables->channelScale[1] = 1000.0;
    tables->channelOffset[1] = 5.0;
    EXPECT_EQ(ConvertSensorValue(*tables, 2048, 100, 2, SensorConversionContext{}), 2505);
}

// The code indexes the tables, so one past the end or below zero must be replaced before any
// lookup. Entry 0 has kind 9 and passes the 2.5 V through, which shows that its settings were
// used.
TEST_F(SensorConversion, UnknownSensorCodeConvertsAsCodeZero) {
    SetSensor(0, 9, -10, 10);
    EXPECT_DOUBLE_EQ(ConvertedValue(2048, 5000, 1, {}), kHalfScale);
    EXPECT_DOUBLE_EQ(ConvertedValue(2048, -3, 1, {}), kHalfScale);
}

// --- rate filter ---

constexpr double kRate = 64.0;  // a period of 1/64 s adds up without rounding
// Half a second of readings at kRate. It has to change together with kRate, or the expected rates
// below no longer hold.
constexpr int kPerHalfSecond = 32;

// A filter with one slot enabled for the code.
SensorRateFilter FilterFor(int code, int slot = 0) {
    SensorRateFilter filter;
    std::array<uint8_t, 4> enables{};
    // The other three slots stay off, so readings sent to them are neither filtered nor counted.
    enables[static_cast<size_t>(slot)] = 1;
    filter.SetChannelEnables(enables);
    filter.SetChannelSensor(slot, code, 0);
    filter.SetTiming(kRate, 60);
    return filter;
}

// Readings with a one-reading pulse at the end of every half second; returns the last result.
int FeedPulses(SensorRateFilter& filter, int events, int high, int low, std::vector<int>* results = nullptr) {
    int last = 0;
    for (int e = 0; e < events; ++e) {
        for (int k = 0; k < kPerHalfSecond; ++k) {
            const bool pulse = k == kPerHalfSecond - 1 || (e == 0 && k == 0);  // the first reading arms
            last = filter.Process(0, pulse ? high : low);
            if (results) results->push_back(last);
        }
    }
    return last;
}

// IsDigitalSensor has three answers: 1 for a digital code, 0 for another code on an enabled slot
// and -1 for a slot that is disabled or out of range. ConvertUnits divides only for codes 606 and
// 607 here and hands other values back unchanged.
TEST(SensorRateFilterTest, SlotQueries) {
    SensorRateFilter filter;
    filter.SetChannelEnables({1, 1, 1, 0});
    filter.SetChannelSensor(0, 574, 0);
    filter.SetChannelSensor(1, 606, 0);
    filter.SetChannelSensor(2, 607, 0);
    filter.SetChannelSensor(3, 608, 0);
    struct SlotCase {
        int slot;
        int digital;
        double units;
    };
    const std::vector<SlotCase> cases = {
        {0, 1, 10.0},
        {1, 0, 10.0 / 1.220703125},
        {2, 0, 10.0 / 0.01220703125},
        {3, -1, 10.0},  // digital code on a disabled slot
        {4, -1, 10.0},
        {-1, -1, 10.0},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(filter.IsDigitalSensor(c.slot), c.digital);
        EXPECT_DOUBLE_EQ(filter.ConvertUnits(c.slot, 10.0), c.units);
    }
    // The two lists probe both sides of the edges: 574 and 595 are digital while 573 and 596 are
    // not. The pulse codes 606 and 607 do not count as digital.
    for (int code : {574, 595, 600, 601, 602, 603, 608}) EXPECT_TRUE(IsDigitalSensorCode(code)) << code;
    for (int code : {0, 573, 596, 604, 606, 607, 609}) EXPECT_FALSE(IsDigitalSensorCode(code)) << code;
}

// A code without a rate passes its reading through, cut to 16 bits, so 70000 comes back as 4464. A
// disabled slot returns 0 and does not count the reading.
TEST(SensorRateFilterTest, ProcessPassesOtherCodesAndCountsReadings) {
    SensorRateFilter filter = FilterFor(100);
    EXPECT_EQ(filter.Process(0, 1234), 1234);
    EXPECT_EQ(filter.Process(0, 70000), 70000 - 65536);  // a 16-bit result
    EXPECT_EQ(filter.SampleCount(0), 2);
    EXPECT_EQ(filter.Process(1, 1234), 0);  // disabled
    EXPECT_EQ(filter.SampleCount(1), 0);
    // Setting the enables restarts the counts even when the new array equals the old one.
    filter.SetChannelEnables({1, 0, 0, 0});
    EXPECT_EQ(filter.SampleCount(0), 0);
}

// Pulses half a second apart are 60 / 0.5 = 120 a minute, reported in tenths as 1200. The first
// event already gives the full rate, because an unfilled ring is averaged over the values it has.
TEST(SensorRateFilterTest, MinuteRateOfPulsesHalfASecondApart) {
    SensorRateFilter filter = FilterFor(607);
    std::vector<int> results;
    EXPECT_EQ(FeedPulses(filter, 10, 400, 100, &results), 1200);
    EXPECT_EQ(results[kPerHalfSecond - 2], 0);  // nothing before the first event
    EXPECT_EQ(results[kPerHalfSecond - 1], 1200);
}

TEST(SensorRateFilterTest, MinuteRateTimesOutThroughTheMedian) {
    SensorRateFilter filter = FilterFor(607);
    ASSERT_EQ(FeedPulses(filter, 10, 400, 100), 1200);
    // 10 s after the last event: 640 more readings, then each one feeds a 0.
    for (int k = 0; k < 10 * 64; ++k) ASSERT_EQ(filter.Process(0, 100), 1200);
    // The result is the mean of the fifth to eighth smallest of ten stored rates. Up to four zeros
    // fall below that band and change nothing. The fifth gives 3 * 1200 / 4 = 900, then follow 600
    // and 300, and eight zeros fill the band.
    const std::vector<int> expected = {1200, 1200, 1200, 1200, 900, 600, 300, 0, 0, 0, 0};
    std::vector<int> results;
    for (size_t k = 0; k < expected.size(); ++k) results.push_back(filter.Process(0, 100));
    EXPECT_EQ(results, expected);
}

// This family has no timeout: after 20 s of low readings, twice the limit of the minute rate, the
// last rate still stands.
TEST(SensorRateFilterTest, SecondRateKeepsItsLastRate) {
    SensorRateFilter filter = FilterFor(606);
    EXPECT_EQ(FeedPulses(filter, 3, 3000, 100), 200);  // 100 / 0.5 s
    for (int k = 0; k < 20 * 64; ++k) ASSERT_EQ(filter.Process(0, 100), 200);
}

// Elapsed time runs from the reset, not from the reading that armed the slot. The event is the
// 32nd reading, so 0.5 s gives 1200. Counted from the arming it would be about a quarter second,
// which the cap of 200 a minute turns into 2000.
TEST(SensorRateFilterTest, FirstEventIsTimedFromTheReset) {
    RateFilterState state;
    const double period = 1.0 / kRate;
    TrackMinuteRate(state, 0, 100, period, true);
    for (int k = 1; k < 16; ++k) TrackMinuteRate(state, 0, 100, period, false);
    TrackMinuteRate(state, 0, 400, period, false);  // arms after a quarter second
    for (int k = 17; k < 31; ++k) TrackMinuteRate(state, 0, 100, period, false);
    EXPECT_EQ(TrackMinuteRate(state, 0, 400, period, false), 1200);  // half a second after the reset
}

// The level has hysteresis: 334 counts as high and 100 as low, while readings from 150 to 333 keep
// the previous level. Without that band, noise around a single threshold would produce false
// events.
TEST(SensorRateFilterTest, ReadingsBetweenThresholdsKeepTheLevel) {
    RateFilterState state;
    const double period = 1.0 / kRate;
    TrackMinuteRate(state, 0, 400, period, true);   // arms
    TrackMinuteRate(state, 0, 200, period, false);  // still high
    TrackMinuteRate(state, 0, 400, period, false);
    EXPECT_EQ(state.minuteRate.fresh[0], 0);
    EXPECT_DOUBLE_EQ(state.minuteRate.rate[0], 0.0);  // no event: 150..333 did not count as low
    TrackMinuteRate(state, 0, 100, period, false);    // low
    TrackMinuteRate(state, 0, 333, period, false);    // still low
    TrackMinuteRate(state, 0, 150, period, false);
    TrackMinuteRate(state, 0, 334, period, false);  // rising edge after 7 readings
    // Seven readings are 0.109375 s or about 549 a minute, so the cap of 200 applies and the
    // stored rate is 2000.
    EXPECT_DOUBLE_EQ(state.minuteRate.rate[0], std::min(200.0, 60.0 / (7 * period)) * 10.0);
    // An event sets the elapsed time back to zero, so the next rate is measured from this edge.
    EXPECT_DOUBLE_EQ(state.minuteRate.elapsed[0], 0.0);
}

// Arming needs a level of high, and an unarmed slot stores high even after a low reading. An
// in-between reading can therefore arm it. The later low and high readings then make the event,
// four readings after the reset, which is again capped to 2000.
TEST(SensorRateFilterTest, UnarmedSlotRemembersAHighLevel) {
    RateFilterState state;
    const double period = 1.0 / kRate;
    TrackMinuteRate(state, 0, 100, period, true);   // low, but not armed: remembered as high
    TrackMinuteRate(state, 0, 200, period, false);  // keeps that high and arms
    EXPECT_EQ(state.minuteRate.armed[0], 1);
    TrackMinuteRate(state, 0, 100, period, false);
    TrackMinuteRate(state, 0, 400, period, false);
    EXPECT_DOUBLE_EQ(state.minuteRate.rate[0], std::min(200.0, 60.0 / (4 * period)) * 10.0);
}

// The slots of one family share a reset: the first reading of slot 1 clears the minute-rate state
// of slot 0 as well. Slot 2 belongs to the second-rate family and stays armed.
TEST(SensorRateFilterTest, FirstReadingOfASlotRestartsItsFamilyOnEverySlot) {
    SensorRateFilter filter;
    filter.SetChannelEnables({1, 1, 1, 0});
    filter.SetChannelSensor(0, 607, 0);
    filter.SetChannelSensor(1, 607, 0);
    filter.SetChannelSensor(2, 606, 0);
    filter.SetTiming(kRate, 60);
    filter.Process(0, 400);
    filter.Process(2, 3000);
    ASSERT_EQ(filter.RateState().minuteRate.armed[0], 1);
    // The reading is low on purpose, so it cannot arm a slot itself after the restart.
    filter.Process(1, 100);  // slot 1's first reading
    EXPECT_EQ(filter.RateState().minuteRate.armed[0], 0);
    EXPECT_EQ(filter.RateState().secondRate.armed[2], 1);  // the other family is left alone
}

// Three readings at 1 MHz are 3 us, and 100 / 3 us is about 33 million. The rate must be limited
// before it is stored in 16 bits, or it would wrap to an arbitrary small number.
TEST(SensorRateFilterTest, SecondRateBeyondSixteenBitsSaturates) {
    SensorRateFilter filter = FilterFor(606);
    filter.SetTiming(1e6, 1);
    filter.Process(0, 3000);
    filter.Process(0, 0);
    EXPECT_EQ(filter.Process(0, 3000), 65535);  // 100 / 3 us
}

// The mean of 1 and 2 is 1.5 and rounds to 2, while the median band 1, 1, 1, 2 gives 5 / 4 = 1 by
// integer division. In the last row the eleventh value pushes out the 1000, leaving 10 / 10 = 1.
// Median mode uses a plain mean until the ring holds ten values.
TEST(SensorRateFilterTest, SmootherMedianAndMean) {
    struct SmoothCase {
        const char* name;
        bool median;
        std::vector<uint16_t> values;
        int expected;
    };
    const std::vector<SmoothCase> cases = {
        {"mean rounds half up", false, {1, 2}, 2},
        {"mean of one", false, {7}, 7},
        {"median of a full ring is the fifth to eighth smallest",
         true,
         {1000, 100, 0, 100, 0, 100, 0, 1000, 100, 0},
         100},
        {"median integer division", true, {9, 1, 0, 2, 0, 1, 0, 9, 1, 0}, 1},
        {"median mode averages an unfilled ring", true, {0, 0, 0, 1000}, 250},
        {"ring of ten forgets the oldest", false, {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}, 1},
    };
    for (const SmoothCase& c : cases) {
        SCOPED_TRACE(c.name);
        RateFilterState state;
        // The first call only resets the ring; its value is not marked fresh and so does not enter
        // the average.
        int result = SmoothRateValue(state, 0, true, 2, 10, false, c.median);
        for (uint16_t v : c.values) result = SmoothRateValue(state, v, false, 2, 10, true, c.median);
        EXPECT_EQ(result, c.expected);
        // A reading without a fresh value repeats the result and stores nothing.
        EXPECT_EQ(SmoothRateValue(state, 60000, false, 2, 10, false, c.median), c.expected);
    }
}

// The source is left untouched and the sorted copy goes to a second array. 0 and 65535 are the
// ends of uint16_t, so no value of the type can serve as an end marker.
TEST(SensorRateFilterTest, InsertSortedKeepsEqualValuesInOrder) {
    const std::array<uint16_t, 6> source = {5, 3, 5, 0, 65535, 3};
    std::array<uint16_t, 6> sorted{};
    InsertSorted(source.data(), sorted.data(), 6);
    EXPECT_EQ(sorted, (std::array<uint16_t, 6>{0, 3, 3, 5, 5, 65535}));
}

// --- run state ---

TEST(LoggerRunStateTest, ChannelsForwardToTheFilter) {
    LoggerRunState state;
    state.SetChannelEnables({1, 1, 0, 1});
    state.SetChannelCodes(1, 607, 3);
    state.SetChannelCodes(2, 100, 0);
    state.SetChannelCodes(3, 600, 0);
    state.SetChannelCodes(4, 603, 0);
    state.SetChannelCodes(5, 600, 0);  // no such channel: ignored
    // The timing must reach both the run state and its filter; if they differed, rates would be
    // computed with the wrong period.
    state.SetTiming(kRate, 30);
    EXPECT_DOUBLE_EQ(state.SamplePeriod(), 1.0 / kRate);
    EXPECT_DOUBLE_EQ(state.Filter().Period(), 1.0 / kRate);
    EXPECT_EQ(state.SecondValue(1), 3);

    EXPECT_EQ(state.IsDigitalChannel(2), 0);
    EXPECT_EQ(state.IsDigitalChannel(3), -1);  // not enabled
    EXPECT_EQ(state.IsDigitalChannel(4), 1);
    EXPECT_EQ(state.IsDigitalChannel(5), -1);
    EXPECT_EQ(state.IsDigitalChannel(0), -1);

    EXPECT_EQ(state.FilterRate(1, 400), 0);  // the rate filter, no event yet
    EXPECT_EQ(state.FilterRate(2, 4000), 4000);
    // The filter's own Process returns 0 for a disabled slot, so the run state has to handle this
    // case before calling it.
    EXPECT_EQ(state.FilterRate(3, 4000), 4000);  // disabled: unchanged, not 0
    EXPECT_EQ(state.FilterRate(5, 4000), 4000);
    // Exactly one reading arrived in slot 0, so the calls for other channels did not spill into
    // it.
    EXPECT_EQ(state.Filter().SampleCount(0), 1);
    EXPECT_DOUBLE_EQ(state.FilterUnits(1, 1.0), 1.0 / 0.01220703125);
    EXPECT_DOUBLE_EQ(state.FilterUnits(5, 1.0), 1.0);
}

// The count goes up on each toggle, both starting and stopping, so three toggles leave the logger
// running with a count of 3. GetRunCount returns the running flag and writes the count through the
// pointer, which may be null.
TEST(LoggerRunStateTest, ToggleCountsAndInitClears) {
    LoggerRunState state;
    int count = -1;
    EXPECT_FALSE(state.GetRunCount(&count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(state.ToggleRunning());
    EXPECT_FALSE(state.ToggleRunning());
    EXPECT_TRUE(state.ToggleRunning());
    EXPECT_TRUE(state.GetRunCount(&count));
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(state.GetRunCount(nullptr));
    state.SetChannelEnables({1, 0, 0, 0});
    // Gives slot 0 a reading, so the zero after Init shows that the filter was cleared too.
    state.FilterRate(1, 5);
    state.Init();
    EXPECT_FALSE(state.GetRunCount(&count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(state.Filter().SampleCount(0), 0);
}

// One thread toggles while another polls. The reader may skip values between two polls, so it
// checks only that the count never falls, and it ends once it has seen the last toggle.
TEST(LoggerRunStateTest, ReaderSeesEveryToggleWhileTheUserToggles) {
    LoggerRunState state;
    constexpr int kToggles = 2000;
    std::thread reader([&] {
        int count = 0;
        int last = 0;
        while (last < kToggles) {
            state.GetRunCount(&count);
            ASSERT_GE(count, last);
            last = count;
        }
    });
    for (int k = 0; k < kToggles; ++k) state.ToggleRunning();
    // The thread uses the local state by reference, so it must finish before the test returns.
    reader.join();
    int count = 0;
    // An even number of toggles ends in the stopped state.
    EXPECT_FALSE(state.GetRunCount(&count));
    EXPECT_EQ(count, kToggles);
}

}  // namespace
