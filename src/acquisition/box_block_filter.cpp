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

// Filters capture blocks in place, decides how many samples the display advances per block, and
// scrolls a channel's buffer by that step. FilterCaptureBlock carries its history in BoxBlockState
// and ends by calling AdvanceDisplayStep, which leaves the step in the shared document state.
// ScrollChannelBlock reads that step, so it has to run after the step is set for the block.
int16_t ClampToCode(double value) {
    // NaN would pass through the clamp, and converting it to an integer is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<int16_t>(std::clamp(std::trunc(value), -32767.0, 32767.0));
}

}  // namespace

void AdvanceDisplayStep(ProgramState& state) {
    state.document.blockSamples = state.document.boxBlockSamples;
    // A box step of 0 means less than one sample per block. With blocksPerSample at 4, three
    // blocks get step 0 and the fourth gets 1.
    if (state.document.boxBlockSamples != 0) return;
    ++state.bufferCycle.decimationCounter;
    // The counter starts at 9999 after a re-arm, so a run's first block takes a step at once.
    if (state.bufferCycle.decimationCounter >= state.document.blocksPerSample) {
        state.bufferCycle.decimationCounter = 0;
        state.document.blockSamples = 1;
    }
}

void FilterCaptureBlock(ProgramState& state, std::span<int16_t> block, int byteCount, std::span<const double> b,
                        std::span<const double> a, BoxBlockState& box) {
    const size_t coefficients = std::min(b.size(), a.size());
    // Two bytes per sample: 17640 bytes give 8820 samples, the length of the history vectors.
    size_t n = byteCount > 0 ? static_cast<size_t>(byteCount / 2) : 0;
    n = std::min({n, block.size(), box.currentInput.size(), box.output.size(), box.previousInput.size(),
                  box.previousOutput.size()});
    // The filter reaches back coefficients - 1 samples, so eight coefficients need at least 7. A
    // shorter block stays unfiltered but still advances the display step.
    if (coefficients > 0 && n + 1 >= coefficients) {
        for (size_t m = 0; m < n; ++m) {
            // The last block must be saved before its place is overwritten.
            box.previousInput[m] = box.currentInput[m];
            box.previousOutput[m] = box.output[m];
            box.currentInput[m] = block[m];
        }
        FilterSignal(b.data(), a.data(), box.previousInput.data(), box.previousOutput.data(), box.currentInput.data(),
                     box.output.data(), static_cast<int>(coefficients), static_cast<int>(n));
        // Only the block is clamped; box.output keeps the full values, which become the next
        // block's history.
        for (size_t m = 0; m < n; ++m) block[m] = ClampToCode(box.output[m]);
    }
    AdvanceDisplayStep(state);
}

void ScrollChannelBlock(ProgramState& state, DocumentData& document, int sensorCode, int channel,
                        bool systemFileSavePending) {
    if (channel < 1 || channel > 5) return;
    if (!((state.document.blockSamples != 0 && sensorCode != 0) || systemFileSavePending)) return;
    const size_t row = static_cast<size_t>(channel - 1);
    SampleBuffer& buffer = document.m_ChannelData[row];
    TakeManualPointCount(state);
    const int count = std::min(GetDisplaySampleCount(state, document), static_cast<int>(buffer.size()));
    const int step = state.document.blockSamples;
    if (!state.document.manualSampling && step > 0 && count > step) {
        // With count 1000 and step 200, samples 200 to 999 move to 0 to 799, and the last 200
        // places keep their old values. Copying forward is correct for this overlap, as the target
        // lies before the source.
        std::copy(buffer.begin() + step, buffer.begin() + count, buffer.begin());
    }
    if (sensorCode < 0 || sensorCode >= kSensorCodeCount) return;
    const double minimum = state.sensors.sensorMin[static_cast<size_t>(sensorCode)];
    const double maximum = state.sensors.sensorMax[static_cast<size_t>(sensorCode)];
    // Maps the sensor's range onto -32767 to 32767: a range of 0 to 100 gives scale 655.34 and
    // offset -32767, so 100 becomes 32767.
    if (maximum != minimum) state.acquisition.channelScale[row] = 65534.0 / (maximum - minimum);
    state.acquisition.channelOffset[row] = -32767.0 - minimum * state.acquisition.channelScale[row];
}
