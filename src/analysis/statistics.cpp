// Statistics of channel values and the instantaneous frequency of a tone.
#include "analysis/statistics.h"

#include <algorithm>
#include <cmath>

#include "analysis/digital_filter.h"
#include "analysis/filter_tables.h"

// Reduces channel samples to a range, mean and deviation, and estimates a tone's frequency either
// as one figure from crossings of the mean or as a series of points from upward zero crossings.
// The remaining functions fit around that series: BandPassCodes prepares the samples, CenterRange
// gives the range on which FrequencyToCode scales a point, and RampedTrace spreads the codes of
// the points over the samples. WindowFrequencies takes floats, so the band-passed codes have to be
// converted in between. No data is held here between calls.
ValueRange RecentRange(std::span<const double> values, int dataSampleCount) {
    if (dataSampleCount <= 0) return {};
    const long long count = static_cast<long long>(values.size());
    const long long start = count - dataSampleCount;
    double maximum = -99999, minimum = 99999;
    for (long long i = std::max<long long>(start, 0); i < count; ++i) {
        const double v = values[static_cast<size_t>(i)];
        // Reached only when at least dataSampleCount values exist. With fewer, start is negative
        // and the search runs from the two start values instead.
        if (i == start) {
            maximum = minimum = v;
        } else {
            if (v > maximum) maximum = v;
            if (v < minimum) minimum = v;
        }
    }
    return {minimum == 99999 ? 0 : minimum, maximum == -99999 ? 0 : maximum};
}

// The mean and deviation cover all the values, while the range covers only the last
// dataSampleCount of them.
SelectionStatistics ComputeStatistics(std::span<const double> values, int dataSampleCount) {
    SelectionStatistics s;
    if (values.empty()) return s;
    double sum = 0, squares = 0;
    for (double v : values) {
        sum += v;
        squares += v * v;
    }
    const double n = static_cast<double>(values.size());
    s.mean = sum / n;
    // Rounding can take the difference slightly below zero for nearly constant values, and sqrt
    // would then give NaN. For 1 and 3 it is 10 / 2 - 2 * 2 = 1.
    s.deviation = std::sqrt(std::max(0.0, squares / n - s.mean * s.mean));
    s.range = RecentRange(values, dataSampleCount);
    return s;
}

std::optional<float> MeanCrossingFrequency(std::span<const double> values, double mean, int dataSampleCount,
                                           double secondsPerSample) {
    const long long n = static_cast<long long>(values.size());
    // A count of zero or less puts first at n, so the loop is skipped and the result is nullopt.
    const long long first = std::max<long long>(0, n - std::max(dataSampleCount, 0));
    long long crossings = 0;
    float firstPlace = 0, lastPlace = 0;
    long long firstIndex = -1, lastIndex = -1;
    for (long long i = first; i + 1 < n; ++i) {
        const double a = values[static_cast<size_t>(i)] - mean;
        const double b = values[static_cast<size_t>(i + 1)] - mean;
        // A value equal to the mean counts as above it, so 1, 0, 1 about a mean of 0 has no
        // crossing.
        if ((a >= 0) == (b >= 0)) continue;
        const double va = values[static_cast<size_t>(i)], vb = values[static_cast<size_t>(i + 1)];
        // Interpolates between the two samples: 3 followed by -1 about a mean of 0 crosses at i +
        // 3 / 4.
        const float place = va == vb ? static_cast<float>(i) : static_cast<float>(i + a / (va - vb));
        if (firstIndex < 0) {
            firstIndex = i;
            firstPlace = place;
        }
        lastIndex = i;
        lastPlace = place;
        ++crossings;
    }
    // Equal indexes mean no crossing (both -1) or a single one, which spans no half period. The
    // negated test also turns away a NaN spacing.
    if (lastIndex <= firstIndex || !(secondsPerSample > 0)) return std::nullopt;
    const float span = (lastPlace - firstPlace) * static_cast<float>(secondsPerSample);
    if (!(span > 0)) return std::nullopt;
    // Three crossings spanning 0.02 s are two half periods: 2 / (2 * 0.02) = 50 Hz.
    return static_cast<float>(crossings - 1) / (2.0f * span);
}

WorkCodes BandPassCodes(std::span<const int16_t> codes) {
    const FilterTable band = InstantFrequencyBandPass();
    const size_t m = static_cast<size_t>(band.Count());
    // With fewer than m - 1 codes the result is all zeros, at the input's length.
    if (codes.size() + 1 < m) return WorkCodes(codes.size(), 0);
    const WorkArray input(codes.begin(), codes.end());
    const std::vector<double> rest(m - 1, 0.0);  // from rest
    WorkArray output(input.size());
    FilterWithHistory(band.b, band.a, rest, rest, input, output);
    WorkCodes filtered(input.size());
    for (size_t i = 0; i < output.size(); ++i) {
        const float y = static_cast<float>(output[i]);
        // The limits are tested before the cast because converting an out-of-range float to
        // int16_t is undefined. NaN fails both comparisons and so needs its own case.
        filtered[i] = y > 32767.0f    ? int16_t{32767}
                      : y < -32767.0f ? int16_t{-32767}
                      : std::isnan(y) ? int16_t{0}
                                      : static_cast<int16_t>(y);
    }
    return filtered;
}

std::vector<double> WindowFrequencies(std::span<const float> values, double msPerSample, double durationSeconds,
                                      double generatorFrequency) {
    const long long points = static_cast<long long>(std::trunc(durationSeconds * 1000 / 50));
    if (points <= 0) return {};
    std::vector<double> out(static_cast<size_t>(points), 0.0);
    double window = 0, sum = 0, lastFrequency = 0, lastCrossing = 0, time = 0;
    long long crossings = 0, j = 0;
    bool carry = false;
    // A generatorFrequency of zero or more keeps the first sample from counting as an upward
    // crossing.
    float previous = static_cast<float>(generatorFrequency);
    for (float v : values) {
        const double next = time + msPerSample;
        if (window < 50) {
            window += msPerSample;
            // Overshooting 50 ms sets carry, and the next crossing, in this window or a later one,
            // then takes the preceding point's frequency instead of its own measured one.
            if (window > 50) carry = true;
            if (v >= 0 && previous < 0) {
                // The zero of the line between the two samples: -1 at 10 ms and 3 at 14 ms give (3
                // * 10 + 1 * 14) / 4 = 11 ms. The divisor is above zero because v >= 0 > previous.
                const double crossing = (v * time - previous * next) / (v - previous);
                double f = 1000 / (crossing - lastCrossing);
                if (carry) {
                    carry = false;
                    if (j > 0 && j <= points) f = out[static_cast<size_t>(j - 1)];
                }
                ++crossings;
                sum += f;
                lastFrequency = f;
                lastCrossing = crossing;
            }
        } else {
            if (j < points) {
                double value;
                if (crossings == 1)  // 0 / 0: the window repeats the one before
                    value = j > 0 ? out[static_cast<size_t>(j - 1)] : generatorFrequency;
                else
                    value = (sum - lastFrequency) / static_cast<double>(crossings - 1);
                // Crossings of 1000, 1010 and 990 Hz give (3000 - 990) / 2 = 1005. With no
                // crossing, sum is 0 and the divisor -1, so the value is lastFrequency, kept from
                // an earlier window.
                out[static_cast<size_t>(j)] = value;
                // Restored at each closing window, so that window 1 repeats or carries the
                // generator frequency and not the value measured for window 0.
                out[0] = generatorFrequency;
                // The closing sample adds nothing to window, so windows run longer than 50 ms and
                // the samples can end before the last one closes. Its point is therefore filled in
                // advance.
                if (j == points - 2) out[static_cast<size_t>(points - 1)] = value;
            }
            ++j;
            window = 0;
            crossings = 0;
            sum = 0;
        }
        previous = v;
        time = next;
    }
    out[0] = generatorFrequency;
    return out;
}

ValueRange CenterRange(ValueRange range, double generatorFrequency) {
    const double lo = range.minimum, hi = range.maximum;
    if (!(hi > lo)) return {lo - 4, hi + 4};
    const double margin = 0.15 * (hi - lo);
    // Taking the larger distance keeps both widened ends inside: 995 to 1010 about 1000 has a
    // margin of 2.25, distances 12.25 and 7.25, and becomes 987.75 to 1012.25.
    const double half = std::max(hi + margin - generatorFrequency, generatorFrequency - (lo - margin));
    ValueRange centred{generatorFrequency - half, generatorFrequency + half};
    if (!(centred.maximum > centred.minimum)) centred = {centred.minimum - 4, centred.maximum + 4};
    return centred;
}

// On a range of 990 to 1010 about 1000 with offset 0, 1005 gives 5 * 65534 / 20 = 16383.5, cut to
// 16383. A range without width, or a NaN, gives 0.
int16_t FrequencyToCode(double frequency, double generatorFrequency, ValueRange range, double offset) {
    const double width = range.maximum - range.minimum;
    if (!(width > 0)) return 0;
    const double code = (frequency - generatorFrequency) * 65534 / width + offset;
    if (std::isnan(code)) return 0;
    if (code > 32767) return 32767;
    if (code < -32767) return -32767;
    return static_cast<int16_t>(std::trunc(code));
}

WorkCodes RampedTrace(std::span<const int16_t> windowCodes, int count) {
    const long long points = static_cast<long long>(windowCodes.size());
    if (count <= 0 || points == 0) return WorkCodes(static_cast<size_t>(std::max(count, 0)), 0);
    WorkCodes trace(static_cast<size_t>(count), 0);
    const double S = static_cast<double>(count) / static_cast<double>(points);
    // A window's code is placed every L + 1 samples, first at sample L: 12 samples over 3 windows
    // give S = 4, L = 3 and places 3, 7 and 11.
    const long long L = static_cast<long long>(std::trunc(S)) - 1;
    // Fewer samples than windows: no segment fits, the trace stays at the first window.
    if (L < 0) return WorkCodes(static_cast<size_t>(count), windowCodes[0]);
    double next = windowCodes[0], current = 0;
    long long j = 0, r = 0;
    for (long long i = 0; i < count; ++i) {
        int16_t& sample = trace[static_cast<size_t>(i)];
        if (r == L) {
            // Rounding S down can leave more places than windows. Then current and next both stay
            // at the last code and the trace ends flat.
            if (j < points) {
                current = windowCodes[static_cast<size_t>(j)];
                if (j + 1 < points) next = windowCodes[static_cast<size_t>(j + 1)];
                ++j;
            }
            sample = static_cast<int16_t>(current);
            r = 0;
        } else if (i < L) {
            sample = static_cast<int16_t>(next);
            ++r;
        } else {
            // For codes 0 and 400 with S = 4, samples 3 to 7 read 0, 0, 100, 200, 400. As r stays
            // below S, the result lies between the two codes and fits int16_t.
            sample = static_cast<int16_t>(std::trunc((next - current) * static_cast<double>(r) / S + current));
            ++r;
        }
    }
    return trace;
}
