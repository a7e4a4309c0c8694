// The induced E.M.F. sensor's demodulator: the tone's frequency measured sample by sample becomes channel 1.
#include "acquisition/emf_demodulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <numeric>
#include <vector>

#include "acquisition/zero_offsets.h"
#include "analysis/digital_filter.h"
#include "state/document_data.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/painter_state.h"
#include "state/quick_settings_state.h"
#include "state/sound_input_state.h"
#include "state/program_state.h"

const std::array<double, 9>& EmfLowPassB() {
    static const std::array<double, 9> normalised = [] {
        const double numeratorSum = std::accumulate(kEmfLowPassTableB.begin(), kEmfLowPassTableB.end(), 0.0);
        const double denominatorSum = std::accumulate(kEmfLowPassA.begin(), kEmfLowPassA.end(), 0.0);
        std::array<double, 9> b{};
        for (size_t k = 0; k < b.size(); ++k) b[k] = kEmfLowPassTableB[k] * denominatorSum / numeratorSum;
        return b;
    }();
    return normalised;
}

const std::array<double, 20>& EmfInterpolator() {
    static const std::array<double, 20> h = [] {
        std::array<double, 20> taps{};
        for (size_t k = 0; k < taps.size(); ++k)
            taps[k] = (k % 2 == 0 ? 2.0 : -2.0) / (std::numbers::pi * (2.0 * static_cast<double>(k) + 1.0));
        return taps;
    }();
    return h;
}

void ResetEmfDemodulator(EmfDemodulator& emf) {
    emf.firstBlockDone = 0;
    emf.autoCentreCountdown = 0;
}

namespace {

// The work arrays of the demodulator's stage of the document's work area, in their order.
enum EmfArray : size_t {
    kBandPassPreviousInput,
    kBandPassPreviousOutput,
    kBandPassInput,
    kBandPassOutput,
    kHistory,
    kDemodulated,
    kFinal,
    kLowPassPreviousInput,
    kLowPassPreviousOutput,
    kLowPassInput,
    kLowPassOutput,
    kEmfArrayCount
};

// A value outside the 16-bit range (or not a number) kept within -32767 .. 32767, truncated toward zero.
int16_t LimitedSample(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int16_t>(std::clamp(value, -32767.0, 32767.0));
}

// Non-negative followed by negative, or non-positive followed by positive.
bool IsSignChange(double first, double second) { return (first >= 0 && second < 0) || (first <= 0 && second > 0); }

// Makes the stage's arrays large enough for a block of n samples and a history of `history` entries;
// the document allocates them for the low band at 44100 samples per second.
void EnsureArrays(std::vector<std::vector<double>>& arrays, size_t n, size_t history) {
    if (arrays.size() < kEmfArrayCount) arrays.resize(kEmfArrayCount);
    for (size_t i = 0; i < kEmfArrayCount; ++i) {
        const size_t needed = i == kHistory ? history + n : n;
        if (arrays[i].size() < needed) arrays[i].resize(needed, 0.0);
    }
}

// Runs one filter stage: the current input and output become the history, the input the new block.
void FilterStage(std::vector<std::vector<double>>& arrays, size_t first, std::span<const double> b,
                 std::span<const double> a, std::span<const double> input) {
    const size_t n = input.size();
    std::vector<double>& previousInput = arrays[first];
    std::vector<double>& previousOutput = arrays[first + 1];
    std::vector<double>& currentInput = arrays[first + 2];
    std::vector<double>& output = arrays[first + 3];
    std::copy_n(currentInput.begin(), n, previousInput.begin());
    std::copy_n(output.begin(), n, previousOutput.begin());
    std::copy(input.begin(), input.end(), currentInput.begin());
    FilterSignal(b, a, std::span<const double>(previousInput).first(n),
                 std::span<const double>(previousOutput).first(n), std::span<const double>(currentInput).first(n),
                 std::span<double>(output).first(n));
}

// The tone frequency of every output sample: the crossings of the history interpolated to twice the
// rate, counted in a window of 2a entries that moves two entries per sample.
void MeasureFrequencies(const std::vector<double>& history, size_t historyLength, size_t n, int windowLength,
                        int sampleRate, std::vector<double>& frequencies) {
    const std::array<double, 20>& h = EmfInterpolator();
    const size_t total = historyLength + n;
    std::vector<double> doubled(2 * total, 0.0);
    for (size_t s = 20; s + 21 <= total; ++s) {
        double sum = 0;
        for (size_t k = 0; k < h.size(); ++k) sum += (history[s + 1 + k] + history[s - k]) * h[k];
        doubled[2 * s] = history[s];
        doubled[2 * s + 1] = sum;
    }

    // Crossing i lies between entries i and i + 1; counts and the nearest crossing on either side are
    // tabled once so each window costs constant time.
    const size_t size = doubled.size();
    std::vector<int> crossingsBefore(size, 0);  // crossings at indexes below i
    std::vector<long> nextCrossing(size, -1);   // first crossing at i or after
    std::vector<long> lastCrossing(size, -1);   // last crossing at i or before
    for (size_t i = 0; i + 1 < size; ++i) {
        const bool crossing = IsSignChange(doubled[i], doubled[i + 1]);
        crossingsBefore[i + 1] = crossingsBefore[i] + (crossing ? 1 : 0);
        lastCrossing[i] = crossing ? static_cast<long>(i) : (i > 0 ? lastCrossing[i - 1] : -1);
    }
    for (size_t i = size - 1; i-- > 0;) {
        nextCrossing[i] = IsSignChange(doubled[i], doubled[i + 1]) ? static_cast<long>(i) : nextCrossing[i + 1];
    }
    const auto refined = [&](long i) {
        const double here = doubled[static_cast<size_t>(i)];
        return static_cast<double>(i) + here / (here - doubled[static_cast<size_t>(i) + 1]);
    };

    frequencies.resize(n);
    const size_t a = static_cast<size_t>(windowLength);
    for (size_t j = 0; j < n; ++j) {
        const size_t start = 4 * a + 2 * j;
        const size_t end = std::min(6 * a + 2 * j, size - 1);
        const int count = start < end ? crossingsBefore[end] - crossingsBefore[start] : 0;
        double first = 0, last = 0;
        if (count > 0) {
            first = refined(nextCrossing[start]);
            last = refined(lastCrossing[end - 1]);
        }
        frequencies[j] = last == first ? 1.0 : (count - 1) * static_cast<double>(sampleRate) / (last - first);
    }
}

}  // namespace

double EmfPeakReadout(std::span<const double> finalBlock, double& peakCarry) {
    if (finalBlock.empty()) return peakCarry / 32767.0;
    size_t largestAt = 0, smallestAt = 0;
    for (size_t i = 0; i < finalBlock.size(); i += 63) {
        if (finalBlock[i] > finalBlock[largestAt]) largestAt = i;
        if (finalBlock[i] < finalBlock[smallestAt]) smallestAt = i;
    }
    const bool largestFirst = largestAt <= smallestAt;
    const double earlier = largestFirst ? finalBlock[largestAt] : finalBlock[smallestAt];
    const double later = largestFirst ? finalBlock[smallestAt] : finalBlock[largestAt];
    const double readout = std::abs(peakCarry) > std::abs(earlier) ? peakCarry : earlier;
    peakCarry = later;
    return readout / 32767.0;
}

void ProcessEmfBlock(ProgramState& state, EmfDemodulator& emf, ZeroOffsets& zero, std::span<const int16_t> source,
                     int sampleRate, DocumentData& doc, EmfHost& host) {
    const size_t n = source.size();
    WorkStage& stage = doc.m_WorkArea.stages[0];
    if (n < 64 || sampleRate <= 0) return;
    if (stage.length <= 0) stage.length = kEmfLowWindowLength;
    if (stage.factor <= 0) stage.factor = kEmfLowWindowCount;
    const int windowLength = stage.length;
    const size_t historyLength = 5 * static_cast<size_t>(windowLength);
    std::vector<std::vector<double>>& arrays = stage.arrays;
    EnsureArrays(arrays, n, 5 * static_cast<size_t>(std::max(windowLength, kEmfLowWindowLength)));
    const double half = doc.m_WorkArea.demodFullScale * 0.5;

    // Band-pass the new block onto the end of the history.
    std::vector<double> input(source.begin(), source.end());
    FilterStage(arrays, kBandPassPreviousInput, kEmfBandPassB, kEmfBandPassA, input);
    std::vector<double>& history = arrays[kHistory];
    std::copy_n(arrays[kBandPassOutput].begin(), n, history.begin() + static_cast<long>(historyLength));

    double amplitudeSum = 0;
    for (size_t i = n / 2; i < n; ++i) amplitudeSum += std::abs(history[i]);
    if (amplitudeSum >= kEmfSignalThreshold) {
        state.painters.emfSensorPresent = 1;
    } else {
        state.painters.emfSensorPresent = 0;
        emf.autoCentreCountdown = 2;
    }

    // The first block after a reset counts the tone and picks the band; its window applies from the next.
    if (!emf.firstBlockDone) {
        int changes = 0;
        for (size_t i = historyLength + n / 2; i + 1 < historyLength + n; ++i)
            if (IsSignChange(history[i], history[i + 1])) ++changes;
        emf.bandFrequency = (changes - 1) * static_cast<double>(sampleRate) / static_cast<double>(n);
        if (emf.bandFrequency <= kEmfBandLimit) {
            if (doc.m_DemodCentre > kEmfBandLimit) {
                doc.m_DemodCentre = kEmfLowCentre;
                doc.m_DemodSlope = kEmfLowSlope;
            }
            stage.length = kEmfLowWindowLength;
            stage.factor = kEmfLowWindowCount;
        } else {
            if (doc.m_DemodCentre <= kEmfBandLimit) {
                doc.m_DemodCentre = kEmfHighCentre;
                doc.m_DemodSlope = kEmfHighSlope;
            }
            stage.length = kEmfHighWindowLength;
            stage.factor = kEmfHighWindowCount;
        }
    }

    std::vector<double> frequencies;
    MeasureFrequencies(history, historyLength, n, windowLength, sampleRate, frequencies);
    std::vector<double>& demodulated = arrays[kDemodulated];
    for (size_t j = 0; j < n; ++j) {
        double f = frequencies[j];
        // A slope of 0 (a damaged agt.ini) measures no deviation rather than dividing by it.
        double value = doc.m_DemodSlope == 0 ? 0.0 : (f - doc.m_DemodCentre) * half / doc.m_DemodSlope;
        value = std::isnan(value) ? 0.0 : std::clamp(value, -half, half);
        double smoothed = value;
        if (std::abs(emf.frequency - f) <= 100.0) {
            f = 0.002 * f + 0.998 * emf.frequency;
            smoothed = 0.998 * emf.value + 0.002 * value;
        }
        emf.value = static_cast<float>(smoothed);
        emf.frequency = static_cast<float>(f);
        demodulated[j] = value * 32767.0;
    }

    // The history's tail opens the next block's history, as long as the next block's window needs it
    // (the first block may have changed the window).
    const size_t nextHistoryLength = 5 * static_cast<size_t>(stage.length);
    const size_t kept = std::min(nextHistoryLength, historyLength + n);
    const size_t silent = nextHistoryLength - kept;
    if (silent == 0) {
        std::copy_n(history.begin() + static_cast<long>(historyLength + n - kept), kept, history.begin());
    } else {
        // A short block cannot fill a longer window's history: its start stays silent.
        std::copy_backward(history.begin(), history.begin() + static_cast<long>(kept),
                           history.begin() + static_cast<long>(nextHistoryLength));
        std::fill_n(history.begin(), silent, 0.0);
    }

    std::vector<double>& finalBlock = arrays[kFinal];
    if (!emf.firstBlockDone) {
        // The filters start empty on the first block; its first quarter repeats the previous result.
        const size_t quarter = n / 4;
        std::copy_n(finalBlock.begin() + static_cast<long>(n - quarter), quarter, demodulated.begin());
        emf.firstBlockDone = 1;
    }

    if (state.quickSettings.emfSmoother == 1) {
        FilterStage(arrays, kLowPassPreviousInput, EmfLowPassB(), kEmfLowPassA,
                    std::span<const double>(demodulated).first(n));
        std::copy_n(arrays[kLowPassOutput].begin(), n, finalBlock.begin());
    } else {
        std::copy_n(demodulated.begin(), n, finalBlock.begin());
    }
    const std::span<double> finalSamples(finalBlock.data(), n);

    // Meters and channel 1's zeroing.
    double meter = emf.value;
    state.files.meterValues[0][0] = meter;
    if (state.loggerServices.zeroArmed[0]) {
        if (state.files.zeroState[0] == 1) {
            state.files.zeroState[0] = 2;
            zero.meanCode[0] = std::accumulate(finalSamples.begin(), finalSamples.end(), 0.0) / static_cast<double>(n);
            zero.reading[0] = meter;
        } else if (state.files.zeroState[0] < 1) {
            ++state.files.zeroState[0];
        }
        meter -= zero.reading[0];
        for (double& value : finalSamples) value -= zero.meanCode[0];
    }
    state.files.meterValues[0][0] = meter;
    state.files.meterValues[1][0] = meter;

    if (state.display.displayMode == DisplayMode::MultiScope)
        emf.peakReadout = EmfPeakReadout(finalSamples, emf.peakCarry);

    if (state.quickSettings.emfDebugReadout > 0) {
        char text[96];
        std::snprintf(text, sizeof text, "  %5.3f (Volt), %8.1f(Hz)  ", meter, static_cast<double>(emf.frequency));
        host.DrawPlotText(text, 0.0, 0.95);
    }

    SampleBuffer& channel = doc.m_ChannelData[0];
    if (!state.document.manualSampling) {
        const size_t count = std::min(n, channel.size());
        const size_t offset = channel.size() - count;
        for (size_t i = 0; i < count; ++i) channel[offset + i] = LimitedSample(finalSamples[n - count + i]);
    } else {
        double secondHalf = 0;
        for (size_t i = n / 2; i < n; ++i) secondHalf += finalSamples[i];
        const int16_t sample = LimitedSample(secondHalf / static_cast<double>(n - n / 2));
        const int index = state.document.manualPointCount - 1;
        if (index >= 0 && static_cast<size_t>(index) < channel.size()) channel[static_cast<size_t>(index)] = sample;
        state.files.meterValues[0][0] = sample / 32767.0;
        state.files.meterValues[1][0] = sample / 32767.0;
    }

    // Calibration: the request's second block takes the measured tone as the new centre.
    if (state.painters.emfCalibrationRunning) {
        if (state.soundInput.emfCalibrationCounter == 1) {
            if (host.CaptureRunning()) host.OnScopeOnOff();
            host.DrawPlotText(kEmfCalibrationDoneText, 0.5, 0.3);
            host.DrawPlotText(std::string(60, ' '), 0.5, 0.35);
            host.DrawCaptionText(std::string(60, ' '), 0.5, 0.1);
            state.painters.emfCalibrationRunning = 0;
            doc.m_DemodCentre = emf.frequency;
            doc.m_DemodSlope = emf.bandFrequency > kEmfBandLimit ? emf.frequency * 0.23 : kEmfLowSlope;
            host.SaveAutoGainParameters();
            ++state.soundInput.emfCalibrationCounter;
        } else if (state.soundInput.emfCalibrationCounter < 1) {
            ++state.soundInput.emfCalibrationCounter;
        }
    } else if (emf.autoCentreCountdown == 0) {
        if (state.soundInput.emfAutoCentre) {
            doc.m_DemodCentre = emf.frequency;
            if (emf.bandFrequency > kEmfBandLimit) doc.m_DemodSlope = emf.frequency * 0.23;
        }
        ++emf.autoCentreCountdown;
    }
}

void RunEmfCalibration(ProgramState& state, EmfDemodulator& emf, ZeroOffsets& zero, DocumentData& doc,
                       std::span<const int16_t> stereoBlock, int sampleRate, EmfHost& host) {
    std::vector<int16_t> left(stereoBlock.size() / 2);
    for (size_t i = 0; i < left.size(); ++i) left[i] = stereoBlock[2 * i];
    ProcessEmfBlock(state, emf, zero, left, sampleRate, doc, host);
}
