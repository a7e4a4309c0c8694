// The per-sample transforms against numpy's ufuncs, their refusal edges, titles and units.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/transforms.h"
#include "numpy_reference.h"

using analysis_tests::ExpectEachClose;
using analysis_tests::RunReference;

TEST(Transforms, ResultsAreNumpysUfuncs) {
    // Values inside every domain: |x| <= 1, positive, at most 90.
    std::vector<double> x;
    // The values run from about 0.005 to 0.995. The sine term shifts them by at most 0.0001, which
    // keeps them off a regular grid without leaving the range (0, 1) that all thirteen functions
    // accept.
    for (int i = 1; i <= 199; ++i) x.push_back(0.005 * i - 0.0001 * std::sin(i));
    for (double& v : x) v = std::abs(v) > 1 ? 0.99 : v;
    const analysis_tests::Arrays ref = RunReference("transforms", {{"x", x}});
    // The list is indexed by the numeric value of TransformKind, so its order must follow the
    // enum. The same strings are the keys of the reference results; a name out of place would
    // compare one function with another.
    const char* names[] = {"Absolute",  "Arccosine",   "Arcsine", "Arctangent", "Cosine",     "Exponent", "Inverse",
                           "Logarithm", "Logarithm10", "Sine",    "Square",     "SquareRoot", "Tangent"};
    // This has to stop the test, since the loop below indexes the list by kind and could run past
    // its end if a transform were added.
    ASSERT_EQ(Transforms().size(), std::size(names));
    for (const TransformSpec& t : Transforms()) {
        const auto result = TransformValues(t.kind, x);
        ASSERT_TRUE(result) << t.menuText;
        // The menu text is passed along so that a failure tells which transform it belongs to.
        ExpectEachClose(*result, ref.at(names[static_cast<size_t>(t.kind)]), 1e-9, t.menuText);
    }
    // Beyond the unit interval for the functions that take it.
    const std::vector<double> wide = {-40.5, -3, 2.5, 17, 89.9};
    const analysis_tests::Arrays wideRef = RunReference("transforms", {{"x", wide}});
    // Only functions defined for these values are compared. The others would refuse the set,
    // because it holds negative numbers and numbers above 1, and reading an empty result would be
    // undefined.
    for (TransformKind k :
         {TransformKind::Arctangent, TransformKind::Cosine, TransformKind::Exponent, TransformKind::Sine,
          TransformKind::Square, TransformKind::Tangent, TransformKind::Absolute})
        ExpectEachClose(*TransformValues(k, wide), wideRef.at(names[static_cast<size_t>(k)]), 1e-9,
                        TransformOf(k).menuText);
}

// Each limit is tested on the limit itself and, for most, just beyond it, which shows whether the
// limit belongs to the accepted side.
TEST(Transforms, RefusalEdges) {
    using K = TransformKind;
    struct Case {
        K kind;
        double x;
        bool refused;
    };
    // A relative nudge of 1e-12 is far above the rounding step of a double near 1, about 2e-16,
    // yet small enough to pin the edge. Multiplying by it moves any limit away from zero.
    const double above = 1 + 1e-12;
    // The limits 1, 90 and 1e18 are still accepted, but 1e-10 is itself refused: inverse and
    // logarithms need a value strictly beyond it. Inverse looks at the magnitude, so -1e-10 is
    // refused as well, while the logarithms refuse every negative number tried here.
    const Case cases[] = {
        {K::Arccosine, 1, false},
        {K::Arccosine, -1, false},
        {K::Arccosine, above, true},
        {K::Arccosine, -above, true},
        {K::Arcsine, 1, false},
        {K::Arcsine, -above, true},
        {K::Exponent, 90, false},
        {K::Exponent, 90 * above, true},
        {K::Exponent, -1e18, false},
        {K::Inverse, 1e-10, true},
        {K::Inverse, -1e-10, true},
        {K::Inverse, 0, true},
        {K::Inverse, 1e-10 * above, false},
        {K::Inverse, -1e-10 * above, false},
        {K::Logarithm, 1e-10, true},
        {K::Logarithm, 0, true},
        {K::Logarithm, -2, true},
        {K::Logarithm, 1e-10 * above, false},
        {K::Logarithm10, 1e-10, true},
        {K::Logarithm10, 1e-10 * above, false},
        {K::SquareRoot, 0, false},
        {K::SquareRoot, -1e-300, true},
        {K::Square, 1e18, false},
        {K::Square, -1e18, false},
        {K::Square, 1e18 * above, true},
        {K::Square, -1e18 * above, true},
        {K::Absolute, -1e300, false},
        {K::Tangent, 1e300, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TransformRefuses(c.kind, c.x), c.refused) << TransformOf(c.kind).menuText << " " << c.x;
        // The tested value stands between two that every kind accepts, so the outcome depends on
        // it alone. One refused value empties the whole result; nothing is skipped or partly
        // returned.
        const std::vector<double> values = {0.5, c.x, 0.25};
        EXPECT_EQ(TransformValues(c.kind, values).has_value(), !c.refused) << TransformOf(c.kind).menuText;
    }
}

TEST(Transforms, CommandsCaptionsAndMessages) {
    const TransformSpec* arccos = TransformForCommand(33096);
    ASSERT_NE(arccos, nullptr);
    EXPECT_STREQ(arccos->refusalCaption, "Data Analysis - arccosine");
    EXPECT_STREQ(arccos->refusalMessage,
                 "Your data cannot be processed.\n (One or more of your data are greater than 1 or smaller than -1.)");
    EXPECT_STREQ(TransformForCommand(33053)->refusalCaption, "Data Analysis - Exponent");
    EXPECT_STREQ(TransformForCommand(33055)->refusalMessage,
                 "Your data cannot be processed.\n (Some of your data are zero.)");
    EXPECT_EQ(TransformForCommand(33094)->displayMode, 44);
    // Command 33094 has no refusal caption, so the pointer is null and must be checked before it
    // is used as a string.
    EXPECT_EQ(TransformForCommand(33094)->refusalCaption, nullptr);
    // An id that belongs to no transform gives a null pointer, which callers can use to tell other
    // commands apart.
    EXPECT_EQ(TransformForCommand(33044), nullptr);
    // Comparing addresses shows that the lookup returns the table's own entry. It also proves the
    // ids unique: for a repeated id one of the two entries would get the other's address.
    for (const TransformSpec& t : Transforms()) EXPECT_EQ(TransformForCommand(t.commandId), &t);
}

TEST(Transforms, TitlesAndUnits) {
    using K = TransformKind;
    // A first operation ignores the given title and writes "Original Data"; a chained one wraps
    // the title so far, with blanks inside the brackets.
    EXPECT_EQ(TransformTitle(K::Logarithm10, false, "Sound"), "Log10(Original Data)");
    EXPECT_EQ(TransformTitle(K::Sine, true, "Absolute(Original Data)"), "sine( Absolute(Original Data) )");
    EXPECT_EQ(TransformTitle(K::Absolute, true, "Absolute(Original Data)"), "Absolute( Absolute(Original Data) )");
    // Square names its source, also on a first operation.
    EXPECT_EQ(TransformTitle(K::Square, false, "Voltage Sensor"), "Square( Voltage Sensor )");
    struct Case {
        K kind;
        bool chained;
        const char* unit;
    };
    // The last two arguments of TransformUnit are the source's unit and the current one. Chained
    // kinds build on the current unit, mV, except Square, which keeps using V, just as its title
    // names the source even on a first operation.
    const Case cases[] = {{K::Arccosine, false, "V"},    {K::Arccosine, true, "mV"},   {K::Inverse, false, "1/V"},
                          {K::Inverse, true, "1/mV"},    {K::Square, false, "V ?"},    {K::Square, true, "V ?"},
                          {K::SquareRoot, false, "V^?"}, {K::SquareRoot, true, "mV^?"}};
    for (const Case& c : cases) EXPECT_EQ(TransformUnit(c.kind, c.chained, "V", "mV"), c.unit);
}
