// State of the gain tuning: the guided and automatic tuning runs, the Gain Control panel, and the values
// of the gain-tuning file agt.ini that no other group holds.
#pragma once

#include <array>

// agt.ini's carried values: the drift constants and ints of channels 1 to 3 (written back unchanged)
// and the serial-box probe switch (above 0: the serial sensor box is probed and its lines restored).
extern std::array<double, 3> g_ChannelDriftConstants;
extern std::array<int, 3> g_ChannelTuningValues;
extern int g_SerialBoxProbe;

// The guided tuning: mode 0 the common set-up only, 3 the slider dialog ("Gain &Tuning..." sets it).
extern int g_GainTuningMode;
extern int g_GainTuningResult;  // cleared by "Gain &Tuning..."
extern int g_GainSliderOpen;    // the slider dialog of a tuning is open

// The automatic tuning run in the buffer cycle.
extern int g_VoiceTuningActive;  // a voice tuning runs
extern int g_ToneTuningActive;   // a tone tuning runs
extern int g_TuningStep;         // buffers since the run started
extern int g_TuningPeak;         // voice: the largest absolute sample of channel 1's newest block
extern int g_TuningMicLevel;     // "Record" "Microphone" level, 0 to 100
extern int g_TuningWaveLevel;    // "Playback" "Wave" level
extern int g_TuningTone;         // 1 low, 2 mid, 3 high

// The "Gain Control" panel is shown.
extern int g_GainControlShown;

// True while a voice or a tone tuning runs.
inline bool GainTuningRunning() { return g_VoiceTuningActive != 0 || g_ToneTuningActive != 0; }

// Restores every global above to its load-time value.
void RestoreGainTuningGlobals();
