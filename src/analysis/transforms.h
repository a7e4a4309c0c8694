// The per-sample transforms of analysis mode: one function each, with its domain test, the range and unit
// rules of the processed channel, its title word and the refusal texts.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/work_memory.h"

enum class TransformKind {
    Absolute,
    Arccosine,
    Arcsine,
    Arctangent,
    Cosine,
    Exponent,
    Inverse,
    Logarithm,
    Logarithm10,
    Sine,
    Square,
    SquareRoot,
    Tangent,
};

// How the processed channel's range follows from the results.
enum class RangeRule {
    Copied,      // the source sensor's range (Absolute)
    Symmetric,   // +-the larger end of the results, then made symmetric
    Data,        // the results' range, then made symmetric
    UnitCircle,  // -1 .. 1
};

struct TransformSpec {
    TransformKind kind;
    int commandId;
    const char* menuText;
    const char* titleWord;
    const char* refusalCaption;  // nullptr: never refused
    const char* refusalMessage;
    RangeRule range;
    int displayMode;
};

// The thirteen transforms in menu order of their table.
std::span<const TransformSpec> Transforms();
const TransformSpec& TransformOf(TransformKind kind);
// The transform a command id runs; nullptr for other ids.
const TransformSpec* TransformForCommand(int commandId);

// True when the transform refuses a value (outside its domain, or too large to square).
bool TransformRefuses(TransformKind kind, double x);
double ApplyTransform(TransformKind kind, double x);

// The results of every value, or nothing as soon as one value is refused.
std::optional<WorkArray> TransformValues(TransformKind kind, std::span<const double> values);

// The processed channel's title after the transform: "word(Original Data)" on a first operation,
// "word( previous )" when chained. Square titles with the source's name instead.
std::string TransformTitle(TransformKind kind, bool chained, const std::string& previousTitle);
// The processed channel's unit: the source's unit on a first operation and the current one when chained,
// with "1/" before it (Inverse), " ?" after the source's (Square) or "^?" after it (Square Root).
std::string TransformUnit(TransformKind kind, bool chained, const std::string& sourceUnit,
                          const std::string& currentUnit);
