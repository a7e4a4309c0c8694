// The per-sensor conversion and calibration record, one for every sensor code.
#pragma once

#include <array>

#include "state/sensor_catalogue.h"

struct ChannelCalibration {
    int zeroable = 0;    // the Zero command may shift this sensor's readings
    int flagB = 0;       // tested by the block processing during calibration
    int sensorType = 0;  // index into the per-type tables; 98 marks a deleted own sensor
    std::array<double, 3> referenceValues{};
    std::array<double, 7> coefficients{};
    int kind = 0;       // 0 polynomial, 1 linear, 2 exponential, 3 logarithmic
    double offset = 0;  // the live line the conversion applies
    double gain = 0;
    double windowLow = 0;  // raw range of a kind-1 sensor's calibrated line
    double windowHigh = 0;
    double baseOffset = 0;  // the uncalibrated line user calibration starts from
    double baseGain = 0;
    bool operator==(const ChannelCalibration&) const = default;
};

// ChannelCalibrationState: replaces g_ChannelCalibration.
struct ChannelCalibrationState {
    std::array<ChannelCalibration, kSensorCodeCount> channelCalibration{};
    bool operator==(const ChannelCalibrationState&) const = default;
};
