// Time-base and amplitude scale state of the channels: step lookup, new starts, amp/div tables, sample counts.
#include "state/scale_state.h"

#include <algorithm>
#include <cmath>

#include "state/acquisition_setup.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/program_state.h"
#include "state/sensor_catalogue.h"

namespace {

// The tolerance is relative, one part in 100000 of the larger magnitude, so it suits small and
// large steps alike. The float 0.1 differs from the double 0.1 by about 1.5e-9, well inside the
// 1e-6 allowed there. NaN matches nothing.
bool NearlyEqual(double a, double b) {
    return std::fabs(a - b) <= 1e-5 * std::max({std::fabs(a), std::fabs(b), 1e-12});
}

template <typename T>
int FindStep(double value, const T* table, int count) {
    int found = -1;
    // Runs to the end without a break, so the last of several matching entries wins.
    for (int i = 0; i < count; ++i)
        if (NearlyEqual(value, static_cast<double>(table[i]))) found = i;
    return found;
}

// Channels count from 1 and the array from 0, so the caller must pass a valid channel. A sensor
// code outside the catalogue falls back to sensor 0, which keeps the result usable as an index.
int SensorOfChannel(const ProgramState& state, int channel) {
    const int code = state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
    return code >= 0 && code < kSensorCodeCount ? code : 0;
}

}  // namespace

int FindScaleStep(double value, const float* table, int count) { return FindStep(value, table, count); }
int FindScaleStep(double value, const double* table, int count) { return FindStep(value, table, count); }

TimeBaseChange ComputeTimeBaseChange(double newSpan, double fullSpan, double previousSpan, int barPos,
                                     double sampleCount, bool centreOnBar, int barRange) {
    TimeBaseChange change;
    const double n = sampleCount;
    const double u = barRange;
    // At full span the window cannot move, so it starts at 0 with the bar in the middle. Returning
    // here also keeps fullSpan - newSpan from being a zero divisor below.
    if (NearlyEqual(newSpan, fullSpan) || fullSpan <= 0) {
        change.start = 0;
        change.scrollPos = barRange / 2;
        return change;
    }
    // With centreOnBar the bar marks the window's middle within all samples; otherwise it marks
    // how far the window has moved along its free way, fullSpan - previousSpan.
    const double oldStart = centreOnBar ? barPos * n / u - previousSpan / 2 * n / fullSpan
                                        : (fullSpan - previousSpan) * barPos * n / (u * fullSpan);
    // Half the change of span goes to each side, which keeps the middle sample in place. With
    // 10000 samples, full and previous span 10 and new span 2, the old start 0 becomes 4000, and
    // the middle stays at 5000.
    const double q = oldStart + (previousSpan - newSpan) / 2 * n / fullSpan;
    // The last start at which the window still ends within the data: 8000 in that example.
    const double last = std::trunc((fullSpan - newSpan) * n / fullSpan);
    const double start = q <= 0 ? 0.0 : std::min(q, last);
    change.start = static_cast<float>(start);
    // Turns the start back into a bar position along the free way, rounded to nearest. Start 4000
    // of at most 8000 gives 5000 on a bar of 10000.
    change.scrollPos = static_cast<int>(std::floor(u / n * start * fullSpan / (fullSpan - newSpan) + 0.5));
    return change;
}

void ApplyTimeBaseStep(ProgramState& state, int step, bool centreOnBar, double sampleCount) {
    // A step outside 0 to 9 falls back to step 0, whose span also serves as the full span, so
    // every channel then shows all its samples.
    const int k = step >= 0 && step < 10 ? step : 0;
    const double span = state.display.timeBaseSteps[static_cast<size_t>(k)];
    const double full = state.display.timeBaseSteps[0];
    for (size_t c = 0; c < 6; ++c) {
        // Needs the old bar position and previous span, so it must run before either is
        // overwritten; the spans just applied become the previous ones for the next call.
        const TimeBaseChange change =
            ComputeTimeBaseChange(span, full, state.painters.channelPrevTimeSpan[c], state.display.channelScrollPos[c],
                                  sampleCount, centreOnBar, state.display.positionBarRange);
        state.display.channelTimeSpan[c] = static_cast<float>(span);
        state.painters.channelStartSample[c] = change.start;
        state.display.channelScrollPos[c] = change.scrollPos;
    }
    for (size_t c = 0; c < 6; ++c)
        state.painters.channelPrevTimeSpan[c] = static_cast<float>(state.display.channelTimeSpan[c]);
    state.painters.viewChanged = 1;
}

// Scales the range by tens into 40 up to 400, takes the next multiple of 80 above it, divides by
// 25600 and undoes the scaling. A range of 10 becomes 100, then 160 / 25600 = 0.00625, and one
// step back gives 0.000625. A range of exactly 80 already moves on to 160.
double AmpDivBaseStep(double range) {
    // Written as a negation so that NaN is caught too; an infinite range would never leave the
    // second loop.
    if (!(range > 0) || !std::isfinite(range)) return 0.000125;
    int up = 0, down = 0;
    while (range < 40) {
        range *= 10;
        ++up;
    }
    while (range >= 400) {
        range *= 0.1;
        ++down;
    }
    double base = (1 + std::trunc(range / 80)) * 80 / 25600;
    for (int i = 0; i < up; ++i) base *= 0.1;
    for (int i = 0; i < down; ++i) base *= 10;
    return base;
}

void RebuildAmpDivTables(ProgramState& state) {
    const bool fromSensors = state.acquisition.inputType == InputType::UsbLogger || state.acquisition.analysisMode != 0;
    for (int channel = 1; channel <= 6; ++channel) {
        const size_t c = static_cast<size_t>(channel - 1);
        const int sensor = SensorOfChannel(state, channel);
        // The sensor's range counts for the USB logger and in analysis mode; other inputs share
        // one fixed base step.
        const double base = fromSensors ? AmpDivBaseStep(state.sensors.sensorMax[static_cast<size_t>(sensor)] -
                                                         state.sensors.sensorMin[static_cast<size_t>(sensor)])
                                        : 0.000125;
        for (size_t i = 0; i < 6; ++i) {
            state.painters.channelAmpDivTable[c][i] = static_cast<float>(base * g_AmpDivSteps[i]);
            // Needs an exact match with a step code. When none matches, the channel keeps its
            // earlier step index.
            if (state.display.channelAmpCode[c] == g_AmpDivSteps[i])
                state.painters.channelAmpStep[c] = static_cast<int>(i);
        }
    }
}

double ChannelAmpStepValue(const ProgramState& state, int channel) {
    if (channel < 1 || channel > 6) return 0;
    const size_t c = static_cast<size_t>(channel - 1);
    // The clamp keeps a stale or unset step index inside the six-entry table.
    return state.painters
        .channelAmpDivTable[c][static_cast<size_t>(std::clamp(state.painters.channelAmpStep[c], 0, 5))];
}

double GetChannelOffsetFactor(const ProgramState& state, int channel) {
    if (channel < 1 || channel > 6) return 0;
    const size_t c = static_cast<size_t>(channel - 1);
    const double current = ChannelAmpStepValue(state, channel);
    if (current == 0) return 0;
    // The slider is scaled by the table's first step over the current one, so the offset keeps its
    // size in measured units when the step changes. Slider 40 with a first step four times the
    // current one gives 40 / 160 * 4 = 1.
    return state.painters.channelSliderPos[c] / 160.0 * (state.painters.channelAmpDivTable[c][0] / current);
}

double ChannelCentreValue(const ProgramState& state, int channel) {
    if (channel < 1 || channel > 6) return 0;
    const size_t sensor = static_cast<size_t>(SensorOfChannel(state, channel));
    const double mid = (state.sensors.sensorMin[sensor] + state.sensors.sensorMax[sensor]) / 2;
    // The current step cancels out against the one in the offset factor, so changing the step
    // leaves the centre value alone. For a sensor from 0 to 10, slider 40 and a first step of 0.5,
    // the centre is 5 - 16 * 40 / 160 * 0.5 = 3.
    return mid - 16 * GetChannelOffsetFactor(state, channel) * ChannelAmpStepValue(state, channel);
}

// The cases are ordered by precedence, and a later one replaces an earlier result: duration times
// rate, then the sweep length in oscilloscope mode, then imported data, and last manual sampling,
// which overrides every input type.
int GetDisplaySampleCount(const ProgramState& state, const DocumentSettings& document) {
    const bool usb = state.acquisition.usbInput != 0;
    const double rate = state.acquisition.acqSettings[9];
    int result;
    if (state.acquisition.inputType != InputType::UsbLogger) {
        // Buffer sizes are in bytes and a sample code takes two.
        result = document.m_ChannelBufferBytes / 2;
    } else if (!usb) {
        result = document.m_Duration <= 10 ? document.m_LoggerBufferBytes / 2
                                           : static_cast<int>(document.m_Duration * state.document.samplingRateF);
    } else {
        // Slot 9 of acqSettings is used as the rate and slot 10 as its index; the clamp keeps the
        // index inside the sweep table.
        const int rateIndex = std::clamp(static_cast<int>(state.acquisition.acqSettings[10]), 0, kRateIndexCount - 1);
        result = static_cast<int>(document.m_Duration * rate);
        if (state.acquisition.loggerOscMode) result = kSweepLengths[static_cast<size_t>(rateIndex)];
        if (state.acquisition.importRuns != 0 || state.document.importReplacedSetup != 0) {
            result = document.m_LoggerBufferBytes / 2;
            // Analysis of imported data shows one second; never more than the buffer holds.
            if (state.acquisition.analysisMode != 0) result = std::min(result, static_cast<int>(rate));
        }
    }
    if (state.document.manualSampling) result = state.document.manualPointCount;
    return std::max(result, 0);
}

void TakeManualPointCount(ProgramState& state) {
    if (state.document.manualSampling) state.acquisition.sampleCount = state.document.manualPointCount;
}

// The three unit functions split the index at the same places and must change together: up to 2 is
// ms, 3 to 14 is s, and from 15 on it is min.
std::string DurationUnitName(int durationIndex) { return durationIndex < 3 ? "ms" : durationIndex < 15 ? "s" : "min"; }
int DurationUnitMs(int durationIndex) { return durationIndex < 3 ? 1 : durationIndex < 15 ? 1000 : 60000; }
std::string TimeBaseUnitCaption(int durationIndex) {
    return durationIndex < 3 ? "ms/div" : durationIndex < 15 ? "s/div" : "min/div";
}

void SetChannelCountForInput(ProgramState& state) {
    const bool usb = state.acquisition.usbInput != 0;
    const int inputRate = state.acquisition.soundRate;
    auto soundcardTail = [&] {
        state.document.samplingRateF = static_cast<float>(inputRate);
        // A block is a fifth of a second: 22050 samples a second give 4410.
        state.document.blockSamples = static_cast<int>(inputRate / 5.0);
    };
    switch (state.acquisition.inputType) {
        case InputType::SoundSensor:
        case InputType::InducedEmfSensor:
        case InputType::Stethoscope:
            state.document.channelCount = state.acquisition.analysisMode != 0 ? 2 : 1;
            soundcardTail();
            return;
        case InputType::LineInput:
        case InputType::GeneratorDirect:
            state.document.channelCount = 2;
            soundcardTail();
            return;
        case InputType::UsbLogger: break;
        // An input type not listed leaves all the rates and counts as they were.
        default: return;
    }
    const int duration = static_cast<int>(state.acquisition.monitorDuration);
    if (!usb) {
        state.document.channelCount = 3;
        if (duration <= 10) {
            state.document.samplingRateF = 22050;
            state.document.boxBlockSamples = state.document.blockSamples = 4410;
            return;
        }
        // Integer division: a rate of 1600 and a duration of 60 give 26 samples a block, while a
        // duration of 3600 gives 0, and then one sample spans 3600 / 1600 + 1 = 3 blocks.
        const int perBlock = inputRate / duration;
        state.document.blocksPerSample = duration / inputRate + 1;
        state.document.boxBlockSamples = state.document.blockSamples = perBlock;
        // Only the box's count is lowered; blockSamples keeps 26 or 13. The sampling rate follows
        // the box's count, so 25 gives 125 a second.
        if (perBlock == 26) state.document.boxBlockSamples = 25;
        if (perBlock == 13) state.document.boxBlockSamples = 12;
        // Five blocks a second: with whole samples in a block the rate is five times their number,
        // otherwise 5 divided by the blocks one sample takes, which is at least 1.
        state.document.samplingRateF = state.document.boxBlockSamples != 0
                                           ? 5.0f * static_cast<float>(state.document.boxBlockSamples)
                                           : 5.0f / static_cast<float>(state.document.blocksPerSample);
        return;
    }
    const double rate = state.acquisition.acqSettings[9];
    state.document.boxBlockSamples = state.document.blockSamples = static_cast<int>(rate / 5.0);
    // At 1 Hz a block holds no whole sample, and one sample takes 5 blocks. For durations up to 10
    // the earlier blocksPerSample stays.
    if (duration > 10 && rate > 0) state.document.blocksPerSample = static_cast<int>(5.0 / rate);
    state.document.samplingRateF = static_cast<float>(rate);
    state.document.channelCount = state.acquisition.loggerVariant == 1 || state.acquisition.loggerVariant == 5 ? 5
                                  : state.acquisition.loggerVariant == 3                                       ? 9
                                                                                                               : 3;
}
