// State of the gain tuning: the guided and automatic tuning runs, the Gain Control panel, and the values
// of the gain-tuning file agt.ini that no other group holds.
#include "state/globals_gain_tuning.h"

#include "state/program_state.h"

std::array<double, 3>& g_ChannelDriftConstants = state_detail::theProgramState.gainTuning.channelDriftConstants;
std::array<int, 3>& g_ChannelTuningValues = state_detail::theProgramState.gainTuning.channelTuningValues;
int& g_SerialBoxProbe = state_detail::theProgramState.gainTuning.serialBoxProbe;
int& g_GainTuningMode = state_detail::theProgramState.gainTuning.gainTuningMode;
int& g_GainTuningResult = state_detail::theProgramState.gainTuning.gainTuningResult;
int& g_GainSliderOpen = state_detail::theProgramState.gainTuning.gainSliderOpen;
int& g_VoiceTuningActive = state_detail::theProgramState.gainTuning.voiceTuningActive;
int& g_ToneTuningActive = state_detail::theProgramState.gainTuning.toneTuningActive;
int& g_TuningStep = state_detail::theProgramState.gainTuning.tuningStep;
int& g_TuningPeak = state_detail::theProgramState.gainTuning.tuningPeak;
int& g_TuningMicLevel = state_detail::theProgramState.gainTuning.tuningMicLevel;
int& g_TuningWaveLevel = state_detail::theProgramState.gainTuning.tuningWaveLevel;
int& g_TuningTone = state_detail::theProgramState.gainTuning.tuningTone;
int& g_GainControlShown = state_detail::theProgramState.gainTuning.gainControlShown;

void RestoreGainTuningGlobals() { Program().gainTuning = GainTuningState{}; }
