// Shared state of acquisition: input, logger link flags, rates, durations, generator and channels.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "state/input_type.h"

// AcquisitionState: replaces g_InputType, g_LoggerFlags (as loggingRuns, importRuns, usbInput), g_LoggerVariant, g_AnalysisMode, g_AcqSettings, g_TimeBaseIndex, g_MonitorDuration, g_SoundRate, g_SoundRateF, g_GeneratorMaxFrequency, g_GeneratorFrequency, g_GeneratorAmplitude, g_GeneratorWaveform, g_WaveformMode, g_InputSetupRate, g_LoggerOscMode, g_SampleCount, g_UnsavedData, g_ChannelSensor, g_ChannelScale, g_ChannelOffset, g_ChannelSmoothing, g_DropCounterSettings, g_DataFolder, g_InstallFolder.
struct AcquisitionState {
    InputType inputType = InputType::SoundSensor;
    // g_LoggerFlags element 12: a logger stream is logging (the reader's copy is in the hand-over's switches).
    int loggingRuns = 0;
    // g_LoggerFlags element 13: a recorded-data import (remote-log upload and its replay) runs. The replay
    // thread reads its copy in the hand-over's switches (uploadRuns).
    int importRuns = 0;
    // g_LoggerFlags element 14: the input is the USB logger or sensor box (USB-input mode).
    int usbInput = 0;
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
    int inputSetupRate = 24000;                       // copy of the sampling rate used by the input set-up commands
    int loggerOscMode = 0;                            // the form's "Osc" check box chose the logger oscilloscope mode
    int sampleCount = 0;                              // valid samples at the end of the channel buffers
    int unsavedData = 0;                              // captured data not yet saved
    std::array<int, 6> channelSensor{};               // sensor code of CH1 to CH6
    std::array<double, 6> channelScale{};             // physical value to sample code
    std::array<double, 6> channelOffset{};
    std::array<int, 6> channelSmoothing{};            // channels 1 to 5 (index 0 to 4); smoothing on
    std::array<double, 2> dropCounterSettings{0, 0};  // drops and volume per drop
    std::string dataFolder{};                         // the user's data folder (empty until the view's set-up makes it)
    std::string installFolder{};                      // the default program folder, ending with a separator
    bool operator==(const AcquisitionState&) const = default;
};

// The generator's decay envelope of n coefficients: e^(-3k/(n-1)) for k = 0 .. n-1.
std::vector<double> GeneratorDecayEnvelope(int n);
