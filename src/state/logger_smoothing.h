// The state the ECG noise removal and the slow-sensor smoothing keep from block to block.
#pragma once

#include <array>
#include <cstdint>

// The longest block the ECG filter takes (1000 samples per second, a fifth of a second).
inline constexpr int kEcgLongestBlock = 200;

// The ECG filter's state of one channel.
struct EcgChannelFilter {
    // g_EcgRawHistory: entries 0 to L - 1 the previous block, L to 2L - 1 the current block, unfiltered.
    std::array<int16_t, 2 * kEcgLongestBlock> rawHistory{};
    std::array<double, 3> lastInputs{};   // the previous block's last three inputs, oldest first
    std::array<double, 3> lastOutputs{};  // and outputs
    bool operator==(const EcgChannelFilter&) const = default;
};

// Previous inputs, previous outputs, inputs and outputs of the slow-sensor filter, six each.
struct SlowSensorWindows {
    std::array<double, 6> previousInputs{};
    std::array<double, 6> previousOutputs{};
    std::array<double, 6> inputs{};
    std::array<double, 6> outputs{};
    int16_t runFirstCode = 0;  // the first code of the run, taken at block 1
    bool operator==(const SlowSensorWindows&) const = default;
};
