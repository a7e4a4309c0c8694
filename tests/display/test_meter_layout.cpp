// The meter panels' numbers: reading texts, needle angles and lengths, label rows, dial and scale labels.
#include <gtest/gtest.h>

#include "display/meter_layout.h"

TEST(MeterLayout, ReadingTexts) {
    struct Case {
        double value;
        int decimals;
        bool first;
        const char* text;
    };
    const Case cases[] = {
        {-0.004, 2, true, "  0.00 V  "},  // rounds to zero: no minus sign
        {-0.006, 2, false, "  -0.01 V "}, {3.14159, 3, false, "  3.142 V "}, {1234, -1, true, "  1230 V"},
        {-1234, -1, true, "  -1230 V"},   {1234, -2, true, "  1200 V"},      {-1234, -2, true, "  -1200 V"},
        {-1236, -1, true, "  -1240 V"},  // halves and above go away from zero on both sides
        {1235, -1, true, "  1240 V"},     {-1235, -1, true, "  -1240 V"},    {4.9, -1, true, "  0 V"},
        {-4.9, -1, true, "  0 V"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeterReadingText(c.value, c.decimals, "V", c.first), c.text) << c.value << " at d = " << c.decimals;
}

TEST(MeterLayout, NeedleAnglesAndParking) {
    struct Case {
        double value;
        double angle;
    };
    // Window 0..10.
    const Case cases[] = {{0, 140}, {10, 40}, {5, 90}, {20, 20}, {-1, 160}, {2.5, 115}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(NeedleAngle(c.value, 0, 10), c.angle) << c.value;
    EXPECT_DOUBLE_EQ(NeedleAngle(1, 1, 1), 140);  // an empty window keeps the needle at its left end
    EXPECT_DOUBLE_EQ(NeedleAngle(2, 1, 1), 20);
}

TEST(MeterLayout, NeedleLengthsAndLabelRowsFollowThePresentChannels) {
    struct Case {
        std::array<bool, 4> present;
        int count;
        std::array<int, 4> lengths;
        std::array<int, 4> rows;
    };
    const Case cases[] = {
        {{true, true, true, true}, 4, {95, 89, 83, 77}, {3, 2, 1, 0}},
        {{true, false, true, false}, 3, {95, 0, 89, 0}, {1, -1, 0, -1}},  // channel 2 absent
        {{false, true, true, false}, 3, {0, 89, 83, 0}, {-1, 1, 0, -1}},  // lengths count from channel 1
        {{true, true, true, true}, 3, {95, 89, 83, 0}, {2, 1, 0, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NeedleLengths(100, c.present, c.count), c.lengths);
        EXPECT_EQ(DialLabelRows(c.present, c.count), c.rows);
    }
}

TEST(MeterLayout, DialAndScaleLabels) {
    EXPECT_DOUBLE_EQ(DialLabelValue(140, -2, 6), -2);
    EXPECT_DOUBLE_EQ(DialLabelValue(90, -2, 6), 2);
    EXPECT_DOUBLE_EQ(DialLabelValue(40, -2, 6), 6);
    EXPECT_EQ(DialLabelText(2), "2");
    EXPECT_EQ(DialLabelText(-0.25), "-0.25");
    EXPECT_EQ(DialLabelText(1e-3), "0.001");
    EXPECT_EQ(MeterScaleText(3e-9), "0");
    EXPECT_EQ(MeterScaleText(-1.6), "-1.6");
    EXPECT_EQ(MeterScaleText(120000), "120000");
    // Plot 320 high, reference 400, lines 15 high: bottom value 1.1 lines above the plot bottom.
    EXPECT_EQ(MeterScaleY(0, 0, 400, 320, 15, false), 543);
    EXPECT_EQ(MeterScaleY(0.5, 1, 400, 320, 15, false), 467);
    EXPECT_EQ(MeterScaleY(1, 2, 400, 320, 15, false), 390);
    EXPECT_EQ(MeterScaleY(1, 2, 400, 320, 15, true), 399);
}
