// Screen-dependent font heights, the plot geometry and the generator's decay envelope.
#include <cmath>
#include <gtest/gtest.h>

#include "state/acquisition_state.h"
#include "state/view_geometry.h"

namespace {

// Pins the numbers of three screen-related calculations: font heights chosen by screen width, the
// plot rectangle derived from the window size, and the decay envelope of the generator. The
// functions take plain numbers and return values, so the tests share no state. The widths 640, 800
// and 801 matter because the last two show 800 still belonging to the middle set.
TEST(ViewGeometryTest, FontHeightsByScreenWidth) {
    using Heights = std::array<int, 13>;
    EXPECT_EQ(ScreenFontHeights(640), (Heights{12, 20, 20, 10, 10, 10, 14, 10, 7, 12, 12, 12, 15}));
    EXPECT_EQ(ScreenFontHeights(800), (Heights{14, 22, 22, 12, 12, 10, 14, 12, 9, 15, 15, 15, 20}));
    EXPECT_EQ(ScreenFontHeights(801), (Heights{15, 25, 25, 15, 15, 10, 14, 15, 12, 17, 17, 17, 22}));
    for (int width : {640, 800, 801}) {
        const Heights h = ScreenFontHeights(width);
        EXPECT_EQ(h[8], h[7] - 3) << "font 9 is font 8 less 3 at " << width;
    }
}

TEST(ViewGeometryTest, PlotOfAThousandPixelWideArea) {
    // The side strip of 230 comes off the width, leaving 1000. The plot takes 0.7 of that and
    // starts at 0.15 of it plus the strip: 150 + 230.
    const ViewGeometry g = ComputeViewGeometry(1230, 800, 230, 20);
    EXPECT_EQ(g.area.width, 1000);
    EXPECT_EQ(g.area.height, 800);
    EXPECT_EQ(g.area.left, 230);
    EXPECT_EQ(g.area.menuHeight, 20);
    EXPECT_EQ(g.plot.left, 150 + 230);
    EXPECT_EQ(g.plot.top, 120);
    EXPECT_EQ(g.plot.width, 700);
    EXPECT_EQ(g.plot.height, 560);  // truncate(0.7 x 800 / 16) x 16
    // The largest multiple of 16 within 700: 43 x 16.
    EXPECT_EQ(g.plot.width16, 688);
    EXPECT_EQ(g.plot.right, 380 + 700);
}

TEST(ViewGeometryTest, WidthsAndHeightsRoundDownToTheirSteps) {
    const ViewGeometry g = ComputeViewGeometry(1019, 517, 0, 0);
    EXPECT_EQ(g.plot.width % 20, 0);
    EXPECT_EQ(g.plot.height % 16, 0);
    EXPECT_EQ(g.plot.width, 700);   // 713.3 rounds down
    EXPECT_EQ(g.plot.height, 352);  // 361.9 rounds down
}

TEST(ViewGeometryTest, DecayEnvelopeRunsFromOneToEToTheMinusThree) {
    for (int n : {160, 80}) {
        const std::vector<double> envelope = GeneratorDecayEnvelope(n);
        ASSERT_EQ(envelope.size(), static_cast<size_t>(n));
        EXPECT_DOUBLE_EQ(envelope.front(), 1.0);
        EXPECT_NEAR(envelope.back(), 0.049787068, 1e-9);
        // The divisor is n - 1, not n, so that the last of the n values reaches e^-3 exactly.
        EXPECT_NEAR(envelope[n / 2], std::exp(-3.0 * (n / 2) / (n - 1)), 1e-12);
        for (int k = 1; k < n; ++k) EXPECT_LT(envelope[k], envelope[k - 1]);
    }
}

}  // namespace
