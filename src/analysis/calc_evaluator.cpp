// The function calculator's evaluator: an equation over the logged channels, computed over whole
// channel arrays into a processed channel, with a small pool of scratch buffers.
#include "analysis/calc_evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "analysis/calc_equation.h"

namespace {

constexpr char kLetters[] = " ABCDEFXY";  // buffer index -> letter

// 0 means the character names no buffer, so callers also use the result as a yes or no test.
int BufferIndexOf(char c) {
    switch (c) {
        case 'A': return 1;
        case 'B': return 2;
        case 'C': return 3;
        case 'D': return 4;
        case 'E': return 5;
        case 'F': return 6;
        case 'X': return 7;
        case 'Y': return 8;
        default: return 0;
    }
}

// Q lies inside the range of function letters but is the power operator, which OperatorPass
// handles.
bool IsFunctionLetter(char c) { return c >= 'H' && c <= 'W' && c != 'Q'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// "@" is the minus sign of a computed number. It keeps a negative result in one token, where "-"
// would be read as a subtraction by OperatorPass.
bool StartsNumber(char c) { return IsDigit(c) || c == '@'; }
bool IsNumberChar(char c) { return IsDigit(c) || c == '@' || c == '.'; }

// The characters the rewriting leaves in an equation the check accepted; buffer letters D to Y and
// "@" arise only from the evaluation itself, so a text naming them is refused.
bool MayStandInWorkingText(char c) {
    return c == 'A' || c == 'B' || c == 'C' || (c >= 'H' && c <= 'W') || IsDigit(c) || c == '.' || c == '(' ||
           c == ')' || c == '+' || c == '-' || c == '*' || c == '/';
}

constexpr size_t kCodeCount = 65536;
// Shifts a code to a table index: -32768 becomes 0 and 32767 becomes 65535. The sum is done in
// int, so it cannot overflow.
size_t CodeSlot(int16_t code) { return static_cast<size_t>(code + 32768); }

// The limits come before the cast because converting a double outside the target type is
// undefined. The cast cuts toward zero, so 12.9 gives 12 and -12.9 gives -12, and the code -32768
// is never produced.
int16_t ToCode(double x) {
    if (std::isnan(x)) return 0;
    if (x > 32767.0) return 32767;
    if (x < -32767.0) return -32767;
    return static_cast<int16_t>(x);
}

}  // namespace

const char* CalcStatusMessage(CalcStatus status) {
    switch (status) {
        case CalcStatus::InvalidOperation: return "Invalid Operation !";
        case CalcStatus::OperationError: return "Operation Error !";
        case CalcStatus::NotEnoughBuffer: return "Not enough buffer !";
        case CalcStatus::Done:
        case CalcStatus::Empty: return "";
    }
    return "";
}

// Fixed notation keeps exponent letters out of the working text, where they would not be read as
// part of a number. -2.5 becomes "@2.500000" and 1e-7 becomes "0.000000". The largest double needs
// 309 digits before the point, so 400 characters are enough.
std::string FormatCalcNumber(double value) {
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    std::string token(text, result.ec == std::errc() ? result.ptr : text);
    std::replace(token.begin(), token.end(), '-', '@');
    return token;
}

// Reverses FormatCalcNumber, so "@2.500000" gives -2.5, and also reads the plain numbers typed
// into an equation. Text that does not begin with a number gives 0.
double ParseCalcNumber(const std::string& token) {
    std::string text = token;
    std::replace(text.begin(), text.end(), '@', '-');
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the doubles: a whole part with a significant digit overflows (the operations refuse
        // it), anything else is too small to tell from 0.
        const size_t first = text[0] == '-' ? 1 : 0;
        const size_t point = text.find_first_not_of("0123456789", first);
        const std::string whole = text.substr(first, point == std::string::npos ? std::string::npos : point - first);
        if (whole.find_first_of("123456789") == std::string::npos) return 0;
        return first ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return result.ec == std::errc() ? value : 0;
}

// Scratch buffers start with the scale at which code 32767 reads as 1. The scales of the logged
// channels are left alone.
void CalcEvaluator::ResetForDialog() {
    resultDone.fill(0);
    bufferBusy.fill(0);
    for (int i = kCalcFirstScratch; i <= kCalcBufferCount; ++i) {
        scale[static_cast<size_t>(i)] = 32767.0;
        offset[static_cast<size_t>(i)] = 0;
    }
}

// The count every loop over samples relies on: no longer than any scratch buffer or offered
// channel. A channel that is not offered does not shorten it, since Apply refuses equations that
// name one.
size_t CalcEvaluator::ProcessedCount() const {
    size_t n = static_cast<size_t>(std::max(sampleCount, 0));
    for (int i = 1; i <= kCalcBufferCount; ++i) {
        if (i < kCalcFirstScratch && !channelOffered[static_cast<size_t>(i)]) continue;
        n = std::min(n, buffers[static_cast<size_t>(i)].size());
    }
    return n;
}

// The reverse of ValueToSample: value = (code - offset) / scale. A scale of 0 reads as 0 instead
// of dividing by it.
double CalcEvaluator::SampleToValue(int16_t code, int index) const {
    const double s = scale[static_cast<size_t>(index)];
    return s == 0 ? 0.0 : (code - offset[static_cast<size_t>(index)]) / s;
}

int16_t CalcEvaluator::ValueToSample(double value, int index) const {
    return ToCode(value * scale[static_cast<size_t>(index)] + offset[static_cast<size_t>(index)]);
}

// Widens the range until it is symmetric about a centre z, then maps its ends to codes -32767 and
// 32767, so that z lands on code 0. A range spanning 0 is centred on 0: -1 to 3 becomes -3 to 3.
// For 2 to 11 the midpoint 6.5 is cut to 6 and the range becomes 1 to 11, with scale 6553.4 and
// offset -39320.4.
void CalcEvaluator::ScaleResult(int index) {
    const size_t i = static_cast<size_t>(index);
    double lo = rangeMin[i], hi = rangeMax[i];
    if (hi > lo) {
        double z = 0;
        if (!(lo < 0 && 0 < hi)) {
            // Picks the power of ten the centre is cut to, from an eighth of the width. For 130 to
            // 930 that is 100, so p is 2, the midpoint 530 is cut to 500 and the range grows to 70
            // to 930.
            const double p = std::trunc(std::log10((hi - lo) * 0.125));
            const double f = std::pow(10.0, -p);
            z = std::trunc((hi + lo) / 2 * f) / f;
            // For an extremely narrow range the power of ten overflows and the cut centre is no
            // number, so the plain midpoint is used.
            if (!std::isfinite(z)) z = (hi + lo) / 2;
        }
        const double dHi = hi - z, dLo = z - lo;
        if (dHi > dLo)
            lo = z - dHi;
        else
            hi = z + dLo;
    }
    // A flat range has no width to divide by. A constant 5 gets 1 to 9, which puts it on code 0.
    if (!(lo < hi)) {
        lo -= 4;
        hi += 4;
    }
    rangeMin[i] = lo;
    rangeMax[i] = hi;
    scale[i] = 65534.0 / (hi - lo);
    offset[i] = -32767.0 - lo * scale[i];
}

void CalcEvaluator::LoadValues(int index, std::vector<double>& values) const {
    const std::span<int16_t> codes = buffers[static_cast<size_t>(index)];
    values.resize(m_count);
    const double s = scale[static_cast<size_t>(index)], o = offset[static_cast<size_t>(index)];
    if (s == 0) {
        std::fill(values.begin(), values.end(), 0.0);
        return;
    }
    for (size_t j = 0; j < m_count; ++j) values[j] = (codes[j] - o) / s;
}

// Gives the destination its range, scale and offset, and must succeed before any code is written
// with them. Two finite ends can still lie too far apart, as -1e308 and 1e308 do, so the width is
// tested too.
CalcStatus CalcEvaluator::ScaleFromRange(int destination, const ResultRange& r) {
    const size_t d = static_cast<size_t>(destination);
    if (r.overflow || !std::isfinite(r.hi - r.lo)) return CalcStatus::OperationError;
    // A result without a single number (every value undefined) gets the flat range around 0.
    rangeMin[d] = r.any ? r.lo : 0;
    rangeMax[d] = r.any ? r.hi : 0;
    ScaleResult(destination);
    // Adding 4 to a very large flat value such as 1e20 changes nothing, so the width stays 0 and
    // the scale becomes infinite.
    if (!std::isfinite(scale[d]) || !std::isfinite(offset[d])) return CalcStatus::OperationError;
    return CalcStatus::Done;
}

// The scale depends on the smallest and largest result, so all values must be known before the
// first code is written. They live in their own vector, so the destination may be the buffer they
// were computed from.
CalcStatus CalcEvaluator::StoreFromResults(int destination, const std::vector<double>& values) {
    ResultRange range;
    for (double v : values) range.Add(v);
    const CalcStatus status = ScaleFromRange(destination, range);
    if (status != CalcStatus::Done) return status;
    const size_t d = static_cast<size_t>(destination);
    const double s = scale[d], o = offset[d];
    int16_t* out = buffers[d].data();
    for (size_t j = 0; j < m_count; ++j) out[j] = ToCode(values[j] * s + o);
    return CalcStatus::Done;
}

double CalcEvaluator::CodeValue(int index, int16_t code) const {
    const double s = scale[static_cast<size_t>(index)], o = offset[static_cast<size_t>(index)];
    return s == 0 ? 0.0 : (code - o) / s;
}

// Lists each code in use once, in order of first appearance, so that later work is bounded by
// 65536 codes however long the channel is. m_seen must be all 0 between calls; clearing just the
// slots that were set is cheaper than clearing the whole table.
void CalcEvaluator::CollectCodes(int index) {
    m_seen.resize(kCodeCount);
    m_codes.clear();
    m_codes.reserve(kCodeCount);
    const int16_t* in = buffers[static_cast<size_t>(index)].data();
    for (size_t j = 0; j < m_count; ++j) {
        uint8_t& seen = m_seen[CodeSlot(in[j])];
        if (seen) continue;
        seen = 1;
        m_codes.push_back(in[j]);
    }
    for (int16_t code : m_codes) m_seen[CodeSlot(code)] = 0;
}

// Source and destination may be the same buffer, because each sample is read before it is written.
// The table needs valid entries only for the codes CollectCodes found in the source.
void CalcEvaluator::RewriteThroughTable(int source, int destination) {
    const int16_t* in = buffers[static_cast<size_t>(source)].data();
    int16_t* out = buffers[static_cast<size_t>(destination)].data();
    const int16_t* table = m_table.data();
    for (size_t j = 0; j < m_count; ++j) out[j] = table[CodeSlot(in[j])];
}

// Expects m_results to be filled for every code in m_codes. ScaleFromRange may replace the scale
// of the source itself when it is also the destination, so no source value may be worked out after
// that call.
CalcStatus CalcEvaluator::StoreFromCodeResults(int source, int destination) {
    ResultRange r;
    for (int16_t code : m_codes) r.Add(m_results[CodeSlot(code)]);
    const CalcStatus status = ScaleFromRange(destination, r);
    if (status != CalcStatus::Done) return status;
    const size_t d = static_cast<size_t>(destination);
    const double s = scale[d], o = offset[d];
    for (int16_t code : m_codes) m_table[CodeSlot(code)] = ToCode(m_results[CodeSlot(code)] * s + o);
    RewriteThroughTable(source, destination);
    return CalcStatus::Done;
}

void CalcEvaluator::CopyBuffer(int source, int destination) {
    const size_t s = static_cast<size_t>(source), d = static_cast<size_t>(destination);
    std::copy_n(buffers[s].data(), m_count, buffers[d].data());
    rangeMin[d] = rangeMin[s];
    rangeMax[d] = rangeMax[s];
    scale[d] = scale[s];
    offset[d] = offset[s];
}

// Catches the infinity ParseCalcNumber returns for a number too large for a double.
CalcStatus CalcEvaluator::FillConstant(double value, int destination) {
    if (!std::isfinite(value)) return CalcStatus::OperationError;
    const size_t d = static_cast<size_t>(destination);
    rangeMin[d] = rangeMax[d] = value;
    ScaleResult(destination);
    std::fill_n(buffers[d].data(), m_count, ValueToSample(value, destination));
    return CalcStatus::Done;
}

// Hands out the lowest free scratch buffer and leaves index unchanged when there is none. During
// an evaluation a buffer is freed only when ApplyOperator merges two scratch operands.
CalcStatus CalcEvaluator::TakeBuffer(int& index) {
    for (int i = kCalcFirstScratch; i <= kCalcBufferCount; ++i) {
        int& busy = bufferBusy[static_cast<size_t>(i - kCalcFirstScratch)];
        if (busy) continue;
        busy = 1;
        index = i;
        return CalcStatus::Done;
    }
    return CalcStatus::NotEnoughBuffer;
}

// Rewrites the equation, reduces it to a single token and leaves the result in the target's
// buffer. On refusal the target's samples, range and scale are as before; the scratch buffers that
// were free may hold leftovers. resultDone is set only on success.
CalcStatus CalcEvaluator::Apply(const std::string& equation) {
    std::string text = RewriteEquation(equation);
    if (text.empty()) return CalcStatus::Empty;
    for (char c : text) {
        if (!MayStandInWorkingText(c)) return CalcStatus::InvalidOperation;
        const int index = BufferIndexOf(c);
        if (index > 0 && !channelOffered[static_cast<size_t>(index)]) return CalcStatus::InvalidOperation;
    }
    if (target < 0 || target > 2) return CalcStatus::InvalidOperation;
    m_count = ProcessedCount();
    const int own = kCalcFirstScratch + target;
    // The first three scratch buffers hold the processed channels. The two that are not the target
    // are marked busy so the evaluation cannot overwrite their results. That leaves the target and
    // the last two, and TakeBuffer hands out the target first.
    for (int i = 0; i < 5; ++i) bufferBusy[static_cast<size_t>(i)] = i < 3 && i != target ? 1 : 0;

    // Evaluate straight into the target, and put back what it held when the evaluation is refused.
    const size_t t = static_cast<size_t>(own);
    const std::vector<int16_t> kept(buffers[t].begin(), buffers[t].begin() + static_cast<std::ptrdiff_t>(m_count));
    const double keptMin = rangeMin[t], keptMax = rangeMax[t], keptScale = scale[t], keptOffset = offset[t];
    CalcStatus status = CalcStatus::Done;
    if (text.size() == 1 && BufferIndexOf(text[0]) > 0) {
        CopyBuffer(BufferIndexOf(text[0]), own);
    } else {
        status = Evaluate(text);
        if (status == CalcStatus::Done) {
            // The result can end in another buffer than the target. With the first target,
            // A*B-SIN(C) puts the sine in D, the product in X, and the difference in X, the left
            // operand, which is then copied to D. A number left over fills the whole channel; any
            // other remainder is refused.
            const int final = text.size() == 1 ? BufferIndexOf(text[0]) : 0;
            if (final > 0) {
                if (final != own) CopyBuffer(final, own);
            } else if (!text.empty() && StartsNumber(text[0]) && std::all_of(text.begin(), text.end(), IsNumberChar)) {
                status = FillConstant(ParseCalcNumber(text), own);
            } else {
                status = CalcStatus::InvalidOperation;
            }
        }
    }
    if (status != CalcStatus::Done) {
        std::copy(kept.begin(), kept.end(), buffers[t].begin());
        rangeMin[t] = keptMin;
        rangeMax[t] = keptMax;
        scale[t] = keptScale;
        offset[t] = keptOffset;
        return status;
    }
    resultDone[static_cast<size_t>(target)] = 1;
    return CalcStatus::Done;
}

// Edits the text in place until one buffer letter or one number is left. "(A+B)*2" becomes "D*2"
// and then "D" when D is the first free buffer. "2-(1-4)" becomes "2-@3.000000" and then
// "5.000000". The nesting limit bounds the recursion.
CalcStatus CalcEvaluator::Evaluate(std::string& text, int nesting) {
    if (nesting > kCalcMaxNesting) return CalcStatus::InvalidOperation;
    // Parentheses first: each group is evaluated on its own and replaced by its value.
    for (size_t from = 0;;) {
        const size_t open = text.find('(', from);
        if (open == std::string::npos) break;
        size_t close = std::string::npos;
        int count = 0;
        for (size_t j = open; j < text.size(); ++j) {
            if (text[j] == '(') ++count;
            if (text[j] == ')' && --count == 0) {
                close = j;
                break;
            }
        }
        if (close == std::string::npos) return CalcStatus::InvalidOperation;
        std::string inner = text.substr(open + 1, close - open - 1);
        const CalcStatus status = Evaluate(inner, nesting + 1);
        if (status != CalcStatus::Done) return status;
        text.replace(open, close - open + 1, inner);
        from = open;
    }
    // The order of the passes is the precedence: functions, powers, products, sums. A leading
    // minus is applied in the last pass, so -3 to the power 2 gives -9.
    CalcStatus status = FunctionPass(text);
    if (status == CalcStatus::Done) status = OperatorPass(text, "Q", false);
    if (status == CalcStatus::Done) status = OperatorPass(text, "*/", false);
    if (status == CalcStatus::Done) status = OperatorPass(text, "+-", true);
    return status;
}

CalcEvaluator::Operand CalcEvaluator::OperandAt(const std::string& text, size_t at) const {
    Operand o;
    if (at >= text.size()) return o;
    if (const int index = BufferIndexOf(text[at])) {
        o.valid = true;
        o.index = index;
        o.start = at;
        o.end = at + 1;
        return o;
    }
    if (!StartsNumber(text[at])) return o;
    size_t end = at + 1;
    while (end < text.size() && IsNumberChar(text[end])) ++end;
    o.valid = true;
    o.number = true;
    o.value = ParseCalcNumber(text.substr(at, end - at));
    o.start = at;
    o.end = end;
    return o;
}

// Relies on the order CheckEquationSyntax enforces: a function word is followed by a parenthesis,
// and once the group is reduced its value stands right behind the letter.
CalcEvaluator::Operand CalcEvaluator::ReadOperand(const std::string& text, size_t from) const {
    size_t at = from;
    while (at < text.size() && !BufferIndexOf(text[at]) && !StartsNumber(text[at])) ++at;
    return OperandAt(text, at);
}

CalcStatus CalcEvaluator::FunctionPass(std::string& text) {
    for (size_t i = 0; i < text.size();) {
        if (!IsFunctionLetter(text[i])) {
            ++i;
            continue;
        }
        const Operand operand = ReadOperand(text, i + 1);
        if (!operand.valid) return CalcStatus::InvalidOperation;
        std::string token;
        const CalcStatus status = ApplyFunction(text[i], operand, token);
        if (status != CalcStatus::Done) return status;
        text.replace(i, operand.end - i, token);
    }
    return CalcStatus::Done;
}

// Replaces operand, operator and operand by the result, which then serves as the left operand of
// the next one. Operators of one pass therefore group from the left: "8-3-2" becomes "5.000000-2"
// and then "3.000000", and powers do the same.
CalcStatus CalcEvaluator::OperatorPass(std::string& text, const char* operators, bool signAtStart) {
    const std::string_view ops(operators);
    Operand left;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (BufferIndexOf(c) || StartsNumber(c)) {
            left = OperandAt(text, i);
            i = left.end;
            continue;
        }
        if (ops.find(c) == std::string_view::npos) {
            ++i;
            continue;
        }
        Operand l = left;
        if (signAtStart && c == '-' && i == 0) {
            // A leading minus is a sign: 0 - T.
            l = Operand{true, true, 0.0, 0, 0, 0};
        } else if (!left.valid) {
            return CalcStatus::InvalidOperation;
        }
        const Operand r = ReadOperand(text, i + 1);
        if (!r.valid) return CalcStatus::InvalidOperation;
        std::string token;
        const CalcStatus status = ApplyOperator(c, l, r, token);
        if (status != CalcStatus::Done) return status;
        text.replace(l.start, r.end - l.start, token);
        left = OperandAt(text, l.start);
        i = left.end;
    }
    return CalcStatus::Done;
}

// A number is computed at once and written back as text; a buffer yields the letter of the buffer
// holding the result. Differentiation and integration need samples, so they refuse a number.
CalcStatus CalcEvaluator::ApplyFunction(char letter, const Operand& operand, std::string& token) {
    if (operand.number) {
        const double v = operand.value;
        double r = 0;
        switch (letter) {
            case 'H':
            case 'I': return CalcStatus::OperationError;
            case 'J': r = std::fabs(v); break;
            case 'K':
                if (v > 90) return CalcStatus::OperationError;
                r = std::exp(v);
                break;
            case 'L':
                if (v > -1e-8 && v < 1e-8) return CalcStatus::OperationError;
                r = 1 / v;
                break;
            case 'M':
                if (v < 1e-8) return CalcStatus::OperationError;
                r = std::log(v);
                break;
            case 'N':
                if (v < 1e-8) return CalcStatus::OperationError;
                r = std::log10(v);
                break;
            case 'O': r = v * v; break;
            case 'P':
                if (v < 0) return CalcStatus::OperationError;
                r = std::sqrt(v);
                break;
            case 'R': r = std::sin(v); break;
            case 'S': r = std::cos(v); break;
            case 'T': r = std::tan(v); break;
            case 'U':
                if (v < -1 || v > 1) return CalcStatus::OperationError;
                r = std::asin(v);
                break;
            case 'V':
                if (v < -1 || v > 1) return CalcStatus::OperationError;
                r = std::acos(v);
                break;
            case 'W': r = std::atan(v); break;
            default: return CalcStatus::InvalidOperation;
        }
        if (!std::isfinite(r)) return CalcStatus::OperationError;
        // Later steps see only the six decimals of the token: the inverse of 3 is carried on as
        // 0.333333, and three times that gives 0.999999.
        token = FormatCalcNumber(r);
        return CalcStatus::Done;
    }

    const int source = operand.index;
    int destination = source;
    // A scratch operand is overwritten in place, while a logged channel gets a fresh buffer so
    // that its samples stay untouched.
    if (source < kCalcFirstScratch) {
        const CalcStatus taken = TakeBuffer(destination);
        if (taken != CalcStatus::Done) return taken;
    }
    token.assign(1, kLetters[destination]);
    const size_t s = static_cast<size_t>(source), d = static_cast<size_t>(destination);

    // a is the block length in samples and b the number of blocks on either side of the window, so
    // a slope spans a * (2b + 1) samples: 5 by default and 441 * 15 = 6615 for sensor code 80. The
    // first matching case wins, so smoothing is not consulted for codes 80 and 81.
    if (letter == 'H') {
        int a = 1, b = 2;
        if (source >= kCalcFirstScratch) {
            a = 441;
        } else if (sensorCode[s] == 80) {
            a = 441;
            b = 7;
        } else if (sensorCode[s] == 81) {
            a = 441;
        } else if (smoothing[s]) {
            a = samplesPerBlock;
            b = 5;
        } else if (sensorKind[s] == 13 || sensorKind[s] == 16) {
            a = samplesPerBlock / 10;
        }
        // A tenth of a small block can fall below 1, and Differentiate refuses a block length of
        // 0.
        return Differentiate(std::max(a, 1), b, source, destination);
    }
    if (letter == 'I') return Integrate(source, destination);

    // Every other function's result depends on the source code alone: it is worked out once per code.
    CollectCodes(source);
    m_results.resize(kCodeCount);
    m_table.resize(kCodeCount);
    // Every code is tested before anything is computed, so a single sample outside the function's
    // domain refuses the whole channel.
    auto map = [&](auto refuse, auto f) {
        for (int16_t code : m_codes)
            if (refuse(CodeValue(source, code))) return CalcStatus::OperationError;
        for (int16_t code : m_codes) m_results[CodeSlot(code)] = f(CodeValue(source, code));
        return StoreFromCodeResults(source, destination);
    };
    auto never = [](double) { return false; };
    switch (letter) {
        case 'J': {
            // The absolute value keeps the operand's range; values beyond it end at the code limits.
            double lo = rangeMin[s], hi = rangeMax[s];
            if (!(hi > lo)) {
                lo -= 4;
                hi += 4;
            }
            rangeMin[d] = lo;
            rangeMax[d] = hi;
            // For a scratch operand source and destination are one buffer. Its scale already
            // follows from its stored range by this formula, so setting it again leaves the
            // CodeValue results below unchanged.
            scale[d] = 65534.0 / (hi - lo);
            offset[d] = -32767.0 - lo * scale[d];
            if (!std::isfinite(scale[d]) || !std::isfinite(offset[d])) return CalcStatus::OperationError;
            for (int16_t code : m_codes)
                m_table[CodeSlot(code)] = ValueToSample(std::fabs(CodeValue(source, code)), destination);
            RewriteThroughTable(source, destination);
            return CalcStatus::Done;
        }
        case 'R':
        case 'S': {
            rangeMin[d] = -1;
            rangeMax[d] = 1;
            scale[d] = 32767.0;
            offset[d] = 0;
            for (int16_t code : m_codes) {
                const double x = CodeValue(source, code);
                m_table[CodeSlot(code)] = ToCode((letter == 'R' ? std::sin(x) : std::cos(x)) * 32767.0);
            }
            RewriteThroughTable(source, destination);
            return CalcStatus::Done;
        }
        case 'K': return map([](double x) { return x > 90; }, [](double x) { return std::exp(x); });
        case 'L': return map([](double x) { return x > -1e-8 && x < 1e-8; }, [](double x) { return 1 / x; });
        case 'M': return map([](double x) { return x < 1e-8; }, [](double x) { return std::log(x); });
        case 'N': return map([](double x) { return x < 1e-8; }, [](double x) { return std::log10(x); });
        case 'O': return map(never, [](double x) { return x * x; });
        case 'P': return map([](double x) { return x < 0; }, [](double x) { return std::sqrt(x); });
        case 'T': return map(never, [](double x) { return std::tan(x); });
        case 'U': return map([](double x) { return x < -1 || x > 1; }, [](double x) { return std::asin(x); });
        case 'V': return map([](double x) { return x < -1 || x > 1; }, [](double x) { return std::acos(x); });
        case 'W': return map(never, [](double x) { return std::atan(x); });
        default: return CalcStatus::InvalidOperation;
    }
}

// A power takes a plain number as its exponent, never a channel. Two numbers give a number token;
// as soon as a channel is involved the result is a buffer letter.
CalcStatus CalcEvaluator::ApplyOperator(char op, const Operand& left, const Operand& right, std::string& token) {
    if (op == 'Q' && !right.number) return CalcStatus::OperationError;
    if (left.number && right.number) {
        const double a = left.value, b = right.value;
        double r = 0;
        switch (op) {
            case '*': r = a * b; break;
            case '/':
                if (b == 0) return CalcStatus::OperationError;
                r = a / b;
                break;
            case '+': r = a + b; break;
            case '-': r = a - b; break;
            case 'Q':
                if (a == 0 && b < 0) return CalcStatus::OperationError;
                r = std::pow(a, b);
                break;
            default: return CalcStatus::InvalidOperation;
        }
        if (!std::isfinite(r)) return CalcStatus::OperationError;
        token = FormatCalcNumber(r);
        return CalcStatus::Done;
    }

    // Where the channel result goes: a scratch operand takes it (the left one first), else a new buffer.
    const bool leftScratch = !left.number && left.index >= kCalcFirstScratch;
    const bool rightScratch = !right.number && right.index >= kCalcFirstScratch;
    int destination = 0;
    if (leftScratch) {
        destination = left.index;
        // The right buffer is marked free while its samples are still to be read. This holds
        // because no buffer is taken before the operation has finished.
        if (rightScratch && right.index != left.index)
            bufferBusy[static_cast<size_t>(right.index - kCalcFirstScratch)] = 0;
    } else if (rightScratch) {
        destination = right.index;
    } else {
        const CalcStatus taken = TakeBuffer(destination);
        if (taken != CalcStatus::Done) return taken;
    }
    token.assign(1, kLetters[destination]);

    if (!left.number && !right.number) return CombineChannels(op, left.index, right.index, destination);

    // One channel and a number: the result depends on the channel's code alone.
    const int source = left.number ? right.index : left.index;
    CollectCodes(source);
    auto anyZero = [&] {
        return std::any_of(m_codes.begin(), m_codes.end(),
                           [&](int16_t code) { return CodeValue(source, code) == 0.0; });
    };
    // With a channel on the right, source is the divisor, so anyZero looks at the values divided
    // by; a number divisor is tested directly.
    if (op == '/' && (right.number ? right.value == 0 : anyZero())) return CalcStatus::OperationError;
    if (op == 'Q' && right.value < 0 && anyZero()) return CalcStatus::OperationError;
    m_results.resize(kCodeCount);
    m_table.resize(kCodeCount);
    for (int16_t code : m_codes) {
        const double v = CodeValue(source, code);
        const double a = left.number ? left.value : v, b = right.number ? right.value : v;
        double r = 0;
        switch (op) {
            case '*': r = a * b; break;
            case '/': r = a / b; break;
            case '+': r = a + b; break;
            case '-': r = a - b; break;
            // A negative base with a fractional exponent gives NaN. ToCode stores such a sample as
            // code 0, whereas between two numbers the same case is refused.
            case 'Q': r = std::pow(a, b); break;
            default: return CalcStatus::InvalidOperation;
        }
        m_results[CodeSlot(code)] = r;
    }
    return StoreFromCodeResults(source, destination);
}

// One entry for every possible code, so that the loops over samples look values up instead of
// dividing each time.
void CalcEvaluator::FillValueTable(int index, std::vector<double>& table) const {
    table.resize(kCodeCount);
    for (size_t slot = 0; slot < kCodeCount; ++slot)
        table[slot] = CodeValue(index, static_cast<int16_t>(static_cast<int>(slot) - 32768));
}

// The destination may be the left or the right buffer. The value tables are filled first because
// ScaleFromRange replaces the destination's scale, and each pair of samples is read before the
// sample at that position is written.
CalcStatus CalcEvaluator::CombineChannels(char op, int left, int right, int destination) {
    FillValueTable(left, m_values);
    FillValueTable(right, m_other);
    const double* lv = m_values.data();
    const double* rv = m_other.data();
    const int16_t* a = buffers[static_cast<size_t>(left)].data();
    const int16_t* b = buffers[static_cast<size_t>(right)].data();
    // The range first, then the codes: computing each value twice costs less than keeping them.
    auto run = [&](auto f) {
        ResultRange range;
        for (size_t j = 0; j < m_count; ++j) range.Add(f(lv[CodeSlot(a[j])], rv[CodeSlot(b[j])]));
        const CalcStatus status = ScaleFromRange(destination, range);
        if (status != CalcStatus::Done) return status;
        const size_t d = static_cast<size_t>(destination);
        const double s = scale[d], o = offset[d];
        int16_t* out = buffers[d].data();
        for (size_t j = 0; j < m_count; ++j) out[j] = ToCode(f(lv[CodeSlot(a[j])], rv[CodeSlot(b[j])]) * s + o);
        return CalcStatus::Done;
    };
    switch (op) {
        case '*': return run([](double x, double y) { return x * y; });
        case '/': {
            bool zero = false;
            for (size_t j = 0; j < m_count; ++j) zero |= rv[CodeSlot(b[j])] == 0.0;
            if (zero) return CalcStatus::OperationError;
            return run([](double x, double y) { return x / y; });
        }
        case '+': return run([](double x, double y) { return x + y; });
        case '-': return run([](double x, double y) { return x - y; });
        default: return CalcStatus::InvalidOperation;
    }
}

// Fits a straight line to a window around each block of a samples and takes its slope, then joins
// the slopes of neighbouring blocks linearly. Windows are cut off at both ends of the data. Values
// are loaded before the result is stored, so source and destination may be the same.
CalcStatus CalcEvaluator::Differentiate(int a, int b, int source, int destination) {
    const double dt = manualSampling ? 1.0 : 1.0 / sampleRate;
    if (!(dt > 0) || !std::isfinite(dt) || a < 1 || b < 0) return CalcStatus::OperationError;
    const int64_t n = static_cast<int64_t>(m_count);
    LoadValues(source, m_values);
    const std::vector<double>& v = m_values;
    const bool jumps = source == 1 && sensorCode[1] == 80;
    std::vector<double> out(static_cast<size_t>(n), 0.0);
    std::vector<double> y;
    int64_t previous = 0;  // the previous anchor, p(-1) = 0
    const int64_t half = a / 2;
    for (int64_t k = 0; k * a < n; ++k) {
        const int64_t from = std::max<int64_t>(0, (k - b) * a);
        const int64_t to = std::min<int64_t>(n, (k + b + 1) * a);
        const int64_t length = to - from;
        if (length < 2) return CalcStatus::OperationError;  // one sample has no slope (0 / 0)
        const double middle = static_cast<double>(from + to - 1) / 2;
        double sum = 0;
        // When neighbouring samples differ by more than 250, the earlier one is added to all that
        // follow in the window: 358 followed by 2 is read as 358 and 360. The correction starts
        // from 0 in each window.
        if (jumps) {
            double correction = 0;
            for (int64_t j = from; j < to; ++j) {
                if (j > from && std::fabs(v[static_cast<size_t>(j)] - v[static_cast<size_t>(j - 1)]) > 250)
                    correction += v[static_cast<size_t>(j - 1)];
                sum += (static_cast<double>(j) - middle) * (v[static_cast<size_t>(j)] + correction);
            }
        } else {
            for (int64_t j = from; j < to; ++j) sum += (static_cast<double>(j) - middle) * v[static_cast<size_t>(j)];
        }
        const double len = static_cast<double>(length);
        // Least-squares slope: the squared distances of len samples from their middle add up to
        // len * (len * len - 1) / 12, which is 10 for 5 samples.
        const double slope = sum / (dt * len * (len * len - 1) / 12);

        // Slopes sit at the block centres, joined by straight lines.
        const int64_t anchor = std::min(k * a + half, n);
        if (previous == 0) out[0] = slope;
        const double base = out[static_cast<size_t>(std::min(previous, n - 1))];
        const double rise = anchor > previous ? (slope - base) / (static_cast<double>(anchor - previous) * dt) : 0.0;
        auto line = [&](int64_t j) { return base + static_cast<double>(j - previous) * dt * rise; };
        for (int64_t j = previous; j < anchor; ++j) out[static_cast<size_t>(j)] = line(j);
        // The samples before the first anchor were filled flat, as there was no second slope yet.
        // Now that the first line is known, they are rewritten along it.
        if (previous == half && anchor > previous)
            for (int64_t j = 0; j < previous; ++j) out[static_cast<size_t>(j)] = line(j);
        if (anchor < n) out[static_cast<size_t>(anchor)] = slope;
        // Once the window reaches the end of the data, the current line is carried on to the last
        // sample. A following block overwrites the part it covers.
        if (to == n && anchor < n)
            for (int64_t j = anchor + 1; j < n; ++j) out[static_cast<size_t>(j)] = line(j);
        previous = anchor;
    }
    return StoreFromResults(destination, out);
}

// Running sum by the trapezoidal rule, starting at 0: the samples 2, 4, 6 at 10 per second give 0,
// 0.3, 0.8. A sample rate of 0 makes dt infinite and is refused.
CalcStatus CalcEvaluator::Integrate(int source, int destination) {
    const double dt = 1.0 / sampleRate;
    if (!(dt > 0) || !std::isfinite(dt)) return CalcStatus::OperationError;
    LoadValues(source, m_values);
    const std::vector<double>& v = m_values;
    std::vector<double> out(m_count, 0.0);
    for (size_t j = 1; j < m_count; ++j) out[j] = out[j - 1] + (v[j - 1] + v[j]) * dt * 0.5;
    return StoreFromResults(destination, out);
}
