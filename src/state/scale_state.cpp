// Time-base and amplitude scale state of the channels: step lookup, new starts, amp/div tables, sample counts.
#include "state/scale_state.h"

#include <algorithm>
#include <cmath>

#include "state/acquisition_state.h"
#include "state/document_data.h"
#include "state/globals_acquisition.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_painters.h"
#include "state/globals_sensors.h"

namespace {

bool NearlyEqual(double a, double b) {
    return std::fabs(a - b) <= 1e-5 * std::max({std::fabs(a), std::fabs(b), 1e-12});
}

template <typename T>
int FindStep(double value, const T* table, int count) {
    int found = -1;
    for (int i = 0; i < count; ++i)
        if (NearlyEqual(value, static_cast<double>(table[i]))) found = i;
    return found;
}

int SensorOfChannel(int channel) {
    const int code = g_ChannelSensor[static_cast<size_t>(channel - 1)];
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
    if (NearlyEqual(newSpan, fullSpan) || fullSpan <= 0) {
        change.start = 0;
        change.scrollPos = barRange / 2;
        return change;
    }
    const double oldStart = centreOnBar ? barPos * n / u - previousSpan / 2 * n / fullSpan
                                        : (fullSpan - previousSpan) * barPos * n / (u * fullSpan);
    const double q = oldStart + (previousSpan - newSpan) / 2 * n / fullSpan;
    const double last = std::trunc((fullSpan - newSpan) * n / fullSpan);
    const double start = q <= 0 ? 0.0 : std::min(q, last);
    change.start = static_cast<float>(start);
    change.scrollPos = static_cast<int>(std::floor(u / n * start * fullSpan / (fullSpan - newSpan) + 0.5));
    return change;
}

void ApplyTimeBaseStep(int step, bool centreOnBar, double sampleCount) {
    const int k = step >= 0 && step < 10 ? step : 0;
    const double span = g_TimeBaseSteps[static_cast<size_t>(k)];
    const double full = g_TimeBaseSteps[0];
    for (size_t c = 0; c < 6; ++c) {
        const TimeBaseChange change = ComputeTimeBaseChange(span, full, g_ChannelPrevTimeSpan[c], g_ChannelScrollPos[c],
                                                            sampleCount, centreOnBar, g_PositionBarRange);
        g_ChannelTimeSpan[c] = static_cast<float>(span);
        g_ChannelStartSample[c] = change.start;
        g_ChannelScrollPos[c] = change.scrollPos;
    }
    for (size_t c = 0; c < 6; ++c) g_ChannelPrevTimeSpan[c] = static_cast<float>(g_ChannelTimeSpan[c]);
    g_ViewChanged = 1;
}

double AmpDivBaseStep(double range) {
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

void RebuildAmpDivTables() {
    const bool fromSensors = g_InputType == 30 || g_AnalysisMode != 0;
    for (int channel = 1; channel <= 6; ++channel) {
        const size_t c = static_cast<size_t>(channel - 1);
        const int sensor = SensorOfChannel(channel);
        const double base =
            fromSensors
                ? AmpDivBaseStep(g_SensorMax[static_cast<size_t>(sensor)] - g_SensorMin[static_cast<size_t>(sensor)])
                : 0.000125;
        for (size_t i = 0; i < 6; ++i) {
            g_ChannelAmpDivTable[c][i] = static_cast<float>(base * g_AmpDivSteps[i]);
            if (g_ChannelAmpCode[c] == g_AmpDivSteps[i]) g_ChannelAmpStep[c] = static_cast<int>(i);
        }
    }
}

double ChannelAmpStepValue(int channel) {
    if (channel < 1 || channel > 6) return 0;
    const size_t c = static_cast<size_t>(channel - 1);
    return g_ChannelAmpDivTable[c][static_cast<size_t>(std::clamp(g_ChannelAmpStep[c], 0, 5))];
}

double GetChannelOffsetFactor(int channel) {
    if (channel < 1 || channel > 6) return 0;
    const size_t c = static_cast<size_t>(channel - 1);
    const double current = ChannelAmpStepValue(channel);
    if (current == 0) return 0;
    return g_ChannelSliderPos[c] / 160.0 * (g_ChannelAmpDivTable[c][0] / current);
}

double ChannelCentreValue(int channel) {
    if (channel < 1 || channel > 6) return 0;
    const size_t sensor = static_cast<size_t>(SensorOfChannel(channel));
    const double mid = (g_SensorMin[sensor] + g_SensorMax[sensor]) / 2;
    return mid - 16 * GetChannelOffsetFactor(channel) * ChannelAmpStepValue(channel);
}

int GetDisplaySampleCount(const DocumentSettings& document) {
    const bool usb = g_LoggerFlags[14] != 0;
    const double rate = g_AcqSettings[9];
    int result;
    if (g_InputType != 30) {
        result = document.m_ChannelBufferBytes / 2;
    } else if (!usb) {
        result = document.m_Duration <= 10 ? document.m_LoggerBufferBytes / 2
                                           : static_cast<int>(document.m_Duration * g_SamplingRateF);
    } else {
        const int rateIndex = std::clamp(static_cast<int>(g_AcqSettings[10]), 0, kRateIndexCount - 1);
        result = static_cast<int>(document.m_Duration * rate);
        if (g_LoggerOscMode) result = kSweepLengths[static_cast<size_t>(rateIndex)];
        if (g_LoggerFlags[13] != 0 || g_LoggerFlags[15] != 0) {
            result = document.m_LoggerBufferBytes / 2;
            // Analysis of imported data shows one second; never more than the buffer holds.
            if (g_AnalysisMode != 0) result = std::min(result, static_cast<int>(rate));
        }
    }
    if (g_ManualSampling) {
        result = g_ManualPointCount;
        g_SampleCount = g_ManualPointCount;
    }
    return std::max(result, 0);
}

std::string DurationUnitName(int durationIndex) { return durationIndex < 3 ? "ms" : durationIndex < 15 ? "s" : "min"; }
int DurationUnitMs(int durationIndex) { return durationIndex < 3 ? 1 : durationIndex < 15 ? 1000 : 60000; }
std::string TimeBaseUnitCaption(int durationIndex) {
    return durationIndex < 3 ? "ms/div" : durationIndex < 15 ? "s/div" : "min/div";
}

void SetChannelCountForInput() {
    const bool usb = g_LoggerFlags[14] != 0;
    const int inputRate = g_SoundRate;
    auto soundcardTail = [&] {
        g_SamplingRateF = static_cast<float>(inputRate);
        g_BlockSamples = static_cast<int>(inputRate / 5.0);
    };
    switch (g_InputType) {
        case 0:
        case 1:
        case 4:
            g_ChannelCount = g_AnalysisMode != 0 ? 2 : 1;
            soundcardTail();
            return;
        case 10:
        case 11:
            g_ChannelCount = 2;
            soundcardTail();
            return;
        case 30: break;
        default: return;
    }
    const int duration = static_cast<int>(g_MonitorDuration);
    if (!usb) {
        g_ChannelCount = 3;
        if (duration <= 10) {
            g_SamplingRateF = 22050;
            g_BoxBlockSamples = g_BlockSamples = 4410;
            return;
        }
        const int perBlock = inputRate / duration;
        g_BlocksPerSample = duration / inputRate + 1;
        g_BoxBlockSamples = g_BlockSamples = perBlock;
        if (perBlock == 26) g_BoxBlockSamples = 25;
        if (perBlock == 13) g_BoxBlockSamples = 12;
        g_SamplingRateF = g_BoxBlockSamples != 0 ? 5.0f * static_cast<float>(g_BoxBlockSamples)
                                                 : 5.0f / static_cast<float>(g_BlocksPerSample);
        return;
    }
    const double rate = g_AcqSettings[9];
    g_BoxBlockSamples = g_BlockSamples = static_cast<int>(rate / 5.0);
    if (duration > 10 && rate > 0) g_BlocksPerSample = static_cast<int>(5.0 / rate);
    g_SamplingRateF = static_cast<float>(rate);
    g_ChannelCount = g_LoggerVariant == 1 || g_LoggerVariant == 5 ? 5 : g_LoggerVariant == 3 ? 9 : 3;
}
