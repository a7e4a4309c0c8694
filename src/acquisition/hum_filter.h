// Hum removal of the soundcard sensor inputs: sixth-order Butterworth high-pass filters and their block state.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr int kHumFilterOrder = 6;
inline constexpr int kHumFilterCoefficientCount = kHumFilterOrder + 1;

// Numerator b and denominator a (a[0] = 1) of one digital filter.
struct HumFilterCoefficients {
    std::array<double, kHumFilterCoefficientCount> b{};
    std::array<double, kHumFilterCoefficientCount> a{};
};

// A sixth-order Butterworth high-pass with its -3 dB point at cutoffHz, designed by the bilinear
// transform with the cut-off pre-warped, so the digital filter meets the analogue one there.
HumFilterCoefficients DesignButterworthHighPass(double cutoffHz, double sampleRate);

// Cut-off of a "Hum Removal" level: 1 "Weak" 70 Hz, 2 "Normal" 120 Hz, 3 "Strong" 300 Hz; 0 for "Off"
// and any other value.
double HumFilterCutoff(int level);

// The coefficient set of a level (1 to 3) for a capture rate: one family designed for 44100 samples
// per second, one for 22050 that serves every other rate. Levels outside 1 to 3 have no set (null).
const HumFilterCoefficients* HumFilterCoefficientsFor(int level, int captureRate);

// The filter's input and output of the previous block and of the current block, one block each.
struct HumFilterState {
    std::vector<double> previousInput;
    std::vector<double> previousOutput;
    std::vector<double> currentInput;
    std::vector<double> currentOutput;

    // Empties the history, as a fresh document has it.
    void Clear();
};

// Filters the newest block of channel 1 in place, continuing from the previous block: the previous
// block's input and output become the history, the samples become the new input, and the output is
// written back clamped to -32767 .. 32767. A level without coefficients leaves the samples as they are.
void ApplyHumFilter(int level, int captureRate, HumFilterState& state, std::span<int16_t> samples);
