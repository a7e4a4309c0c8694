// The logger run state: channel set-up, timing and the run toggles the reader thread watches.
#include "acquisition/logger_run_state.h"

namespace {
// Keeps the set-up and run flag of a logger run, checks 1-based channel numbers and passes rate
// work to m_Filter under 0-based slots. Numbers outside 1 to 4 stop here: the setter ignores them,
// and the queries answer -1, 0 or the unchanged value. ToggleRunning and GetRunCount share two
// atomics, and the order of their stores and loads must stay matched.
bool InChannels(int channel) { return channel >= 1 && channel <= 4; }
}  // namespace

void LoggerRunState::Init() {
    m_Filter.ClearCounters();
    m_ToggleCount.store(0, std::memory_order_release);
    m_Running.store(0, std::memory_order_release);
}

void LoggerRunState::SetChannelEnables(const std::array<uint8_t, 4>& enables) { m_Filter.SetChannelEnables(enables); }

void LoggerRunState::SetChannelCodes(int channel, int sensorCode, int secondValue) {
    if (!InChannels(channel)) return;
    const auto i = static_cast<size_t>(channel - 1);
    m_SensorCodes[i] = sensorCode;
    m_SecondValues[i] = secondValue;
    m_Filter.SetChannelSensor(channel - 1, sensorCode, secondValue);
}

void LoggerRunState::SetTiming(double samplingRate, double duration) {
    m_SamplePeriod = 1.0 / samplingRate;
    m_Filter.SetTiming(samplingRate, duration);
}

bool LoggerRunState::ToggleRunning() {
    // Only the user-interface thread toggles; the reader sees the new count only with the new flag.
    const uint8_t running = m_Running.load(std::memory_order_relaxed) != 0 ? 0 : 1;
    m_Running.store(running, std::memory_order_release);
    m_ToggleCount.fetch_add(1, std::memory_order_acq_rel);
    return running != 0;
}

bool LoggerRunState::GetRunCount(int* runCount) const {
    // The count is loaded before the flag, the reverse of ToggleRunning's stores, so after the
    // first toggle a reader that gets count 1 cannot still get flag 0. Loading the flag first
    // could return 0, miss a toggle in between and then return count 1.
    if (runCount != nullptr) *runCount = m_ToggleCount.load(std::memory_order_acquire);
    return m_Running.load(std::memory_order_acquire) != 0;
}

int LoggerRunState::IsDigitalChannel(int channel) const {
    if (!InChannels(channel)) return -1;
    return m_Filter.IsDigitalSensor(channel - 1);
}

int LoggerRunState::FilterRate(int channel, int value) {
    if (!InChannels(channel) || !m_Filter.Enabled(channel - 1)) return value;
    return m_Filter.Process(channel - 1, value);
}

double LoggerRunState::FilterUnits(int channel, double value) const {
    if (!InChannels(channel)) return value;
    return m_Filter.ConvertUnits(channel - 1, value);
}

int LoggerRunState::SensorCode(int channel) const {
    return InChannels(channel) ? m_SensorCodes[static_cast<size_t>(channel - 1)] : 0;
}

int LoggerRunState::SecondValue(int channel) const {
    return InChannels(channel) ? m_SecondValues[static_cast<size_t>(channel - 1)] : 0;
}
