// Live statistics of a drawn trace: extremes and mean of its columns, mean crossings and the frequency
// they give, and the conversion of sample codes to physical values.
#include "display/trace_statistics.h"

#include <algorithm>
#include <cmath>

// For empty input `valid` stays false and the extremes keep their starting values of -1e31 and
// 1e31, so check `valid` before using them.
TraceExtremes ColumnExtremes(std::span<const float> values) {
    TraceExtremes e;
    double sum = 0;
    for (float v : values) {
        e.maximum = std::max<double>(e.maximum, v);
        e.minimum = std::min<double>(e.minimum, v);
        sum += v;
    }
    e.valid = !values.empty();
    if (e.valid) e.mean = sum / static_cast<double>(values.size());
    return e;
}

// Columns beyond the shorter array are ignored. Minima {1, 3} and maxima {5, 7} give a mean of 16
// / 4 = 4.
TraceExtremes EnvelopeExtremes(std::span<const float> minima, std::span<const float> maxima) {
    TraceExtremes e;
    const size_t n = std::min(minima.size(), maxima.size());
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        e.maximum = std::max<double>(e.maximum, maxima[i]);
        e.minimum = std::min<double>(e.minimum, minima[i]);
        sum += static_cast<double>(minima[i]) + maxima[i];
    }
    e.valid = n > 0;
    if (e.valid) e.mean = sum / (2.0 * static_cast<double>(n));
    return e;
}

// With series {1, 3, 2, 0} and mean 1.5, pairs 0 and 2 cross, so count is 2. The refined places
// are 0 + 0.5 / 2 = 0.25 and 2 + 0.5 / 2 = 2.25.
MeanCrossings FindMeanCrossings(std::span<const float> series, double mean) {
    MeanCrossings c;
    const int pairs = series.empty() ? 0 : static_cast<int>(series.size()) - 1;
    // Starting at the pair count lets std::min pick the first crossing. Without one, `last` stays
    // 0 and Distinct() is false.
    c.first = pairs;
    auto refined = [&](int i) {
        const double a = series[static_cast<size_t>(i)], b = series[static_cast<size_t>(i) + 1];
        return a != b ? i + (a - mean) / (a - b) : static_cast<double>(i);
    };
    for (int i = 0; i < pairs; ++i) {
        const bool here = series[static_cast<size_t>(i)] - mean >= 0;
        const bool next = series[static_cast<size_t>(i) + 1] - mean >= 0;
        if (here == next) continue;
        ++c.count;
        c.first = std::min(c.first, i);
        c.last = i;
    }
    if (c.Distinct()) {
        c.firstRefined = refined(c.first);
        c.lastRefined = refined(c.last);
    }
    return c;
}

double CrossingFrequency(const MeanCrossings& crossings, double positionsPerScreen, double screenSeconds) {
    if (!crossings.Distinct()) return 0;
    const double between = crossings.lastRefined - crossings.firstRefined;
    // The negated comparisons turn away NaN as well as zero and negative values.
    if (!(between > 0) || !(screenSeconds > 0)) return 0;
    // One half period over 2 positions, with 8 positions per screen of 1 second, gives 1 * 8 / (2
    // * 2 * 1) = 2 Hz.
    return (crossings.count - 1) * positionsPerScreen / (2 * between * screenSeconds);
}

std::vector<float> RawCrossingWindow(const TraceSource& source, int first, double samplesBehindStrip) {
    std::vector<float> window;
    // A positive size is also what the modulo below depends on.
    if (source.size <= 0 || !(samplesBehindStrip > 0)) return window;
    const long long pairs = std::min<long long>(static_cast<long long>(samplesBehindStrip / 2), 4410);
    // With `first` 200 and 1000 samples behind the strip, the window starts at 450 and takes up to
    // 501 values.
    const long long begin = static_cast<long long>(first) + static_cast<long long>(samplesBehindStrip / 4);
    window.reserve(static_cast<size_t>(pairs) + 1);
    for (long long p = begin; p <= begin + pairs; ++p) {
        // A display position holds data only from the oldest received sample on; a full ring wraps.
        if (p < 0) break;
        long long place;
        if (source.Full()) {
            place = p % source.size;
        } else {
            // Before the ring is full, positions end at the acquired count, and Missing() shifts
            // them to their place in the buffer.
            if (p >= source.acquired) break;
            place = p + source.Missing();
        }
        window.push_back(source.buffer[static_cast<size_t>(place)]);
    }
    return window;
}
