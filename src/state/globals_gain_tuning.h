// State of the gain tuning: the guided and automatic tuning runs, the Gain Control panel, and the values
// of the gain-tuning file agt.ini that no other group holds.
#pragma once

#include <array>


// True while a voice or a tone tuning runs.
bool GainTuningRunning();

// GainTuningState: replaces g_ChannelDriftConstants, g_ChannelTuningValues, g_SerialBoxProbe, g_GainTuningMode, g_GainSliderOpen, g_VoiceTuningActive, g_ToneTuningActive, g_TuningStep, g_TuningPeak, g_TuningMicLevel, g_TuningWaveLevel, g_TuningTone, g_GainControlShown.
struct GainTuningState {
    // agt.ini's carried values: the drift constants and ints of channels 1 to 3 (written back unchanged)
    // and the serial-box probe switch (above 0: the serial sensor box is probed and its lines restored).
    std::array<double, 3> channelDriftConstants{0.063644, 0.047197, 0.053542};
    std::array<int, 3> channelTuningValues{};
    int serialBoxProbe = 0;
    // The guided tuning: mode 0 the common set-up only, 3 the slider dialog ("Gain &Tuning..." sets it).
    int gainTuningMode = 0;
    int gainSliderOpen = 0;  // the slider dialog of a tuning is open
    // The automatic tuning run in the buffer cycle.
    int voiceTuningActive = 0;  // a voice tuning runs
    int toneTuningActive = 0;   // a tone tuning runs
    int tuningStep = 0;         // buffers since the run started
    int tuningPeak = 0;         // voice: the largest absolute sample of channel 1's newest block
    int tuningMicLevel = 0;     // "Record" "Microphone" level, 0 to 100
    int tuningWaveLevel = 0;    // "Playback" "Wave" level
    int tuningTone = 0;         // 1 low, 2 mid, 3 high
    // The "Gain Control" panel is shown.
    int gainControlShown = 0;
    bool operator==(const GainTuningState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreGainTuningGlobals();
