// The block IIR filter: block-wise filtering equals whole-stream filtering, and known responses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/digital_filter.h"

namespace {

// A 2nd-order low-pass (Butterworth, fc = 0.2 of Nyquist).
const std::vector<double> kB = {0.0674552738890719, 0.134910547778144, 0.0674552738890719};
const std::vector<double> kA = {1.0, -1.14298050253990, 0.412801598096189};

// A sine alone would be too smooth a probe. The added unit spike on every seventh sample (0, 7,
// 14, ...) does not line up with the 16-sample blocks, so spikes fall at different distances from
// the block edges.
std::vector<double> Signal(size_t n) {
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) x[i] = std::sin(0.3 * static_cast<double>(i)) + (i % 7 == 0 ? 1.0 : 0.0);
    return x;
}

TEST(DigitalFilter, BlocksWithHistoryEqualOneWholeRun) {
    const size_t block = 16;
    const std::vector<double> x = Signal(block * 5);
    std::vector<double> zeros(x.size(), 0.0), whole(x.size());
    FilterSignal(kB, kA, zeros, zeros, x, whole);

    // The first block gets zero history, just as the whole run does; any other start would make
    // the two differ from the first sample.
    std::vector<double> prevIn(block, 0.0), prevOut(block, 0.0), out(block);
    for (size_t start = 0; start < x.size(); start += block) {
        std::vector<double> in(x.begin() + static_cast<long>(start), x.begin() + static_cast<long>(start + block));
        FilterSignal(kB, kA, prevIn, prevOut, in, out);
        for (size_t i = 0; i < block; ++i) EXPECT_DOUBLE_EQ(out[i], whole[start + i]) << start + i;
        // Both histories must move on together: the kB terms reach back into the previous input
        // and the kA terms into the previous output.
        prevIn = in;
        prevOut = out;
    }
}

TEST(DigitalFilter, ImpulseResponseFollowsTheDifferenceEquation) {
    std::vector<double> x(4, 0.0), zeros(4, 0.0), y(4);
    x[0] = 1.0;
    FilterSignal(kB, kA, zeros, zeros, x, y);
    EXPECT_DOUBLE_EQ(y[0], kB[0]);
    EXPECT_DOUBLE_EQ(y[1], kB[1] - kA[1] * y[0]);
    EXPECT_DOUBLE_EQ(y[2], kB[2] - kA[1] * y[1] - kA[2] * y[0]);
    // No kB term is left here: the impulse lies three samples back and kB reaches back only two.
    EXPECT_DOUBLE_EQ(y[3], -kA[1] * y[2] - kA[2] * y[1]);
}

TEST(DigitalFilter, ConstantInputSettlesAtTheDcGain) {
    const size_t n = 400;
    std::vector<double> x(n, 3.0), zeros(n, 0.0), y(n);
    FilterSignal(kB, kA, zeros, zeros, x, y);
    // Once settled, every x and every y is constant, so y times the sum of kA equals x times the
    // sum of kB. Both sums are about 0.26982, which gives a gain of 1 and an output near 3.
    const double gain = (kB[0] + kB[1] + kB[2]) / (kA[0] + kA[1] + kA[2]);
    EXPECT_NEAR(y.back(), 3.0 * gain, 1e-9);
}

TEST(DigitalFilter, ABlockShorterThanTheFilterIsRefusedBySpans) {
    // The -5 is a marker no filtering of these inputs would give; finding it afterwards shows that
    // y was not written.
    std::vector<double> x(1, 1.0), zeros(1, 0.0), y(1, -5.0);
    FilterSignal(kB, kA, zeros, zeros, x, y);
    EXPECT_EQ(y[0], -5.0);
}

}  // namespace
