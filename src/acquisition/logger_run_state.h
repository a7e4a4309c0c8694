// The run state of a logger run, embedded in the view: channel set-up, timing, run toggles, rate filter.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "acquisition/sensor_rate_filter.h"

// Channels are 1-based here; the filter's slots are 0-based. The toggle count and the running flag are
// written by the user-interface thread and read by the reader thread; the rest is set up before a run.
class LoggerRunState {
public:
    // Clears the filter's counters, the toggle count and the running flag.
    void Init();
    // Nothing to release.
    void Reset() {}
    // Channels 1 to 4; clears the filter's counters.
    void SetChannelEnables(const std::array<uint8_t, 4>& enables);
    // Channel 1 to 4: the sensor code and second value the logger reported.
    void SetChannelCodes(int channel, int sensorCode, int secondValue);
    void SetTiming(double samplingRate, double duration);
    // Inverts the running flag, counts the toggle and returns the new flag.
    bool ToggleRunning();
    // Stores the toggle count in *runCount (when given) and returns the running flag.
    bool GetRunCount(int* runCount) const;
    // Channel 1 to 5: -1 outside 1 to 4 or not enabled, 1 digital, else 0.
    int IsDigitalChannel(int channel) const;
    // The rate filter's value of an enabled channel 1 to 4; else the value unchanged.
    int FilterRate(int channel, int value);
    // The rate filter's unit step of an enabled channel 1 to 4; else the value unchanged.
    double FilterUnits(int channel, double value) const;

    int SensorCode(int channel) const;
    int SecondValue(int channel) const;
    double SamplePeriod() const { return m_SamplePeriod; }
    SensorRateFilter& Filter() { return m_Filter; }
    const SensorRateFilter& Filter() const { return m_Filter; }

private:
    std::array<int, 4> m_SensorCodes{};
    std::array<int, 4> m_SecondValues{};
    double m_SamplePeriod = 0;
    std::atomic<uint8_t> m_Running{0};
    std::atomic<int> m_ToggleCount{0};
    SensorRateFilter m_Filter;
};
