// Tests of the sensor box's block filter, the display step of a block and the channel scroll.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "acquisition/box_block_filter.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/document_state.h"
#include "state/sensor_catalogue.h"
#include "state/program_state.h"

namespace {

// Checks the block filter that runs on captured 16-bit samples, the rule for how many samples a
// block adds to the display, and the routine that scrolls a channel by that number. The three are
// linked through ProgramState: the filter call leaves the step in document.blockSamples, and
// ScrollChannelBlock reads it there to shift the channel data. Filter history lives apart, in a
// BoxBlockState that the caller keeps from block to block. The scroll fixture builds on the plain
// one and adds a ten-sample channel and a sensor range.
class BoxBlockFilterTest : public ::testing::Test {
protected:
    void SetUp() override { m_state = ProgramState{}; }
    ProgramState m_state{};
};

// The filter's equation run sample by sample over the whole signal, starting from rest.
std::vector<double> ReferenceHighPass(const std::vector<double>& x) {
    std::vector<double> y(x.size());
    for (size_t n = 0; n < x.size(); ++n) {
        double v = 0;
        // The k <= n limit drops terms from before the first sample, which equals a history of
        // zeros. kBoxHighPassA[0] stays out of the sum, so the equation takes it as 1.
        for (size_t k = 0; k < kBoxHighPassB.size() && k <= n; ++k) {
            v += kBoxHighPassB[k] * x[n - k];
            if (k > 0) v -= kBoxHighPassA[k] * y[n - k];
        }
        y[n] = v;
    }
    return y;
}

TEST_F(BoxBlockFilterTest, FiltersBlockByBlockAsOneContinuousSignal) {
    constexpr int kFiltered = 32;
    std::vector<double> signal;
    // Whole numbers between -8000 and 11000 convert to int16_t exactly, so the reference and the
    // filter work on the same input.
    for (int i = 0; i < 2 * kFiltered; ++i)
        signal.push_back(std::trunc(8000.0 * std::sin(i * 0.9) + 3000.0 * ((i / 5) % 2)));
    const std::vector<double> expected = ReferenceHighPass(signal);

    // One state serves both blocks: sample 32 depends on the history left by block 0, and a fresh
    // state inside the loop would restart the filter from rest.
    BoxBlockState state;
    for (int blockIndex = 0; blockIndex < 2; ++blockIndex) {
        std::vector<int16_t> block(kFiltered + 4, 1234);
        for (int i = 0; i < kFiltered; ++i) block[i] = static_cast<int16_t>(signal[blockIndex * kFiltered + i]);
        FilterCaptureBlock(m_state, block, 2 * kFiltered, kBoxHighPassB, kBoxHighPassA, state);
        for (int i = 0; i < kFiltered; ++i) {
            EXPECT_EQ(block[i], static_cast<int16_t>(std::trunc(expected[blockIndex * kFiltered + i])))
                << "block " << blockIndex << " sample " << i;
        }
        // Only byteCount / 2 samples are filtered.
        for (int i = kFiltered; i < kFiltered + 4; ++i) EXPECT_EQ(block[i], 1234);
    }
}

TEST_F(BoxBlockFilterTest, OutputsBeyondSixteenBitsAreClampedNotWrapped) {
    for (double history : {1.0e6, -1.0e6}) {
        BoxBlockState state;
        // The input is all zeros, so this history alone drives the first output far out of range.
        // The limits are symmetric: the lower one is -32767, not -32768.
        std::fill(state.output.begin(), state.output.end(), history);
        std::vector<int16_t> block(16, 0);
        FilterCaptureBlock(m_state, block, 32, kBoxHighPassB, kBoxHighPassA, state);
        EXPECT_EQ(block[0], history > 0 ? 32767 : -32767);
    }
}

TEST_F(BoxBlockFilterTest, DisplayStepOfSlowRatesComesEveryBlocksPerSampleBlocks) {
    m_state = ProgramState{.bufferCycle = {.decimationCounter = 9999},  // as after a re-arm
                           .document = {.boxBlockSamples = 0, .blocksPerSample = 3}};
    std::vector<int> steps;
    // The counter of 9999 is already past blocksPerSample, so the first call gives a step at once;
    // after that one call in three does.
    for (int i = 0; i < 7; ++i) {
        AdvanceDisplayStep(m_state);
        steps.push_back(m_state.document.blockSamples);
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 0, 0, 1, 0, 0, 1}));
}

TEST_F(BoxBlockFilterTest, DisplayStepIsTheBoxBlockLengthWhenABlockAddsSamples) {
    m_state = ProgramState{.bufferCycle = {.decimationCounter = 5}, .document = {.boxBlockSamples = 40}};
    BoxBlockState state;
    std::vector<int16_t> block(kBoxBufferSamples, 0);
    // The filter call sets the display step itself, with no separate AdvanceDisplayStep here. With
    // boxBlockSamples above 0 the step is that length and the decimation counter stays untouched.
    FilterCaptureBlock(m_state, block, kBoxFilterByteCount, kBoxHighPassB, kBoxHighPassA, state);
    EXPECT_EQ(m_state.document.blockSamples, 40);
    EXPECT_EQ(m_state.bufferCycle.decimationCounter, 5);
}

class ScrollChannelBlockTest : public BoxBlockFilterTest {
protected:
    // Each sample equals its own index, so an expected vector shows where every value came from.
    // WhenItRuns calls this again for each case to restore the data and state.
    void SetUp() override {
        BoxBlockFilterTest::SetUp();
        m_state.acquisition.inputType = InputType::SoundSensor;
        document.m_ChannelBufferBytes = 16;  // eight samples behind the screen
        document.m_ChannelData[1].resize(10);
        std::iota(document.m_ChannelData[1].begin(), document.m_ChannelData[1].end(), int16_t{0});
        m_state.sensors.sensorMin[kSensor] = -10;
        m_state.sensors.sensorMax[kSensor] = 10;
    }
    static constexpr int kSensor = 7;
    DocumentData document;
};

TEST_F(ScrollChannelBlockTest, MovesTheScreenLeftByTheStepAndTakesTheSensorRange) {
    m_state.document.blockSamples = 3;
    // Channel number 2 is index 1 in the arrays. Of the eight samples on screen, 8 - 3 = 5 move to
    // the front; positions 5 to 9 keep their old values.
    ScrollChannelBlock(m_state, document, kSensor, 2, false);
    EXPECT_EQ(document.m_ChannelData[1], (std::vector<int16_t>{3, 4, 5, 6, 7, 5, 6, 7, 8, 9}));
    // The range -10 to 10 spreads over the codes -32767 to 32767: the scale is 65534 / 20 = 3276.7
    // and the offset, -32767 - min * scale, comes to 0.
    EXPECT_DOUBLE_EQ(m_state.acquisition.channelScale[1], 65534.0 / 20.0);
    EXPECT_DOUBLE_EQ(m_state.acquisition.channelOffset[1], -32767.0 + 10.0 * 65534.0 / 20.0);
}

TEST_F(ScrollChannelBlockTest, EmptySensorRangeKeepsTheScaleAndRecomputesTheOffset) {
    m_state.document.blockSamples = 1;
    m_state.acquisition.channelScale[1] = 2.0;
    // A range of zero width would mean a division by zero, so the old scale of 2 stays and the
    // offset becomes -32767 - 5 * 2 = -32777.
    m_state.sensors.sensorMin[kSensor] = m_state.sensors.sensorMax[kSensor] = 5;
    ScrollChannelBlock(m_state, document, kSensor, 2, false);
    EXPECT_DOUBLE_EQ(m_state.acquisition.channelScale[1], 2.0);
    EXPECT_DOUBLE_EQ(m_state.acquisition.channelOffset[1], -32767.0 - 10.0);
}

TEST_F(ScrollChannelBlockTest, WhenItRuns) {
    struct Case {
        const char* name;
        int step;
        int sensor;
        bool savePending;
        int manual;
        bool moves;
        bool rescales;
    };
    // Moving and rescaling are separate decisions. A pending save rescales even with a step of 0,
    // manual sampling rescales without moving, and sensor 0 does neither.
    const Case cases[] = {
        {"no step", 0, kSensor, false, 0, false, false},
        {"no sensor", 3, 0, false, 0, false, false},
        {"no step, system file pending", 0, kSensor, true, 0, false, true},
        {"manual sampling", 3, kSensor, false, 1, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        m_state.document.blockSamples = c.step;
        m_state.document.manualSampling = c.manual;
        m_state.acquisition.channelScale[1] = 2.0;
        const SampleBuffer before = document.m_ChannelData[1];
        ScrollChannelBlock(m_state, document, c.sensor, 2, c.savePending);
        EXPECT_EQ(document.m_ChannelData[1] != before, c.moves) << c.name;
        EXPECT_EQ(m_state.acquisition.channelScale[1] != 2.0, c.rescales) << c.name;
    }
}

// 1000 bytes stand for 500 samples but the vector has ten, so the move is limited to 10 - 4 = 6
// samples and does not read past its end.
TEST_F(ScrollChannelBlockTest, ScreenLongerThanTheBufferMovesOnlyWhatTheBufferHolds) {
    document.m_ChannelBufferBytes = 1000;
    m_state.document.blockSamples = 4;
    ScrollChannelBlock(m_state, document, kSensor, 2, false);
    EXPECT_EQ(document.m_ChannelData[1], (std::vector<int16_t>{4, 5, 6, 7, 8, 9, 6, 7, 8, 9}));
}

}  // namespace
