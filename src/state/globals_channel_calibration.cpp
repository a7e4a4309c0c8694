// The per-sensor conversion and calibration record, one for every sensor code.
#include "state/globals_channel_calibration.h"

#include "state/program_state.h"


void RestoreChannelCalibrationGlobals() { Program().channelCalibration = ChannelCalibrationState{}; }
