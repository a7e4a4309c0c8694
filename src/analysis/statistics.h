// Statistics of channel values and the instantaneous frequency of a tone: ranges, mean and deviation,
// the mean-crossing frequency estimate, 50 ms windows of zero crossings and the ramped frequency trace.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/work_memory.h"

struct ValueRange {
    double minimum = 0;
    double maximum = 0;
};

// The range of the last dataSampleCount of the values (all of them when fewer); values beyond
// +-99999 leave the start value 99999 / -99999, which then reads 0. No data (dataSampleCount <= 0): 0, 0.
ValueRange RecentRange(std::span<const double> values, int dataSampleCount);

// Mean, standard deviation (population form, never below 0) and range of a selection.
struct SelectionStatistics {
    double mean = 0;
    double deviation = 0;
    ValueRange range;
};
SelectionStatistics ComputeStatistics(std::span<const double> values, int dataSampleCount);

// The frequency of the values from their crossings of the mean, over the last dataSampleCount values:
// (crossings - 1) half periods between the first and the last refined crossing, secondsPerSample
// apart. Nothing when fewer than two distinct crossings are found.
std::optional<float> MeanCrossingFrequency(std::span<const double> values, double mean, int dataSampleCount,
                                           double secondsPerSample);

// The raw codes of a tone through the 4500..5500 Hz band-pass, from rest; each result in single
// precision, truncated to a code and clamped to +-32767.
WorkCodes BandPassCodes(std::span<const int16_t> codes);

// The frequency of each 50 ms window of a tone (in Hz) from its upward zero crossings: the mean of the
// window's crossing frequencies without its last one. values are the band-passed samples (their sign is
// what counts), msPerSample their spacing; the first window reads the generator frequency F; a window
// with a single crossing repeats the previous one. The result holds trunc(durationSeconds x 20) points.
std::vector<double> WindowFrequencies(std::span<const float> values, double msPerSample, double durationSeconds,
                                      double generatorFrequency);

// The display range of the frequency trace: [lo, hi] widened by 15 % on each side and made symmetric
// about F; an empty range becomes lo - 4 .. hi + 4.
ValueRange CenterRange(ValueRange range, double generatorFrequency);

// The code of a frequency's deviation from F on a range: trunc((f - F) x 65534 / (max - min) + offset),
// clamped to +-32767.
int16_t FrequencyToCode(double frequency, double generatorFrequency, ValueRange range, double offset);

// The processed trace of the window codes over count samples: each window's code every trunc(count / P)
// samples, ramped toward the next window's code in between; the first segment is flat at the first code.
WorkCodes RampedTrace(std::span<const int16_t> windowCodes, int count);
