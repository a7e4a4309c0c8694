// The rate filter of the pulse-rate sensors and the digital-sensor test.
#include "acquisition/sensor_rate_filter.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns the pulse signal of the two rate sensors into a smoothed rate, and passes the readings of
// other sensors through. Process picks the tracker by sensor code; TrackRate finds rising edges,
// computes a rate from the time between them and hands it to SmoothRateValue. A sample count of 0
// marks a slot's first reading, which restarts tracking and smoothing, so clearing the counters is
// what begins a new run. Sensors and timing have to be set before readings are processed, because
// elapsed time is the sum of sample periods.
constexpr std::array<int, 7> kDigitalSensorCodes = {574, 595, 600, 601, 602, 603, 608};

// The rate as the smoother's 16-bit value; a rate beyond 16 bits (events a millisecond apart) saturates
// rather than wrapping to a small number.
uint16_t RateToWord(double rate) {
    // Written as a negation so that NaN ends up here too, together with zero and negative rates.
    if (!(rate > 0)) return 0;
    if (rate >= 65535.0) return 65535;
    return static_cast<uint16_t>(rate);
}

// Thresholds and the event's rate of one family.
struct RateFamily {
    int highAbove;
    int lowBelow;
    bool median;
    bool timesOut;
};
constexpr RateFamily kMinuteFamily{333, 150, true, true};
constexpr RateFamily kSecondFamily{2048, 819, false, false};

// Two thresholds give hysteresis: a reading between lowBelow and highAbove keeps the previous
// level, so noise around one threshold does not count as extra events. An event is a step from
// level 0 to level 1.
int TrackRate(RateFilterState& state, RateTrackState& track, const RateFamily& family, int slot, int reading,
              double period, bool first) {
    if (first) track.Clear();
    const auto s = static_cast<size_t>(slot);
    track.elapsed[s] += period;
    int level = track.previousLevel[s];
    if (reading > family.highAbove)
        level = 1;
    else if (reading < family.lowBelow)
        level = 0;

    if (!track.armed[s]) {
        if (level == 1) track.armed[s] = 1;
        // Holding the level at 1 until the slot is armed keeps the rise that arms it from
        // counting; the signal must first fall and rise again.
        level = 1;
    } else if (track.previousLevel[s] == 0 && level == 1) {
        // Events 0.8 s apart give 60 / 0.8 = 75, stored as 750; the minute family is capped at
        // 200, stored as 2000. In the second family, 0.02 s gives 5000.
        track.rate[s] = family.timesOut ? std::min(200.0, 60.0 / track.elapsed[s]) * 10.0 : 100.0 / track.elapsed[s];
        track.fresh[s] = 1;
        track.elapsed[s] = 0;
    }
    track.previousLevel[s] = static_cast<int16_t>(level);
    // After ten seconds without an event each further reading feeds a zero to the smoother, so the
    // old rate fades out instead of standing still.
    if (family.timesOut && track.elapsed[s] > 10.0) {
        track.rate[s] = 0;
        track.fresh[s] = 1;
    }
    const int result = SmoothRateValue(state, RateToWord(track.rate[s]), first, slot, kSmootherLength,
                                       track.fresh[s] != 0, family.median);
    track.fresh[s] = 0;
    return result;
}

}  // namespace

bool IsDigitalSensorCode(int sensorCode) {
    return std::find(kDigitalSensorCodes.begin(), kDigitalSensorCodes.end(), sensorCode) != kDigitalSensorCodes.end();
}

// Insertion sort that places equal values after those already there. The arrays must not overlap,
// since shifting target would overwrite source values not yet read.
void InsertSorted(const uint16_t* source, uint16_t* target, int n) {
    for (int i = 0; i < n; ++i) {
        int at = 0;
        while (at < i && target[at] <= source[i]) ++at;
        for (int k = i; k > at; --k) target[k] = target[k - 1];
        target[at] = source[i];
    }
}

int SmoothRateValue(RateFilterState& state, uint16_t value, bool first, int slot, int n, bool fresh, bool median) {
    if (slot < 0 || slot >= kRateSlotCount) return 0;
    n = std::clamp(n, 1, kSmootherLength);
    RateSmoother& smoother = state.smoothers[static_cast<size_t>(slot)];
    if (first) {
        smoother.fill = 0;
        smoother.writeIndex = 0;
        smoother.sum = 0;
        smoother.result = value;
    }
    // Between events the last result is repeated; only fresh rates enter the ring.
    if (!fresh) return static_cast<int>(smoother.result);

    const auto at = static_cast<size_t>(smoother.writeIndex);
    // In a full ring the oldest value must leave the sum before its place is overwritten.
    if (smoother.fill == n) smoother.sum -= smoother.ring[at];
    smoother.ring[at] = value;
    if (median) InsertSorted(smoother.ring.data(), smoother.sorted.data(), n);
    if (++smoother.writeIndex >= n) smoother.writeIndex = 0;
    smoother.sum += value;
    if (smoother.fill < n) ++smoother.fill;

    // Until the ring is full, sorted still holds leftover entries, so the mean is used: 750 and
    // 753 give 751.5 + 0.5 = 752.
    if (median && smoother.fill == n && n == kSmootherLength) {
        const auto& sorted = smoother.sorted;
        smoother.result = static_cast<float>((sorted[4] + sorted[5] + sorted[6] + sorted[7]) / 4);
    } else {
        smoother.result = static_cast<float>(smoother.sum) / static_cast<float>(smoother.fill) + 0.5f;
    }
    return static_cast<int>(smoother.result);
}

int TrackMinuteRate(RateFilterState& state, int slot, int reading, double period, bool first) {
    if (slot < 0 || slot >= kRateSlotCount) return 0;
    return TrackRate(state, state.minuteRate, kMinuteFamily, slot, reading, period, first);
}

int TrackSecondRate(RateFilterState& state, int slot, int reading, double period, bool first) {
    if (slot < 0 || slot >= kRateSlotCount) return 0;
    return TrackRate(state, state.secondRate, kSecondFamily, slot, reading, period, first);
}

// Takes a count already scaled to volts, where one count is 0.001220703125 V: 750 tenths arrive as
// about 0.9155 and leave as 75.
double MinuteRateUnits(double value) { return value / 0.01220703125; }
double SecondRateUnits(double value) { return value / 1.220703125; }

void SensorRateFilter::ClearCounters() { m_SampleCount.fill(0); }

void SensorRateFilter::SetChannelEnables(const std::array<uint8_t, kRateSlotCount>& enables) {
    m_Enabled = enables;
    ClearCounters();
}

// Leaves the sample counter alone, so a sensor changed in mid-run does not restart tracking by
// itself.
void SensorRateFilter::SetChannelSensor(int slot, int sensorCode, int extra) {
    if (!InSlots(slot)) return;
    m_SensorCode[static_cast<size_t>(slot)] = sensorCode;
    m_Extra[static_cast<size_t>(slot)] = extra;
}

// samplingRate must not be zero. At 200 Hz each reading adds 0.005 s to the elapsed time.
void SensorRateFilter::SetTiming(double samplingRate, double duration) {
    m_Period = 1.0 / samplingRate;
    m_Duration = duration;
}

// Compare the result with 1; the -1 of a disabled slot would also count as true.
int SensorRateFilter::IsDigitalSensor(int slot) const {
    if (!Enabled(slot)) return -1;
    return IsDigitalSensorCode(m_SensorCode[static_cast<size_t>(slot)]) ? 1 : 0;
}

uint16_t SensorRateFilter::Process(int slot, int reading) {
    if (!Enabled(slot)) return 0;
    const auto s = static_cast<size_t>(slot);
    // Must be read before the counter goes up below, or the trackers would never be reset.
    const bool first = m_SampleCount[s] == 0;
    int result;
    switch (m_SensorCode[s]) {
        case kMinuteRateSensorCode: result = TrackMinuteRate(m_RateState, slot, reading, m_Period, first); break;
        case kSecondRateSensorCode: result = TrackSecondRate(m_RateState, slot, reading, m_Period, first); break;
        default: result = reading; break;
    }
    ++m_SampleCount[s];
    return static_cast<uint16_t>(result);
}

double SensorRateFilter::ConvertUnits(int slot, double value) const {
    if (!Enabled(slot)) return value;
    switch (m_SensorCode[static_cast<size_t>(slot)]) {
        case kMinuteRateSensorCode: return MinuteRateUnits(value);
        case kSecondRateSensorCode: return SecondRateUnits(value);
        default: return value;
    }
}
