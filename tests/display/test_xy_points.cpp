// The X-Y views' sample choice and point mapping: the index sequence, the clamp's own ends and the
// moves along an edge.
#include <gtest/gtest.h>

#include "display/xy_points.h"

TEST(XYPoints, SampleSequence) {
    struct Case {
        int n;
        bool manual;
        int points;
        int count, stride;
    };
    const Case cases[] = {
        {599, false, 0, 599, 1},             // fewer than 600 samples: every one
        {600, false, 0, 600, 2},             // j = 0, 2, 4, ...: 300 points
        {1000000, false, 0, 1000000, 1667},  // about 600 points of a long capture
        {1000000, true, 25, 25, 1},          // manual sampling: every sampled point
        {1000000, true, 5000, 1000, 1},
        {-5, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        const XYSampling s = XYSamplingFor(c.n, c.manual, c.points);
        EXPECT_EQ(s.count, c.count) << c.n;
        EXPECT_EQ(s.stride, c.stride) << c.n;
        EXPECT_LE((s.count + s.stride - 1) / s.stride, 1000);
    }
}

TEST(XYPoints, ClampEndsAndMovesAlongAnEdge) {
    // A 320 x 320 plot at (100, 50): half sizes 160, one pixel per 100 codes.
    const XYScale scale{160, 160, 0.01, 0.01, 0, 0};
    struct Case {
        int codeA, codeB;
        double ca, cb;
        XYEnd endA, endB;
        int x, y;
    };
    const Case cases[] = {
        {0, 0, 0, 0, XYEnd::Inside, XYEnd::Inside, 260, 210},
        {30000, 0, 159, 0, XYEnd::High, XYEnd::Inside, 419, 210},      // right edge: wh - 1
        {-30000, 30000, -160, 159, XYEnd::Low, XYEnd::High, 100, 51},  // left edge and top: hh - 1
        {15950, -15999, 159, -159.99, XYEnd::High, XYEnd::Inside, 419, 369},
    };
    for (const Case& c : cases) {
        const XYPoint p = MapXYPoint(c.codeA, c.codeB, scale, 100, 50);
        EXPECT_DOUBLE_EQ(p.ca, c.ca) << c.codeA;
        EXPECT_NEAR(p.cb, c.cb, 1e-9) << c.codeB;
        EXPECT_EQ(p.endA, c.endA);
        EXPECT_EQ(p.endB, c.endB);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
    const XYPoint inside = MapXYPoint(0, 0, scale, 100, 50);
    const XYPoint right1 = MapXYPoint(30000, 100, scale, 100, 50);
    const XYPoint right2 = MapXYPoint(32000, 500, scale, 100, 50);
    const XYPoint top = MapXYPoint(0, 30000, scale, 100, 50);
    EXPECT_FALSE(MovesAlongEdge(inside, right1));  // the first point on the edge is drawn to
    EXPECT_TRUE(MovesAlongEdge(right1, right2));   // the next ones move along it
    EXPECT_FALSE(MovesAlongEdge(right2, top));     // a different edge is drawn to
    EXPECT_TRUE(TouchesEdge(inside, right1));
    EXPECT_FALSE(TouchesEdge(inside, inside));
}
