// The numbers behind the meter panels: reading texts, dial angles, needle lengths, label rows and the
// values of the dial and meter-scale labels.
#include "display/meter_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string MeterReadingText(double value, int decimals, const std::string& unit, bool firstChannel) {
    char text[128];
    if (!std::isfinite(value)) value = 0;
    // Anything below half a unit of the last shown digit becomes plain 0 here, so no minus sign
    // survives: with 2 decimals that is a size under 0.005, with -1 a size under 5.
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
    if (decimals >= 0) {
        const int d = std::min(decimals, 15);
        std::snprintf(text, sizeof text, firstChannel ? "  %.*f %s  " : "  %.*f %s ", d, value, unit.c_str());
        return text;
    }
    // Halves go away from zero on both sides: -1235 at tens reads -1240, as 1235 reads 1240.
    const double unitStep = std::pow(10.0, -decimals);
    // The size is rounded and the sign put back afterwards, because adding 0.5 to a negative
    // quotient would round its halves toward zero.
    const double rounded = std::copysign(std::trunc(std::fabs(value) / unitStep + 0.5), value) * unitStep;
    std::snprintf(text, sizeof text, "  %.f %s", rounded == 0 ? 0.0 : rounded, unit.c_str());
    return text;
}

double NeedleAngle(double value, double bottom, double top) {
    double angle;
    if (top != bottom) {
        // On a window of 0 to 100, a value of 25 gives 140 - 25 = 115.
        angle = 140 - 100 * (value - bottom) / (top - bottom);
    } else {
        angle = value > top ? 20 : value < bottom ? 160 : 140;
    }
    // NaN would pass both comparisons below, so it is replaced first and rests at the scale's
    // lower end.
    if (!std::isfinite(angle)) angle = 140;
    if (angle > 140) return 160;
    if (angle < 40) return 20;
    return angle;
}

std::array<int, 4> NeedleLengths(int radius, const std::array<bool, 4>& present, int count) {
    std::array<int, 4> lengths{};
    int length = radius - 5;
    for (int c = 0; c < count && c < 4; ++c) {
        if (!present[static_cast<size_t>(c)]) continue;
        // An absent channel 1 still costs the next one its 6 pixels: radius 50 with only channels
        // 2 and 3 present gives 39 and 33.
        if (c > 0) length -= 6;
        lengths[static_cast<size_t>(c)] = length;
    }
    return lengths;
}

std::array<int, 4> DialLabelRows(const std::array<bool, 4>& present, int count) {
    std::array<int, 4> rows{-1, -1, -1, -1};
    int row = 0;
    // Counting down hands the inner rows to the high channels: with 1, 2 and 4 present, the rows
    // are 2, 1, -1 and 0.
    for (int c = std::min(count, 4) - 1; c >= 0; --c)
        if (present[static_cast<size_t>(c)]) rows[static_cast<size_t>(c)] = row++;
    return rows;
}

// This inverts NeedleAngle along the scale: 90 degrees on a window of 0 to 10 gives 5.
double DialLabelValue(double angle, double bottom, double top) { return bottom + (140 - angle) / 100 * (top - bottom); }

std::string DialLabelText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f" : "%g", value);
    return text;
}

std::string MeterScaleText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", std::fabs(value) < 1e-8 ? 0.0 : value);
    return text;
}

int MeterScaleY(double t, int k, int y, int plotHeight, int lineHeight, bool raisedTop) {
    const double lines = raisedTop && t == 1 ? t + 0.5 : t + 1.1;
    // The cast drops the fraction: t = 0, k = 1, y = 0, plot height 210 and line height 10 give
    // 105 - 11 - 45.15 = 48.85, so 48.
    return static_cast<int>((plotHeight / 2 + y) - lines * lineHeight - k * 0.215 * plotHeight);
}
