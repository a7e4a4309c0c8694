// The per-sensor conversion and calibration record, one for every sensor code.
#include "state/globals_channel_calibration.h"

#include "state/program_state.h"

std::array<ChannelCalibration, kSensorCodeCount>& g_ChannelCalibration =
    state_detail::theProgramState.channelCalibration.channelCalibration;

void RestoreChannelCalibrationGlobals() { Program().channelCalibration = ChannelCalibrationState{}; }
