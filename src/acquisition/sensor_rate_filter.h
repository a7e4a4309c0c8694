// The per-channel filter in front of the logger conversion: digital-sensor test and pulse-rate tracking.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Sensor codes with their own handling in the filter.
inline constexpr int kSecondRateSensorCode = 606;  // events per second, mean-smoothed
inline constexpr int kMinuteRateSensorCode = 607;  // tenths of events per minute, median-smoothed
inline constexpr int kRateSlotCount = 4;           // channels 1 to 4
inline constexpr int kSmootherLength = 10;

// True for the sensor codes whose readings are whole 16-bit words rather than 12-bit counts.
bool IsDigitalSensorCode(int sensorCode);

// The event tracking of one rate family (606 or 607) for the four slots.
struct RateTrackState {
    std::array<double, kRateSlotCount> elapsed{};  // seconds since the last event (or the reset)
    std::array<double, kRateSlotCount> rate{};
    std::array<int16_t, kRateSlotCount> armed{};  // a high level has been seen since the reset
    std::array<uint8_t, kRateSlotCount> fresh{};  // a new rate goes to the smoother with this reading
    std::array<int16_t, kRateSlotCount> previousLevel{1, 1, 1, 1};

    void Clear() { *this = RateTrackState{}; }
};

// The last ten rate values of one slot, kept round-robin and sorted.
struct RateSmoother {
    std::array<uint16_t, kSmootherLength> ring{};
    std::array<uint16_t, kSmootherLength> sorted{};
    uint32_t sum = 0;
    int16_t writeIndex = 0;
    int16_t fill = 0;
    float result = 0;
};

// Sorts the first n values of source into target, each inserted before the first larger one.
void InsertSorted(const uint16_t* source, uint16_t* target, int n);

// The rate tracking and smoothing state that lives for a whole program run.
struct RateFilterState {
    RateTrackState minuteRate;                             // code 607
    RateTrackState secondRate;                             // code 606
    std::array<RateSmoother, kRateSlotCount> smoothers{};  // shared by both codes
};

// Adds a value to a slot's smoother (only when fresh) and returns the smoothed value, truncated.
// median: the mean of the fifth to eighth smallest of a full ring; else the rounded mean.
int SmoothRateValue(RateFilterState& state, uint16_t value, bool first, int slot, int n, bool fresh, bool median);
// One reading of a 607 slot: returns the median-smoothed rate in tenths of events per minute.
int TrackMinuteRate(RateFilterState& state, int slot, int reading, double period, bool first);
// One reading of a 606 slot: returns the mean-smoothed rate in events per second.
int TrackSecondRate(RateFilterState& state, int slot, int reading, double period, bool first);
// The unit steps of the two rate codes.
double MinuteRateUnits(double value);
double SecondRateUnits(double value);

// Slot 0 to 3 stands for channel 1 to 4.
class SensorRateFilter {
public:
    // All four sample counters to 0.
    void ClearCounters();
    // Stores the four enable flags and clears the counters.
    void SetChannelEnables(const std::array<uint8_t, kRateSlotCount>& enables);
    void SetChannelSensor(int slot, int sensorCode, int extra);
    // period = 1 / rate; the duration is only stored.
    void SetTiming(double samplingRate, double duration);
    // -1: slot outside 0 to 3 or not enabled; 1: a digital sensor; else 0.
    int IsDigitalSensor(int slot) const;
    // 0 for a disabled slot; the smoothed rate for codes 606 and 607; else the reading. Counts the reading.
    uint16_t Process(int slot, int reading);
    // The rate codes' unit step on an enabled slot; any other value is returned unchanged.
    double ConvertUnits(int slot, double value) const;

    int SensorCode(int slot) const { return InSlots(slot) ? m_SensorCode[static_cast<size_t>(slot)] : 0; }
    bool Enabled(int slot) const { return InSlots(slot) && m_Enabled[static_cast<size_t>(slot)] != 0; }
    int SampleCount(int slot) const { return InSlots(slot) ? m_SampleCount[static_cast<size_t>(slot)] : 0; }
    double Period() const { return m_Period; }
    double Duration() const { return m_Duration; }
    RateFilterState& RateState() { return m_RateState; }

private:
    static bool InSlots(int slot) { return slot >= 0 && slot < kRateSlotCount; }

    std::array<int, kRateSlotCount> m_SensorCode{};
    std::array<int, kRateSlotCount> m_Extra{};
    std::array<uint8_t, kRateSlotCount> m_Enabled{};
    std::array<int, kRateSlotCount> m_SampleCount{};
    double m_Period = 0;
    double m_Duration = 0;
    RateFilterState m_RateState;
};
