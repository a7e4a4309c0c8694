// Number-to-text formatting of readouts: leading place, resolution and significant-decimal forms.
#include <gtest/gtest.h>

#include <string>

#include "display/number_format.h"

TEST(LeadingDigitPlace, PlacesOfOrdinaryValuesAndPowersOfTen) {
    struct Case {
        double value;
        int place;
    };
    const Case cases[] = {{7.5, 1}, {12, 2}, {0.5, -1}, {0.05, -2}, {10, 1}, {1, -1}, {0.1, -2}, {0, -1}, {-250, 3}};
    for (const Case& c : cases) EXPECT_EQ(LeadingDigitPlace(c.value), c.place) << c.value;
}

struct ResolutionCase {
    double resolution;
    double value;
    const char* text;
};

TEST(FormatToResolution, Table) {
    const ResolutionCase cases[] = {
        {0.0432, 12.34567, "12.35"},
        {25, 1234.5, "1230"},
        {0.5, -0.456, "-0.5"},
        {0.5, 0.35, "0.3"},  // the stored double is 0.34999...
        {25, 156, "160"},
        {25, 149.9, "150"},
        {2, 99.7, "100"},  // the rounding carries into a new leading digit
        {150, 45.6, "0"},  // kept place above the value's own leading digit
        {150, 65.6, "100"},
        {1e-25, 1.5, "1.50000000000000000000"},
        {0.01, 3e9, "3000000000.000"},  // an exact power of ten keeps one decimal more,
    };
    for (const ResolutionCase& c : cases) {
        std::string text;
        EXPECT_EQ(FormatToResolution(c.resolution, c.value, text), kFormatDone) << c.value;
        EXPECT_EQ(text, c.text) << c.value << " at " << c.resolution;
    }
}

TEST(FormatToResolution, TinyMagnitudesFailWithThreeDecimals) {
    std::string text;
    EXPECT_EQ(FormatToResolution(0.1, 0.0, text), kFormatFailed);
    EXPECT_EQ(text, "0.000");
    EXPECT_EQ(FormatToResolution(0.1, -1e-22, text), kFormatFailed);
    EXPECT_EQ(text, "-0.000");
}

TEST(FormatWithSignificantDecimals, Table) {
    struct Case {
        int digits;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {3, 3.14159, "3.142"},
        {3, 3.0014159, "3.00142"},
        {3, 2.0, "2.000"},
        {3, 0.1, "0.1000"},
        {3, -7.25, "-7.250"},
        // Whole parts beyond a 32-bit integer keep their fraction.
        {3, 5000000000.25, "5000000000.250"},
        {2, -3e12, "-3000000000000.00"},
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(FormatWithSignificantDecimals(c.digits, c.value, text), kFormatDone) << c.value;
        EXPECT_EQ(text, c.text) << c.value;
    }
}

TEST(RoundDecimalText, TextWithoutPointIsLeftAlone) {
    std::string text = "inf";
    EXPECT_EQ(RoundDecimalText(-2, 1.0, text), kFormatFailed);
    EXPECT_EQ(text, "inf");
    CutDecimalText(-2, 1.0, text);
    EXPECT_EQ(text, "inf");
}
