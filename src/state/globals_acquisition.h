// Shared state of acquisition: input, logger link flags, rates, durations, generator and channels.
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <vector>

// The logger-link flags; element 12: logging runs, 13: an import (remote-log upload and its replay)
// runs, 14: USB-input mode. Each is atomic: the reader and replay threads read them while the
// user-interface thread sets them. Copies and fill take the values one by one.
class LoggerFlagBlock {
public:
    LoggerFlagBlock() = default;
    LoggerFlagBlock(const LoggerFlagBlock& other) { *this = other; }
    LoggerFlagBlock& operator=(const LoggerFlagBlock& other) {
        for (size_t i = 0; i < kCount; ++i) m_Flags[i].store(other.m_Flags[i].load());
        return *this;
    }
    std::atomic<int>& operator[](size_t i) { return m_Flags[i]; }
    const std::atomic<int>& operator[](size_t i) const { return m_Flags[i]; }
    void fill(int value) {
        for (auto& flag : m_Flags) flag.store(value);
    }
    static constexpr size_t size() { return kCount; }

private:
    static constexpr size_t kCount = 20;
    std::array<std::atomic<int>, kCount> m_Flags{};
};
extern LoggerFlagBlock g_LoggerFlags;

// AcquisitionState: replaces g_InputType, g_LoggerVariant, g_AnalysisMode, g_AcqSettings, g_TimeBaseIndex, g_MonitorDuration, g_SoundRate, g_SoundRateF, g_GeneratorMaxFrequency, g_GeneratorFrequency, g_GeneratorAmplitude, g_GeneratorWaveform, g_WaveformMode, g_DropCounterEnabled, g_InputSetupRate, g_LoggerOscMode, g_SampleCount, g_UnsavedData, g_ChannelSensor, g_ChannelScale, g_ChannelOffset, g_ChannelSmoothing, g_DropCounterSettings, g_DataFolder, g_InstallFolder.
struct AcquisitionState {
    int inputType = 0;      // 0 sound sensor ... 30 USB logger or sensor box
    int loggerVariant = 5;  // build variant; never changed at run time
    int analysisMode = 0;   // 0 off
    // Element 9 the sampling rate (Hz), 10 its rate index, 12-29 mixer levels.
    std::array<double, 40> acqSettings = [] {
        std::array<double, 40> settings{};
        settings[9] = 24000;
        settings[10] = 10;
        return settings;
    }();
    int timeBaseIndex = 0;         // 0 to 18, into the 19-entry duration tables
    double monitorDuration = 1.0;  // seconds
    int soundRate = 44100;         // the global sound rate (samples per second per channel)
    float soundRateF = 44100.0f;   // its single-precision copy
    int generatorMaxFrequency = 10000;
    std::array<int, 2> generatorFrequency{500, 500};  // Hz, channels 1 and 2
    std::array<int, 2> generatorAmplitude{0, 0};      // 0 to 20, channels 1 and 2
    std::array<int, 3> generatorWaveform{0, 0, 0};    // 0 sine
    int waveformMode = 1;                             // the waveform generator (not the harmonics generator) is active
    int dropCounterEnabled = 1;
    int inputSetupRate = 24000;            // copy of the sampling rate used by the input set-up commands
    int loggerOscMode = 0;                 // the form's "Osc" check box chose the logger oscilloscope mode
    int sampleCount = 0;                   // valid samples at the end of the channel buffers
    int unsavedData = 0;                   // captured data not yet saved
    std::array<int, 6> channelSensor{};    // sensor code of CH1 to CH6
    std::array<double, 6> channelScale{};  // physical value to sample code
    std::array<double, 6> channelOffset{};
    std::array<int, 6> channelSmoothing{};            // channels 1 to 5 (index 0 to 4); smoothing on
    std::array<double, 2> dropCounterSettings{0, 0};  // drops and volume per drop
    std::string dataFolder{};                         // the user's data folder (empty until the view's set-up makes it)
    std::string installFolder{};                      // the default program folder, ending with a separator
    bool operator==(const AcquisitionState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreAcquisitionGlobals();

// The generator's decay envelope of n coefficients: e^(-3k/(n-1)) for k = 0 .. n-1.
std::vector<double> GeneratorDecayEnvelope(int n);
