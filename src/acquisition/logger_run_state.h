// The run state of a logger run, embedded in the view.
#pragma once

#include <array>
#include <cstdint>

struct LoggerRunState {
    std::array<int, 4> sensorCodes{};
    std::array<uint8_t, 4> channelEnables{};
    std::array<int, 4> sampleCounters{};
    double samplePeriod = 0;
    double runDuration = 0;
    int runCounter = 0;
    uint8_t running = 0;
    void Init() {
        sampleCounters.fill(0);
        runCounter = 0;
        running = 0;
    }
    void Reset() {}
};
