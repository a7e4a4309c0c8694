// The per-sensor conversion and calibration record, one for every sensor code.
#include "state/globals_channel_calibration.h"

std::array<ChannelCalibration, kSensorCodeCount> g_ChannelCalibration;

void RestoreChannelCalibrationGlobals() { g_ChannelCalibration.fill(ChannelCalibration{}); }
