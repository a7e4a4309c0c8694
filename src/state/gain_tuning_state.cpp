// State of the gain tuning: the guided and automatic tuning runs, the Gain Control panel, and the values
// of the gain-tuning file agt.ini that no other group holds.
#include "state/gain_tuning_state.h"

bool GainTuningRunning(const GainTuningState& tuning) {
    return tuning.voiceTuningActive != 0 || tuning.toneTuningActive != 0;
}
