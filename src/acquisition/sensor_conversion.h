// Conversion of a logger or sensor-box reading into the 16-bit sample code of its channel.
#pragma once

#include "acquisition/logger_run_state.h"
#include "state/sensor_conversion_tables.h"

class LoggerLink;

// Volts of a full-scale 12-bit count: 4095/4096 of 5 V.
inline constexpr double kFullScaleVolts = 4.998779296875;

// What the conversion reads besides the calibration tables; taken explicitly because the conversion
// runs on the reader and replay threads.
struct SensorConversionContext {
    const LoggerRunState* runState = nullptr;  // digital test and rate units; none: nothing is digital
    int loggerVariant = 5;
    int viewLoggerType = 0;      // the view's logger type code
    bool loggerType99 = false;   // the logger reported type 99
    bool importRunning = false;  // a recorded-data import maps onto the sensor's whole range
    int (*valueToSampleCode)(double value, int channel) = nullptr;  // none: the tables' channel scale
};

// The context of a reading of the link's box: its run state, build variant and logger type.
SensorConversionContext LoggerConversionContext(LoggerLink& link, bool importRunning);

// The physical value of a reading on channel 1 to 5, before the range clamp and the sample code.
double ConvertReadingToValue(const SensorConversionTables& tables, double raw, int sensorCode, int channel,
                             const SensorConversionContext& context);
// The sample code of a reading of sensorCode on channel 1 to 5; never fails. An unknown sensor code
// converts as code 0.
int ConvertSensorValue(const SensorConversionTables& tables, double raw, int sensorCode, int channel,
                       const SensorConversionContext& context);
