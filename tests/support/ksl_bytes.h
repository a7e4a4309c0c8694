// The bytes of a KSL recording: one channel's stored readings, laid out as the logger's field recorder
// writes them (little-endian).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// channelIndex: 0 to 4 for channels 1 to 5; rate in readings per second; duration in seconds.
inline std::string KslBytes(const std::string& magic, int channelIndex, int sensor, int32_t rate, int32_t duration,
                            const std::vector<int>& readings) {
    std::string bytes = magic;
    auto int32 = [&](int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    auto int16 = [&](int v) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(static_cast<uint16_t>(v) >> 8));
    };
    int32(0);
    int16(channelIndex);
    int16(sensor);
    int32(rate);
    int32(duration);
    bytes += "data";
    int32(static_cast<int32_t>(readings.size()));
    for (int reading : readings) int16(reading);
    return bytes;
}

}  // namespace testing_support
