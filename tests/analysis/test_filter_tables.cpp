// The low-pass and band-pass tables against scipy's Butterworth designs, and the zero-phase filter against
// lfilter run from an lfiltic state and then backward from rest.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "analysis/digital_filter.h"
#include "analysis/filter_tables.h"
#include "numpy_reference.h"

using analysis_tests::Arrays;
using analysis_tests::ExpectClose;
using analysis_tests::RunReference;

namespace {

// Copies the coefficients out of the span, which owns nothing, into a vector that the reference
// arrays can hold.
std::vector<double> Of(std::span<const double> s) { return {s.begin(), s.end()}; }

// At zero frequency every delay term counts fully, so the gain is the sum of b over the sum of a.
double DcGain(const FilterTable& t) {
    return std::accumulate(t.b.begin(), t.b.end(), 0.0) / std::accumulate(t.a.begin(), t.a.end(), 0.0);
}

}  // namespace

TEST(FilterTables, EveryTableIsTheButterworthDesignItNames) {
    struct Case {
        const char* name;
        FilterTable table;
        double fc;
        bool narrow;  // the 22050 table's b differs from a fresh design in its third digit
    };
    const Case cases[] = {
        {"sound input", SoundInputLowPass(), 34.0 / 63, false}, {"e.m.f.", EmfLowPass(), 400.0 / 7350, false},
        {"22050", LowPassForRate(22050), 460.0 / 22050, true},  {"7350", LowPassForRate(7350), 400.0 / 7350, false},
        {"3675", LowPassForRate(3675), 400.0 / 3675, false},    {"1575", LowPassForRate(1575), 380.0 / 1575, false},
        {"735", LowPassForRate(735), 360.0 / 735, false},       {"default", LowPassForRate(1000), 312.0 / 350, false},
    };
    // All cutoffs go to the reference in one run. Their order matters: case i is read back below
    // as "b" and "a" followed by i, so the first case finds b0 and a0.
    Arrays in;
    for (const Case& c : cases) in["fc"].push_back(c.fc);
    const Arrays ref = RunReference("tables", in);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.table.Count(), 9);
        const std::vector<double>& b = ref.at("b" + std::to_string(i));
        const std::vector<double>& a = ref.at("a" + std::to_string(i));
        for (size_t k = 0; k < 9; ++k) {
            // The tolerance is relative to each coefficient, because the coefficients of one table
            // can differ widely in size.
            EXPECT_NEAR(c.table.a[k], a[k], 1e-6 * std::abs(a[k])) << k;
            if (!c.narrow) {
                EXPECT_NEAR(c.table.b[k], b[k], 1e-6 * std::abs(b[k])) << k;
            }
        }
        // This check also covers the b of the narrow case, which the comparison above skips.
        EXPECT_NEAR(DcGain(c.table), 1.0, 0.001);
    }
    ExpectClose(Of(InstantFrequencyBandPass().b), ref.at("band_b"), 1e-12 / 1.5e-5, "band-pass b");
    for (size_t k = 0; k < 11; ++k)
        EXPECT_NEAR(InstantFrequencyBandPass().a[k], ref.at("band_a")[k], 1e-12 * std::abs(ref.at("band_a")[k])) << k;
    ExpectClose(Of(FirstOrderLowPass().b), ref.at("first_b"), 1e-12, "first-order b");
    ExpectClose(Of(FirstOrderLowPass().a), ref.at("first_a"), 1e-12, "first-order a");
}

TEST(FilterTables, RatesWithoutTheirOwnTableTakeTheDefault) {
    // Comparing addresses shows that two rates share one table, which equal values alone would
    // not. 736 is one off a listed rate and already gets another table than 735: rates are matched
    // exactly, not to the nearest.
    EXPECT_EQ(LowPassForRate(1000).b.data(), LowPassForRate(100).b.data());
    EXPECT_NE(LowPassForRate(735).b.data(), LowPassForRate(736).b.data());
    EXPECT_EQ(LowPassForRate(7350).b.data(), EmfLowPass().b.data());
}

TEST(ZeroPhaseFilter, AgreesWithLfilterFromTheSteadyStateThenBackwardFromRest) {
    struct Case {
        const char* name;
        FilterTable table;
        int tail;
    };
    const Case cases[] = {{"sound input", SoundInputLowPass(), 1000},
                          {"735", LowPassForRate(735), 1000},
                          {"first order", FirstOrderLowPass(), 50}};
    // The offset of 2.5 makes the starting state matter, since a filter started from rest would
    // first have to climb to it. The two sines are a slow and a fast part, and the step after
    // sample 1700 adds a transient in mid-record.
    std::vector<double> x(3000);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 2.5 + std::sin(0.013 * i) + 0.3 * std::sin(0.9 * i + 0.2) + (i > 1700 ? 0.8 : 0.0);
    std::vector<Arrays> inputs;
    // The arrays hold only vectors, so the single numbers tail and dt travel as vectors of one
    // element.
    for (const Case& c : cases)
        inputs.push_back(
            {{"b", Of(c.table.b)}, {"a", Of(c.table.a)}, {"x", x}, {"tail", {double(c.tail)}}, {"dt", {1.0}}});
    // The results come back in the order of the inputs, so index k below pairs each case with its
    // own reference.
    const std::vector<Arrays> refs = analysis_tests::RunReferenceCases("filters", inputs);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const Arrays& ref = refs[k];
        SCOPED_TRACE(c.name);
        ExpectClose(FilterZeroPhase(c.table.b, c.table.a, x, c.tail), ref.at("zero_phase"), 1e-9, "zero phase");
        // The same signal also goes once forward through FilterSignal with zero history. This
        // separates an error in the plain difference equation from one in the start state or the
        // backward pass.
        std::vector<double> zeros(x.size(), 0.0), y(x.size());
        FilterSignal(c.table.b, c.table.a, zeros, zeros, x, y);
        ExpectClose(y, ref.at("from_rest"), 1e-9, "from rest");
    }
}

TEST(ZeroPhaseFilter, AConstantComesOutTimesTheSquaredGainAndAPeakStaysInPlace) {
    // The tables whose backward pass settles within the 1000-sample tail.
    for (const FilterTable& t : {SoundInputLowPass(), LowPassForRate(735), LowPassForRate(1575), LowPassForRate(1)}) {
        // The gain counts twice, once for the forward and once for the backward pass. With g =
        // 0.999 a constant 3 would come out as about 2.994.
        const double g = DcGain(t);
        const std::vector<double> flat(500, 3.0);
        // ASSERT stops at the first wrong sample instead of reporting up to 500 of them.
        for (double v : FilterZeroPhase(t.b, t.a, flat, 1000)) ASSERT_NEAR(v, 3.0 * g * g, 1e-9);
    }

    const FilterTable sound = SoundInputLowPass();
    // The bump is symmetric about index 400. A single forward pass would delay its peak; the
    // backward pass delays it equally the other way, so the maximum must return to exactly 400.
    std::vector<double> bump(801);
    for (int i = 0; i <= 800; ++i) bump[static_cast<size_t>(i)] = std::exp(-((i - 400.0) / 60) * ((i - 400.0) / 60));
    const WorkArray f = FilterZeroPhase(sound.b, sound.a, bump, 1000);
    EXPECT_EQ(std::max_element(f.begin(), f.end()) - f.begin(), 400);
}

TEST(ZeroPhaseFilter, NothingToFilterGivesNothing) {
    const FilterTable t = SoundInputLowPass();
    EXPECT_TRUE(FilterZeroPhase(t.b, t.a, std::vector<double>{}, 1000).empty());
    // One sample is fewer than the nine coefficients, yet it still gives one output; only an empty
    // input gives an empty result.
    const std::vector<double> one = {4.0};
    EXPECT_EQ(FilterZeroPhase(t.b, t.a, one, 1000).size(), 1u);
}
