// Number-to-text formatting of measured values: to the precision of a resolution, or to significant decimals.
#include "display/number_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// Rounding and cutting read digits out of this text, so the number of decimals bounds how fine a
// place can be: the deciding digit for place -19 is the last one printed.
constexpr int kFullDecimals = 20;

// The largest double has 309 integer digits; with sign, point, 20 decimals and the closing zero it
// still fits the 400 characters.
std::string PrintFixed(double value) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", kFullDecimals, value);
    return buffer;
}

}  // namespace

int LeadingDigitPlace(double value) {
    // What is no number has no digits; a double's exponent stays within a few hundred.
    if (value == 0 || !std::isfinite(value)) return -1;
    // 250 gives ceil(2.40) = 3 and 0.05 gives ceil(-1.30) = -1, which the next line shifts to -2.
    // The shift leaves out 0, so the first decimal is -1.
    const int n = static_cast<int>(std::ceil(std::log10(std::fabs(value))));
    return n > 0 ? n : n - 1;
}

int FormatFullPrecision(double value, std::string& text) {
    if (std::fabs(value) < 1e-20) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%0.3f", value);
        text = buffer;
        return kFormatFailed;
    }
    text = PrintFixed(value);
    return kFormatDone;
}

// Adds one unit of the kept place when the digit after it is 5 or more; the lower digits stay
// until CutDecimalText removes them. 1.237 at place -2 reads '7', becomes 1.247 and is then cut to
// "1.24".
int RoundDecimalText(int place, double value, std::string& text) {
    const size_t dot = text.find('.');
    if (text.empty() || dot == std::string::npos) return kFormatFailed;
    const long long d = static_cast<long long>(dot);
    long long index;
    double increment;
    if (place < 0) {
        index = d - place + 1;
        increment = std::pow(10.0, place);
    } else if (place <= 1) {
        index = d + 1;
        increment = 1;
    } else {
        // Place 2 on 47 reads the units digit '7' and adds 10; the 57 is later cut to "50".
        index = d - place + 1;
        increment = std::pow(10.0, place - 1);
    }
    const bool roundsUp = index >= 0 && index < static_cast<long long>(text.size()) &&
                          text[static_cast<size_t>(index)] >= '5' && text[static_cast<size_t>(index)] <= '9';
    double magnitude = std::fabs(value) + (roundsUp ? increment : 0.0);
    text = PrintFixed(value < 0 ? -magnitude : magnitude);
    return kFormatDone;
}

void CutDecimalText(int place, double, std::string& text) {
    const size_t dot = text.find('.');
    if (text.empty() || dot == std::string::npos) return;
    if (place > 0) {
        // Digits below the kept place become 0; a place above the leading digit leaves nothing kept.
        const long long from = static_cast<long long>(dot) - place + 1;
        for (long long i = std::max(0LL, from); i < static_cast<long long>(dot); ++i) {
            if (std::isdigit(static_cast<unsigned char>(text[static_cast<size_t>(i)])))
                text[static_cast<size_t>(i)] = '0';
        }
        text.resize(dot);
        bool allZero = true;
        for (char c : text) allZero = allZero && (c == '0' || c == '-');
        // Without this, -3 cut at the tens would read "-0".
        if (allZero) text = "0";
    } else if (place == 0) {
        text.resize(dot);
    } else {
        const size_t end = dot + 1 + static_cast<size_t>(-place);
        if (end <= text.size()) text.resize(end);
    }
}

int FormatToResolution(double resolution, double value, std::string& text) {
    text.clear();
    // A value below 1e-20, zero included, reports failure but leaves "0.000" in text, which a
    // caller may still show.
    if (FormatFullPrecision(value, text) == kFormatFailed) return kFormatFailed;
    const int place = LeadingDigitPlace(resolution);
    if (RoundDecimalText(place, value, text) == kFormatFailed) return kFormatFailed;
    CutDecimalText(place, value, text);
    return kFormatDone;
}

int FormatWithSignificantDecimals(int digits, double value, std::string& text) {
    text.clear();
    if (FormatFullPrecision(value, text) == kFormatFailed) return kFormatFailed;
    // std::trunc keeps the whole part exact beyond the range of a 32-bit integer.
    const double fraction = value - std::trunc(value);
    // 3.0472 with two digits: the fraction's place is -2, so place is -2 + 1 - 2 = -3 and the text
    // becomes "3.047".
    const int place = LeadingDigitPlace(fraction) + 1 - digits;
    RoundDecimalText(place, value, text);
    CutDecimalText(place, value, text);
    return kFormatDone;
}

bool IsWholeNumber(double value) {
    return std::fabs(value - std::round(value)) <= 1e-6 * std::max(1.0, std::fabs(value));
}
