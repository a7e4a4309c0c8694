// The per-sample transforms of analysis mode.
#include "analysis/transforms.h"

#include <array>
#include <cmath>

namespace {

// Applies one of thirteen mathematical functions to an array of samples and supplies the texts
// that go with it. A constant table describes each transform, and a command id or a kind leads to
// its entry. TransformValues checks and computes sample by sample and gives up at the first
// refused value, while the entry's caption and message hold the wording for that refusal.
// TransformTitle and TransformUnit then build the labels of the result. The domain limits and
// formulas appear both in the single-value functions and in TransformValues, so a change to one
// has to be made in the other.
constexpr const char* kOutsideUnit =
    "Your data cannot be processed.\n (One or more of your data are greater than 1 or smaller than -1.)";
constexpr const char* kTooLarge = "Your data cannot be processed.\n (Some of your data are too large.)";
constexpr const char* kZero = "Your data cannot be processed.\n (Some of your data are zero.)";
constexpr const char* kNotPositive =
    "Your data cannot be processed.\n (Some of your data are less than or equal to zero.)";
constexpr const char* kNegative = "Your data cannot be processed.\n (Some of your data are less than zero.)";

using K = TransformKind;
using R = RangeRule;

// clang-format off
constexpr std::array<TransformSpec, 13> kTransforms = {{
    {K::Absolute,   33094, "Absolute",            "Absolute",    nullptr, nullptr, R::Copied, 44},
    {K::Arccosine,  33096, "Arccosine",           "arccosine",   "Data Analysis - arccosine", kOutsideUnit, R::Symmetric, 40},
    {K::Arcsine,    33095, "Arcsine",             "arcsine",     "Data Analysis - arcsine", kOutsideUnit, R::Symmetric, 40},
    {K::Arctangent, 33097, "Arctangent",          "arctangent",  nullptr, nullptr, R::Data, 40},
    {K::Cosine,     33058, "Cosine",              "cosine",      nullptr, nullptr, R::UnitCircle, 40},
    {K::Exponent,   33056, "Exponent",            "Exponent",    "Data Analysis - Exponent", kTooLarge, R::Symmetric, 40},
    {K::Inverse,    33055, "Inverse",             "Inverse",     "Data Analysis - Inverse", kZero, R::Data, 40},
    {K::Logarithm,  33062, "Logarithm",           "Log",         "Data Analysis - Logarithm", kNotPositive, R::Symmetric, 40},
    {K::Logarithm10,33063, "Logarithm (base 10)", "Log10",       "Data Analysis - Logarithm (base 10)", kNotPositive, R::Symmetric, 40},
    {K::Sine,       33057, "Sine",                "sine",        nullptr, nullptr, R::UnitCircle, 40},
    {K::Square,     33053, "Square",              "Square",      "Data Analysis - Exponent", kTooLarge, R::Data, 40},
    {K::SquareRoot, 33054, "Square Root",         "Square Root", "Data Analysis - Square Root", kNegative, R::Data, 40},
    {K::Tangent,    33059, "Tangent",             "tangent",     nullptr, nullptr, R::Data, 40},
}};
// clang-format on

}  // namespace

std::span<const TransformSpec> Transforms() { return kTransforms; }

// The kind's number is the index, without a range check, so the table rows must stay in the order
// of the TransformKind enumerators. A kind added in the middle of one needs its row at the same
// place in the other.
const TransformSpec& TransformOf(TransformKind kind) { return kTransforms[static_cast<size_t>(kind)]; }

// Searches row by row because the ids do not ascend with the table. The pointer refers to the
// constant table, so it stays valid and is not to be freed.
const TransformSpec* TransformForCommand(int commandId) {
    for (const TransformSpec& t : kTransforms)
        if (t.commandId == commandId) return &t;
    return nullptr;
}

// NaN fails each of these comparisons and is therefore not refused.
bool TransformRefuses(TransformKind kind, double x) {
    switch (kind) {
        case K::Arccosine:
        case K::Arcsine: return x > 1 || x < -1;
        // Only the upper side is limited: 90 itself passes, and a large negative x simply gives a
        // result near 0.
        case K::Exponent: return x > 90;
        // A band around zero is refused, ends included, so the largest accepted results stay just
        // under 1e10 in size.
        case K::Inverse: return x >= -1e-10 && x <= 1e-10;
        case K::Logarithm:
        // Zero, negatives and positive values up to 1e-10 are all refused, so the natural
        // logarithm never goes much below -23.
        case K::Logarithm10: return x <= 1e-10;
        // Both limits themselves pass, and their square is 1e36.
        case K::Square: return x < -1e18 || x > 1e18;
        // Zero is accepted here, unlike for the logarithms.
        case K::SquareRoot: return x < 0;
        default: return false;
    }
}

// Makes no domain test of its own: the square root of -1 gives NaN and the inverse of 0 an
// infinity. Call TransformRefuses first where that matters.
double ApplyTransform(TransformKind kind, double x) {
    switch (kind) {
        case K::Absolute: return std::fabs(x);
        case K::Arccosine: return std::acos(x);
        case K::Arcsine: return std::asin(x);
        case K::Arctangent: return std::atan(x);
        case K::Cosine: return std::cos(x);
        case K::Exponent: return std::exp(x);
        case K::Inverse: return 1 / x;
        case K::Logarithm: return std::log(x);
        case K::Logarithm10: return std::log10(x);
        case K::Sine: return std::sin(x);
        case K::Square: return x * x;
        case K::SquareRoot: return std::sqrt(x);
        case K::Tangent: return std::tan(x);
    }
    // Reached only by a kind outside the enumerators, whose value comes back unchanged.
    return x;
}

namespace {

// Each pair of callables makes its own instance of this loop. Empty input gives an empty array,
// not nullopt, so callers can tell it from a refusal.
template <typename Refuses, typename Function>
std::optional<WorkArray> Each(std::span<const double> values, Refuses refuses, Function f) {
    WorkArray out(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // Each value is tested before f sees it, and one refusal drops the results already
        // computed, so a partly transformed array never gets out.
        if (refuses(values[i])) return std::nullopt;
        out[i] = f(values[i]);
    }
    return out;
}

// Stands in for the kinds that TransformRefuses passes by its default case. If one of them gains a
// limit there, its line in TransformValues must stop using this.
constexpr auto kNever = [](double) { return false; };

}  // namespace

std::optional<WorkArray> TransformValues(TransformKind kind, std::span<const double> values) {
    // One loop per function, so that none tests the kind at every sample.
    auto refuses = [kind](double x) { return TransformRefuses(kind, x); };
    switch (kind) {
        case K::Absolute: return Each(values, kNever, [](double x) { return std::fabs(x); });
        case K::Arccosine: return Each(values, refuses, [](double x) { return std::acos(x); });
        case K::Arcsine: return Each(values, refuses, [](double x) { return std::asin(x); });
        case K::Arctangent: return Each(values, kNever, [](double x) { return std::atan(x); });
        case K::Cosine: return Each(values, kNever, [](double x) { return std::cos(x); });
        case K::Exponent:
            // The limit is written out here instead of going through refuses, so it must be kept
            // equal to the one in TransformRefuses.
            return Each(
                values, [](double x) { return x > 90; }, [](double x) { return std::exp(x); });
        case K::Inverse: return Each(values, refuses, [](double x) { return 1 / x; });
        case K::Logarithm: return Each(values, refuses, [](double x) { return std::log(x); });
        case K::Logarithm10: return Each(values, refuses, [](double x) { return std::log10(x); });
        case K::Sine: return Each(values, kNever, [](double x) { return std::sin(x); });
        case K::Square: return Each(values, refuses, [](double x) { return x * x; });
        case K::SquareRoot:
            // Repeats the limit of TransformRefuses, as for Exponent.
            return Each(
                values, [](double x) { return x < 0; }, [](double x) { return std::sqrt(x); });
        case K::Tangent: return Each(values, kNever, [](double x) { return std::tan(x); });
    }
    // A kind outside the enumerators looks like a refusal to the caller, whereas ApplyTransform
    // returns its input.
    return std::nullopt;
}

// Titles nest as operations are chained: a sine after a logarithm reads "sine( Log(Original Data)
// )".
std::string TransformTitle(TransformKind kind, bool chained, const std::string& previousTitle) {
    const std::string word = TransformOf(kind).titleWord;
    // Square ignores chained and wraps previousTitle even on a first operation, so the caller must
    // always pass a meaningful one.
    if (kind == K::Square) return word + "( " + previousTitle + " )";
    return chained ? word + "( " + previousTitle + " )" : word + "(Original Data)";
}

// Units are joined as text and never simplified: inverting V twice gives "1/1/V".
std::string TransformUnit(TransformKind kind, bool chained, const std::string& sourceUnit,
                          const std::string& currentUnit) {
    const std::string& unit = chained ? currentUnit : sourceUnit;
    switch (kind) {
        case K::Inverse: return "1/" + unit;
        // Builds on sourceUnit even when chained, so unit changes made by earlier operations do
        // not show.
        case K::Square: return sourceUnit + " ?";
        case K::SquareRoot: return unit + "^?";
        default: return unit;
    }
}
