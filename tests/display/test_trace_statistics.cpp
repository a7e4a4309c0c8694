// Trace statistics as numbers: extremes, mean crossings, refined crossing places and the frequency,
// checked against numpy on the same series; the raw-sample window of the envelope readout.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "display/trace_statistics.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The series of the numpy reference: n + 1 single-precision values, one per pixel position.
std::vector<float> Series(const std::string& kind, int n) {
    std::vector<float> v(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        double x = 0;
        if (kind == "clean") x = 20000 * std::sin(2 * kPi * 3.3 * i / n);
        if (kind == "noisy")
            x = 12000 * std::sin(2 * kPi * 5.7 * i / n + 0.4) + 900 * std::sin(i * 7.3) + 600 * std::cos(i * 13.1);
        if (kind == "two") x = 10000 * std::sin(2 * kPi * 2 * i / n + 0.3);
        if (kind == "flat") x = 1234;
        v[static_cast<size_t>(i)] = static_cast<float>(x);
    }
    return v;
}

}  // namespace

TEST(TraceStatistics, CrossingsAndFrequencyAgreeWithNumpy) {
    // Expected values from numpy (sign changes of the deviation from the mean of the first n values,
    // refined linearly), 700 columns over one second.
    struct Case {
        const char* kind;
        double mean;
        int crossings;
        std::optional<double> first, last;
        double frequency;
    };
    const Case cases[] = {
        {"clean", 1248.966761, 7, 2.109738939, 638.4735067, 3.299999319},
        {"noisy", 293.7691982, 15, 52.39276194, 669.0053305, 7.946643079},
        {"two", 0, 4, 158.2887356, 683.2887356, 2},
        {"flat", 1234, 0, std::nullopt, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const int n = 700;
        const std::vector<float> v = Series(c.kind, n);
        const TraceExtremes e = ColumnExtremes(std::span<const float>(v).first(n));
        EXPECT_NEAR(e.mean, c.mean, 1e-3);
        const MeanCrossings x = FindMeanCrossings(v, e.mean);
        EXPECT_EQ(x.count, c.crossings);
        EXPECT_EQ(x.Distinct(), c.first.has_value());
        if (c.first) {
            EXPECT_NEAR(x.firstRefined, *c.first, 1e-6);
            EXPECT_NEAR(x.lastRefined, *c.last, 1e-6);
        }
        EXPECT_NEAR(CrossingFrequency(x, n, 1.0), c.frequency, 1e-6);
    }
}

TEST(TraceStatistics, TwoExactPeriodsGiveTwoPeriodsPerScreen) {
    // Four crossings, three half periods between the first and the last: 2 periods over 0.5 s is 4 Hz.
    const std::vector<float> v = Series("two", 600);
    const MeanCrossings x = FindMeanCrossings(v, ColumnExtremes(std::span<const float>(v).first(600)).mean);
    EXPECT_EQ(x.count, 4);
    EXPECT_NEAR(CrossingFrequency(x, 600, 0.5), 4.0, 1e-9);
}

TEST(TraceStatistics, OneCrossingOrNoScreenTimeTellsNoFrequency) {
    const std::vector<float> ramp = {-3, -2, -1, 1, 2, 3};
    const MeanCrossings x = FindMeanCrossings(ramp, 0);
    EXPECT_EQ(x.count, 1);
    EXPECT_FALSE(x.Distinct());
    EXPECT_EQ(CrossingFrequency(x, 5, 1), 0);
    const std::vector<float> square = {1, -1, 1, -1};
    const MeanCrossings s = FindMeanCrossings(square, 0);
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(CrossingFrequency(s, 3, 0), 0);  // a time span of 0 divides nothing
    EXPECT_EQ(FindMeanCrossings({}, 0).count, 0);
}

TEST(TraceStatistics, EnvelopeExtremesAndPhysicalValuesOfARangeNotAboutZero) {
    const std::vector<float> minima = {-32767, -100, 0};
    const std::vector<float> maxima = {100, 32767, 50};
    const TraceExtremes e = EnvelopeExtremes(minima, maxima);
    EXPECT_EQ(e.maximum, 32767);
    EXPECT_EQ(e.minimum, -32767);
    EXPECT_NEAR(e.mean, (-32767 - 100 + 0 + 100 + 32767 + 50) / 6.0, 1e-9);
    // A sensor of 0..5: code -32767 is 0, +32767 is 5, code 0 is 2.5; a span of codes scales by k alone.
    const CodeScale scale(0, 5);
    EXPECT_NEAR(scale.Value(e.maximum), 5.0, 1e-12);
    EXPECT_NEAR(scale.Value(e.minimum), 0.0, 1e-12);
    EXPECT_NEAR(scale.Value(0), 2.5, 1e-12);
    EXPECT_NEAR(scale.Span(e.maximum - e.minimum), 5.0, 1e-12);
    EXPECT_FALSE(EnvelopeExtremes({}, {}).valid);
}

TEST(TraceStatistics, RawWindowIsCappedAndAgreesWithNumpy) {
    // 20000 samples behind the strip: the window starts a quarter in and holds 4410 pairs.
    const int m = 20000;
    std::vector<int16_t> ring(m);
    for (int i = 0; i < m; ++i)
        ring[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(15000 * std::sin(2 * kPi * 50 * i / m + 0.2)));
    TraceSource source{ring, m, m};
    const std::vector<float> w = RawCrossingWindow(source, 0, m);
    ASSERT_EQ(w.size(), 4411u);
    EXPECT_EQ(w.front(), ring[5000]);
    const MeanCrossings x = FindMeanCrossings(w, 0);
    EXPECT_EQ(x.count, 22);
    EXPECT_NEAR(x.firstRefined, 187.2669492, 1e-6);
    EXPECT_NEAR(x.lastRefined, 4387.266949, 1e-5);
    EXPECT_NEAR(CrossingFrequency(x, m, 1.0), 50.0, 1e-6);
}

TEST(TraceStatistics, RawWindowReadsOnlyWhereTheRingHoldsData) {
    std::vector<int16_t> ring(100);
    for (int i = 0; i < 100; ++i) ring[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    // 30 samples received: they fill places 70..99, display positions 0..29.
    const TraceSource partly{ring, 100, 30};
    const std::vector<float> w = RawCrossingWindow(partly, 0, 100);  // positions 25..75 asked for
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w.front(), 95);
    EXPECT_EQ(w.back(), 99);
    EXPECT_TRUE(RawCrossingWindow(partly, 40, 100).empty());
    EXPECT_TRUE(RawCrossingWindow(partly, -80, 100).empty());
    EXPECT_TRUE(RawCrossingWindow({ring, 0, 0}, 0, 100).empty());
    // A full ring continues at its start.
    const std::vector<float> full = RawCrossingWindow({ring, 100, 100}, 90, 8);
    ASSERT_EQ(full.size(), 5u);
    EXPECT_EQ(full.front(), 92);
    EXPECT_EQ(full.back(), 96);
    EXPECT_EQ(RawCrossingWindow({ring, 100, 100}, 97, 8).back(), 3);
}
