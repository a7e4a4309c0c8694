// The function calculator's syntax check and evaluator: the equation cases, the buffer pool, the
// result ranges, and the results against numpy and scipy on the same codes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/calc_equation.h"
#include "analysis/calc_evaluator.h"
#include "support/python_reference.h"
#include "support/temp_folder.h"

namespace {

// Indexed from 0, so the first flag stands for CH1. CalcEvaluator::channelOffered holds the same
// kind of flag but is indexed from 1, with entry 0 unused.
constexpr std::array<bool, 3> kAllChannels{true, true, true};

// An evaluator over three logged channels of n samples and five scratch buffers, each channel
// spanning its range over the 16-bit codes.
struct Rig {
    // The vectors get their size before e.buffers is set, because the evaluator works directly in
    // that memory: the tests read results back through storage. A vector that reallocates later
    // would leave e.buffers pointing at freed memory, so tests only replace its contents at the
    // same size.
    explicit Rig(size_t n) {
        for (auto& b : storage) b.assign(n, 0);
        // Buffers 1 to 3 are the logged channels and 4 to 8 the ones the evaluator may write.
        // Target t uses buffer 4 + t, so target 1 ends up in buffer 5, and 7 and 8 are spare.
        for (size_t i = 1; i <= 8; ++i) e.buffers[i] = storage[i];
        e.sampleCount = static_cast<int>(n);
        e.sampleRate = 100;
        e.samplesPerBlock = 20;
        e.channelOffered = {false, true, true, true};
        for (size_t c = 1; c <= 3; ++c) SetRange(static_cast<int>(c), -10, 10);
        e.ResetForDialog();
        e.target = 1;  // CH5
    }
    // Maps lo to code -32767 and hi to 32767, which are 65534 steps apart. For 0..5 the scale is
    // 13106.8 and the offset -32767; for -10..10 they are 3276.7 and 0. The two ends must differ,
    // or the scale is a division by zero.
    void SetRange(int c, double lo, double hi) {
        const size_t i = static_cast<size_t>(c);
        e.rangeMin[i] = lo;
        e.rangeMax[i] = hi;
        e.scale[i] = 65534 / (hi - lo);
        e.offset[i] = -32767 - lo * e.scale[i];
    }
    // Sets channel c's samples to the codes of the given values.
    void SetValues(int c, const std::vector<double>& values) {
        // Encodes with the channel's current scale and offset, so SetRange has to come first;
        // changing the range afterwards changes what the stored codes mean. There may be no more
        // values than the rig has samples.
        for (size_t j = 0; j < values.size(); ++j) storage[static_cast<size_t>(c)][j] = e.ValueToSample(values[j], c);
    }
    // Gives the value as the evaluator sees it, after truncation to a code. Tests compute their
    // expectations from this and not from the numbers passed to SetValues, so the input's rounding
    // doesn't count as an error.
    double Value(int index, size_t j) const { return e.SampleToValue(storage[static_cast<size_t>(index)][j], index); }
    std::vector<int16_t>& Codes(int index) { return storage[static_cast<size_t>(index)]; }

    std::array<std::vector<int16_t>, 9> storage;
    CalcEvaluator e;
};

std::vector<double> Ramp(size_t n, double from, double step) {
    std::vector<double> v(n);
    // Multiplies for each sample instead of adding the step repeatedly, so rounding errors don't
    // build up along the ramp.
    for (size_t j = 0; j < n; ++j) v[j] = from + step * static_cast<double>(j);
    return v;
}

TEST(CalcSyntax, AcceptsAndRefusesAsTheCalculatorDoes) {
    struct Case {
        const char* equation;
        bool accepted;
    };
    // Words are case-sensitive and stand in double quotes, white space between tokens is ignored,
    // and there is no implied multiplication: a value directly followed by another value or by "("
    // is refused.
    const Case cases[] = {
        {"", true},
        {"\"SIN\"(\"CH1\")", true},
        {"\"SIN\"()", false},  // ")" may not follow "("
        {"\"CH1\"+", false},
        {"\"SIN\"", false},
        {"(\"CH1\"", false},  // depth 1 at the end
        {"\"CH1\")", false},  // depth below 0
        {"-\"CH1\"", true},
        {" -\"CH1\"", false},  // "-" only as the very first character
        {"\"CH1\"*-2", false},
        {"2.5.1", false},
        {"2.", true},
        {".5", false},
        {"\"ch1\"", false},
        {"\"CH1\"\"X^Y\"(2)", true},
        {"\"CH1\" * 2 +\t\"CH2\"", true},  // white space anywhere
        {"\"CH4\"", false},
        {"\"CH1", false},  // unclosed word
        {"2(3)", false},
        {"\"SIN\"\"CH1\"", false},  // a function word needs its parenthesis
        {"\"CH1\"\"CH2\"", false},
        {"(2)(3)", false},
        {"\"CH1\"x2", false},
        {"\"X^Y\"(2)", false},  // a power needs its left operand
    };
    for (const Case& c : cases) EXPECT_EQ(CheckEquationSyntax(c.equation, kAllChannels), c.accepted) << c.equation;
}

TEST(CalcSyntax, RefusesAChannelWhoseButtonIsDisabled) {
    // The third flag is CH3, so the same form of equation passes for CH2 and fails for CH3.
    EXPECT_FALSE(CheckEquationSyntax("\"CH3\"*2", {true, true, false}));
    EXPECT_TRUE(CheckEquationSyntax("\"CH2\"*2", {true, true, false}));
}

TEST(CalcRewrite, RemovesEveryKindOfWhiteSpaceAndReplacesTheWords) {
    // Each quoted word becomes a single letter, with A to C for the channels, while digits,
    // operators and parentheses stay as they are. The tab and the newline go as well as the
    // spaces.
    EXPECT_EQ(RewriteEquation("\"SIN\"( \"CH1\" )\t*\n2+\"X^Y\""), "R(A)*2+Q");
    EXPECT_EQ(RewriteEquation("\"ARCSIN\"(\"ARCCOS\"(\"ARCTAN\"(\"CH3\")))"), "U(V(W(C)))");
}

TEST(CalcEvaluator, ScaleResultMakesDisplayableRanges) {
    struct Case {
        double lo, hi, wantLo, wantHi;
    };
    // For 0.2..0.9 the centre 0.55 is cut to 0.5; the upper end lies 0.4 away and the lower 0.3,
    // so the lower moves out to 0.1. A range that spans zero is centred on 0, so -3..10 becomes
    // -10..10. An empty range gets 4 on each side, so 5..5 becomes 1..9.
    const Case cases[] = {{0.2, 0.9, 0.1, 0.9}, {3, 100, 0, 100}, {-3, 10, -10, 10},
                          {0, 1, -1, 1},        {5, 5, 1, 9},     {-100, -3, -100, 0}};
    for (const Case& c : cases) {
        CalcEvaluator e;
        e.rangeMin[4] = c.lo;
        e.rangeMax[4] = c.hi;
        e.ScaleResult(4);
        EXPECT_NEAR(e.rangeMin[4], c.wantLo, 1e-12) << c.lo << ".." << c.hi;
        EXPECT_NEAR(e.rangeMax[4], c.wantHi, 1e-12) << c.lo << ".." << c.hi;
        // ScaleResult must also leave a scale and offset that fit the new ends, and both ends must
        // land on the outermost codes in spite of truncation.
        EXPECT_EQ(e.ValueToSample(e.rangeMin[4], 4), -32767);
        EXPECT_EQ(e.ValueToSample(e.rangeMax[4], 4), 32767);
    }
}

TEST(CalcEvaluator, ValueToSampleClampsTruncatesAndZeroesUndefinedValues) {
    CalcEvaluator e;
    e.scale[4] = 1;
    e.offset[4] = 0;
    // With scale 1 and offset 0 the code is the value itself. The limits are symmetric: the lower
    // one is -32767, so -32768 doesn't appear as a clamped code.
    EXPECT_EQ(e.ValueToSample(40000, 4), 32767);
    EXPECT_EQ(e.ValueToSample(-40000, 4), -32767);
    EXPECT_EQ(e.ValueToSample(-2.9, 4), -2);
    EXPECT_EQ(e.ValueToSample(std::nan(""), 4), 0);
    e.scale[4] = 0;
    // A zero scale would mean dividing by zero when decoding; the value is 0 instead.
    EXPECT_EQ(e.SampleToValue(1234, 4), 0);
}

// Parentheses around a single channel must not turn it into a calculation. Computed results get
// their range from the data: the values 0..4.9 used here would give about -0.9..4.9, whereas a
// copy keeps 0..5 and identical codes.
TEST(CalcEvaluator, ALoneChannelIsCopiedWithItsRange) {
    for (const char* equation : {"\"CH2\"", "(\"CH2\")", "((\"CH2\"))"}) {
        Rig r(50);
        r.SetRange(2, 0, 5);
        r.SetValues(2, Ramp(50, 0, 0.1));
        ASSERT_EQ(r.e.Apply(equation), CalcStatus::Done) << equation;
        EXPECT_EQ(r.Codes(5), r.Codes(2)) << equation;
        EXPECT_EQ(r.e.rangeMin[5], 0) << equation;
        EXPECT_EQ(r.e.rangeMax[5], 5) << equation;
        // resultDone is indexed by target, not by buffer: entry 1 belongs to buffer 5.
        EXPECT_EQ(r.e.resultDone[1], 1);
    }
}

TEST(CalcEvaluator, ArithmeticUsesTheTargetsBufferOnly) {
    Rig r(64);
    r.SetValues(1, Ramp(64, -3, 0.1));
    r.SetValues(2, Ramp(64, 1, 0.05));
    ASSERT_EQ(r.e.Apply("\"CH1\"*2+\"CH2\""), CalcStatus::Done);
    // The five entries stand for buffers 4 to 8. The three processed channels stay marked busy,
    // and both spare buffers must be free again after the run.
    EXPECT_EQ(r.e.bufferBusy, (std::array<int, 5>{1, 1, 1, 0, 0}));
    // The result spans about -10.75..10.75, so one code is worth roughly 3.3e-4 and the tolerance
    // covers some six codes, enough for the truncation after the product and again after the sum.
    for (size_t j = 0; j < 64; j += 9) EXPECT_NEAR(r.Value(5, j), r.Value(1, j) * 2 + r.Value(2, j), 2e-3) << j;
}

TEST(CalcEvaluator, FourChannelResultsAtOnceNeedMoreBuffersThanThereAre) {
    Rig r(32);
    r.SetValues(1, Ramp(32, 1, 0.1));
    r.SetValues(2, Ramp(32, 1, 0.1));
    r.SetValues(3, Ramp(32, 0.1, 0.01));
    // Functions are worked out before products, so four results would be alive together, while
    // only the target's buffer and two spare ones can be used.
    EXPECT_EQ(r.e.Apply("\"SIN\"(\"CH1\")*\"COS\"(\"CH2\")+\"TAN\"(\"CH3\")*\"LN\"(\"CH1\")"),
              CalcStatus::NotEnoughBuffer);
    // The parentheses reduce the first product to one buffer before the tangent and the logarithm
    // are computed, so three buffers are enough.
    ASSERT_EQ(r.e.Apply("(\"SIN\"(\"CH1\")*\"COS\"(\"CH2\"))+(\"TAN\"(\"CH3\")*\"LN\"(\"CH1\"))"), CalcStatus::Done);
    for (size_t j = 0; j < 32; j += 7) {
        const double a = r.Value(1, j), b = r.Value(2, j), c = r.Value(3, j);
        EXPECT_NEAR(r.Value(5, j), std::sin(a) * std::cos(b) + std::tan(c) * std::log(a), 2e-3) << j;
    }
}

TEST(CalcEvaluator, TheEdgeCasesOfTheEquations) {
    struct Case {
        const char* equation;
        CalcStatus status;
        double (*expected)(double ch1);  // per sample, when Done
    };
    // Constants pass through text with six decimals: 1/3 becomes 0.333333 and times 3 gives
    // 0.999999, while 0.0000001*1 becomes 0.000000 and the division by it is refused. Powers group
    // from the left, so 2, 3, 2 gives 8 squared, 64, and not 2 to the 9th. An exponent must be a
    // constant; a channel there is refused.
    const Case cases[] = {
        {"-\"CH1\"", CalcStatus::Done, [](double a) { return -a; }},
        {"-5+\"CH1\"", CalcStatus::Done, [](double a) { return a - 5; }},
        {"\"CH1\"*(1/3*3)", CalcStatus::Done, [](double a) { return a * 0.999999; }},
        {"\"CH1\"/(0.0000001*1)", CalcStatus::OperationError, nullptr},
        {"\"CH1\"\"X^Y\"(2)", CalcStatus::Done, [](double a) { return a * a; }},
        {"\"CH1\"\"X^Y\"(\"CH2\")", CalcStatus::OperationError, nullptr},
        {"0\"X^Y\"(0-1)", CalcStatus::OperationError, nullptr},
        {"2\"X^Y\"(3)\"X^Y\"(2)", CalcStatus::Done, [](double) { return 64.0; }},
        {"2*3", CalcStatus::Done, [](double) { return 6.0; }},
        {"\"DIFFRTTN\"(7)", CalcStatus::OperationError, nullptr},
        {"\"INTGRATN\"(7)", CalcStatus::OperationError, nullptr},
        {"\"SIN\"(\"COS\"(\"CH1\"))", CalcStatus::Done, [](double a) { return std::sin(std::cos(a)); }},
        {"\"SQUARE\"(\"CH1\")-\"SQUARE\"(\"CH1\")", CalcStatus::Done, [](double) { return 0.0; }},
        {"10\"X^Y\"(400)", CalcStatus::OperationError, nullptr},  // would write "inf" into the text
        {"\"EXPONENT\"(91)", CalcStatus::OperationError, nullptr},
        {"\"ARCSIN\"(2)", CalcStatus::OperationError, nullptr},
        {"\"CH1\"+\"CH2\"*0+\"SQUARRT\"(4)", CalcStatus::Done, [](double a) { return a + 2; }},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps ranges, results and busy marks of one equation from
        // reaching the next.
        Rig r(40);
        r.SetRange(1, -4, 4);
        r.SetValues(1, Ramp(40, -3.9, 0.2));
        r.SetValues(2, Ramp(40, 1, 0.1));
        const CalcStatus status = r.e.Apply(c.equation);
        EXPECT_EQ(status, c.status) << c.equation;
        // Refused cases have no expected function, and a wrong status has already been reported
        // above, so there are no samples to compare.
        if (status != CalcStatus::Done || !c.expected) continue;
        // The tolerance follows the result's own range: span / 30000 is a little over two of its
        // 65534 codes. It can't be zero for a constant result, since ScaleResult widens an empty
        // range.
        const double span = r.e.rangeMax[5] - r.e.rangeMin[5];
        for (size_t j = 0; j < 40; j += 3)
            EXPECT_NEAR(r.Value(5, j), c.expected(r.Value(1, j)), span / 30000) << c.equation << " at " << j;
    }
}

TEST(CalcEvaluator, SineAndCosineHaveTheFixedRange) {
    Rig r(16);
    r.SetValues(1, Ramp(16, 0, 0.01));
    // The sines here only reach about 0.15, so a range taken from the data would be much narrower.
    // The fixed -1..1 gives scale 65534 / 2 = 32767 and offset 0.
    ASSERT_EQ(r.e.Apply("\"SIN\"(\"CH1\")"), CalcStatus::Done);
    EXPECT_EQ(r.e.rangeMin[5], -1);
    EXPECT_EQ(r.e.rangeMax[5], 1);
    EXPECT_EQ(r.e.scale[5], 32767);
    EXPECT_EQ(r.e.offset[5], 0);
}

TEST(CalcEvaluator, LogarithmAndInverseRefuseValuesNearZero) {
    Rig r(4);
    r.SetRange(1, -1e-3, 1e-3);
    // Scale 1e8: code 1 is exactly 1e-8.
    r.e.scale[1] = 1e8;
    // With offset 0 a value is simply code / scale. This replaces the scale and offset that
    // SetRange computed, under which no code would be exactly 1e-8.
    r.e.offset[1] = 0;
    // Four codes for a rig of four samples: the assignment reuses the vector's memory, so the
    // evaluator still sees it.
    r.Codes(1) = {1, 2, 3, 4};
    EXPECT_EQ(r.e.Apply("\"INVERSE\"(\"CH1\")"), CalcStatus::Done);  // exactly 1e-8 is accepted
    EXPECT_EQ(r.e.Apply("\"LN\"(\"CH1\")"), CalcStatus::Done);
    // One zero among four samples is enough to refuse the whole equation.
    r.Codes(1)[2] = 0;
    EXPECT_EQ(r.e.Apply("\"INVERSE\"(\"CH1\")"), CalcStatus::OperationError);
    EXPECT_EQ(r.e.Apply("\"LN\"(\"CH1\")"), CalcStatus::OperationError);
}

TEST(CalcEvaluator, AbsoluteKeepsTheOperandsRange) {
    Rig r(16);
    r.SetRange(1, -10, 5);
    r.SetValues(1, Ramp(16, -10, 1));
    ASSERT_EQ(r.e.Apply("\"ABSOLUTE\"(\"CH1\")"), CalcStatus::Done);
    // The range is taken over unchanged even though no absolute value is negative, and even though
    // some exceed its upper end: sample 0 gives 10, which is clamped to the code for 5. Sample 12
    // holds 2 and comes through intact.
    EXPECT_EQ(r.e.rangeMin[5], -10);
    EXPECT_EQ(r.e.rangeMax[5], 5);
    EXPECT_EQ(r.Codes(5)[0], 32767);  // |-10| lies above the range
    EXPECT_NEAR(r.Value(5, 12), 2, 1e-3);
}

TEST(CalcEvaluator, ANegativeBaseWithAFractionalPowerGivesCodeZeroOutsideTheRange) {
    Rig r(20);
    r.SetValues(1, Ramp(20, -1, 0.5));  // -1 .. 8.5
    ASSERT_EQ(r.e.Apply("\"CH1\"\"X^Y\"(0.5)"), CalcStatus::Done);
    // Samples 0 and 1 hold -1 and -0.5, whose square roots are undefined. Code 0 does not read
    // back as the value 0: it decodes to the middle of the result's range, here 1.
    EXPECT_EQ(r.Codes(5)[0], 0);
    EXPECT_EQ(r.Codes(5)[1], 0);
    // Only the defined roots, 0 to sqrt(8.5), take part: centred on 1 by the nearer end.
    EXPECT_NEAR(r.e.rangeMax[5], std::sqrt(8.5), 1e-3);
    EXPECT_NEAR(r.e.rangeMin[5], 1 - (std::sqrt(8.5) - 1), 1e-3);
    // Sample 10 holds -1 + 10 * 0.5 = 4, whose root is 2.
    EXPECT_NEAR(r.Value(5, 10), 2, 1e-3);
}

TEST(CalcEvaluator, OverflowsAreRefusedAndNeverStored) {
    Rig r(8);
    r.SetRange(1, -1e300, 1e300);
    // The samples run from 1e299 to 8e299. They are finite themselves, but their squares lie far
    // above the largest double, about 1.8e308.
    r.SetValues(1, Ramp(8, 1e299, 1e299));
    EXPECT_EQ(r.e.Apply("\"SQUARE\"(\"CH1\")"), CalcStatus::OperationError);
    EXPECT_EQ(r.e.Apply("\"CH1\"*\"CH1\""), CalcStatus::OperationError);
    // The same rule holds for constants, where no channel buffer is involved.
    EXPECT_EQ(r.e.Apply("99999999999999999999999999999999999999999999999999\"X^Y\"(9)"), CalcStatus::OperationError);
}

TEST(CalcEvaluator, ARefusedEquationLeavesTheEarlierResult) {
    Rig r(30);
    r.SetValues(1, Ramp(30, -2, 0.1));
    ASSERT_EQ(r.e.Apply("\"CH1\"*3"), CalcStatus::Done);
    // This must be a copy: Codes returns a reference to the buffer that the next Apply writes
    // into, and a reference would compare the buffer with itself.
    const std::vector<int16_t> before = r.Codes(5);
    const double lo = r.e.rangeMin[5], hi = r.e.rangeMax[5], scale = r.e.scale[5];
    // The sine is written into the target before the logarithm refuses a negative value.
    EXPECT_EQ(r.e.Apply("\"SIN\"(\"CH1\")+\"LN\"(\"CH1\")"), CalcStatus::OperationError);
    // The codes alone would not prove that the result survived, because they only have a meaning
    // together with the range and scale they were made with.
    EXPECT_EQ(r.Codes(5), before);
    EXPECT_EQ(r.e.rangeMin[5], lo);
    EXPECT_EQ(r.e.rangeMax[5], hi);
    EXPECT_EQ(r.e.scale[5], scale);
}

TEST(CalcEvaluator, TheOtherProcessedChannelsAreNeverWritten) {
    Rig r(30);
    r.SetValues(1, Ramp(30, 1, 0.1));
    // Recognisable codes in the buffers of the two channels that aren't the target. The size stays
    // at 30, so the memory stays where the evaluator expects it.
    r.Codes(4).assign(30, 111);
    r.Codes(6).assign(30, 222);
    // This needs three results at once, which uses up the target's buffer and both spare ones. The
    // next equation needs a fourth, and must fail rather than borrow buffer 4 or 6.
    EXPECT_EQ(r.e.Apply("\"SIN\"(\"CH1\")*\"COS\"(\"CH1\")+\"TAN\"(\"CH1\")"), CalcStatus::Done);
    EXPECT_EQ(r.e.Apply("\"SIN\"(\"CH1\")*\"COS\"(\"CH1\")+\"TAN\"(\"CH1\")*\"LN\"(\"CH1\")"),
              CalcStatus::NotEnoughBuffer);
    EXPECT_EQ(r.Codes(4), std::vector<int16_t>(30, 111));
    EXPECT_EQ(r.Codes(6), std::vector<int16_t>(30, 222));
}

TEST(CalcEvaluator, TwoScratchOperandsKeepTheLeftAndFreeTheRight) {
    Rig r(20);
    r.SetValues(1, Ramp(20, 0, 0.1));
    // The sine goes into the target's buffer and the cosine into a spare one. The sum replaces its
    // left operand, so it is already in the right place.
    ASSERT_EQ(r.e.Apply("\"SIN\"(\"CH1\")+\"COS\"(\"CH1\")"), CalcStatus::Done);
    EXPECT_EQ(r.e.bufferBusy, (std::array<int, 5>{1, 1, 1, 0, 0}));  // X held the cosine and is free again
    EXPECT_NEAR(r.Value(5, 7), std::sin(r.Value(1, 7)) + std::cos(r.Value(1, 7)), 1e-3);
    // The sine takes the target's buffer first, so the sum ends in X and is copied into the target.
    r.e.target = 2;
    ASSERT_EQ(r.e.Apply("\"CH1\"*2+\"SIN\"(\"CH1\")"), CalcStatus::Done);
    EXPECT_NEAR(r.Value(6, 7), 2 * r.Value(1, 7) + std::sin(r.Value(1, 7)), 1e-3);
}

TEST(CalcEvaluator, RefusesWhatTheCheckWouldRefuse) {
    Rig r(10);
    // Apply checks the equation itself against channelOffered, so it doesn't depend on the caller
    // having run CheckEquationSyntax.
    r.e.channelOffered[3] = false;
    EXPECT_EQ(r.e.Apply("\"CH3\"*2"), CalcStatus::InvalidOperation);
    // Letters of the scratch buffers never come from an equation.
    EXPECT_EQ(r.e.Apply("D+1"), CalcStatus::InvalidOperation);
    // "@" is the minus sign of numbers in the evaluator's own working text and must not be
    // accepted from outside.
    EXPECT_EQ(r.e.Apply("@5"), CalcStatus::InvalidOperation);
    EXPECT_EQ(r.e.Apply("(\"CH1\""), CalcStatus::InvalidOperation);
    EXPECT_EQ(r.e.Apply("\"SIN\"()"), CalcStatus::InvalidOperation);
    EXPECT_EQ(r.e.Apply("\"CH1\"\"CH2\""), CalcStatus::InvalidOperation);
    // Only white space is left out as nothing, and Apply reports that as Empty, although the
    // syntax check accepts an empty equation.
    EXPECT_EQ(r.e.Apply(" "), CalcStatus::Empty);
}

TEST(CalcEvaluator, NestingDeeperThanTheLimitIsRefused) {
    Rig r(10);
    r.SetValues(1, Ramp(10, 0, 0.1));
    auto nested = [](int levels) {
        // The "+1" makes this a real calculation; a lone channel in parentheses would be just a
        // copy.
        return std::string(static_cast<size_t>(levels), '(') + "\"CH1\"+1" +
               std::string(static_cast<size_t>(levels), ')');
    };
    // The limit itself is still allowed and one level more is refused. The 100000 levels below
    // must also come back with a status, however long the input.
    EXPECT_EQ(r.e.Apply(nested(kCalcMaxNesting)), CalcStatus::Done);
    EXPECT_EQ(r.e.Apply(nested(kCalcMaxNesting + 1)), CalcStatus::InvalidOperation);
    EXPECT_EQ(r.e.Apply(nested(100000)), CalcStatus::InvalidOperation);
}

TEST(CalcEvaluator, DifferentiationOfAShortWindowChannelEndsAndOfOneSampleIsRefused) {
    Rig r(50);
    r.SetValues(1, Ramp(50, 0, 0.1));
    r.e.sensorKind[1] = 13;   // a motion sensor: block length samplesPerBlock / 10
    r.e.samplesPerBlock = 5;  // a slow logger rate: 5 / 10 = 0, taken as 1
    ASSERT_EQ(r.e.Apply("\"DIFFRTTN\"(\"CH1\")"), CalcStatus::Done);
    // The ramp rises 0.1 per sample at 100 samples per second, so the slope is 10 per second.
    // Getting here at all shows that a block length of 0 doesn't keep the loop from advancing.
    EXPECT_NEAR(r.Value(5, 25), 0.1 * 100, 0.01);
    Rig one(1);
    EXPECT_EQ(one.e.Apply("\"DIFFRTTN\"(\"CH1\")"), CalcStatus::OperationError);
}

TEST(CalcEvaluator, NumbersAreWrittenWithSixDecimalsAndAtForMinus) {
    // The separate sign character keeps a negative number in the working text apart from a
    // subtraction.
    EXPECT_EQ(FormatCalcNumber(-1.0 / 3), "@0.333333");
    EXPECT_EQ(FormatCalcNumber(2.5), "2.500000");
    EXPECT_EQ(ParseCalcNumber("@0.5"), -0.5);
    // Parsing stops at the second point and keeps what came before; refusing such a number is the
    // syntax check's task.
    EXPECT_EQ(ParseCalcNumber("1.2.3"), 1.2);
    EXPECT_EQ(ParseCalcNumber("2."), 2.0);
    // Too many digits give infinity, not an error, so callers have to test for it. At the other
    // end, 1e-401 is below the smallest double and becomes 0.
    EXPECT_TRUE(std::isinf(ParseCalcNumber(std::string(400, '9'))));
    EXPECT_EQ(ParseCalcNumber("0." + std::string(400, '0') + "1"), 0);
}

// --- Against numpy and scipy ---

// Runs a numpy/scipy script with channels A, B, C (values of the codes) and prints the codes (or values).
std::vector<double> Python(const std::string& script, const Rig& r, size_t n) {
    // Writes one line per channel (scale, offset, then n codes), puts the given script after a
    // common Python prelude, runs it, and returns the numbers it prints. Codes are passed rather
    // than the original values, so both sides start from the same truncated data.
    testing_support::TempFolder folder;
    const std::string input = (folder.Path() / "channels.txt").string();
    const std::string program = (folder.Path() / "reference.py").string();
    {
        // The inner block closes both files, and so flushes them, before Python opens them.
        std::ofstream file(input);
        for (int c = 1; c <= 3; ++c) {
            const size_t i = static_cast<size_t>(c);
            // Seventeen significant digits are enough to restore a double exactly, so Python
            // decodes with the same scale and offset.
            file.precision(17);
            file << r.e.scale[i] << " " << r.e.offset[i];
            for (size_t j = 0; j < n; ++j) file << " " << r.storage[i][j];
            file << "\n";
        }
        std::ofstream code(program);
        // The prelude models the evaluator step by step. Each operation decodes its operands,
        // computes in double, picks a new range and truncates to codes again, so the losses of
        // intermediate results build up as they do in the evaluator. SIN and COS keep the fixed
        // scale 32767, and undefined values become code 0 and are left out of the range.
        code << R"(import sys, math
import numpy as np
from scipy import signal, integrate

def to_codes(x):
    x = np.where(np.isnan(x), 0.0, x)
    return np.trunc(np.clip(x, -32767, 32767))

def scale_result(lo, hi):
    if hi > lo:
        z = 0.0
        if not (lo < 0 < hi):
            p = math.trunc(math.log10((hi - lo) * 0.125))
            f = 10.0 ** (-p)
            z = math.trunc((hi + lo) / 2 * f) / f
        dhi, dlo = hi - z, z - lo
        if dhi > dlo: lo = z - dhi
        else: hi = z + dlo
    if not lo < hi:
        lo, hi = lo - 4, hi + 4
    s = 65534 / (hi - lo)
    return s, -32767 - lo * s

class Ch:
    def __init__(self, codes, s, o):
        self.codes, self.s, self.o = codes, s, o
    def v(self):
        return (self.codes - self.o) / self.s
    @staticmethod
    def of(values):  # the range from the results
        d = values[~np.isnan(values)]
        lo = min(99999.0, d.min()) if d.size else 0.0
        hi = max(-99999.0, d.max()) if d.size else 0.0
        s, o = scale_result(lo, hi)
        return Ch(to_codes(values * s + o), s, o)
    def _op(self, other, f, swap=False):
        a = self.v()
        b = other.v() if isinstance(other, Ch) else other
        return Ch.of(f(b, a) if swap else f(a, b))
    def __add__(s, o): return s._op(o, np.add)
    def __radd__(s, o): return s._op(o, np.add, True)
    def __sub__(s, o): return s._op(o, np.subtract)
    def __rsub__(s, o): return s._op(o, np.subtract, True)
    def __mul__(s, o): return s._op(o, np.multiply)
    def __rmul__(s, o): return s._op(o, np.multiply, True)
    def __truediv__(s, o): return s._op(o, np.divide)
    def __rtruediv__(s, o): return s._op(o, np.divide, True)
    def __pow__(s, o):
        with np.errstate(invalid='ignore'):
            return s._op(o, np.power)

def fixed(f): return lambda ch: Ch(to_codes(f(ch.v()) * 32767.0), 32767.0, 0.0)
SIN, COS = fixed(np.sin), fixed(np.cos)
def fn(f): return lambda ch: Ch.of(f(ch.v()))
TAN, LN, LOG10, SQUARE, SQUARRT, EXPONENT, INVERSE = (fn(np.tan), fn(np.log), fn(np.log10), fn(np.square),
    fn(np.sqrt), fn(np.exp), fn(lambda x: 1 / x))
ARCTAN = fn(np.arctan)
def c(x): return round(x, 6)  # a constant as the working text keeps it

rows = [np.array(l.split(), dtype=np.float64) for l in open(sys.argv[1])]
A, B, C = (Ch(r[2:], r[0], r[1]) for r in rows)
dt = 0.01
)" << script;
    }
    return testing_support::RunPythonReference(program, input);
}

Rig NumpyRig(size_t n) {
    Rig r(n);
    // Each range holds its wave with room to spare: CH1 stays within 4.3 of zero, CH2 runs from 2
    // to 18 and CH3 from 0.6 to 2.8. CH2 and CH3 are positive throughout, so roots, logarithms and
    // inverses of them are defined.
    r.SetRange(1, -5, 5);
    r.SetRange(2, 0, 20);
    r.SetRange(3, 0.5, 3);
    std::vector<double> a(n), b(n), c(n);
    for (size_t j = 0; j < n; ++j) {
        // 100 samples per second, matching the rig's sampleRate and the dt of 0.01 in the Python
        // prelude.
        const double t = static_cast<double>(j) / 100;
        a[j] = 4 * std::sin(2 * M_PI * 1.3 * t) + 0.3 * std::cos(17 * t);
        b[j] = 10 + 8 * std::sin(2 * M_PI * 0.4 * t + 1);
        c[j] = 1.7 + 1.1 * std::cos(2 * M_PI * 0.9 * t);
    }
    r.SetValues(1, a);
    r.SetValues(2, b);
    r.SetValues(3, c);
    // Returning by value works because moving a vector keeps its memory, so e.buffers still fits.
    // A copied Rig would have an evaluator that works on the original's samples.
    return r;
}

TEST(CalcEvaluatorAgainstNumpy, CodesAgreeWithinOne) {
    struct Case {
        const char* equation;
        const char* numpy;  // left-grouped powers, constants rounded per step
    };
    // The parentheses on the Python side matter: its ** groups from the right, unlike X^Y, and the
    // leading minus is modelled as a subtraction from 0, with its own truncation to codes.
    const Case cases[] = {
        {"\"SIN\"(\"CH1\")*2+\"CH2\"", "SIN(A)*2+B"},
        {"\"CH1\"*2+\"CH2\"/3-1", "((A*2)+(B/3))-1"},
        {"-\"CH1\"+\"CH3\"", "(0-A)+C"},
        {"\"CH2\"\"X^Y\"(2)\"X^Y\"(0.5)", "(B**2)**0.5"},
        {"\"LN\"(\"CH3\")*\"TAN\"(\"CH1\"/5)", "LN(C)*TAN(A/5)"},
        {"\"INVERSE\"(\"CH3\")-\"SQUARRT\"(\"CH2\")", "INVERSE(C)-SQUARRT(B)"},
        {"\"EXPONENT\"(\"CH1\")/(1/3)", "EXPONENT(A)/c(1/3)"},
        {"(\"CH1\"-\"CH2\")*(\"CH2\"+\"CH3\")", "(A-B)*(B+C)"},
        {"\"ARCTAN\"(\"CH1\")+\"LOG10\"(\"CH2\"+1)", "ARCTAN(A)+LOG10(B+1)"},
        {"\"SQUARE\"(\"COS\"(\"CH2\"))*4.25", "SQUARE(COS(B))*4.25"},
    };
    constexpr size_t n = 600;
    for (const Case& c : cases) {
        Rig r = NumpyRig(n);
        ASSERT_EQ(r.e.Apply(c.equation), CalcStatus::Done) << c.equation;
        const std::vector<double> expected = Python(std::string("print(*(") + c.numpy + ").codes.astype(int))\n", r, n);
        // A Python run that fails or prints too little must stop the test here, because the loop
        // below reads expected[j] for all n samples.
        ASSERT_EQ(expected.size(), n) << "python3 with numpy is needed; " << c.equation;
        int worst = 0;
        for (size_t j = 0; j < n; ++j) worst = std::max(worst, std::abs(r.Codes(5)[j] - static_cast<int>(expected[j])));
        // Truncation can turn a tiny rounding difference near a whole number into a full code, so
        // exact equality can't be asked for.
        EXPECT_LE(worst, 1) << c.equation;
    }
}

TEST(CalcEvaluatorAgainstScipy, DerivativeIsTheFivePointSlopeInTheInterior) {
    constexpr size_t n = 400;
    Rig r = NumpyRig(n);
    ASSERT_EQ(r.e.Apply("\"DIFFRTTN\"(\"CH1\")"), CalcStatus::Done);
    // A straight line fitted to five points has the slope (-2a - b + d + 2e) / (10 dt), with a to
    // e the samples of the window.
    const std::vector<double> expected = Python("print(*signal.savgol_filter(A.v(), 5, 1, deriv=1, delta=dt))\n", r, n);
    ASSERT_EQ(expected.size(), n) << "python3 with scipy is needed";
    // The value of one code in the result. Storing truncates by up to one code, and the extra
    // hundredth in the tolerance covers floating-point rounding.
    const double code = (r.e.rangeMax[5] - r.e.rangeMin[5]) / 65534;
    // Only samples with two neighbours on each side are compared, since the two methods treat the
    // ends differently.
    for (size_t j = 2; j + 2 < n; ++j) EXPECT_NEAR(r.Value(5, j), expected[j], 1.01 * code) << j;
    // The ends take the slopes of their clipped windows; sample 0 that of sample 1.
    EXPECT_EQ(r.Codes(5)[0], r.Codes(5)[1]);
}

TEST(CalcEvaluatorAgainstScipy, IntegralIsTheCumulativeTrapezoid) {
    constexpr size_t n = 500;
    Rig r = NumpyRig(n);
    ASSERT_EQ(r.e.Apply("\"INTGRATN\"(\"CH2\")"), CalcStatus::Done);
    const std::vector<double> expected =
        Python("print(*integrate.cumulative_trapezoid(B.v(), dx=dt, initial=0))\n", r, n);
    ASSERT_EQ(expected.size(), n) << "python3 with scipy is needed";
    const double code = (r.e.rangeMax[5] - r.e.rangeMin[5]) / 65534;
    // The integral starts at 0 and has as many samples as the channel, hence initial=0 in the
    // script, and the ends can be compared too.
    for (size_t j = 0; j < n; ++j) EXPECT_NEAR(r.Value(5, j), expected[j], 1.01 * code) << j;
}

TEST(CalcEvaluator, SmoothedAndScratchDerivativesUseBlocksWithTheSlopeAtTheirCentres) {
    constexpr size_t n = 2000;
    Rig r(n);
    r.SetRange(1, -100, 100);
    std::vector<double> v(n);
    // The largest value is about 79.9, inside the range -100..100. At sample 300 the slope is
    // 0.012 per sample, or 1.2 per second.
    for (size_t j = 0; j < n; ++j) v[j] = 0.00002 * static_cast<double>(j * j);  // slope 0.00004 j per sample
    r.SetValues(1, v);
    r.e.smoothing[1] = 1;
    r.e.samplesPerBlock = 20;  // blocks of 20 with 5 on each side
    ASSERT_EQ(r.e.Apply("\"DIFFRTTN\"(\"CH1\")"), CalcStatus::Done);
    // A quadratic's least-squares slope over a symmetric window is its slope at the centre.
    for (size_t j = 300; j < 1700; j += 97)
        EXPECT_NEAR(r.Value(5, j), 0.00004 * static_cast<double>(j) * r.e.sampleRate, 0.01) << j;
}

}  // namespace
