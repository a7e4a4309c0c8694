// Tests of the soundcard block processing: streaming and manual forms per input, readings, hum removal, zeroing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "acquisition/hum_filter.h"
#include "acquisition/soundcard_blocks.h"
#include "acquisition/zero_offsets.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/sensor_catalogue.h"
#include "state/program_state.h"

namespace {

// 0.2 s at 44100 frames per second. It divides by six into steps of 1470 frames, which the line
// input's sub-readings rely on.
constexpr int kFrames = 8820;
constexpr double kRate = 44100;

struct AlarmCall {
    double high;
    double low;
};

// Keeps the alarm calls in order, so a test can check both their values and how many blocks led to
// one.
class RecordingBlockHost : public SoundcardBlockHost {
public:
    std::vector<AlarmCall> alarms;
    void CheckAlarms(double high, double low) override { alarms.push_back({high, low}); }
};

// An interleaved stereo block whose sides come from two functions of the frame index.
template <typename Left, typename Right>
std::vector<int16_t> StereoBlock(Left left, Right right, int frames = kFrames) {
    // Two samples per frame: frame i has its left side at 2 * i and its right side at 2 * i + 1.
    // The tests index blocks the same way.
    std::vector<int16_t> block(2 * static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        block[2 * static_cast<size_t>(i)] = static_cast<int16_t>(left(i));
        block[2 * static_cast<size_t>(i) + 1] = static_cast<int16_t>(right(i));
    }
    return block;
}

// The sine starts at 0 on frame 0. Amplitudes have to stay within 32767, since StereoBlock narrows
// the rounded value to 16 bits.
auto Sine(double amplitude, double frequency) {
    return [=](int i) { return std::lround(amplitude * std::sin(2 * std::numbers::pi * frequency * i / kRate)); };
}
auto Constant(int value) {
    return [=](int) { return value; };
}

class SoundcardBlocksTest : public testing::Test {
protected:
    void SetUp() override {
        // With a scale of 32767 and no offset, a code of 32767 reads 1.0. Streaming, no hum filter
        // and no zeroing are the starting point that single tests change.
        m_state =
            ProgramState{.acquisition = {.channelScale = {32767.0, 32767.0, 32767.0, 0, 0, 0}, .channelOffset = {}},
                         .document = {.manualSampling = 0, .manualPointCount = 0},
                         .files = {.humFilterLevel = 0, .zeroState = {}}};
        m_state.acquisition.loggingRuns = m_state.acquisition.usbInput = 0;
        m_state.acquisition.importRuns = 0;
        // The soundcard's channel scales (code / 32767), and sensor code 0 spanning -1 .. 1, which the
        // sensor inputs give channel 1: the same scale.
        m_state.sensors.sensorMin[0] = -1.0;
        m_state.sensors.sensorMax[0] = 1.0;
        for (size_t c = 0; c < 2; ++c) {
            // Two blocks and five samples: after one block has scrolled in, 8825 older samples
            // remain to be checked, and the length is no multiple of the block.
            doc.m_ChannelData[c].resize(2 * kFrames + 5);
            // The ramp makes a wrong move visible. A scroll by 8820 shifts the pattern by 820 of
            // its 1000 steps, and channel 1 holds 0 to 999 while channel 2 holds 1000 to 1999.
            for (size_t i = 0; i < doc.m_ChannelData[c].size(); ++i)
                doc.m_ChannelData[c][i] = static_cast<int16_t>(i % 1000 + 1000 * c);
        }
    }

    // The newest samples are at the end of the buffer. The count must not exceed the buffer's
    // size, or the range would begin before its first sample.
    std::vector<int16_t> Newest(size_t channel, size_t count = kFrames) const {
        const auto& data = doc.m_ChannelData[channel];
        return std::vector<int16_t>(data.end() - static_cast<long>(count), data.end());
    }

    ProgramState m_state{};
    DocumentData doc;
    RecordingBlockHost host;
    ZeroOffsets zero;
};

}  // namespace

TEST_F(SoundcardBlocksTest, SensorStreamingScrollsChannelOneAndReadsTheLastSample) {
    const SampleBuffer before = doc.m_ChannelData[0];
    const SampleBuffer channel2 = doc.m_ChannelData[1];
    const auto block = StereoBlock(Sine(10000, 1000), Constant(-5000));
    for (int input : {0, 1, 4}) {
        SCOPED_TRACE(input);
        // The previous input has scrolled this buffer, so it is restored for the comparison with
        // the old samples.
        doc.m_ChannelData[0] = before;
        ProcessSoundcardBlock(m_state, doc, ToInputType(input), block, host);
        const auto& data = doc.m_ChannelData[0];
        // The history moves down by one block: what was at index 8820 is now at 0, and the oldest
        // 8820 samples are gone.
        for (size_t i = 0; i + kFrames < before.size(); ++i) ASSERT_EQ(data[i], before[i + kFrames]);
        const std::vector<int16_t> newest = Newest(0);
        for (size_t i = 0; i < newest.size(); ++i) ASSERT_EQ(newest[i], block[2 * i]);
        EXPECT_EQ(doc.m_ChannelData[1], channel2);  // the right side is not used
        EXPECT_DOUBLE_EQ(m_state.acquisition.channelScale[0], 32767.0);
        EXPECT_DOUBLE_EQ(m_state.acquisition.channelOffset[0], 0.0);
        // The reading comes from the left side of the last frame, 8819, which is element 17638 of
        // the block. The last of the six sub-readings repeats it.
        EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelReading[0], block[2 * (kFrames - 1)] / 32767.0);
        EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelSubReadings[0][5], m_state.bufferCycle.channelReading[0]);
    }
}

TEST_F(SoundcardBlocksTest, OneKilohertzSineKeepsItsAmplitudeAndPeriod) {
    ProcessSoundcardBlock(m_state, doc, InputType::SoundSensor, StereoBlock(Sine(10000, 1000), Constant(0)), host);
    const std::vector<int16_t> newest = Newest(0);
    int peak = 0, upwardCrossings = 0;
    for (size_t i = 0; i < newest.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(newest[i])));
        if (i > 0 && newest[i - 1] < 0 && newest[i] >= 0) ++upwardCrossings;
    }
    // The tolerance allows for rounding and for samples that fall just beside the crest, as a
    // period is 44.1 samples long.
    EXPECT_NEAR(peak, 10000, 1);
    EXPECT_EQ(upwardCrossings, 199);  // 200 periods in 0.2 s, the first starts at sample 0
    ASSERT_EQ(host.alarms.size(), 1u);
    // The alarm values are the largest and smallest magnitude in the block: 10000 / 32767 is about
    // 0.305, and the sample at the zero crossing gives the low value 0.
    EXPECT_NEAR(host.alarms[0].high, 10000 / 32767.0, 1e-4);
    EXPECT_NEAR(host.alarms[0].low, 0.0, 1e-9);
}

TEST_F(SoundcardBlocksTest, SilenceWithAnOffsetGivesEqualAlarmValues) {
    // A constant -100 has the magnitude 100 throughout, so high and low agree and both are
    // positive.
    ProcessSoundcardBlock(m_state, doc, InputType::Stethoscope, StereoBlock(Constant(-100), Constant(0)), host);
    ASSERT_EQ(host.alarms.size(), 1u);
    EXPECT_DOUBLE_EQ(host.alarms[0].high, 100 / 32767.0);
    EXPECT_DOUBLE_EQ(host.alarms[0].low, 100 / 32767.0);
}

TEST_F(SoundcardBlocksTest, EmptySensorRangeKeepsTheScale) {
    // A range from 2 to 2 has no width to derive a scale from, so the 5.0 set here must survive.
    // The offset is still renewed with it: -32767 - 2 * 5 = -32777.
    m_state.acquisition.channelScale[0] = 5.0;
    m_state.sensors.sensorMin[0] = 2.0;
    m_state.sensors.sensorMax[0] = 2.0;
    ProcessSoundcardBlock(m_state, doc, InputType::SoundSensor, StereoBlock(Constant(50), Constant(0)), host);
    EXPECT_DOUBLE_EQ(m_state.acquisition.channelScale[0], 5.0);
    EXPECT_DOUBLE_EQ(m_state.acquisition.channelOffset[0], -32767.0 - 2.0 * 5.0);
    EXPECT_TRUE(std::isfinite(m_state.bufferCycle.channelReading[0]));
}

TEST_F(SoundcardBlocksTest, ManualSensorReadingIsThePeakToPeakWithoutWrapping) {
    struct Case {
        std::vector<int16_t> block;
        int16_t code;
    };
    // The stored code is the maximum minus the minimum, held at 32767. The sine of 1000 gives
    // 2000, the swing of 30000 gives 60000 and is held, and a constant gives 0 whatever its level.
    const Case cases[] = {
        {StereoBlock(Sine(1000, 1000), Constant(0)), 2000},
        {StereoBlock(Sine(16383, 1000), Constant(0)), 32766},
        {StereoBlock([](int i) { return i % 2 ? 30000 : -30000; }, Constant(0)), 32767},
        {StereoBlock([](int i) { return i % 2 ? 32767 : -32768; }, Constant(0)), 32767},
        {StereoBlock(Constant(-7), Constant(0)), 0},
    };
    m_state.document.manualSampling = 1;
    doc.m_ChannelData[0].assign(10, 0);
    // Old values in the two channels that this input does not measure; the checks after the loop
    // expect them to be cleared to 0.
    m_state.bufferCycle.channelReading[1] = m_state.bufferCycle.channelReading[2] = 9.0;
    m_state.bufferCycle.channelSubReadings[1][5] = m_state.bufferCycle.channelSubReadings[2][5] = 9.0;
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        ProcessSoundcardBlock(m_state, doc, InputType::InducedEmfSensor, cases[k].block, host);
        // A manual block adds one point, so block k is stored at index k and the count becomes k +
        // 1.
        EXPECT_EQ(m_state.document.manualPointCount, static_cast<int>(k) + 1);
        EXPECT_EQ(doc.m_ChannelData[0][k], cases[k].code);
        EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelReading[0], cases[k].code / 32767.0);
        // A wrapped 16-bit difference would show here as a negative reading: 60000 would turn into
        // -5536.
        EXPECT_GE(m_state.bufferCycle.channelReading[0], 0.0);
        EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelSubReadings[0][5], m_state.bufferCycle.channelReading[0]);
    }
    EXPECT_EQ(m_state.bufferCycle.channelReading[1], 0.0);
    EXPECT_EQ(m_state.bufferCycle.channelReading[2], 0.0);
    EXPECT_EQ(m_state.bufferCycle.channelSubReadings[1][5], 0.0);
    EXPECT_TRUE(host.alarms.empty());  // the alarm check runs on streaming blocks only
}

TEST_F(SoundcardBlocksTest, ManualReadingsStopAtTheEndOfTheBuffer) {
    m_state.document.manualSampling = 1;
    doc.m_ChannelData[0].assign(2, 0);
    doc.m_ChannelData[1].assign(2, 0);
    // The count equals the buffer length, so there is no room for another point. Neither form may
    // write past the end or raise the count.
    m_state.document.manualPointCount = 2;
    ProcessSoundcardBlock(m_state, doc, InputType::SoundSensor, StereoBlock(Sine(1000, 1000), Constant(0)), host);
    ProcessSoundcardBlock(m_state, doc, InputType::LineInput, StereoBlock(Sine(1000, 1000), Sine(500, 1000)), host);
    EXPECT_EQ(m_state.document.manualPointCount, 2);
    EXPECT_EQ(doc.m_ChannelData[0], std::vector<int16_t>(2, 0));
    EXPECT_NEAR(m_state.bufferCycle.channelReading[0], 2000 / 32767.0, 1e-9);  // the reading is still shown
}

TEST_F(SoundcardBlocksTest, LineInputStreamsBothSidesAndReadsSixTimesPerBlock) {
    // The sides differ in amplitude and frequency, so swapped channels would fail the comparison.
    const auto block = StereoBlock(Sine(8000, 1000), Sine(4000, 250));
    // Marker values: the streaming line input fills the sub-readings and leaves these single
    // readings as they were.
    m_state.bufferCycle.channelReading[0] = 7.0;
    m_state.bufferCycle.channelReading[1] = 8.0;
    for (int input : {10, 11}) {
        SCOPED_TRACE(input);
        ProcessSoundcardBlock(m_state, doc, ToInputType(input), block, host);
        const std::vector<int16_t> left = Newest(0), right = Newest(1);
        for (size_t i = 0; i < left.size(); ++i) {
            ASSERT_EQ(left[i], block[2 * i]);
            ASSERT_EQ(right[i], block[2 * i + 1]);
        }
        for (size_t k = 0; k < 6; ++k) {
            // Sub-reading k is taken at frame 1470 * k, from 0 to 7350. Both tones move on by
            // whole periods and a third between two readings, so neighbouring values differ and a
            // wrong step would show.
            EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelSubReadings[0][k], block[2 * 1470 * k] / 32767.0) << k;
            EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelSubReadings[1][k], block[2 * 1470 * k + 1] / 32767.0) << k;
        }
        EXPECT_EQ(m_state.bufferCycle.channelReading[0], 7.0);
        EXPECT_EQ(m_state.bufferCycle.channelReading[1], 8.0);
    }
    EXPECT_TRUE(host.alarms.empty());
}

TEST_F(SoundcardBlocksTest, LineInputManualTakesBothPeakToPeakReadings) {
    m_state.document.manualSampling = 1;
    // Three points are already stored, so the new one belongs at index 3 in both channels.
    m_state.document.manualPointCount = 3;
    m_state.bufferCycle.channelReading[2] = 4.0;
    ProcessSoundcardBlock(m_state, doc, InputType::GeneratorDirect, StereoBlock(Sine(1000, 1000), Sine(3000, 1000)),
                          host);
    EXPECT_EQ(m_state.document.manualPointCount, 4);
    EXPECT_EQ(doc.m_ChannelData[0][3], 2000);
    EXPECT_EQ(doc.m_ChannelData[1][3], 6000);
    EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelReading[0], 2000 / 32767.0);
    EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelReading[1], 6000 / 32767.0);
    EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelSubReadings[1][5], 6000 / 32767.0);
    EXPECT_EQ(m_state.bufferCycle.channelReading[2], 0.0);
}

// An input that does not belong to the soundcard must leave the channel data unchanged and raise
// no alarm check, even when a block is passed in.
TEST_F(SoundcardBlocksTest, OtherInputsAreLeftAlone) {
    const SampleBuffer before = doc.m_ChannelData[0];
    ProcessSoundcardBlock(m_state, doc, InputType::UsbLogger, StereoBlock(Sine(1000, 1000), Constant(0)), host);
    EXPECT_EQ(doc.m_ChannelData[0], before);
    EXPECT_TRUE(host.alarms.empty());
}

TEST_F(SoundcardBlocksTest, HumRemovalFiltersTheNewestBlockOnlyWhenOn) {
    HumFilterState hum;
    ProcessSoundcardBlock(m_state, doc, InputType::SoundSensor, StereoBlock(Sine(8000, 50), Constant(0)), host);
    // Taken after the block has been stored, so later differences come from the hum removal alone
    // and not from the scroll.
    const SampleBuffer captured = doc.m_ChannelData[0];
    ApplyHumRemovalAndZeroing(m_state, doc, hum, zero, kFrames, 44100);  // "Off"
    EXPECT_EQ(doc.m_ChannelData[0], captured);

    m_state.files.humFilterLevel = 3;
    m_state.acquisition.usbInput = 1;  // USB input: no hum removal
    ApplyHumRemovalAndZeroing(m_state, doc, hum, zero, kFrames, 44100);
    EXPECT_EQ(doc.m_ChannelData[0], captured);

    m_state.acquisition.usbInput = 0;
    ApplyHumRemovalAndZeroing(m_state, doc, hum, zero, kFrames, 44100);
    const auto& data = doc.m_ChannelData[0];
    // The filter works in place on the newest block. Nothing scrolls here, so the older samples
    // are compared at the same index.
    for (size_t i = 0; i + kFrames < data.size(); ++i) ASSERT_EQ(data[i], captured[i]);
    int peak = 0;
    // The first half of the block holds the filter's settling, so the peak is taken from the last
    // 4410 samples.
    for (int16_t s : Newest(0, kFrames / 2)) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 100);  // 50 Hz of 8000 through the 300 Hz filter, once it has settled
}

TEST_F(SoundcardBlocksTest, ZeroingWaitsOneBlockThenSubtractsTheMean) {
    HumFilterState hum;
    // The samples alternate between 480 and 520, so the mean is exactly 500 and the zeroed trace
    // alternates between -20 and 20.
    const auto block = StereoBlock([](int i) { return 500 + (i % 2 ? 20 : -20); }, Constant(0));
    m_state.loggerServices.zeroArmed[0] = 1;
    ProcessSoundcardBlock(m_state, doc, InputType::SoundSensor, block, host);
    ApplyHumRemovalAndZeroing(m_state, doc, hum, zero, kFrames, 44100);
    // The state goes from 0 to 1 on the waiting block and to 2 once the mean has been taken from
    // the following one.
    EXPECT_EQ(m_state.files.zeroState[0], 1);
    EXPECT_EQ(Newest(0)[0], 480);  // the waiting block subtracts the earlier mean (none yet)

    ProcessSoundcardBlock(m_state, doc, InputType::SoundSensor, block, host);
    ApplyHumRemovalAndZeroing(m_state, doc, hum, zero, kFrames, 44100);
    EXPECT_EQ(m_state.files.zeroState[0], 2);
    EXPECT_DOUBLE_EQ(zero.meanCode[0], 500.0);
    EXPECT_EQ(Newest(0)[0], -20);
    EXPECT_EQ(Newest(0)[1], 20);

    // Cancel and arm again: the second zeroing takes a new mean.
    m_state.loggerServices.zeroArmed[0] = 0;
    const auto raised = StereoBlock(Constant(-900), Constant(0));
    ProcessSoundcardBlock(m_state, doc, InputType::SoundSensor, raised, host);
    ApplyHumRemovalAndZeroing(m_state, doc, hum, zero, kFrames, 44100);
    // While disarmed, nothing is subtracted, although the mean of 500 and state 2 are still there
    // from before.
    EXPECT_EQ(Newest(0)[0], -900);
    m_state.loggerServices.zeroArmed[0] = 1;
    // State 2 means that a mean is in use and is kept, so going back to 0 is what makes the next
    // blocks take a new one.
    m_state.files.zeroState[0] = 0;
    // The first pass is the waiting block and the second takes the mean, -900, which brings the
    // constant trace to 0.
    for (int k = 0; k < 2; ++k) {
        ProcessSoundcardBlock(m_state, doc, InputType::SoundSensor, raised, host);
        ApplyHumRemovalAndZeroing(m_state, doc, hum, zero, kFrames, 44100);
    }
    EXPECT_DOUBLE_EQ(zero.meanCode[0], -900.0);
    EXPECT_EQ(Newest(0)[0], 0);
}

TEST_F(SoundcardBlocksTest, ZeroingClampsAndManualReadingsAreNotTouched) {
    HumFilterState hum;
    m_state.loggerServices.zeroArmed[0] = 1;
    // Starting in state 2 applies the preset mean at once: 20000 + 30000 = 50000, which is held at
    // 32767 instead of wrapping.
    m_state.files.zeroState[0] = 2;
    zero.meanCode[0] = -30000.0;
    ProcessSoundcardBlock(m_state, doc, InputType::SoundSensor, StereoBlock(Constant(20000), Constant(0)), host);
    ApplyHumRemovalAndZeroing(m_state, doc, hum, zero, kFrames, 44100);
    EXPECT_EQ(Newest(0)[0], 32767);

    m_state.document.manualSampling = 1;
    // Zeroing stays armed and the buffer is shorter than one block, so in manual sampling the call
    // has to leave the stored points alone.
    doc.m_ChannelData[0].assign(40, 123);
    ApplyHumRemovalAndZeroing(m_state, doc, hum, zero, kFrames, 44100);
    EXPECT_EQ(doc.m_ChannelData[0], std::vector<int16_t>(40, 123));
}

TEST(CaptureBlockSamples, TakesWholeRecordedFrames) {
    WaveBuffer buffer;
    // The bytes are little-endian samples: 0x10, 0x27 is 0x2710, or 10000. The last two bytes are
    // half a stereo frame and are dropped. With bytesRecorded not set, the whole data counts.
    buffer.data = {0x01, 0x00, 0xFF, 0xFF, 0x10, 0x27, 0xF0, 0xD8, 0x05, 0x00};
    EXPECT_EQ(CaptureBlockSamples(buffer), (std::vector<int16_t>{1, -1, 10000, -10000}));
    // 7 / 4 gives one frame, so two samples come back and the three bytes behind them are ignored.
    buffer.bytesRecorded = 7;  // one whole frame and a part
    EXPECT_EQ(CaptureBlockSamples(buffer), (std::vector<int16_t>{1, -1}));
    // The count is limited to the 10 bytes present, which hold two whole frames, or four samples.
    buffer.bytesRecorded = 400;  // more than the buffer holds
    EXPECT_EQ(CaptureBlockSamples(buffer).size(), 4u);
    EXPECT_TRUE(CaptureBlockSamples(WaveBuffer{}).empty());
}
