// Conversion of a reading into a sample code through the sensor's calibration record.
#include "acquisition/sensor_conversion.h"

#include <cmath>

#include "state/acquisition_setup.h"
#include "state/channel_calibration_state.h"
#include "state/sensor_catalogue.h"
#include "state/program_state.h"

namespace {

// Turns a raw reading into a physical value with the calibration record of its sensor code, then
// into the sample code of its channel. ConvertSensorValue is the outer step: it calls
// ConvertReadingToValue, clamps the result to the sensor's range and maps it, either onto the
// whole code scale during an import or through the channel's scale. Calibration records and ranges
// are read from Program(), while the run state and logger type arrive with the context.
double Polynomial(const std::array<double, 7>& c, double v) {
    double power = 1.0;
    double sum = c[0];
    for (size_t k = 1; k < c.size(); ++k) {
        power *= v;
        sum += c[k] * power;
    }
    return sum;
}

double UnitStep(const SensorConversionContext& context, int channel, double v) {
    return context.runState != nullptr ? context.runState->FilterUnits(channel, v) : v;
}

// An unknown code falls back to entry 0, which keeps the table lookups in bounds.
size_t CodeIndex(int sensorCode) {
    return sensorCode >= 0 && sensorCode < kSensorCodeCount ? static_cast<size_t>(sensorCode) : 0;
}

}  // namespace

double ConvertReadingToValue(double raw, int sensorCode, int channel, const SensorConversionContext& context) {
    const size_t code = CodeIndex(sensorCode);
    const ChannelCalibration& calibration = Program().channelCalibration.channelCalibration[code];
    const double min = Program().sensors.sensorMin[code];
    const double max = Program().sensors.sensorMax[code];
    const bool digital = context.runState != nullptr && context.runState->IsDigitalChannel(channel) == 1;
    // Leaves before the volt scaling: a digital reading is a whole word, so only offset and gain
    // apply and the record's kind is ignored.
    if (digital) return (raw - calibration.offset) * calibration.gain;

    double v = raw / 4095.0 * kFullScaleVolts;
    const bool deliveredRanges = context.loggerVariant == 5 && !context.loggerType99;
    switch (calibration.kind) {
        case 0: return Polynomial(calibration.coefficients, v);
        case 1:
            if (code == 604 && deliveredRanges) return v / 5.0 * (max - min) + min;
            // Both bounds are exclusive; a reading on or outside them goes on to the polynomial or
            // the range mapping below.
            if (calibration.windowLow < v && v < calibration.windowHigh)
                return UnitStep(context, channel, v) * calibration.gain + calibration.offset;
            if (!deliveredRanges || context.viewLoggerType == 6 || context.viewLoggerType == 1)
                return Polynomial(calibration.coefficients, v);
            v /= 5.0;
            // v is now a fraction of 5 V, and these codes use fixed spans instead of the table's:
            // 2.5 V gives 0.5 * 120 - 10 = 50.
            if (code == 60) return v * 120.0 - 10.0;
            if (code == 165 || code == 488) return v * 135.0 - 25.0;
            return v * (max - min) + min;
        case 2: return std::exp(v * calibration.gain + calibration.offset);
        case 3:
            if (deliveredRanges) return v / 5.0 * (max - min) + min;
            return calibration.coefficients[0] +
                   calibration.coefficients[1] * std::log(v - calibration.coefficients[2]);
        default: return v;
    }
}

int ConvertSensorValue(double raw, int sensorCode, int channel, const SensorConversionContext& context) {
    const size_t code = CodeIndex(sensorCode);
    const double min = Program().sensors.sensorMin[code];
    const double max = Program().sensors.sensorMax[code];
    double v = ConvertReadingToValue(raw, static_cast<int>(code), channel, context);
    // NaN, such as kind 3 gives for the logarithm of a negative number, fails both comparisons and
    // passes through unclamped.
    if (v > max) v = max;
    if (v < min) v = min;

    if (context.importRunning) {
        // An empty range or an undefined value has no place on the scale: it goes to the bottom code.
        if (max == min || std::isnan(v)) return -32767;
        // With a range of 0 to 100, s is 655.34, so 0 maps to -32767, 50 to about 0 and 100 to
        // 32767.
        const double s = 65534.0 / (max - min);
        const double mapped = -32767.0 - min * s + s * v;
        if (mapped > 32767.0) return 32767;
        if (mapped < -32767.0) return -32767;
        return static_cast<int>(mapped);
    }
    if (context.valueToSampleCode != nullptr) return context.valueToSampleCode(v, channel);
    return ValueToSampleCode(Program().acquisition, v, channel);
}
