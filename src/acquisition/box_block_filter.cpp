// The sensor box's block high-pass filter with the display step of a block, and the scroll of a channel buffer.
#include "acquisition/box_block_filter.h"

#include <algorithm>
#include <cmath>

#include "analysis/digital_filter.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/document_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

int16_t ClampToCode(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int16_t>(std::clamp(std::trunc(value), -32767.0, 32767.0));
}

}  // namespace

void AdvanceDisplayStep() {
    Program().document.blockSamples = Program().document.boxBlockSamples;
    if (Program().document.boxBlockSamples != 0) return;
    ++Program().bufferCycle.decimationCounter;
    // The counter starts at 9999 after a re-arm, so a run's first block takes a step at once.
    if (Program().bufferCycle.decimationCounter >= Program().document.blocksPerSample) {
        Program().bufferCycle.decimationCounter = 0;
        Program().document.blockSamples = 1;
    }
}

void FilterCaptureBlock(std::span<int16_t> block, int byteCount, std::span<const double> b, std::span<const double> a,
                        BoxBlockState& state) {
    const size_t coefficients = std::min(b.size(), a.size());
    size_t n = byteCount > 0 ? static_cast<size_t>(byteCount / 2) : 0;
    n = std::min({n, block.size(), state.currentInput.size(), state.output.size(), state.previousInput.size(),
                  state.previousOutput.size()});
    if (coefficients > 0 && n + 1 >= coefficients) {
        for (size_t m = 0; m < n; ++m) {
            state.previousInput[m] = state.currentInput[m];
            state.previousOutput[m] = state.output[m];
            state.currentInput[m] = block[m];
        }
        FilterSignal(b.data(), a.data(), state.previousInput.data(), state.previousOutput.data(),
                     state.currentInput.data(), state.output.data(), static_cast<int>(coefficients),
                     static_cast<int>(n));
        for (size_t m = 0; m < n; ++m) block[m] = ClampToCode(state.output[m]);
    }
    AdvanceDisplayStep();
}

void ScrollChannelBlock(DocumentData& document, int sensorCode, int channel, bool systemFileSavePending) {
    if (channel < 1 || channel > 5) return;
    if (!((Program().document.blockSamples != 0 && sensorCode != 0) || systemFileSavePending)) return;
    const size_t row = static_cast<size_t>(channel - 1);
    SampleBuffer& buffer = document.m_ChannelData[row];
    TakeManualPointCount(Program());
    const int count = std::min(GetDisplaySampleCount(Program(), document), static_cast<int>(buffer.size()));
    const int step = Program().document.blockSamples;
    if (!Program().document.manualSampling && step > 0 && count > step) {
        std::copy(buffer.begin() + step, buffer.begin() + count, buffer.begin());
    }
    if (sensorCode < 0 || sensorCode >= kSensorCodeCount) return;
    const double minimum = Program().sensors.sensorMin[static_cast<size_t>(sensorCode)];
    const double maximum = Program().sensors.sensorMax[static_cast<size_t>(sensorCode)];
    if (maximum != minimum) Program().acquisition.channelScale[row] = 65534.0 / (maximum - minimum);
    Program().acquisition.channelOffset[row] = -32767.0 - minimum * Program().acquisition.channelScale[row];
}
