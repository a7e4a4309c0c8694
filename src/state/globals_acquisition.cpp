// Shared state of acquisition: input, logger link flags, rates, durations, generator and channels.
#include "state/globals_acquisition.h"

#include <cmath>

int g_InputType;
int g_LoggerVariant;
LoggerFlagBlock g_LoggerFlags;
int g_AnalysisMode;
std::array<double, 40> g_AcqSettings;
int g_TimeBaseIndex;
double g_MonitorDuration;
int g_SoundRate;
float g_SoundRateF;
int g_GeneratorMaxFrequency;
std::array<int, 2> g_GeneratorFrequency;
std::array<int, 2> g_GeneratorAmplitude;
std::array<int, 3> g_GeneratorWaveform;
int g_WaveformMode;
std::vector<float> g_GeneratorEnvelope;
int g_DropCounterEnabled;
int g_GainTuningLimit;
int g_InputSetupRate;
int g_LoggerOscMode;
int g_SampleCount;
int g_UnsavedData;
int g_ViewReady;
std::array<int, 6> g_ChannelSensor;
std::array<double, 6> g_ChannelScale;
std::array<double, 6> g_ChannelOffset;
std::array<int, 6> g_ChannelSmoothing;
std::array<double, 2> g_DropCounterSettings;
int g_DigitalTimer;
std::string g_DataFolder;
std::string g_InstallFolder;

void RestoreAcquisitionGlobals() {
    g_InputType = 0;
    g_LoggerVariant = 5;
    g_LoggerFlags.fill(0);
    g_AnalysisMode = 0;
    g_AcqSettings.fill(0);
    g_AcqSettings[9] = 24000;
    g_AcqSettings[10] = 10;
    g_TimeBaseIndex = 0;
    g_MonitorDuration = 1.0;
    g_SoundRate = 44100;
    g_SoundRateF = 44100.0f;
    g_GeneratorMaxFrequency = 10000;
    g_GeneratorFrequency = {500, 500};
    g_GeneratorAmplitude = {0, 0};
    g_GeneratorWaveform = {0, 0, 0};
    g_WaveformMode = 1;
    g_GeneratorEnvelope.clear();
    g_DropCounterEnabled = 1;
    g_GainTuningLimit = 70;
    g_InputSetupRate = 24000;
    g_LoggerOscMode = 0;
    g_SampleCount = 0;
    g_UnsavedData = 0;
    g_ViewReady = 0;
    g_ChannelSensor.fill(0);
    g_ChannelScale.fill(0);
    g_ChannelOffset.fill(0);
    g_ChannelSmoothing.fill(0);
    g_DropCounterSettings = {0, 0};
    g_DigitalTimer = 0;
    g_DataFolder.clear();
    g_InstallFolder.clear();
}

std::vector<double> GeneratorDecayEnvelope(int n) {
    std::vector<double> envelope;
    if (n <= 0) return envelope;
    envelope.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) envelope.push_back(n == 1 ? 1.0 : std::exp(-3.0 * k / (n - 1)));
    return envelope;
}

namespace {
const bool kAcquisitionGlobalsLoaded = (RestoreAcquisitionGlobals(), true);
}  // namespace
