// The numbers behind the meter panels: reading texts, dial angles, needle lengths, label rows and the
// values of the dial and meter-scale labels.
#pragma once

#include <array>
#include <string>

// The digital reading of a value with the sensor's decimals d: a value that rounds to zero at the last
// shown digit is written as 0 (never "-0.00"); d >= 0 gives "  %.<d>f %s" and two trailing blanks for
// channel 1, one for the others; d < 0 rounds to a multiple of 10^-d, halves away from zero.
std::string MeterReadingText(double value, int decimals, const std::string& unit, bool firstChannel);

// Needle angle in degrees (140 at the window's bottom, 40 at its top); a value beyond the window parks
// the needle 20 degrees past the scale's end (160 or 20).
double NeedleAngle(double value, double bottom, double top);

// Needle lengths of channels 1..count: R - 5 for the first present channel counted from channel 1,
// 6 pixels shorter for each present channel after channel 1. Absent channels get 0.
std::array<int, 4> NeedleLengths(int radius, const std::array<bool, 4>& present, int count);

// The label row (0 = innermost) of each present channel: the highest-numbered present channel is at
// row 0, each lower one a row further out. Absent channels get -1.
std::array<int, 4> DialLabelRows(const std::array<bool, 4>& present, int count);

// A dial label's value at angle a (degrees) for a channel window, and its text: "%.0f" for a whole
// value, else "%g".
double DialLabelValue(double angle, double bottom, double top);
std::string DialLabelText(double value);

// A meter-scale value's text: "%g", with a value within 1e-8 of zero written as 0.
std::string MeterScaleText(double value);

// The vertical place of a meter-scale value t (0, 0.5 or 1; k = 0, 1, 2) for a reference y, the plot
// height and the line height; `raisedTop` puts the top value 0.5 line heights higher.
int MeterScaleY(double t, int k, int y, int plotHeight, int lineHeight, bool raisedTop);
