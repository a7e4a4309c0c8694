// State of the gain tuning: the guided and automatic tuning runs, the Gain Control panel, and the values
// of the gain-tuning file agt.ini that no other group holds.
#pragma once

#include <array>

// True while a voice or a tone tuning runs.
struct GainTuningState;
bool GainTuningRunning(const GainTuningState& tuning);

// GainTuningState: replaces g_SerialBoxProbe, g_GainTuningMode, g_VoiceTuningActive, g_ToneTuningActive, g_GainControlShown.
struct GainTuningState {
    // agt.ini's serial-box probe switch (above 0: the serial sensor box is probed and its lines restored).
    int serialBoxProbe = 0;
    // The guided tuning: mode 0 the common set-up only, 3 the slider dialog ("Gain &Tuning..." sets it).
    int gainTuningMode = 0;
    // The automatic tuning run in the buffer cycle.
    int voiceTuningActive = 0;  // a voice tuning runs
    int toneTuningActive = 0;   // a tone tuning runs
    // The "Gain Control" panel is shown.
    int gainControlShown = 0;
    bool operator==(const GainTuningState&) const = default;
};
