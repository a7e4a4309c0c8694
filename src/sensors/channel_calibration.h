// The per-sensor conversion and calibration record, one for every sensor code.
#pragma once

#include <array>

#include "shell/globals_sensors.h"

struct ChannelCalibration {
    int zeroable = 0;
    int flagB = 0;
    int sensorType = 0;
    std::array<double, 3> referenceValues{};
    std::array<double, 7> coefficients{};
    int kind = 0;  // 1 linear
    double offset = 0;
    double gain = 0;
    double windowLow = 0;
    double windowHigh = 0;
};

extern std::array<ChannelCalibration, kSensorCodeCount> g_ChannelCalibration;
