// The sensor box's block high-pass filter with the display step of a block, and the scroll of a channel buffer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct DocumentData;
struct ProgramState;

inline constexpr int kBoxFilterCoefficientCount = 8;
// Seventh-order high-pass of the sensor box blocks (a[0] = 1).
inline constexpr std::array<double, kBoxFilterCoefficientCount> kBoxHighPassB = {
    0.04199102077, -0.2939371454, 0.8818114362, -1.469685727, 1.469685727, -0.8818114362, 0.2939371454, -0.04199102077};
inline constexpr std::array<double, kBoxFilterCoefficientCount> kBoxHighPassA = {
    1, -1.275769581, 1.556484582, -0.9374438073, 0.4546416144, -0.1258932254, 0.02288392982, -0.001733919404};

// Left samples taken from one capture buffer of the sensor box, and the byte count the filter is given
// for them (so the filter runs over the first half of the box buffer).
inline constexpr int kBoxBufferSamples = 17640;
inline constexpr int kBoxFilterByteCount = 17640;

// The box buffer, the filter's history and the block averaging's memory, kept from one block to the next.
struct BoxBlockState {
    std::vector<int16_t> boxBuffer = std::vector<int16_t>(kBoxBufferSamples);
    std::vector<double> previousInput = std::vector<double>(kBoxFilterByteCount / 2);
    std::vector<double> previousOutput = std::vector<double>(kBoxFilterByteCount / 2);
    std::vector<double> currentInput = std::vector<double>(kBoxFilterByteCount / 2);
    std::vector<double> output = std::vector<double>(kBoxFilterByteCount / 2);
    // The block averaging of logger channels 1 to 5: the next block starts afresh (g_BlockAveragingRestart),
    // the previous block's mean the ramp starts from (g_BlockAveragingPrevMean).
    std::array<int, 5> blockAveragingRestart{};
    std::array<double, 5> blockAveragingPrevMean{};
};

// Filters byteCount / 2 samples of the block in place (clamped to plus or minus 32767), continuing from
// the box's history, then sets the block's display step (AdvanceDisplayStep). Samples beyond the
// history's length are left as they are.
void FilterCaptureBlock(ProgramState& state, std::span<int16_t> block, int byteCount, std::span<const double> b,
                        std::span<const double> a, BoxBlockState& box);

// g_BlockSamples = g_BoxBlockSamples; when that is 0, a step of 1 every g_BlocksPerSample blocks.
void AdvanceDisplayStep(ProgramState& state);

// For channel 1 to 5 with a sensor: moves the channel buffer left by the display step (outside manual
// sampling) and refreshes the channel's scale (kept for an empty range) and offset from the sensor's
// range. Runs only with a non-zero step and sensor, or while the system file waits to be saved.
void ScrollChannelBlock(ProgramState& state, DocumentData& document, int sensorCode, int channel,
                        bool systemFileSavePending);
