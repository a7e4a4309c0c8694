// Tests of the hum-removal filters: the designed coefficients and responses against scipy, and the block filtering.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "acquisition/hum_filter.h"

namespace {

struct ScipyReference {
    int rate;
    int level;
    std::array<double, 7> b;
    std::array<double, 7> a;
    // |H| at 20, 50, 70, 120, 300 and 1000 Hz of the design (scipy.signal.freqz_zpk of the zpk output).
    std::array<double, 6> magnitude;
};

// scipy.signal.butter(6, f, 'high', fs=rate), scipy 1.10.1.
const ScipyReference kReferences[] = {
    {44100,
     1,
     {0.9809173667301253, -5.885504200380752, 14.71376050095188, -19.618347334602507, 14.71376050095188,
      -5.885504200380752, 0.9809173667301253},
     {1.0, -5.961466120470724, 14.808072330837426, -19.6176190770375, 14.619084524174294, -5.810270537855294,
      0.9621988803527627},
     {0.0005439660981, 0.1316511354, 0.7071067812, 0.9992248556, 0.999999987, 1}},
    {44100,
     2,
     {0.9675099435783834, -5.805059661470301, 14.512649153675751, -19.350198871567667, 14.512649153675751,
      -5.805059661470301, 0.9675099435783834},
     {1.0, -5.93394202491134, 14.671888418826608, -19.348087972586054, 14.352354284770682, -5.678288196998775,
      0.9360754909230458},
     {2.143042506e-05, 0.005232077275, 0.03936607503, 0.7071067812, 0.9999916244, 1}},
    {44100,
     3,
     {0.9207371892693837, -5.524423135616303, 13.811057839040757, -18.414743785387675, 13.811057839040757,
      -5.524423135616303, 0.9207371892693837},
     {1.0, -5.834857132443481, 14.187866540294577, -18.40219007384669, 13.427966547431819, -5.2265428475202835,
      0.8477569717036842},
     {8.771168433e-08, 2.141444186e-05, 0.0001612447366, 0.00409282361, 0.7071067812, 0.9999997391}},
    {22050,
     1,
     {0.9621982958118778, -5.773189774871266, 14.432974437178167, -19.243965916237556, 14.432974437178167,
      -5.773189774871266, 0.9621982958118778},
     {1.0, -5.92293242887191, 14.617626238197742, -19.24110854706496, 14.246893667349356, -5.626304490012894,
      0.9258255604632808},
     {0.0005438915662, 0.1316416813, 0.7071067812, 0.9992253035, 0.9999999871, 1}},
    {22050,
     2,
     {0.9360726258073466, -5.61643575484408, 14.0410893871102, -18.721452516146933, 14.0410893871102, -5.61643575484408,
      0.9360726258073466},
     {1.0, -5.867884996351653, 14.348123901596193, -18.713283875323654, 13.729968164201637, -5.373155153411186,
      0.8762319607858607},
     {2.14212907e-05, 0.00523018167, 0.03935470574, 0.7071067812, 0.9999916629, 1}},
    {22050,
     3,
     {0.847716405076183, -5.086298430457098, 12.715746076142745, -16.954328101523657, 12.715746076142745,
      -5.086298430457098, 0.847716405076183},
     {1.0, -5.66972902386248, 13.402743216183008, -16.90811679809599, 12.005558808840652, -4.549078974458262,
      0.7186231034352863},
     {8.747258455e-08, 2.135743228e-05, 0.0001608272235, 0.00408340732, 0.7071067812, 0.9999997533}},
};

// |H| of the coefficients. Far below the cut-off both polynomials nearly cancel, so they are summed in
// long double; in double the stop band would show rounding, not the filter.
double Magnitude(const HumFilterCoefficients& c, double frequency, double rate) {
    const std::complex<long double> zInverse =
        std::polar(1.0L, -2.0L * std::numbers::pi_v<long double> * frequency / rate);
    std::complex<long double> numerator = 0, denominator = 0, power = 1;
    for (size_t k = 0; k < c.b.size(); ++k) {
        numerator += static_cast<long double>(c.b[k]) * power;
        denominator += static_cast<long double>(c.a[k]) * power;
        power *= zInverse;
    }
    return static_cast<double>(std::abs(numerator / denominator));
}

std::vector<int16_t> Tones(int count, int start, double rate, double humAmplitude, double toneAmplitude) {
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = (start + i) / rate;
        const double value = humAmplitude * std::sin(2 * std::numbers::pi * 50 * t) +
                             toneAmplitude * std::sin(2 * std::numbers::pi * 1000 * t);
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(value));
    }
    return samples;
}

double PeakAfter(const std::vector<int16_t>& samples, size_t from) {
    double peak = 0;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(static_cast<double>(samples[i])));
    return peak;
}

}  // namespace

TEST(HumFilter, CoefficientsMatchScipyButterworth) {
    for (const ScipyReference& reference : kReferences) {
        SCOPED_TRACE(testing::Message() << reference.rate << " Hz, level " << reference.level);
        const HumFilterCoefficients* designed = HumFilterCoefficientsFor(reference.level, reference.rate);
        ASSERT_NE(designed, nullptr);
        for (size_t k = 0; k < 7; ++k) {
            EXPECT_NEAR(designed->b[k], reference.b[k], 1e-9) << "b[" << k << "]";
            EXPECT_NEAR(designed->a[k], reference.a[k], 1e-9) << "a[" << k << "]";
        }
    }
}

TEST(HumFilter, MagnitudeResponsesFollowTheButterworthDesign) {
    const double frequencies[] = {20, 50, 70, 120, 300, 1000};
    for (const ScipyReference& reference : kReferences) {
        SCOPED_TRACE(testing::Message() << reference.rate << " Hz, level " << reference.level);
        const HumFilterCoefficients& designed = *HumFilterCoefficientsFor(reference.level, reference.rate);
        for (size_t i = 0; i < 6; ++i) {
            const double expected = reference.magnitude[i];
            const double actual = Magnitude(designed, frequencies[i], reference.rate);
            // In the pass band and the transition the seven double coefficients follow the design closely;
            // deep in the stop band their last digits decide the exact attenuation, as they do in scipy's.
            if (expected >= 0.1) {
                EXPECT_NEAR(actual, expected, 0.03 * expected) << frequencies[i] << " Hz";
            } else {
                EXPECT_NEAR(actual, expected, 0.005) << frequencies[i] << " Hz";
            }
        }
        EXPECT_NEAR(Magnitude(designed, HumFilterCutoff(reference.level), reference.rate), std::sqrt(0.5), 0.005);
    }
}

TEST(HumFilter, LevelsAndRatesChooseTheirSets) {
    EXPECT_EQ(HumFilterCoefficientsFor(0, 44100), nullptr);
    EXPECT_EQ(HumFilterCoefficientsFor(4, 44100), nullptr);
    // Every rate other than 44100 uses the family designed for 22050.
    EXPECT_EQ(HumFilterCoefficientsFor(2, 48000), HumFilterCoefficientsFor(2, 22050));
    EXPECT_EQ(HumFilterCoefficientsFor(2, 11025), HumFilterCoefficientsFor(2, 22050));
    EXPECT_NE(HumFilterCoefficientsFor(2, 44100), HumFilterCoefficientsFor(2, 22050));
}

TEST(HumFilter, BlockwiseFilteringEqualsOneRunOverTheWholeSignal) {
    // Three blocks filtered one by one must join seamlessly: the same as one run over all samples.
    const int block = 8820;
    const std::vector<int16_t> whole = Tones(3 * block, 0, 44100, 8000, 3000);
    std::vector<int16_t> oneRun = whole;
    HumFilterState single;
    ApplyHumFilter(2, 44100, single, oneRun);

    HumFilterState state;
    std::vector<int16_t> joined;
    for (int k = 0; k < 3; ++k) {
        std::vector<int16_t> part(whole.begin() + k * block, whole.begin() + (k + 1) * block);
        ApplyHumFilter(2, 44100, state, part);
        joined.insert(joined.end(), part.begin(), part.end());
    }
    // The one long run differs only in its block length, so its history is the same (silence).
    ASSERT_EQ(joined.size(), oneRun.size());
    for (size_t i = 0; i < joined.size(); ++i) ASSERT_NEAR(joined[i], oneRun[i], 1) << "sample " << i;
}

TEST(HumFilter, StrongLevelRemovesMainsHumAndKeepsTheSignal) {
    HumFilterState state;
    std::vector<int16_t> output;
    for (int k = 0; k < 5; ++k) {
        std::vector<int16_t> part = Tones(8820, k * 8820, 44100, 10000, 0);
        ApplyHumFilter(3, 44100, state, part);
        output = part;
    }
    EXPECT_LE(PeakAfter(output, 0), 2.0);  // 50 Hz through the 300 Hz filter: about 2e-5

    HumFilterState toneState;
    for (int k = 0; k < 5; ++k) {
        std::vector<int16_t> part = Tones(8820, k * 8820, 44100, 0, 10000);
        ApplyHumFilter(3, 44100, toneState, part);
        output = part;
    }
    EXPECT_NEAR(PeakAfter(output, 0), 10000.0, 20.0);
}

TEST(HumFilter, OffLeavesSamplesAndOutputIsClamped) {
    HumFilterState state;
    std::vector<int16_t> samples = Tones(8820, 0, 44100, 9000, 2000);
    const std::vector<int16_t> captured = samples;
    ApplyHumFilter(0, 44100, state, samples);
    EXPECT_EQ(samples, captured);

    // A full-scale step overshoots in a high-pass; the overshoot is clamped, not wrapped around.
    std::vector<int16_t> step(8820, -32767);
    std::fill(step.begin() + 100, step.end(), 32767);
    ApplyHumFilter(1, 44100, state, step);
    EXPECT_EQ(step[100], 32767);
    for (int16_t s : step) EXPECT_GE(s, -32767);
}
