// The heat and temperature tools' numbers.
#include "tools/heat_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sensors/channel_codes.h"
#include "state/acquisition_state.h"

// Turns positions on a graph into samples, temperature and time differences, and derives heat
// capacity, percentage error and a linear law from such numbers. The functions are independent and
// keep no state. SampleAtPlotColumn does not limit its result to the record, whereas
// ChannelMeanBetween clamps the samples it is given.
double RoundToDecimals(double x, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::trunc(x * scale + 0.5) / scale;
}

int SampleAtPlotColumn(float start, float timeBase, int plotWidth, float x, int plotLeft, int sampleCount) {
    if (plotWidth <= 0) return static_cast<int>(start);
    // Time base 500 over 500 columns and 2000 samples moves 2 samples per column, so 100 columns
    // from the left edge is start + 200.
    const float at = start + (timeBase / static_cast<float>(plotWidth)) * (x - static_cast<float>(plotLeft)) *
                                 (static_cast<float>(sampleCount) / 1000.0f);
    return static_cast<int>(at);
}

double ChannelMeanBetween(const AcquisitionState& acquisition, std::span<const int16_t> codes, int row, int sampleA,
                          int sampleB) {
    if (codes.empty()) return 0;
    const int last = static_cast<int>(codes.size()) - 1;
    int lo = std::clamp(std::min(sampleA, sampleB), 0, last);
    // The upper end is exclusive: samples 2 and 5 average 2, 3 and 4.
    const int hi = std::clamp(std::max(sampleA, sampleB), 0, last + 1);
    // Both points on one sample: that sample's value.
    if (hi <= lo) return RawToPhysical(acquisition, codes[static_cast<size_t>(lo)], row);
    double sum = 0;
    for (int i = lo; i < hi; ++i) sum += RawToPhysical(acquisition, codes[static_cast<size_t>(i)], row);
    return sum / (hi - lo);
}

double TemperatureDifference(int y1, int y2, double ampPerDiv, int plotHeight) {
    if (plotHeight <= 0) return 0;
    // Half the plot height stands for 8 divisions: 50 rows of 400 at 2 per division give 50 * 2 *
    // 8 / 200 = 4.
    return std::abs(y2 - y1) * ampPerDiv * 8.0 / (plotHeight * 0.5);
}

double TimeDifference(int x1, int x2, double timeBase, int plotWidth) {
    if (plotWidth <= 0) return 0;
    return std::abs(x2 - x1) * (timeBase / plotWidth);
}

double SpecificHeatCapacity(double power, double dt, double dtheta, double mass) {
    if (mass == 0 || dtheta == 0) return 0;
    return std::trunc(power * dt / (dtheta * mass) + 0.5);
}

std::string PercentageErrorText(double theoretical, double experimental) {
    char text[64];
    const double error = theoretical != 0 ? std::abs((theoretical - experimental) / theoretical * 100.0) : 0;
    std::snprintf(text, sizeof text, "%.1f", error);
    return text;
}

std::optional<LinearLaw> TwoPointLaw(double t1, double t2, double r1, double r2) {
    if (r2 == r1) return std::nullopt;
    LinearLaw law;
    law.a = (t2 - t1) / (r2 - r1);
    // Fixes the line through the first point: (100, 0) and (120, 50) give a = 2.5 and b = -250.
    law.b = t1 - r1 * law.a;
    return law;
}
