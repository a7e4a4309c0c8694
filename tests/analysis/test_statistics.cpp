// Statistics against numpy (mean, population deviation, extremes), the mean-crossing estimate, and the
// instantaneous frequency of a band-passed tone: 50 ms windows, their range and the ramped trace.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/statistics.h"
#include "numpy_reference.h"

using analysis_tests::RunReference;

namespace {

// The duration is split evenly among the frequencies. With {4800, 5200} over 44100 samples, part =
// i x 2 / 44100 changes from 0 to 1 at i = 22050.
std::vector<int16_t> Tone(const std::vector<double>& frequencies, double seconds, double rate = 44100) {
    std::vector<int16_t> codes(static_cast<size_t>(seconds * rate));
    double phase = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        const size_t part = std::min(frequencies.size() - 1, i * frequencies.size() / codes.size());
        // The phase is accumulated instead of being computed from i, so a change of frequency
        // bends the wave without a jump. A jump could add or lose a crossing and spoil the
        // measured frequency.
        phase += 2 * std::numbers::pi * frequencies[part] / rate;
        codes[i] = static_cast<int16_t>(std::lround(20000 * std::sin(phase)));
    }
    return codes;
}

std::vector<double> Windows(const std::vector<int16_t>& codes, double seconds, double F) {
    const WorkCodes filtered = BandPassCodes(codes);
    std::vector<float> values(filtered.size());
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(filtered[i] / 32767.0);
    return WindowFrequencies(values, 1000 * seconds / codes.size(), seconds, F);
}

}  // namespace

TEST(RecentRange, CoversTheLastDataSamples) {
    // The last three values are 1, 3 and 2, so the 9 and -9 in front must not count until the
    // window is wide enough to reach them.
    const std::vector<double> v = {9, -9, 1, 3, 2};
    EXPECT_EQ(RecentRange(v, 3).minimum, 1);
    EXPECT_EQ(RecentRange(v, 3).maximum, 3);
    EXPECT_EQ(RecentRange(v, 40).minimum, -9);  // more data than values: all of them
    EXPECT_EQ(RecentRange(v, 40).maximum, 9);
    EXPECT_EQ(RecentRange(v, 0).maximum, 0);
    const std::vector<double> deep = {-200000, -150000};
    EXPECT_EQ(RecentRange(deep, 5).maximum, 0);  // never above the start value -99999
    EXPECT_EQ(RecentRange(deep, 5).minimum, -200000);
    EXPECT_EQ(RecentRange(deep, 2).maximum, -150000);  // the window's first value starts both ends
}

// Mean and deviation are sums, so they are compared with a relative tolerance of 1e-9. The
// extremes are values picked from the data and must match exactly.
TEST(Statistics, MeanDeviationAndExtremesAreNumpys) {
    std::vector<double> v(3000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = 0.8 + 2 * std::sin(0.01 * i) + 0.1 * std::cos(3.3 * i);
    const analysis_tests::Arrays ref = RunReference("integral", {{"v", v}, {"dt", {1}}});
    // Asking for 5000 of 3000 values covers them all, which makes the range comparable with
    // numpy's.
    const SelectionStatistics s = ComputeStatistics(v, 5000);
    EXPECT_NEAR(s.mean, ref.at("mean")[0], 1e-9 * std::abs(ref.at("mean")[0]));
    EXPECT_NEAR(s.deviation, ref.at("std")[0], 1e-9 * ref.at("std")[0]);
    EXPECT_EQ(s.range.maximum, ref.at("max")[0]);
    EXPECT_EQ(s.range.minimum, ref.at("min")[0]);
    // Extremes of the last data samples only, mean and deviation of all.
    const SelectionStatistics tail = ComputeStatistics(v, 10);
    EXPECT_EQ(tail.mean, s.mean);
    // The last ten values lie near 0.01 x 2995 = 29.95 rad, where the slow sine is close to -1.
    // Their maximum is thus far below that of the whole signal.
    EXPECT_LT(tail.range.maximum, s.range.maximum);
}

// 0.1 has no exact binary form, so summing it 1001 times can leave a rounding remainder. The
// deviation only has to be small enough to print as 0.000, and above all not NaN from the root of
// a tiny negative number.
TEST(Statistics, AConstantSignalHasNoDeviation) {
    const std::vector<double> v(1001, 0.1);
    const SelectionStatistics s = ComputeStatistics(v, 1001);
    EXPECT_LT(s.deviation, 1e-6);
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s.deviation);
    EXPECT_STREQ(text, "0.000");
    EXPECT_EQ(ComputeStatistics({}, 5).deviation, 0.0);
}

// A 7 Hz tone lasts 143 samples a period at 1000 samples a second, so 2000 samples hold 14
// periods. The last 60 samples are shorter than half a period, about 71 samples, and cannot hold
// the two crossings a frequency needs.
TEST(MeanCrossingFrequency, CountsHalfPeriodsAtTheSampleRate) {
    const double rate = 1000;
    std::vector<double> v(2000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = 3 + std::sin(2 * std::numbers::pi * 7 * i / rate + 0.3);
    const auto f = MeanCrossingFrequency(v, 3.0, 2000, 1 / rate);
    ASSERT_TRUE(f);
    EXPECT_NEAR(*f, 7.0, 0.01);
    // Only the last data samples are looked at: one crossing there is no frequency.
    EXPECT_FALSE(MeanCrossingFrequency(v, 3.0, 60, 1 / rate));
    // A signal that stays on its mean never crosses it, so the result is empty rather than zero.
    EXPECT_FALSE(MeanCrossingFrequency(std::vector<double>(50, 1.0), 1.0, 50, 1 / rate));
}

// One second in 50 ms windows gives 20 values, each window spanning about 250 periods. The first
// must equal the frequency passed in exactly; the tolerance of 1 percent is for the measured ones.
TEST(InstantaneousFrequency, A5000HzToneGivesTwentyPointsWithinOnePercent) {
    const std::vector<double> out = Windows(Tone({5000}, 1), 1, 5000);
    ASSERT_EQ(out.size(), 20u);
    EXPECT_EQ(out[0], 5000);
    for (double f : out) EXPECT_NEAR(f, 5000, 50);
}

TEST(InstantaneousFrequency, AStepFrom4800To5200LandsInItsWindow) {
    const std::vector<double> out = Windows(Tone({4800, 5200}, 1), 1, 5000);
    ASSERT_EQ(out.size(), 20u);
    // The loop starts at 1 because the first value is the passed 5000, which lies outside 4800 +-
    // 48. The step comes at 0.5 s, the edge of window 10, so that window may mix both tones and is
    // only bracketed.
    for (size_t j = 1; j < 10; ++j) EXPECT_NEAR(out[j], 4800, 48) << j;
    for (size_t j = 11; j < 20; ++j) EXPECT_NEAR(out[j], 5200, 52) << j;
    EXPECT_GT(out[10], 4800 - 48);
    EXPECT_LT(out[10], 5200 + 52);
}

// One crossing gives no period to measure, and dividing by a missing one would give infinity or
// NaN. The previous window's value is carried on instead.
TEST(InstantaneousFrequency, AWindowWithOneCrossingRepeatsThePreviousOne) {
    // Upward crossings 70 ms apart, 1 ms a sample: windows hold zero, one or two crossings.
    std::vector<float> v(1000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = (i % 70) < 35 ? 1.0f : -1.0f;
    const std::vector<double> out = WindowFrequencies(v, 1.0, 1.0, 5000);
    ASSERT_EQ(out.size(), 20u);
    for (double f : out) EXPECT_TRUE(std::isfinite(f));
    // Window 1 (samples 51..100) holds the single crossing at 70 ms.
    EXPECT_EQ(out[1], out[0]);
}

TEST(InstantaneousFrequency, RangeIsCentredOnTheGeneratorFrequency) {
    struct Case {
        ValueRange in;
        ValueRange out;
    };
    // The half width is the larger distance from 5000 plus 15 percent of the span. For 4900..5010
    // this is 100 + 0.15 x 110 = 116.5. When the span is zero or negative, each end just moves by
    // 4: 5100 - 4 and 5000 + 4.
    const Case cases[] = {{{4990, 5010}, {4987, 5013}},
                          {{4900, 5010}, {4883.5, 5116.5}},
                          {{5000, 5000}, {4996, 5004}},
                          {{5100, 5000}, {5096, 5004}}};
    for (const Case& c : cases) {
        const ValueRange r = CenterRange(c.in, 5000);
        EXPECT_NEAR(r.minimum, c.out.minimum, 1e-9);
        EXPECT_NEAR(r.maximum, c.out.maximum, 1e-9);
    }
}

// The full width of the range maps to 65534 codes around the centre, and the fraction is cut
// towards zero. 16383.5 becomes 16383 and its negative -16383, so both sides stay symmetric.
TEST(InstantaneousFrequency, FrequencyCodesAreClamped) {
    const ValueRange range{4900, 5100};
    EXPECT_EQ(FrequencyToCode(5000, 5000, range, 0), 0);
    EXPECT_EQ(FrequencyToCode(5050, 5000, range, 0), 16383);  // trunc(50 x 65534 / 200)
    EXPECT_EQ(FrequencyToCode(4950, 5000, range, 0), -16383);
    EXPECT_EQ(FrequencyToCode(9000, 5000, range, 0), 32767);
    EXPECT_EQ(FrequencyToCode(100, 5000, range, 0), -32767);
    // A range without width would mean a division by zero, so the code is 0 even for a frequency
    // off the centre.
    EXPECT_EQ(FrequencyToCode(5050, 5000, {5000, 5000}, 0), 0);
}

TEST(InstantaneousFrequency, TheTraceRampsFromWindowToWindow) {
    const std::vector<int16_t> codes = {100, 200, -300, 50};
    const std::vector<int16_t> trace =
        analysis_tests::Plain(RampedTrace(codes, 20));                    // 5 samples a window, segment end every 5th
    // The step is the difference divided by the window length: from 100 to 200 it is 100 / 5 = 20.
    // The last sample of a window is set to the target itself, so the ramp jumps from 160 to 200
    // and no rounding is carried on.
    const std::vector<int16_t> expected = {100,  100,  100,  100,  100,   // flat at the first code
                                           100,  120,  140,  160,  200,   // towards 200
                                           200,  100,  0,    -100, -300,  // towards -300
                                           -300, -230, -160, -90,  50};
    EXPECT_EQ(trace, expected);
    // Three samples for four codes leave less than one sample a window, so there is nothing to
    // ramp and the first code fills the trace.
    EXPECT_EQ(analysis_tests::Plain(RampedTrace(codes, 3)), std::vector<int16_t>(3, 100));
}
