// Tests of the logger block processing in the view: copy, readings, photogate, drops, equalization,
// zeroing, inversion, averaging, calibration points, screen padding and manual readings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "acquisition/box_block_filter.h"
#include "acquisition/logger_block_processing.h"
#include "acquisition/logger_link.h"
#include "acquisition/logger_services.h"
#include "acquisition/zero_offsets.h"
#include "state/acquisition_setup.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/channel_calibration_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/painter_state.h"
#include "state/sensor_file_state.h"
#include "state/sensor_catalogue.h"
#include "sensors/system_file.h"
#include "state/program_state.h"

namespace {

// Counts or keeps what the block processing asks of its host and leaves the codes untouched, so
// changes in the buffers come from ProcessLoggerBlock. Its lists and counters grow until a test
// resets them.
class RecordingBlockHost : public LoggerBlockHost {
public:
    bool CaptureRunning() override { return captureRunning; }
    void OnScopeOnOff() override {
        ++scopeToggles;
        captureRunning = !captureRunning;
    }
    void RemoveEcgNoise(int channel, std::span<int16_t>, int) override { ecgChannels.push_back(channel); }
    void SmoothSlowSensor(int channel, std::span<int16_t>, int) override { slowChannels.push_back(channel); }
    void CheckAlarms(std::span<const int16_t> block) override { alarmBlocks.emplace_back(block.begin(), block.end()); }
    void ComputePhotogateMotion() override { ++photogateRuns; }
    void SaveSystemFile() override { ++systemFileSaves; }
    double SensorUnitFactor(int) override { return unitFactor; }
    // Acts as a user who types typedValues and accepts. The request is kept so a test can check
    // what the dialog was given.
    bool RunInputDataDialog(const InputDataRequest& request,
                            std::array<double, kLoggerBlockChannels>& values) override {
        lastRequest = request;
        ++dialogRuns;
        values = typedValues;
        return true;
    }

    bool captureRunning = false;
    int scopeToggles = 0;
    std::vector<int> ecgChannels;
    std::vector<int> slowChannels;
    std::vector<std::vector<int16_t>> alarmBlocks;
    int photogateRuns = 0;
    int systemFileSaves = 0;
    double unitFactor = 1.0;
    int dialogRuns = 0;
    InputDataRequest lastRequest;
    std::array<double, kLoggerBlockChannels> typedValues{};
};

constexpr int kScreen = 100;  // one second at 100 samples per second
constexpr int kBlock = 20;

// A test sets sensors and codes, calls Run and reads the result from the document or m_state.
// SetBlock fills the link's completed half, Run hands that half to ProcessLoggerBlock, and
// NewestBlock returns what arrived at the end of a channel's buffer. Channels are counted from 1
// in these helpers and from 0 in the arrays.
class LoggerBlockTest : public ::testing::Test {
protected:
    // Tests with several cases call this again between them. It renews m_state and the sample
    // buffers, but not boxState, zero, input or host, which a test must reset itself where it
    // matters.
    void SetUp() override {
        m_state = ProgramState{.acquisition = {.inputType = InputType::UsbLogger, .sampleCount = kScreen},
                               .document = {.boxBlockSamples = kBlock}};
        m_state.acquisition.usbInput = 1;
        m_state.acquisition.acqSettings[9] = 100;
        m_state.acquisition.acqSettings[10] = 3;
        document.m_Duration = 1;
        link.AllocateBlockArrays();
        for (auto& buffer : document.m_ChannelData) buffer.assign(kScreen, 0);
    }

    // Puts a sensor with its range and unit on channel 1 to 5.
    void SetSensor(int channel, int code, double minimum, double maximum, const std::string& unit = "V") {
        // The range and unit belong to the code and not to the channel, so channels that need
        // different ones must be given different codes.
        m_state.acquisition.channelSensor[static_cast<size_t>(channel - 1)] = code;
        m_state.sensors.sensorMin[static_cast<size_t>(code)] = minimum;
        m_state.sensors.sensorMax[static_cast<size_t>(code)] = maximum;
        m_state.sensors.sensorUnit[static_cast<size_t>(code)] = unit;
    }
    // Writes the channel's codes into the half the reader is not filling (loggerHalf 0: the second).
    void SetBlock(int channel, const std::vector<int16_t>& codes) {
        // std::copy does not check the target, so codes must not be longer than the half's array
        // for the channel.
        std::copy(codes.begin(), codes.end(), link.BlockHalf(1, channel).begin());
    }
    void SetBlock(int channel, int16_t code) { SetBlock(channel, std::vector<int16_t>(kBlock, code)); }
    void Run() {
        // These tests do not advance loggerHalf, so a second Run without SetBlock brings the same
        // codes again; the zeroing test relies on this.
        input.completedHalf = CompletedLoggerHalf(link, link.m_Handover.loggerHalf.load());
        ProcessLoggerBlock(m_state, document, boxState, zero, input, host);
    }
    std::vector<int16_t> NewestBlock(int channel) const {
        const auto& buffer = document.m_ChannelData[static_cast<size_t>(channel - 1)];
        return {buffer.end() - kBlock, buffer.end()};
    }

    ProgramState m_state{};
    DocumentData document;
    BoxBlockState boxState;
    ZeroOffsets zero;
    LoggerBlockInput input;
    RecordingBlockHost host;
    LoggerLink link;
};

TEST_F(LoggerBlockTest, CompletedHalfIsTheOneTheReaderIsNotFilling) {
    // While half 0 is being filled, half 1 is the complete one, and the other way round. The views
    // are in bytes, hence the cast and size_bytes() instead of a count of samples.
    for (int half : {0, 1}) {
        const auto views = CompletedLoggerHalf(link, half);
        for (int ch = 1; ch <= 5; ++ch) {
            const std::span<int16_t> array = link.BlockHalf(half == 0 ? 1 : 0, ch);
            EXPECT_EQ(views[static_cast<size_t>(ch - 1)].data(), reinterpret_cast<const uint8_t*>(array.data()));
            EXPECT_EQ(views[static_cast<size_t>(ch - 1)].size(), array.size_bytes());
        }
    }
}

TEST_F(LoggerBlockTest, NewestBlockEndsTheScreenAfterTheHistoryMovesLeft) {
    SetSensor(1, 10, 0, 100);
    // Each sample holds its own index, which makes the shift readable: sample 20 moves to 0 and
    // sample 99 to 79, leaving 80 to 99 for the new codes 1000 to 1019.
    for (int i = 0; i < kScreen; ++i) document.m_ChannelData[0][static_cast<size_t>(i)] = static_cast<int16_t>(i);
    std::vector<int16_t> codes;
    for (int i = 0; i < kBlock; ++i) codes.push_back(static_cast<int16_t>(1000 + i));
    SetBlock(1, codes);
    Run();
    const auto& buffer = document.m_ChannelData[0];
    EXPECT_EQ(buffer[0], 20);
    EXPECT_EQ(buffer[kScreen - kBlock - 1], 99);
    EXPECT_EQ(NewestBlock(1), codes);
    ASSERT_EQ(host.alarmBlocks.size(), 1u);
    EXPECT_EQ(host.alarmBlocks[0], codes);
}

TEST_F(LoggerBlockTest, ReadingIsTheSensorClampedValueOfTheTruncatedBlockMean) {
    struct Case {
        const char* name;
        std::vector<int16_t> codes;
        double reading;
    };
    std::vector<int16_t> nearlyMinusOne(kBlock, -1);
    nearlyMinusOne[0] = 0;  // mean -0.95 truncates to 0, not -1
    // With 0 to 100 spread over 65534 codes, a reading is (code + 32767) / 655.34. Code 0 gives
    // 50, 32767 gives 100, and -32768 gives slightly less than 0, which is raised to the sensor's
    // minimum.
    const std::vector<Case> cases = {
        {"truncated toward zero", nearlyMinusOne, 32767.0 / (65534.0 / 100.0)},
        {"below the range", std::vector<int16_t>(kBlock, -32768), 0.0},
        {"top of the range", std::vector<int16_t>(kBlock, 32767), 100.0},
    };
    SetSensor(1, 10, 0, 100);
    for (const Case& c : cases) {
        SetBlock(1, c.codes);
        Run();
        EXPECT_NEAR(m_state.bufferCycle.channelReading[0], c.reading, 1e-9) << c.name;
        for (double sub : m_state.bufferCycle.channelSubReadings[0])
            EXPECT_EQ(sub, m_state.bufferCycle.channelReading[0]) << c.name;
    }
}

TEST_F(LoggerBlockTest, PhotogateChannelShowsOnlyTwoLevels) {
    SetSensor(2, kPhotogateSensor, 0, 5);
    std::vector<int16_t> codes(kBlock, 12);
    // The sign alone decides: 12, 0 and 32767 become 32765, while -5 and -32768 become -32765.
    // Zero belongs to the upper level.
    codes[0] = -5;
    codes[1] = 0;
    codes[2] = -32768;
    codes[3] = 32767;
    SetBlock(2, codes);
    Run();
    const std::vector<int16_t> block = NewestBlock(2);
    EXPECT_EQ(block[0], -32765);
    EXPECT_EQ(block[1], 32765);
    EXPECT_EQ(block[2], -32765);
    for (int16_t code : block) EXPECT_TRUE(code == 32765 || code == -32765);
}

TEST_F(LoggerBlockTest, ArmedChannelIsZeroedFromTheSecondBlockAfterArming) {
    SetSensor(1, 10, -100, 100);  // offset 0: a zero mean code leaves the codes alone
    // Zeroing needs both a sensor marked zeroable and an armed channel; zeroState then goes from 0
    // to 2 over two blocks, and the codes change only with the second.
    m_state.channelCalibration.channelCalibration[10].zeroable = 1;
    m_state.loggerServices.zeroArmed[0] = 1;
    m_state.files.zeroState[0] = 0;
    const double scale = 65534.0 / 200.0;

    SetBlock(1, 1000);
    Run();
    EXPECT_EQ(m_state.files.zeroState[0], 1);
    EXPECT_EQ(NewestBlock(1), std::vector<int16_t>(kBlock, 1000));
    EXPECT_NEAR(m_state.bufferCycle.channelReading[0], 1000 / scale, 1e-9);

    // The same 1000 comes again: now the mean counts as the zero and is subtracted, so codes and
    // reading both drop to 0.
    Run();
    EXPECT_EQ(m_state.files.zeroState[0], 2);
    EXPECT_EQ(NewestBlock(1), std::vector<int16_t>(kBlock, 0));
    EXPECT_NEAR(m_state.bufferCycle.channelReading[0], 0.0, 1e-9);

    // The zero of 1000 is kept and not measured again: 1500 - 1000 = 500.
    SetBlock(1, 1500);
    Run();
    EXPECT_EQ(NewestBlock(1), std::vector<int16_t>(kBlock, 500));
    EXPECT_NEAR(m_state.bufferCycle.channelReading[0], 500 / scale, 1e-9);
}

TEST_F(LoggerBlockTest, SensorThatMayNotBeZeroedKeepsItsCodes) {
    SetSensor(1, 10, -100, 100);
    m_state.channelCalibration.channelCalibration[10].zeroable = 0;
    m_state.loggerServices.zeroArmed[0] = 1;
    // All else is ready for zeroing, with state 2 and a mean of 700 at hand; if zeroable were
    // ignored, the codes would come out as 300.
    m_state.files.zeroState[0] = 2;
    zero.meanCode[0] = 700;
    SetBlock(1, 1000);
    Run();
    EXPECT_EQ(NewestBlock(1), std::vector<int16_t>(kBlock, 1000));
}

TEST_F(LoggerBlockTest, InversionNegatesCodesAndReading) {
    SetSensor(2, 11, -100, 100);
    m_state.bufferCycle.invertChannel[1] = 1;
    std::vector<int16_t> codes(kBlock, 3000);
    // The negative of -32768 does not fit int16_t, so it has to end at 32767 instead of wrapping
    // round to itself. The block mean is still positive, (19 * 3000 - 32768) / 20 = 1211.6, and
    // the inverted reading is therefore below 0.
    codes[0] = -32768;
    SetBlock(2, codes);
    Run();
    const std::vector<int16_t> block = NewestBlock(2);
    EXPECT_EQ(block[0], 32767);
    EXPECT_EQ(block[1], -3000);
    EXPECT_LT(m_state.bufferCycle.channelReading[1], 0);
}

TEST_F(LoggerBlockTest, BlockAveragingStartsFlatThenRampsFromThePreviousMean) {
    SetSensor(1, 10, -100, 100);
    std::vector<int16_t> alternating;
    for (int i = 0; i < kBlock; ++i) alternating.push_back(i % 2 ? 300 : 100);
    SetBlock(1, alternating);
    Run();  // smoothing off: arms the restart
    EXPECT_EQ(NewestBlock(1), alternating);

    m_state.acquisition.channelSmoothing[0] = 1;
    Run();
    // Right after the restart there is no earlier mean to start from, so the whole block takes its
    // own mean of 200.
    EXPECT_EQ(NewestBlock(1), std::vector<int16_t>(kBlock, 200));

    SetBlock(1, 400);
    Run();
    std::vector<int16_t> ramp;
    // From the old mean of 200 to the new one of 400 in 20 steps: 210, 220 and so on, with the
    // last sample exactly at 400.
    for (int i = 0; i < kBlock; ++i) ramp.push_back(static_cast<int16_t>(200 + 200 * (i + 1) / kBlock));
    EXPECT_EQ(NewestBlock(1), ramp);
}

TEST_F(LoggerBlockTest, AveragingRampOfSlowRatesSpansTheBlockItself) {
    // Below five samples a second a block brings one sample and the logger block length is 0.
    m_state.document.boxBlockSamples = 0;
    m_state.document.blocksPerSample = 1;
    SetSensor(1, 10, -100, 100);
    m_state.acquisition.channelSmoothing[0] = 1;
    // With one sample the ramp from 100 has a single step and must land on 300. Dividing it by the
    // logger block length would mean dividing by 0.
    boxState.blockAveragingPrevMean[0] = 100;
    SetBlock(1, 300);
    Run();
    EXPECT_EQ(document.m_ChannelData[0].back(), 300);
}

TEST_F(LoggerBlockTest, DropsAreCountedWithHysteresisAcrossBlocks) {
    SetSensor(1, 100, 0, 10);
    m_state.bufferCycle.dropCounterMode = 1;
    m_state.acquisition.dropCounterSettings[1] = 0.5;  // volume per drop
    // On a range of 0 to 10, the value 1.0 has a code near -26214 and 4.0 one near -6553. -30000
    // lies below both and starts a drop, and 0 lies above both and ends it.
    std::vector<int16_t> codes(kBlock, -30000);
    codes[0] = 0;        // above the code of 4.0: no drop
    codes[3] = -20000;   // between the codes of 1.0 and 4.0: the drop goes on
    codes[4] = 0;        // the drop has passed
    SetBlock(1, codes);  // drops start at 1 and 5
    Run();
    EXPECT_EQ(m_state.bufferCycle.dropCount, 2);
    // The raw codes are replaced by the volume so far, 2 drops * 0.5 = 1.0, in every sample of the
    // block.
    EXPECT_EQ(NewestBlock(1),
              std::vector<int16_t>(kBlock, static_cast<int16_t>(ValueToSampleCode(m_state.acquisition, 1.0, 1))));
    EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelReading[0], 1.0);
    for (double sub : m_state.bufferCycle.channelSubReadings[0]) EXPECT_DOUBLE_EQ(sub, 1.0);

    SetBlock(1, -30000);  // the drop of the last block still passes
    Run();
    EXPECT_EQ(m_state.bufferCycle.dropCount, 2);
}

TEST_F(LoggerBlockTest, EqualizationOffsetsTheChannelsWhoseUnitsAgree) {
    struct Case {
        std::array<const char*, 3> units;  // nullptr: no sensor on the channel
        std::array<bool, 3> taken;
    };
    const std::vector<Case> cases = {
        {{"V", "V", "mV"}, {true, true, false}},   {{"V", "V", "V"}, {true, true, true}},
        {{"V", "mV", "V"}, {true, false, true}},   {{"mV", "V", "V"}, {false, true, true}},
        {{"V", "mV", "A"}, {false, false, false}}, {{"V", "V", nullptr}, {true, true, false}},
    };
    // At 327.67 codes per unit these are readings of about 10, 20 and 30. With V, V, mV the first
    // two meet at 15 and the third stays at 30.
    const std::array<int16_t, 3> codes = {3277, 6553, 9830};
    for (const Case& c : cases) {
        SetUp();
        m_state.bufferCycle.equalizationOn = 1;
        std::array<double, 3> before{};
        const double scale = 65534.0 / 200.0;
        double takenSum = 0;
        int takenCount = 0;
        for (int ch = 1; ch <= 3; ++ch) {
            const size_t i = static_cast<size_t>(ch - 1);
            if (c.units[i]) SetSensor(ch, 20 + ch, -100, 100, c.units[i]);
            SetBlock(ch, codes[i]);
            before[i] = codes[i] / scale;
            if (c.taken[i]) {
                takenSum += before[i];
                ++takenCount;
            }
        }
        Run();
        for (size_t i = 0; i < 3; ++i) {
            if (!c.units[i]) continue;
            const double expected = c.taken[i] ? takenSum / takenCount : before[i];
            EXPECT_NEAR(m_state.bufferCycle.channelReading[i], expected, 1e-9)
                << c.units[0] << c.units[1] << " channel " << i + 1;
            // The codes move by the same amount as the readings, about 1638 codes for 5 units;
            // being whole numbers, they may differ by up to 1.
            EXPECT_NEAR(NewestBlock(static_cast<int>(i) + 1)[0], codes[i] - (before[i] - expected) * scale, 1.0);
        }
        EXPECT_EQ(m_state.bufferCycle.equalizationStarted, 1);
    }
}

TEST_F(LoggerBlockTest, OnePointCalibrationSetsEveryPointAndShiftsTheOffset) {
    SetSensor(1, 10, -100, 100);
    m_state.channelCalibration.channelCalibration[10].offset = 1.0;
    m_state.bufferCycle.calibrationRequest = 2;
    m_state.bufferCycle.calibrationKind = 1;
    m_state.bufferCycle.calibrationMode = 2;
    m_state.bufferCycle.calibrationReference = 25.0;
    SetBlock(1, 6553);
    Run();
    const double reading = m_state.bufferCycle.channelReading[0];
    for (int kind = 1; kind <= 3; ++kind) {
        for (int point = 1; point <= 3; ++point) {
            // Index 1 holds the reference and index 2 the reading taken at it; one point fills all
            // nine pairs.
            EXPECT_EQ(m_state.sensorFiles.userPoints[10].At(kind, 1, point), 25.0);
            EXPECT_EQ(m_state.sensorFiles.userPoints[10].At(kind, 2, point), reading);
        }
    }
    // The reading is 6553 / 327.67, about 20, against a reference of 25, so the offset goes from 1
    // to about 6.
    EXPECT_DOUBLE_EQ(m_state.channelCalibration.channelCalibration[10].offset, 1.0 + 25.0 - reading);
    EXPECT_EQ(host.systemFileSaves, 1);
    EXPECT_EQ(m_state.bufferCycle.calibrationRequest, 0);
    // The request is back at 0, so a further block does not save again.
    Run();
    EXPECT_EQ(host.systemFileSaves, 1);
}

TEST_F(LoggerBlockTest, LaterCalibrationPointsRecomputeTheLine) {
    struct Case {
        const char* name;
        int kind;
        int categoryPoints;  // calibration points of the sensor's category
        double earlierReading;
        bool recomputed;
    };
    // The line is recomputed for a third point, or for a second one if the category has just two
    // points. In the last case both readings are equal, which would put 0 in the divisor, so the
    // line stays.
    const Case cases[] = {
        {"third point", 3, 0, 8.0, true},
        {"second point, two-point category", 2, 2, 8.0, true},
        {"second point, other category", 2, 3, 8.0, false},
        {"same reading as the earlier point", 3, 0, -1.0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        host.systemFileSaves = 0;
        SetSensor(1, 10, -100, 100);
        ChannelCalibration& calibration = m_state.channelCalibration.channelCalibration[10];
        calibration.gain = 2.0;
        calibration.offset = 1.0;
        calibration.sensorType = 5;
        m_state.sensors.typeCalibrationPoints[5] = c.categoryPoints;
        host.unitFactor = 4.0;
        SetBlock(1, 6553);
        const double reading = 6553 / (65534.0 / 200.0);
        // The new point is paired with the one before it: point 2 for a third point, point 1 for a
        // second.
        const int earlierPoint = c.kind == 3 ? 2 : 1;
        m_state.sensorFiles.userPoints[10].At(3, 1, earlierPoint) = 10.0;
        // A negative earlierReading is a marker for the same reading as the new one.
        m_state.sensorFiles.userPoints[10].At(3, 2, earlierPoint) = c.earlierReading < 0 ? reading : c.earlierReading;
        m_state.bufferCycle.calibrationRequest = 2;
        m_state.bufferCycle.calibrationKind = c.kind;
        m_state.bufferCycle.calibrationReference = 30.0;
        Run();
        const double rp = m_state.sensorFiles.userPoints[10].At(3, 2, earlierPoint);
        // For the first case, with readings of 8 and about 20: gain = (10 - 30) * 2 / (8 - 20) =
        // 3.33, and offset = 10 - (8 - 1) * 3.33 / 4 = 4.17. The 4 is the unit factor and the 1
        // the old offset.
        const double gain = c.recomputed ? (10.0 - 30.0) * 2.0 / (rp - reading) : 2.0;
        const double offset = c.recomputed ? 10.0 - (rp - 1.0) * gain / 4.0 : 1.0;
        EXPECT_NEAR(calibration.gain, gain, 1e-9) << c.name;
        EXPECT_NEAR(calibration.offset, offset, 1e-9) << c.name;
        EXPECT_EQ(m_state.sensorFiles.userPoints[10].At(3, 1, 3), 30.0) << c.name;
        EXPECT_EQ(host.systemFileSaves, 1) << c.name;
    }
}

// The line a calibration derives while the blocks come in is the one kpx.ini re-derives at the next
// start, for a one-point, a two-point and a three-point calibration.
TEST_F(LoggerBlockTest, ACalibratedLineIsDerivedAgainEqualAfterSaveAndReload) {
    const struct {
        const char* name;
        int mode;
        int typePoints;
        std::vector<std::pair<double, int16_t>> points;  // reference value and the block's code
    } cases[] = {
        {"one point", 2, 2, {{26.0, 6553}}},
        {"two points", 3, 2, {{0.0, -3000}, {50.0, 12000}}},
        {"three points", 3, 3, {{0.0, -3000}, {25.0, 4000}, {100.0, 26000}}},
    };
    for (const auto& c : cases) {
        SetUp();
        SensorFiles files;
        files.maxSensorCode = 10;
        SetSensor(1, 10, -100, 100);
        ChannelCalibration& calibration = m_state.channelCalibration.channelCalibration[10];
        calibration.sensorType = 5;
        calibration.kind = 1;
        // The line starts equal to its base values, and the unit factor is the base gain, so the
        // calibration and the reload work from the same base.
        calibration.offset = calibration.baseOffset = -2.5;
        calibration.gain = calibration.baseGain = 40.0;
        m_state.sensors.typeCalibrationPoints[5] = c.typePoints;
        host.unitFactor = calibration.baseGain;
        m_state.bufferCycle.calibrationMode = c.mode;
        // Points go in one block at a time and in order, since a later point is calculated with an
        // earlier one. calibrationRequest is set anew for each, as handling a point clears it.
        for (size_t k = 0; k < c.points.size(); ++k) {
            SetBlock(1, c.points[k].second);
            m_state.bufferCycle.calibrationReference = c.points[k].first;
            m_state.bufferCycle.calibrationKind = static_cast<int>(k) + 1;
            m_state.bufferCycle.calibrationRequest = 2;
            Run();
        }
        const double offset = calibration.offset;
        const double gain = calibration.gain;
        // Guards the comparison below, which would also hold for a calibration that left the line
        // alone.
        EXPECT_TRUE(offset != -2.5 || gain != 40.0) << c.name << ": the calibration changed nothing";

        const std::string file = FormatSystemFile(m_state, files);
        // The line and the points are wiped after the text was written, so the values compared
        // below cannot simply be left over from the calibration.
        calibration.offset = calibration.gain = 0;
        m_state.sensorFiles.userPoints[10] = {};
        ASSERT_TRUE(ApplySystemFileText(m_state, files, file).empty()) << c.name;
        EXPECT_NEAR(calibration.offset, offset, 1e-4 * std::max(1.0, std::abs(offset))) << c.name;
        EXPECT_NEAR(calibration.gain, gain, 1e-4 * std::max(1.0, std::abs(gain))) << c.name;
    }
}

TEST_F(LoggerBlockTest, FirstBlockOfAScreenPadsTheOlderSamples) {
    // A sample count of 0 makes this the first block of a screen. It brings 20 samples, and the 80
    // older ones in front take the block's code instead of staying at 0.
    m_state.acquisition.sampleCount = 0;
    for (int ch = 1; ch <= 5; ++ch) SetBlock(ch, static_cast<int16_t>(100 * ch));
    Run();
    EXPECT_EQ(m_state.painters.viewChanged, 1);
    for (size_t c = 0; c < 5; ++c) {
        EXPECT_EQ(document.m_ChannelData[c], std::vector<int16_t>(kScreen, static_cast<int16_t>(100 * (c + 1))));
    }
}

TEST_F(LoggerBlockTest, ManualReadingIsStoredZeroCorrectedAndCanBeTypedIn) {
    m_state.document.manualSampling = 1;
    // Two points are already taken, so this reading goes to index 2 in each buffer and the count
    // becomes 3.
    m_state.document.manualPointCount = 2;
    host.captureRunning = true;
    SetSensor(1, 10, -100, 100);
    SetSensor(2, 11, -100, 100, "mV");
    SetSensor(3, 12, -100, 100, "A");
    // Comes after the SetSensor calls, because the scales depend on the sensors' ranges and the
    // expected values below are calculated with them.
    UpdateChannelScales(m_state);
    m_state.acquisition.channelOffset[1] = 50;
    m_state.loggerServices.zeroArmed[1] = 1;
    zero.meanCode[1] = 500;
    // Index 2 is channel 3: its measured 3000 is replaced by the code of the typed 7.5, while the
    // zeros in the other typed values have no effect.
    input.keyedChannels[2] = 1;
    host.typedValues[2] = 7.5;
    input.manualCodes = {1000, 2000, 3000, 4000, 5000};
    Run();
    EXPECT_EQ(host.scopeToggles, 1);
    EXPECT_EQ(document.m_ChannelData[0][2], 1000);
    EXPECT_EQ(document.m_ChannelData[1][2], 2000 - 500 + 50);
    EXPECT_EQ(document.m_ChannelData[3][2], 4000);
    EXPECT_EQ(host.dialogRuns, 1);
    EXPECT_NEAR(host.lastRequest.measured[1], RawToPhysical(m_state.acquisition, 1550, 2), 1e-9);
    EXPECT_EQ(host.lastRequest.units, (std::array<std::string, 3>{"V", "mV", "A"}));
    EXPECT_EQ(document.m_ChannelData[2][2], ValueToSampleCode(m_state.acquisition, 7.5, 3));
    // The typed value passes through a whole-number code, and one code is 200 / 65534, about
    // 0.003, so it need not come back exactly.
    EXPECT_NEAR(m_state.bufferCycle.channelReading[2], 7.5, 0.01);
    EXPECT_EQ(m_state.bufferCycle.channelSubReadings[2][5], m_state.bufferCycle.channelReading[2]);
    EXPECT_NEAR(m_state.bufferCycle.channelReading[1], RawToPhysical(m_state.acquisition, 1550, 2), 1e-9);
    EXPECT_EQ(m_state.document.manualPointCount, 3);
}

TEST_F(LoggerBlockTest, ManualReadingBeyondTheBuffersIsCountedButNotStored) {
    m_state.document.manualSampling = 1;
    // The next index would be 100, one past the last sample of each buffer.
    m_state.document.manualPointCount = kScreen;
    input.manualCodes = {1000, 2000, 3000, 4000, 5000};
    Run();
    EXPECT_EQ(host.dialogRuns, 0);  // no channel is keyed in
    EXPECT_EQ(m_state.document.manualPointCount, kScreen + 1);
    for (const auto& buffer : document.m_ChannelData) EXPECT_EQ(buffer, std::vector<int16_t>(kScreen, 0));
}

TEST_F(LoggerBlockTest, BlockSeamsRunForTheirSensorsAndRates) {
    struct Case {
        const char* name;
        int sensor;
        int channel;
        int rate;
        int ecgRemoval;
        std::vector<int> ecg;
        std::vector<int> slow;
    };
    // In these cases a hook runs only if sensor, rate and channel all fit: ECG cleaning at 1000 a
    // second with the removal switched on, slow smoothing at 10 a second on channel 4 but not on
    // channel 5.
    const std::vector<Case> cases = {
        {"ECG at 1000/s", kEcgSensor, 2, 1000, 1, {2}, {}},  {"ECG removal off", kEcgSensor, 2, 1000, 0, {}, {}},
        {"ECG at 100/s", kEcgSensor, 2, 100, 1, {}, {}},     {"slow sensor at 10/s", 79, 4, 10, 0, {}, {4}},
        {"slow sensor on channel 5", 596, 5, 10, 0, {}, {}}, {"slow sensor at 100/s", 596, 1, 100, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        host = RecordingBlockHost{};
        m_state.acquisition.acqSettings[9] = c.rate;
        m_state.bufferCycle.ecgNoiseRemoval = c.ecgRemoval;
        SetSensor(c.channel, c.sensor, -10, 10);
        Run();
        EXPECT_EQ(host.ecgChannels, c.ecg) << c.name;
        EXPECT_EQ(host.slowChannels, c.slow) << c.name;
        EXPECT_EQ(m_state.bufferCycle.runBlockCount, 1) << c.name;
    }
}

TEST_F(LoggerBlockTest, ScreenLongerThanTheBuffersWritesTheBlockAtTheirEnd) {
    document.m_Duration = 100;  // 10000 samples behind the screen, buffers of 100
    SetSensor(1, 10, -100, 100);
    // Counted from the screen's end the block would start at 9980, far outside the buffer; it has
    // to go to 80 to 99 instead.
    SetBlock(1, 1234);
    Run();
    EXPECT_EQ(NewestBlock(1), std::vector<int16_t>(kBlock, 1234));
}

TEST_F(LoggerBlockTest, BlockWithoutNewSamplesLeavesTheReadings) {
    m_state.document.boxBlockSamples = 0;
    // It takes three blocks to make a sample, and this one does not complete it. With 0 new
    // samples there is no mean to take, so the reading of 42 has to stay.
    m_state.document.blocksPerSample = 3;
    m_state.bufferCycle.decimationCounter = 0;
    SetSensor(1, 10, -100, 100);
    m_state.bufferCycle.channelReading[0] = 42;
    SetBlock(1, 1234);
    Run();
    EXPECT_EQ(m_state.document.blockSamples, 0);
    EXPECT_EQ(m_state.bufferCycle.channelReading[0], 42);
    EXPECT_EQ(document.m_ChannelData[0], std::vector<int16_t>(kScreen, 0));
}

TEST_F(LoggerBlockTest, SensorBoxOnTheSoundcardTakesTheLeftSamples) {
    m_state.acquisition.usbInput = 0;
    // Stereo frames, with left samples at even positions and right ones at odd. The constant -7 on
    // the right would show at once if the wrong side were taken.
    std::vector<int16_t> frames(2 * kBoxBufferSamples);
    for (int f = 0; f < kBoxBufferSamples; ++f) {
        frames[2 * f] = static_cast<int16_t>(f % 1000);
        frames[2 * f + 1] = -7;
    }
    WaveBuffer& capture = document.m_WaveInBuffers[1];
    capture.data.resize(frames.size() * 2);
    std::memcpy(capture.data.data(), frames.data(), capture.data.size());
    m_state.bufferCycle.captureHeader = &capture;
    m_state.files.humFilterLevel = 2;
    Run();
    // Only the first half of the box buffer goes through the filter.
    EXPECT_EQ(boxState.boxBuffer[9000], 0);
    // 9001 % 1000 = 1 shows that a left sample arrived at its own place; the 0 at 9000 alone would
    // also fit an untouched buffer.
    EXPECT_EQ(boxState.boxBuffer[9001], 1);
    EXPECT_EQ(boxState.boxBuffer[kBoxBufferSamples - 1], (kBoxBufferSamples - 1) % 1000);
    EXPECT_EQ(m_state.files.humFilterLevel, 0);
}

}  // namespace
