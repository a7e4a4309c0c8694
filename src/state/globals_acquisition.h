// Shared state of acquisition: input, logger link flags, rates, durations, generator and channels.
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <vector>

extern int g_InputType;      // 0 sound sensor ... 30 USB logger or sensor box
extern int g_LoggerVariant;  // build variant; never changed at run time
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
extern int g_AnalysisMode;                    // 0 off
extern std::array<double, 40> g_AcqSettings;  // element 9 sampling rate (Hz), 10 its rate index, 12-29 mixer levels
extern int g_TimeBaseIndex;                   // 0 to 18, into the 19-entry duration tables
extern double g_MonitorDuration;              // seconds
extern int g_SoundRate;                       // the global sound rate (samples per second per channel)
extern float g_SoundRateF;                    // its single-precision copy
extern int g_GeneratorMaxFrequency;
extern std::array<int, 2> g_GeneratorFrequency;  // Hz, channels 1 and 2
extern std::array<int, 2> g_GeneratorAmplitude;  // 0 to 20, channels 1 and 2
extern std::array<int, 3> g_GeneratorWaveform;   // 0 sine
extern int g_WaveformMode;                       // the waveform generator (not the harmonics generator) is active
extern std::vector<float> g_GeneratorEnvelope;   // decay envelope of the generator (its length too)
extern int g_DropCounterEnabled;
extern int g_GainTuningLimit;                 // used by the gain-tuning commands
extern int g_InputSetupRate;                  // copy of the sampling rate used by the input set-up commands
extern int g_LoggerOscMode;                   // the form's "Osc" check box chose the logger oscilloscope mode
extern int g_SampleCount;                     // valid samples at the end of the channel buffers
extern int g_UnsavedData;                     // captured data not yet saved
extern int g_ViewReady;                       // the view's set-up has finished
extern std::array<int, 6> g_ChannelSensor;    // sensor code of CH1 to CH6
extern std::array<double, 6> g_ChannelScale;  // physical value to sample code
extern std::array<double, 6> g_ChannelOffset;
extern std::array<int, 6> g_ChannelSmoothing;        // channels 1 to 5 (index 0 to 4); smoothing on
extern std::array<double, 2> g_DropCounterSettings;  // drops and volume per drop
extern int g_DigitalTimer;                           // the digital-timer variant's flag
extern int g_serialBoxFound;                         // the sensor box was found through the serial port's control lines
extern std::string g_DataFolder;                     // the user's data folder (empty until the view's set-up makes it)
extern std::string g_InstallFolder;                  // the default program folder, ending with a separator

// Restores every global above to its load-time value.
void RestoreAcquisitionGlobals();

// The generator's decay envelope of n coefficients: e^(-3k/(n-1)) for k = 0 .. n-1.
std::vector<double> GeneratorDecayEnvelope(int n);
