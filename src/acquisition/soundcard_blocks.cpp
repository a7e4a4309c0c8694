// Soundcard input blocks: the capture block into channel buffers and readings, hum removal and zeroing.
#include "acquisition/soundcard_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

#include "acquisition/hum_filter.h"
#include "acquisition/logger_services.h"
#include "acquisition/zero_offsets.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/sensor_catalogue.h"
#include "state/program_state.h"

// Turns a recorded stereo soundcard block into channel buffer samples and physical readings, then
// cleans the newest samples in place. CaptureBlockSamples yields whole left/right frames for
// ProcessSoundcardBlock, which picks a sensor or line path and, within each, a streaming or a
// manual form. Streaming scrolls the block into the end of the document's channel buffers, while
// manual sampling reduces it to one peak-to-peak code. ApplyHumRemovalAndZeroing works on the end
// of channel 1, so it has to follow the scroll of the same block.
std::vector<int16_t> CaptureBlockSamples(const WaveBuffer& buffer) {
    size_t bytes = buffer.data.size();
    // A recorded count of 0 or less leaves the full buffer size in force, and a count above the
    // buffer size is cut to it.
    if (buffer.bytesRecorded > 0) bytes = std::min(bytes, static_cast<size_t>(buffer.bytesRecorded));
    // Four bytes make one stereo frame of two samples, so a partial frame is dropped: 4410 bytes
    // give 1102 frames and 2204 samples.
    std::vector<int16_t> samples(bytes / 4 * 2);
    if (!samples.empty()) std::memcpy(samples.data(), buffer.data.data(), samples.size() * sizeof(int16_t));
    return samples;
}

namespace {

constexpr size_t kSubReadingCount = 6;
constexpr size_t kBlockReadingEntry = 5;

// The lower limit is -32767, which keeps the code range symmetric. Clamping comes before the cast
// because a double outside the int16_t range has no defined conversion.
int16_t ClampedCode(double value) { return static_cast<int16_t>(std::clamp(value, -32767.0, 32767.0)); }

// Scrolls the channel left by the block and copies one side (0 left, 1 right) of it onto the end. A
// buffer shorter than the block keeps the block's newest samples.
void ScrollIn(SampleBuffer& channel, std::span<const int16_t> stereoBlock, size_t side) {
    // With 1000 channel samples and 200 frames, samples 200 to 999 move to the front and the block
    // fills 800 to 999. With 100 channel samples and 200 frames nothing moves, and frames 100 to
    // 199 fill the whole buffer.
    const size_t frames = stereoBlock.size() / 2;
    const size_t kept = std::min(frames, channel.size());
    if (kept < channel.size()) std::copy(channel.begin() + static_cast<long>(kept), channel.end(), channel.begin());
    const size_t offset = channel.size() - kept;
    const size_t skipped = frames - kept;
    for (size_t i = 0; i < kept; ++i) channel[offset + i] = stereoBlock[2 * (skipped + i) + side];
}

// Peak-to-peak of one side of the block as a reading code. A swing above 32767 stays at full scale
// rather than wrapping to a negative reading.
int16_t PeakToPeakCode(std::span<const int16_t> stereoBlock, size_t side) {
    // Reads the first frame unconditionally, so the block must hold at least one;
    // ProcessSoundcardBlock checks that. Extremes of 1200 and -800 give 2000, while 30000 and
    // -30000 give 60000, which is clamped to 32767.
    const size_t frames = stereoBlock.size() / 2;
    double maximum = stereoBlock[side], minimum = stereoBlock[side];
    for (size_t i = 1; i < frames; ++i) {
        const double sample = stereoBlock[2 * i + side];
        maximum = std::max(maximum, sample);
        minimum = std::min(minimum, sample);
    }
    return ClampedCode(std::trunc(maximum - minimum));
}

// Stores a manual reading; a count beyond the buffer takes no further readings.
bool StoreManualReading(ProgramState& state, SampleBuffer& channel, int16_t code) {
    // The sign is tested first because a negative count cast to size_t would become a huge index.
    // The count is not advanced here, so two channels can store at the same point.
    if (state.document.manualPointCount < 0 || static_cast<size_t>(state.document.manualPointCount) >= channel.size())
        return false;
    channel[static_cast<size_t>(state.document.manualPointCount)] = code;
    return true;
}

// Writes the value both as the channel's reading and as sub-reading 5, the last of the six entries
// that LineStreaming fills.
void SetBlockReading(ProgramState& state, size_t channel, double value) {
    state.bufferCycle.channelReading[channel] = value;
    state.bufferCycle.channelSubReadings[channel][kBlockReadingEntry] = value;
}

// Channel 1's scale and offset from the range of sensor code 0; an empty range keeps the scale.
void SetSensorInputScale(ProgramState& state) {
    const double minimum = state.sensors.sensorMin[0];
    const double maximum = state.sensors.sensorMax[0];
    // Maps the sensor range onto codes -32767 to 32767, a span of 65534. A range of 0 to 100 gives
    // scale 655.34 and offset -32767, so 100 lands on 32767. The offset uses the scale just set,
    // so the order matters.
    if (maximum != minimum) state.acquisition.channelScale[0] = 65534.0 / (maximum - minimum);
    state.acquisition.channelOffset[0] = -32767.0 - minimum * state.acquisition.channelScale[0];
}

void SensorStreaming(ProgramState& state, DocumentData& doc, std::span<const int16_t> stereoBlock,
                     SoundcardBlockHost& host) {
    const size_t frames = stereoBlock.size() / 2;
    ScrollIn(doc.m_ChannelData[0], stereoBlock, 0);
    // Widening to int before abs keeps -32768 from overflowing; its magnitude becomes 32768. The
    // scan covers the left side only.
    int largest = std::abs(static_cast<int>(stereoBlock[0]));
    int smallest = largest;
    for (size_t i = 1; i < frames; ++i) {
        const int magnitude = std::abs(static_cast<int>(stereoBlock[2 * i]));
        largest = std::max(largest, magnitude);
        smallest = std::min(smallest, magnitude);
    }
    // The scale is refreshed before the conversions below, which take state.acquisition.
    SetSensorInputScale(state);
    // The reading is the block's newest left sample: with 1470 frames that is index 2938.
    SetBlockReading(state, 0, RawToPhysical(state.acquisition, stereoBlock[2 * (frames - 1)], 1));
    // A magnitude of 32768 stands at the code's limit.
    host.CheckAlarms(RawToPhysical(state.acquisition, static_cast<int16_t>(std::min(largest, 32767)), 1),
                     RawToPhysical(state.acquisition, static_cast<int16_t>(std::min(smallest, 32767)), 1));
}

void SensorManual(ProgramState& state, DocumentData& doc, std::span<const int16_t> stereoBlock) {
    const int16_t code = PeakToPeakCode(stereoBlock, 0);
    // The count moves on only when the reading was stored, so a full buffer leaves it where it is.
    // The readings below are updated either way.
    if (StoreManualReading(state, doc.m_ChannelData[0], code)) ++state.document.manualPointCount;
    SetBlockReading(state, 0, RawToPhysical(state.acquisition, code, 1));
    // A sensor input has no second or third channel, so their readings are set to zero.
    SetBlockReading(state, 1, 0.0);
    SetBlockReading(state, 2, 0.0);
}

void LineStreaming(ProgramState& state, DocumentData& doc, std::span<const int16_t> stereoBlock) {
    const size_t frames = stereoBlock.size() / 2;
    ScrollIn(doc.m_ChannelData[0], stereoBlock, 0);
    ScrollIn(doc.m_ChannelData[1], stereoBlock, 1);
    // Six readings a block, one every 1/30 s of a fifth-of-a-second block.
    const size_t step = frames / kSubReadingCount;
    // Takes single samples, not averages: 1470 frames give a step of 245 and frames 0, 245 up to
    // 1225. With fewer than six frames the step is 0 and all six readings come from frame 0, so
    // the index stays inside the block.
    for (size_t k = 0; k < kSubReadingCount; ++k) {
        const size_t frame = k * step;
        state.bufferCycle.channelSubReadings[0][k] = RawToPhysical(state.acquisition, stereoBlock[2 * frame], 1);
        state.bufferCycle.channelSubReadings[1][k] = RawToPhysical(state.acquisition, stereoBlock[2 * frame + 1], 2);
    }
}

void LineManual(ProgramState& state, DocumentData& doc, std::span<const int16_t> stereoBlock) {
    const int16_t left = PeakToPeakCode(stereoBlock, 0);
    const int16_t right = PeakToPeakCode(stereoBlock, 1);
    // Both sides are stored before the count advances, which puts the left and right readings of a
    // block at the same index. The left channel's result decides whether the count moves.
    const bool stored = StoreManualReading(state, doc.m_ChannelData[0], left);
    StoreManualReading(state, doc.m_ChannelData[1], right);
    SetBlockReading(state, 0, RawToPhysical(state.acquisition, left, 1));
    SetBlockReading(state, 1, RawToPhysical(state.acquisition, right, 2));
    SetBlockReading(state, 2, 0.0);
    if (stored) ++state.document.manualPointCount;
}

}  // namespace

void ProcessSoundcardBlock(ProgramState& state, DocumentData& doc, InputType inputType,
                           std::span<const int16_t> stereoBlock, SoundcardBlockHost& host) {
    // The helpers read the first frame without checking, so a block of fewer than two samples is
    // refused here. An odd trailing sample is ignored, as frames are counted by halving the size.
    if (!IsSoundcardInput(inputType) || stereoBlock.size() < 2) return;
    const bool sensorInput = inputType == InputType::SoundSensor || inputType == InputType::InducedEmfSensor ||
                             inputType == InputType::Stethoscope;
    if (sensorInput) {
        if (state.document.manualSampling)
            SensorManual(state, doc, stereoBlock);
        else
            SensorStreaming(state, doc, stereoBlock, host);
    } else {
        if (state.document.manualSampling)
            LineManual(state, doc, stereoBlock);
        else
            LineStreaming(state, doc, stereoBlock);
    }
}

void ApplyHumRemovalAndZeroing(ProgramState& state, DocumentData& doc, HumFilterState& humState, ZeroOffsets& zero,
                               int blockFrames, int captureRate) {
    if (state.document.manualSampling || blockFrames <= 0) return;
    SampleBuffer& channel = doc.m_ChannelData[0];
    // Limits the work to samples the channel really holds: 2205 frames on a 1000-sample channel
    // treat all 1000.
    const size_t count = std::min(static_cast<size_t>(blockFrames), channel.size());
    if (count == 0) return;
    const std::span<int16_t> newest(channel.data() + channel.size() - count, count);

    // The filter runs before the zeroing, so the mean below is taken from filtered samples. Levels
    // outside 1 to 3 skip it.
    if (!state.acquisition.usbInput && state.files.humFilterLevel >= 1 && state.files.humFilterLevel <= 3)
        ApplyHumFilter(state.files.humFilterLevel, captureRate, humState, newest);

    if (!state.loggerServices.zeroArmed[0]) return;
    // While armed, state 0 becomes 1 on one block, and the next block measures its mean and moves
    // to 2. State 2 keeps that mean for the blocks that follow.
    if (state.files.zeroState[0] == 1) {
        state.files.zeroState[0] = 2;
        zero.meanCode[0] = std::accumulate(newest.begin(), newest.end(), 0.0) / static_cast<double>(count);
    } else if (state.files.zeroState[0] == 0) {
        state.files.zeroState[0] = 1;  // the first block after arming only waits
    }
    // Subtracts the held mean and truncates toward zero: 1000 less 12.6 gives 987. The clamp
    // catches results beyond the code range, such as -32760 less 20, which becomes -32767.
    for (int16_t& sample : newest) sample = ClampedCode(std::trunc(sample - zero.meanCode[0]));
}
