// Live statistics of a drawn trace: extremes and mean of its columns, mean crossings and the frequency
// they give, and the conversion of sample codes to physical values.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "display/plot_primitives.h"

// Maximum, minimum and mean of a trace, in sample-code units.
struct TraceExtremes {
    double maximum = -1e31;
    double minimum = 1e31;
    double mean = 0;
    bool valid = false;  // at least one value was taken
};

// Over one plotted value per column.
TraceExtremes ColumnExtremes(std::span<const float> values);
// Over an envelope: the maximum of the column maxima, the minimum of the column minima, and the mean
// of both arrays together.
TraceExtremes EnvelopeExtremes(std::span<const float> minima, std::span<const float> maxima);

// Where a series crosses its mean: pairs (i, i + 1) whose deviations from the mean change sign
// (>= 0 to < 0 or < 0 to >= 0).
struct MeanCrossings {
    int count = 0;            // N, the pairs that cross
    int first = 0;            // a: the first crossing pair (the series' pair count when there is none)
    int last = 0;             // b: the last crossing pair
    double firstRefined = 0;  // a and b moved to where the straight line between the pair meets the mean
    double lastRefined = 0;
    // At least two distinct crossings: the frequency can be told.
    bool Distinct() const { return last > first; }
};
MeanCrossings FindMeanCrossings(std::span<const float> series, double mean);

// The frequency in hertz of (N - 1) half periods between the refined first and last crossing, when
// `positionsPerScreen` positions of the series span `screenSeconds`; 0 when it cannot be told.
double CrossingFrequency(const MeanCrossings& crossings, double positionsPerScreen, double screenSeconds);

// Sample codes -32767..32767 stand for the physical range minimum..maximum.
struct CodeScale {
    double minimum = 0;
    double k = 0;  // (maximum - minimum) / 65534
    CodeScale(double physicalMinimum, double physicalMaximum)
        : minimum(physicalMinimum), k((physicalMaximum - physicalMinimum) / 65534.0) {}
    double Value(double code) const { return (code + 32767) * k + minimum; }
    double Span(double codes) const { return codes * k; }
};

// The raw-sample window of an envelope readout: from `first` + trunc(M / 4), trunc(M / 2) samples but
// at most 4410, and one more for the last pair. Display positions map to ring places as the envelope
// maps them; only places that hold data are taken, so the window may come out shorter or empty.
std::vector<float> RawCrossingWindow(const TraceSource& source, int first, double samplesBehindStrip);
