// Scale state of the channels: step lookup, time-base changes, amp/div tables, offsets and sample counts.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

// Checks how the scale functions turn a ProgramState into view settings. A test fills in the few
// fields a function reads, calls it, and compares the returned value or the fields it wrote back.
// Time spans and amplitude steps both sit in tables sorted from coarse to fine and are addressed
// by index, so a wrong lookup shows up as a wrong scale. Several tests change one state step by
// step, and there the order of the lines is part of the case.
class ScaleStateTest : public ::testing::Test {
protected:
    ProgramState state{};
};

}  // namespace

TEST_F(ScaleStateTest, StepIsFoundFromAValueReadBackAsText) {
    const std::array<float, 10> perDiv = {50, 25, 10, 5, 2.5f, 1, 0.5f, 0.25f, 0.1f, 0.05f};
    // The edit box shows a float; reading it back as a double never equals the float exactly.
    EXPECT_EQ(FindScaleStep(std::stod("0.1"), perDiv.data(), 10), 8);
    // This works out to 50 / 1000 x 1000 / 20 = 2.5 in double and must land on index 4. The 0.3
    // below lies between the steps 0.5 and 0.25 and matches neither, so the tolerance has to stay
    // smaller than the gap between neighbours.
    EXPECT_EQ(FindScaleStep(1000.0 / 20 / 1000 * 1000 / 20, perDiv.data(), 10), 4);
    EXPECT_EQ(FindScaleStep(0.3, perDiv.data(), 10), -1);
    const std::array<float, 6> amp = {0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f};
    EXPECT_EQ(FindScaleStep(std::stod("0.005"), amp.data(), 6), 5);
}

TEST_F(ScaleStateTest, TimeBaseChangeKeepsTheMiddleAndClampsAtTheEnd) {
    struct Case {
        double span, full, previous;
        int bar;
        bool centreOnBar;
        float start;
        int scrollPos;
    };
    // The bar position is start / (full - span) x 10000: 250 / 500 gives 5000 and 150 / 800 gives
    // 1875. That 150 comes from an old view of 0 to 500, whose middle 250 less half the new span
    // of 200 is the new start. With span equal to full the quotient would be 0 / 0, hence the
    // fixed middle of the bar.
    const Case cases[] = {
        {1000, 1000, 500, 3000, false, 0, 5000},     // whole duration: start 0, bar in the middle
        {500, 1000, 1000, 0, false, 250, 5000},      // the middle of the old view stays in the middle
        {500, 1000, 1000, 10000, true, 500, 10000},  // past the end: clamped to (F - S) / F x N
        {200, 1000, 500, 0, false, 150, 1875},      {500, 1000, 1000, 0, true, 0, 0},  // before the start: 0
    };
    for (const Case& c : cases) {
        const TimeBaseChange change = ComputeTimeBaseChange(c.span, c.full, c.previous, c.bar, 1000, c.centreOnBar);
        EXPECT_FLOAT_EQ(change.start, c.start) << c.span << " from " << c.previous;
        EXPECT_EQ(change.scrollPos, c.scrollPos) << c.span << " from " << c.previous;
    }
}

TEST_F(ScaleStateTest, ApplyingAStepSetsAllChannelsAndRemembersTheSpan) {
    state.display.timeBaseSteps = {1000, 500, 200, 100, 50, 20, 10, 5, 2, 1};
    // The start is kept in samples: a span of 500 centred in 1000 starts at 250, and 250 / 1000 x
    // 44100 = 11025. The span is also stored as the previous one, which the next change needs to
    // find the middle of the old view.
    ApplyTimeBaseStep(state, 1, false, 44100);
    for (size_t c = 0; c < 6; ++c) {
        EXPECT_EQ(state.display.channelTimeSpan[c], 500);
        EXPECT_FLOAT_EQ(state.painters.channelPrevTimeSpan[c], 500);
        EXPECT_FLOAT_EQ(state.painters.channelStartSample[c], 11025);
    }
    ApplyTimeBaseStep(state, 0, false, 44100);
    EXPECT_FLOAT_EQ(state.painters.channelStartSample[0], 0);
    EXPECT_EQ(state.display.channelScrollPos[0], 5000);
}

TEST_F(ScaleStateTest, AmpDivStepsFollowTheSensorRange) {
    struct Case {
        double range;
        std::array<double, 6> steps;
    };
    // The first step is a tenth of a rounded range (140 counts as 100, 4000 as 5000); the others
    // are 1/2, 1/4, 1/10, 1/20 and 1/40 of it. A range of zero or below gives no scale, so the
    // default steps from 0.2 down apply.
    const Case cases[] = {
        {5, {0.5, 0.25, 0.125, 0.05, 0.025, 0.0125}}, {100, {10, 5, 2.5, 1, 0.5, 0.25}},
        {1, {0.1, 0.05, 0.025, 0.01, 0.005, 0.0025}}, {140, {10, 5, 2.5, 1, 0.5, 0.25}},
        {4000, {500, 250, 125, 50, 25, 12.5}},        {0, {0.2, 0.1, 0.05, 0.02, 0.01, 0.005}},
        {-3, {0.2, 0.1, 0.05, 0.02, 0.01, 0.005}},
    };
    state.acquisition.inputType = InputType::UsbLogger;
    for (const Case& c : cases) {
        state.acquisition.channelSensor[0] = 40;
        state.sensors.sensorMin[40] = 0;
        state.sensors.sensorMax[40] = c.range;
        RebuildAmpDivTables(state);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(state.painters.channelAmpDivTable[0][i], c.steps[i], 1e-6 * c.steps[i]) << c.range;
    }
}

TEST_F(ScaleStateTest, SoundcardInputsUseTheDefaultStepsAndUnknownCodesKeepTheirIndex) {
    state.acquisition.inputType = InputType::LineInput;
    state.acquisition.channelSensor[1] = 40;
    state.sensors.sensorMax[40] = 100;
    state.display.channelAmpCode[1] = 160;
    state.painters.channelAmpStep[2] = 4;
    state.display.channelAmpCode[2] = 123;
    // The sensor range of 100 would make the first step 10, but a soundcard input ignores it. Code
    // 160 is found and selects index 3; 123 is not a known code, so the index 4 set beforehand
    // survives the rebuild.
    RebuildAmpDivTables(state);
    EXPECT_FLOAT_EQ(state.painters.channelAmpDivTable[1][0], 0.2f);
    EXPECT_EQ(state.painters.channelAmpStep[1], 3);
    EXPECT_EQ(state.painters.channelAmpStep[2], 4);
}

TEST_F(ScaleStateTest, OffsetFactor) {
    RebuildAmpDivTables(state);
    state.painters.channelSliderPos[0] = 40;
    state.painters.channelAmpStep[0] = 5;  // 40 against 1600
    // The factor grows as the step gets finer: 0.005 is 40 times smaller than 0.2, so the same
    // slider position gives 10 at step 5 and 0.25 at step 0.
    EXPECT_NEAR(GetChannelOffsetFactor(state, 1), 10.0, 1e-6);
    state.painters.channelAmpStep[0] = 0;
    EXPECT_DOUBLE_EQ(GetChannelOffsetFactor(state, 1), 0.25);
    // The function counts channels from 1 while the arrays count from 0; 0 and 7 are outside and
    // yield 0.
    EXPECT_DOUBLE_EQ(GetChannelOffsetFactor(state, 0), 0.0);
    EXPECT_DOUBLE_EQ(GetChannelOffsetFactor(state, 7), 0.0);
    // A step of zero cannot serve as a divisor, so the factor falls back to 0.
    state.painters.channelAmpDivTable[0].fill(0);
    EXPECT_DOUBLE_EQ(GetChannelOffsetFactor(state, 1), 0.0);
}

TEST_F(ScaleStateTest, DisplaySampleCountByInput) {
    DocumentSettings document;
    document.m_ChannelBufferBytes = 2 * 44100;
    document.m_LoggerBufferBytes = 30000;
    document.m_Duration = 10;
    EXPECT_EQ(GetDisplaySampleCount(state, document), 44100);  // soundcard: half the byte size

    state.acquisition.inputType = InputType::UsbLogger;
    state.acquisition.usbInput = 1;
    state.acquisition.acqSettings[9] = 1000;
    state.acquisition.acqSettings[10] = 5;
    EXPECT_EQ(GetDisplaySampleCount(state, document), 10000);
    state.acquisition.loggerOscMode = 1;
    // Not rate times duration: 4000 equals the sweep length at index 5, the value in slot 10 of
    // the settings.
    EXPECT_EQ(GetDisplaySampleCount(state, document), 4000);
    state.acquisition.importRuns = 1;
    // The import wins over the oscilloscope mode, which is still on: 30000 bytes hold 15000
    // two-byte samples.
    EXPECT_EQ(GetDisplaySampleCount(state, document), 15000);
    // Data that an import put in place of the set-up keep the length of the import.
    state.acquisition.importRuns = 0;
    state.document.importReplacedSetup = 1;
    EXPECT_EQ(GetDisplaySampleCount(state, document), 15000);
    state.document.importReplacedSetup = 0;

    state.acquisition.loggingRuns = state.acquisition.usbInput = 0;
    state.acquisition.importRuns = 0;
    state.acquisition.loggerOscMode = 0;
    document.m_Duration = 60;
    state.document.samplingRateF = 3675;
    // With usbInput off, the rate comes from the document state: 3675 x 60 = 220500.
    EXPECT_EQ(GetDisplaySampleCount(state, document), 220500);

    state.document.manualSampling = 1;
    state.document.manualPointCount = 7;
    EXPECT_EQ(GetDisplaySampleCount(state, document), 7);
    TakeManualPointCount(state);
    EXPECT_EQ(state.acquisition.sampleCount, 7);
}

TEST_F(ScaleStateTest, AnalysisOfImportedDataLeavesTheBufferSizeAlone) {
    DocumentSettings document;
    document.m_LoggerBufferBytes = 1000;  // 500 samples allocated
    document.m_Duration = 10;
    state = ProgramState{.acquisition = {.inputType = InputType::UsbLogger, .analysisMode = 1}};
    state.acquisition.usbInput = 1;
    state.acquisition.importRuns = 1;
    state.acquisition.acqSettings[9] = 2000;
    // Slot 9 is taken here as a number of samples and capped by the buffer, so 2000 becomes 500.
    // Multiplied by the 10 s, the later 100 would be 1000 and end at 500 too, instead of staying
    // 100.
    EXPECT_EQ(GetDisplaySampleCount(state, document), 500);  // never more than the buffer holds
    EXPECT_EQ(document.m_LoggerBufferBytes, 1000);
    state.acquisition.acqSettings[9] = 100;
    EXPECT_EQ(GetDisplaySampleCount(state, document), 100);
}

TEST_F(ScaleStateTest, UnitTextsByDurationIndex) {
    EXPECT_EQ(TimeBaseUnitCaption(2), "ms/div");
    EXPECT_EQ(TimeBaseUnitCaption(3), "s/div");
    EXPECT_EQ(TimeBaseUnitCaption(14), "s/div");
    EXPECT_EQ(TimeBaseUnitCaption(15), "min/div");
    EXPECT_EQ(DurationUnitMs(15), 60000);
}

TEST_F(ScaleStateTest, ChannelCountAndRatesByInput) {
    struct Case {
        int input;
        bool usb;
        double duration;
        double rate;
        int channels;
        float storedRate;
        int blockSamples;
        int boxBlockSamples;
    };
    // A second is five blocks. The block size is 44100 / duration cut to an integer, 4410 at 10 s
    // and 0 at 86400 s, but 8820 at 1 s. Where samples are stored per block, the stored rate is
    // five times their number: 5 x 25 = 125.
    const Case cases[] = {
        {0, false, 1, 0, 1, 44100, 8820, -1},     {10, false, 1, 0, 2, 44100, 8820, -1},
        {30, false, 10, 0, 3, 22050, 4410, 4410}, {30, false, 60, 0, 3, 3675, 735, 735},
        {30, false, 1696, 0, 3, 125, 26, 25},  // 44100 / 1696 = 26 stores 25 a block
        {30, false, 86400, 0, 3, 2.5f, 0, 0},     {30, true, 10, 1000, 5, 1000, 200, 200},
    };
    for (const Case& c : cases) {
        // The -1 marks boxBlockSamples as untouched, so the rows expecting -1 show that a duration
        // of 1 s leaves it alone.
        state = ProgramState{.acquisition = {.inputType = ToInputType(c.input), .monitorDuration = c.duration},
                             .document = {.boxBlockSamples = -1}};
        state.acquisition.usbInput = c.usb ? 1 : 0;
        state.acquisition.acqSettings[9] = c.rate;
        SetChannelCountForInput(state);
        EXPECT_EQ(state.document.channelCount, c.channels) << c.input << " " << c.duration;
        EXPECT_FLOAT_EQ(state.document.samplingRateF, c.storedRate) << c.input << " " << c.duration;
        EXPECT_EQ(state.document.blockSamples, c.blockSamples) << c.input << " " << c.duration;
        EXPECT_EQ(state.document.boxBlockSamples, c.boxBlockSamples) << c.input << " " << c.duration;
    }
    EXPECT_EQ(state.acquisition.loggerVariant, 5);
    state.acquisition.monitorDuration = 86400;
    state.acquisition.usbInput = 0;
    SetChannelCountForInput(state);
    // With less than one sample a block, one is taken every second block: 5 / 2 gives the rate of
    // 2.5 stored for this duration.
    EXPECT_EQ(state.document.blocksPerSample, 2);
}

TEST_F(ScaleStateTest, FineSpansOfLongRecordsKeepTheirFraction) {
    // A 10-second record's presets are in seconds: the finest spans are below one.
    state.display.timeBaseSteps = {10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01};
    // The span has to stay fractional: cut to an integer, 0.2 would become 0 and could not be
    // found again at index 5.
    ApplyTimeBaseStep(state, 5, false, 24000);
    EXPECT_FLOAT_EQ(state.display.channelTimeSpan[0], 0.2f);
    EXPECT_EQ(FindScaleStep(state.display.channelTimeSpan[0], state.display.timeBaseSteps.data(), 10), 5);
}
