// Shared state of acquisition: input, logger link flags, rates, durations, generator and channels.
#include "state/globals_acquisition.h"

#include "state/program_state.h"

#include <cmath>

// The references here are second names for fields of the program state: a write through
// g_InputType changes acquisition.inputType and the reverse. They cannot be bound anew, so the
// state object has to stay in place.
int& g_InputType = state_detail::theProgramState.acquisition.inputType;
int& g_LoggerVariant = state_detail::theProgramState.acquisition.loggerVariant;
// Unlike its neighbours this is an object of its own, outside AcquisitionState, and so needs its
// own reset.
LoggerFlagBlock g_LoggerFlags;
int& g_AnalysisMode = state_detail::theProgramState.acquisition.analysisMode;
std::array<double, 40>& g_AcqSettings = state_detail::theProgramState.acquisition.acqSettings;
int& g_TimeBaseIndex = state_detail::theProgramState.acquisition.timeBaseIndex;
double& g_MonitorDuration = state_detail::theProgramState.acquisition.monitorDuration;
int& g_SoundRate = state_detail::theProgramState.acquisition.soundRate;
float& g_SoundRateF = state_detail::theProgramState.acquisition.soundRateF;
int& g_GeneratorMaxFrequency = state_detail::theProgramState.acquisition.generatorMaxFrequency;
std::array<int, 2>& g_GeneratorFrequency = state_detail::theProgramState.acquisition.generatorFrequency;
std::array<int, 2>& g_GeneratorAmplitude = state_detail::theProgramState.acquisition.generatorAmplitude;
std::array<int, 3>& g_GeneratorWaveform = state_detail::theProgramState.acquisition.generatorWaveform;
int& g_WaveformMode = state_detail::theProgramState.acquisition.waveformMode;
std::vector<float>& g_GeneratorEnvelope = state_detail::theProgramState.acquisition.generatorEnvelope;
int& g_DropCounterEnabled = state_detail::theProgramState.acquisition.dropCounterEnabled;
int& g_GainTuningLimit = state_detail::theProgramState.acquisition.gainTuningLimit;
int& g_InputSetupRate = state_detail::theProgramState.acquisition.inputSetupRate;
int& g_LoggerOscMode = state_detail::theProgramState.acquisition.loggerOscMode;
int& g_SampleCount = state_detail::theProgramState.acquisition.sampleCount;
int& g_UnsavedData = state_detail::theProgramState.acquisition.unsavedData;
int& g_ViewReady = state_detail::theProgramState.acquisition.viewReady;
std::array<int, 6>& g_ChannelSensor = state_detail::theProgramState.acquisition.channelSensor;
std::array<double, 6>& g_ChannelScale = state_detail::theProgramState.acquisition.channelScale;
std::array<double, 6>& g_ChannelOffset = state_detail::theProgramState.acquisition.channelOffset;
std::array<int, 6>& g_ChannelSmoothing = state_detail::theProgramState.acquisition.channelSmoothing;
std::array<double, 2>& g_DropCounterSettings = state_detail::theProgramState.acquisition.dropCounterSettings;
int& g_DigitalTimer = state_detail::theProgramState.acquisition.digitalTimer;
std::string& g_DataFolder = state_detail::theProgramState.acquisition.dataFolder;
std::string& g_InstallFolder = state_detail::theProgramState.acquisition.installFolder;

void RestoreAcquisitionGlobals() {
    // Assigns default values into the existing object instead of replacing it, which keeps
    // references to its fields valid. The data and install folders are reset along with the rest.
    Program().acquisition = AcquisitionState{};
    // The assignment above does not reach the flag block.
    g_LoggerFlags.fill(0);
}

// Gives n factors falling exponentially from 1 to exp(-3), about 0.05. For n = 4 they are 1,
// 0.368, 0.135 and 0.050.
std::vector<double> GeneratorDecayEnvelope(int n) {
    std::vector<double> envelope;
    // Zero or less gives an empty envelope; a negative n cast to size_t would ask reserve for an
    // enormous size.
    if (n <= 0) return envelope;
    envelope.reserve(static_cast<size_t>(n));
    // A single point is set to 1 directly, since n - 1 would be zero and 0/0 gives NaN. The factor
    // -3.0 makes the division a floating-point one.
    for (int k = 0; k < n; ++k) envelope.push_back(n == 1 ? 1.0 : std::exp(-3.0 * k / (n - 1)));
    return envelope;
}
