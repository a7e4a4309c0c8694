// Number-to-text formatting of measured values: to the precision of a resolution, or to significant decimals.
#pragma once

#include <string>

// Status results of the formatting steps.
inline constexpr int kFormatFailed = -100;
inline constexpr int kFormatDone = 1;

// The place of a value's leading digit (1 units, 2 tens, -1 first decimal); exact powers of ten give
// one place lower, and 0, an infinity or what is no number gives -1.
int LeadingDigitPlace(double value);
// The value with 20 decimals; below 1e-20 in magnitude "%0.3f" and kFormatFailed.
int FormatFullPrecision(double value, std::string& text);
// Rounds the 20-decimal text of value half up at the place, on the magnitude.
int RoundDecimalText(int place, double value, std::string& text);
// Cuts the text below the place (integer digits below it become 0).
void CutDecimalText(int place, double value, std::string& text);
// The value shown to the precision of the resolution.
int FormatToResolution(double resolution, double value, std::string& text);
// The value with `digits` digits counted from its first non-zero decimal.
int FormatWithSignificantDecimals(int digits, double value, std::string& text);
// Whether a value is whole, allowing for the error that steps of single-precision amp/div values bring
// (1.3 computed as 1.29999995 is whole in tenths).
bool IsWholeNumber(double value);
