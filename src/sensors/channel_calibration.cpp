// The per-sensor conversion and calibration record, one for every sensor code.
#include "sensors/channel_calibration.h"

std::array<ChannelCalibration, kSensorCodeCount> g_ChannelCalibration;
