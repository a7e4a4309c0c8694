// State of the gain tuning: the guided and automatic tuning runs, the Gain Control panel, and the values
// of the gain-tuning file agt.ini that no other group holds.
#include "state/globals_gain_tuning.h"

std::array<double, 3> g_ChannelDriftConstants = {0.063644, 0.047197, 0.053542};
std::array<int, 3> g_ChannelTuningValues{};
int g_SerialBoxProbe = 0;
int g_GainTuningMode = 0;
int g_GainTuningResult = 0;
int g_GainSliderOpen = 0;
int g_VoiceTuningActive = 0;
int g_ToneTuningActive = 0;
int g_TuningStep = 0;
int g_TuningPeak = 0;
int g_TuningMicLevel = 0;
int g_TuningWaveLevel = 0;
int g_TuningTone = 0;
int g_GainControlShown = 0;

void RestoreGainTuningGlobals() {
    g_ChannelDriftConstants = {0.063644, 0.047197, 0.053542};
    g_ChannelTuningValues = {};
    g_SerialBoxProbe = 0;
    g_GainTuningMode = 0;
    g_GainTuningResult = 0;
    g_GainSliderOpen = 0;
    g_VoiceTuningActive = 0;
    g_ToneTuningActive = 0;
    g_TuningStep = 0;
    g_TuningPeak = 0;
    g_TuningMicLevel = 0;
    g_TuningWaveLevel = 0;
    g_TuningTone = 0;
    g_GainControlShown = 0;
}
