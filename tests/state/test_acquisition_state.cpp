// The shared acquisition state: buffer sizes by input and duration, scales, symmetric ranges, the reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "support/message_box_recorder.h"
#include "support/resident_memory.h"
#include "state/program_state.h"

namespace {

// Runs the functions that size, scale, name and clear the acquisition data on a plain
// ProgramState, without a window. A recording host takes the view's place and notes the calls it
// gets as short texts, so that a test can check the sequence of calls as well as the resulting
// state. The host holds a reference to the fixture's state, not a copy: it can change that state
// when analysis is left, and a test may assign a whole new ProgramState after making the host.
// Durations are passed as indexes, and the logger's rate is read from acqSettings[9].
class RecordingHost : public AcquisitionHost {
public:
    explicit RecordingHost(ProgramState& state) : state(state) {}
    ProgramState& state;
    std::vector<std::string> calls;
    // The answer to a request to leave data analysis; false plays a user who stays in it.
    bool leaveAnalysis = true;
    // 0 stands for a view that holds no logger rate.
    int viewRate = 0;

    void MakeInstallFolderCurrent() override { calls.push_back("install folder"); }
    void OnScopeOnOff() override { calls.push_back("scope"); }
    void ClearFitResults() override { calls.push_back("fit results"); }
    bool ExitDataAnalysis() override {
        calls.push_back("exit analysis");
        // The mode is cleared only on agreement, so after a refusal the state still says that
        // analysis is on.
        if (leaveAnalysis) state.acquisition.analysisMode = 0;
        return leaveAnalysis;
    }
    void ClearPhotogateMotion() override { calls.push_back("photogate"); }
    void ClearDropCounter() override { calls.push_back("drop counter"); }
    void ClearChannelReadouts() override { calls.push_back("readouts"); }
    void OnClearMeasurements() override { calls.push_back("measurements"); }
    void Repaint() override { calls.push_back("repaint"); }
    // The period becomes part of the text, so a comparison of the calls checks it too.
    void RestartLoggerPollTimer(int periodMs) override { calls.push_back("poll timer " + std::to_string(periodMs)); }
    void ShowSamplingRadios(bool autoSelected) override { calls.push_back(autoSelected ? "auto" : "manual"); }
    void WriteTimeBaseControls() override { calls.push_back("time-base controls"); }
    // The display mode is read at the moment of the call, so the text shows whether the mode was
    // already set by then.
    void UpdateScaleControls() override { calls.push_back("scales " + std::to_string(state.display.displayMode)); }
    // Leaves no entry in calls, so a query for the rate does not show in an expected sequence.
    int LoggerViewRate() override { return viewRate; }
    void KeepFileGeneratorSettings(int, int) override { calls.push_back("file generator settings"); }
};

class AcquisitionStateTest : public ::testing::Test {
protected:
    // The braces zero the members that have no initializer of their own, and googletest makes a
    // new fixture for each test, so no test sees another's state.
    ProgramState state{};
};

TEST_F(AcquisitionStateTest, BufferPlanByInputAndDuration) {
    struct Case {
        const char* what;
        InputType inputType;
        int index;
        double rate;
        bool usb, osc;
        int rateIndex;
        int duration;
        int64_t bufferBytes;
        int channelCount;
        int blockSamples, boxBlockSamples;  // -1: not set
        float samplingRate;
    };
    // Except for the sensor box, the bytes are duration times rate times 2 bytes a sample: 60 s at
    // 44100 give 5292000, and 7200 s at 10/s give 144000. The sensor box keeps 441000 bytes, which
    // is 220500 samples, for its durations here and lowers the rate instead: at 120 s a block of
    // 315 gives 5 * 315 = 1575/s, and 120 * 1575 = 189000 samples fit.
    const Case cases[] = {
        {"sound sensor clamps index 10 to 60 s", InputType::SoundSensor, 10, 0, false, false, 0, 60, 5292000, 1, 8820,
         -1, 44100},
        {"line input clamps to 30 s", InputType::LineInput, 18, 0, false, false, 0, 30, 2646000, 2, 8820, -1, 44100},
        {"sensor box 10 s", InputType::UsbLogger, 3, 24000, false, false, 0, 10, 441000, 3, 4410, 4410, 22050},
        {"sensor box 120 s", InputType::UsbLogger, 6, 24000, false, false, 0, 120, 441000, 3, 367, 315, 1575},
        {"sensor box 600 s", InputType::UsbLogger, 8, 24000, false, false, 0, 600, 441000, 3, 73, 70, 350},
        {"sensor box 1800 s", InputType::UsbLogger, 10, 24000, false, false, 0, 1800, 441000, 3, 24, 21, 105},
        {"sensor box 3600 s", InputType::UsbLogger, 11, 24000, false, false, 0, 3600, 441000, 3, 12, 10, 50},
        {"sensor box 1 day: fewer than one a block", InputType::UsbLogger, 15, 24000, false, false, 0, 86400, 441000, 3,
         0, 0, 2.5f},
        {"logger 1000/s 5 s", InputType::UsbLogger, 2, 1000, true, false, 4, 5, 10000, 5, 200, 200, 1000},
        {"logger oscilloscope 4000/s", InputType::UsbLogger, 0, 4000, true, true, 5, 1, 8000, 5, 800, 800, 4000},
        {"logger 10/s for 2 hours", InputType::UsbLogger, 12, 10, true, false, 1, 7200, 144000, 5, 2, 2, 10},
        {"logger 1/s for 10 days", InputType::UsbLogger, 18, 1, true, false, 0, 864000, 1728000, 5, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AcquisitionInputs in;
        in.inputType = c.inputType;
        // The highest index allowed for the input is what limits the duration: the sound sensor's
        // 10 becomes 5, which is 60 s.
        in.maxIndex = MaxDurationIndex(c.inputType);
        in.index = c.index;
        in.rate = c.rate;
        in.usbInput = c.usb;
        in.oscMode = c.osc;
        in.rateIndex = c.rateIndex;
        const AcquisitionBufferPlan plan = PlanAcquisitionBuffers(in);
        EXPECT_EQ(plan.duration, c.duration);
        EXPECT_EQ(plan.bufferBytes, c.bufferBytes);
        EXPECT_EQ(plan.channelCount, c.channelCount);
        EXPECT_EQ(plan.blockSamples, c.blockSamples);
        // The one-day case expects a block of 0 that is set, so a missing value has to read as -1
        // to be told apart from it.
        EXPECT_EQ(plan.boxBlockSamples.value_or(-1), c.boxBlockSamples);
        EXPECT_FLOAT_EQ(plan.samplingRateF, c.samplingRate);
    }
}

TEST_F(AcquisitionStateTest, MaxDurationIndexByInput) {
    // The pairs hold the raw input code and the highest duration index. By the durations in the
    // plan test, index 4 is 30 s, 5 is 60 s and 18 is 10 days.
    const std::pair<int, int> cases[] = {{0, 5}, {1, 5}, {4, 5}, {10, 4}, {11, 4}, {30, 18}, {20, 18}, {21, 18}};
    for (auto [input, expected] : cases) EXPECT_EQ(MaxDurationIndex(ToInputType(input)), expected) << input;
}

TEST_F(AcquisitionStateTest, AllocationSizesTheDocumentsBuffers) {
    RecordingHost host{state};
    DocumentData document;
    state.acquisition.inputType = InputType::SoundSensor;
    // The requested index 10 is above the limit of 5, so the state ends with index 5 and 60 s.
    EXPECT_TRUE(AllocateAcquisitionBuffers(state, document, host, MaxDurationIndex(InputType::SoundSensor), 10));
    EXPECT_EQ(state.acquisition.timeBaseIndex, 5);
    EXPECT_EQ(state.acquisition.monitorDuration, 60);
    EXPECT_EQ(document.m_Duration, 60);
    // The plan counts bytes and the buffers count 16-bit samples, hence the half: 2646000, or 60 s
    // at 44100.
    EXPECT_EQ(document.m_ChannelData[0].size(), 5292000u / 2);
    EXPECT_EQ(document.m_CalcVariableY.size(), 5292000u / 2);
    EXPECT_EQ(document.m_ChannelBufferBytes, 5292000);
    EXPECT_EQ(state.document.channelCount, 1);

    // The zeros hold no memory, also after the buffers held samples: the samples cost memory, not the
    // size of the buffers.
    auto buffers = [&] {
        // Only the first channel is listed because the sound sensor records a single one; the
        // further buffers are sized along with it.
        std::vector<SampleBuffer*> all{&document.m_ChannelData[0]};
        for (SampleBuffer* buffer : document.FurtherBuffers()) all.push_back(buffer);
        return all;
    };
    auto held = [&] {
        size_t bytes = 0;
        for (const SampleBuffer* buffer : buffers()) bytes += testing_support::ResidentBytes(*buffer);
        return bytes;
    };
    auto allZero = [&] {
        for (const SampleBuffer* buffer : buffers())
            if (std::any_of(buffer->begin(), buffer->end(), [](int16_t v) { return v != 0; })) return false;
        return true;
    };
    // Six buffers with two pages of 4096 bytes each make 49152 bytes, about a hundredth of what
    // one filled buffer of 5292000 bytes would hold.
    constexpr size_t kSlack = 6 * 2 * 4096;  // the partial first and last page of each buffer
    // Memory is measured before allZero runs, so that reading the samples cannot influence the
    // figure.
    EXPECT_LE(held(), kSlack);
    EXPECT_TRUE(allZero());
    // Writing makes the pages resident, one buffer in full and another for its first million
    // samples. Without this the second allocation would have no used memory to give back.
    std::fill(document.m_ChannelData[0].begin(), document.m_ChannelData[0].end(), int16_t{300});
    std::fill(document.m_ProcessedData[0].begin(), document.m_ProcessedData[0].begin() + 1000000, int16_t{-7});
    EXPECT_TRUE(AllocateAcquisitionBuffers(state, document, host, MaxDurationIndex(InputType::SoundSensor), 10));
    // An assertion, because an empty buffer would pass both checks below without proving anything.
    ASSERT_EQ(document.m_ChannelData[0].size(), 5292000u / 2);
    EXPECT_LE(held(), kSlack);
    EXPECT_TRUE(allZero());

    // The next allocation frees exactly the set the last one made.
    state.acquisition.inputType = InputType::UsbLogger;
    state.acquisition.usbInput = 1;
    state.acquisition.acqSettings[9] = 1000;
    // Index 2 is 5 s, so at 1000/s each channel gets 5000 samples, or 10000 bytes.
    EXPECT_TRUE(AllocateAcquisitionBuffers(state, document, host, 18, 2));
    EXPECT_EQ(state.document.channelCount, 5);
    for (const auto& channel : document.m_ChannelData) EXPECT_EQ(channel.size(), 5000u);
    EXPECT_EQ(document.m_LoggerBufferBytes, 10000);
    EXPECT_EQ(state.acquisition.soundRate, 2000);

    // This variant adds four channels to the five, so index 3 is the last of the extra ones.
    state.acquisition.loggerVariant = 3;
    EXPECT_TRUE(AllocateAcquisitionBuffers(state, document, host, 18, 2));
    EXPECT_EQ(state.document.channelCount, 9);
    EXPECT_EQ(document.m_ExtraChannelData[3].size(), 5000u);
    // Updating the scale controls is the last host call of an allocation, and the display mode is
    // 1 by then.
    EXPECT_EQ(host.calls.back(), "scales 1");
}

// With usbInput left at 0, the rate of 1000 in the settings does not count: the allocation
// replaces it with 22050 and plans three channels instead of five.
TEST_F(AcquisitionStateTest, OutsideUsbInputTheSensorBoxRunsAt22050) {
    RecordingHost host{state};
    DocumentData document;
    state.acquisition.inputType = InputType::UsbLogger;
    state.acquisition.acqSettings[9] = 1000;
    AllocateAcquisitionBuffers(state, document, host, 18, 1);
    EXPECT_EQ(state.acquisition.acqSettings[9], 22050);
    // Index 1 is 2 s, so the size is 2 s times 22050 samples times 2 bytes, 88200.
    EXPECT_EQ(document.m_LoggerBufferBytes, 2 * 22050 * 2);
    EXPECT_EQ(state.document.channelCount, 3);
}

// An import takes the logger's rate held by the view; without a logger the view holds none, and the
// samples keep the rate they were taken at.
TEST_F(AcquisitionStateTest, AnImportTakesTheViewsLoggerRateOrItsOwn) {
    struct Case {
        const char* what;
        int viewRate;
        int rate;  // the rate the buffers are sized for
    } cases[] = {{"a logger at 50/s", 50, 50}, {"no logger", 0, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        RecordingHost host{state};
        host.viewRate = c.viewRate;
        DocumentData document;
        state.acquisition.inputType = InputType::UsbLogger;
        state.acquisition.usbInput = 1;
        state.acquisition.importRuns = 1;
        // The rate the samples were taken at; it remains only when the view's rate is 0.
        state.acquisition.acqSettings[9] = 1000;
        EXPECT_TRUE(AllocateAcquisitionBuffers(state, document, host, 18, 4));
        EXPECT_EQ(state.acquisition.acqSettings[9], c.rate);
        // Index 4 is 30 s: at 50/s that makes 1500 samples, 3000 bytes and a block of 10, at
        // 1000/s it makes 30000 samples, 60000 bytes and a block of 200.
        EXPECT_EQ(document.m_DisplaySampleCount, 30 * c.rate);
        EXPECT_EQ(document.m_LoggerBufferBytes, 2 * 30 * c.rate);
        EXPECT_EQ(document.m_ChannelData[0].size(), static_cast<size_t>(30 * c.rate));
        EXPECT_EQ(state.document.blockSamples, c.rate / 5);
    }
}

TEST_F(AcquisitionStateTest, AnAllocationBeyondTheDocumentsReachIsReportedNotHidden) {
    // The recorder has to exist before the allocation, since it collects the message box that the
    // failure raises.
    testing_support::MessageBoxRecorder boxes;
    RecordingHost host{state};
    DocumentData document;
    state.acquisition.inputType = InputType::UsbLogger;
    state.acquisition.usbInput = 1;
    // Index 18 is 864000 s, so at this rate one channel would need 345600000000 bytes, far beyond
    // a 32-bit size.
    state.acquisition.acqSettings[9] = 200000;
    EXPECT_FALSE(AllocateAcquisitionBuffers(state, document, host, 18, 18));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Memory allocation error");
    // A failed allocation leaves no partial set: the channels are empty and the sizes read 0, so
    // code that goes by the sizes finds nothing to access.
    for (const auto& channel : document.m_ChannelData) EXPECT_TRUE(channel.empty());
    EXPECT_EQ(document.m_LoggerBufferBytes, 0);
    EXPECT_EQ(document.m_DisplaySampleCount, 0);
}

TEST_F(AcquisitionStateTest, TimeBasePresetTables) {
    RecordingHost host{state};
    LoadTimeBasePresets(state, host, 3);
    EXPECT_EQ(state.display.timeBaseSteps, (std::array<double, 10>{10, 5, 2, 1, 0.2, 0.1, 0.02, 0.01, 0.002, 0.001}));
    EXPECT_FLOAT_EQ(state.document.timeBasePerDivision[4], 0.01f);
    LoadTimeBasePresets(state, host, 15);
    // Index 15 is one day, 86400 s, and the first step of 1440 equals that day in minutes.
    EXPECT_EQ(state.display.timeBaseSteps[0], 1440);
    EXPECT_EQ(state.display.timeBaseSteps[9], 0.2);

    // Oscilloscope mode takes the rate index; indexes 15 and 16 shorten at every step.
    state.acquisition.loggerOscMode = 1;
    for (int rateIndex : {15, 16}) {
        // In this mode the steps follow acqSettings[10]; the index 18 passed below does not select
        // them.
        state.acquisition.acqSettings[10] = rateIndex;
        LoadTimeBasePresets(state, host, 18);
        EXPECT_EQ(state.display.timeBaseSteps[0], 20);
        // The steps have to fall strictly, so two equal neighbours fail as well.
        for (int k = 1; k < 10; ++k)
            EXPECT_LT(state.display.timeBaseSteps[k], state.display.timeBaseSteps[k - 1]) << rateIndex << " " << k;
    }
    state.acquisition.acqSettings[10] = 7;
    LoadTimeBasePresets(state, host, 0);
    EXPECT_EQ(state.display.timeBaseSteps, (std::array<double, 10>{250, 100, 50, 20, 10, 5, 2, 1, 0.5, 0.2}));
}

// If channel 1's span is found among the steps just loaded, the other channels take it over. 600
// is the second step for index 9 and spreads to all six; 7 is no step there, so the six spans stay
// as they were.
TEST_F(AcquisitionStateTest, ChannelOnesSpanSpreadsOnlyWhenItIsAPreset) {
    RecordingHost host{state};
    state.display.channelTimeSpan = {600, 1, 2, 3, 4, 5};
    LoadTimeBasePresets(state, host, 9);  // 1200, 600, 200, ...
    EXPECT_EQ(state.display.channelTimeSpan, (std::array<float, 6>{600, 600, 600, 600, 600, 600}));
    state.display.channelTimeSpan = {7, 1, 2, 3, 4, 5};
    LoadTimeBasePresets(state, host, 9);
    EXPECT_EQ(state.display.channelTimeSpan, (std::array<float, 6>{7, 1, 2, 3, 4, 5}));
}

// The range belongs to the sensor and not to the channel: the call names channel 2, counted from
// 1, whose sensor is in channelSensor[1], and the limits of sensor 42 change.
TEST_F(AcquisitionStateTest, MakeChannelRangeSymmetric) {
    struct Case {
        double min, max, expectedMin, expectedMax;
    };
    // Only the first range has limits on both sides of zero, and it takes the larger magnitude for
    // both: -3 to 7 becomes -7 to 7. A limit of 0 does not count as crossing, so 0 to 10 stays.
    // Equal limits are widened, 5 to 5 becoming 1 to 9, while the reversed 9 to 1 ends as 5 to 5.
    const Case cases[] = {
        {-3, 7, -7, 7}, {2, 3, 1, 3}, {0.1, 0.2, 0, 0.2}, {20, 100, 20, 100},
        {5, 5, 1, 9},   {9, 1, 5, 5}, {-8, -2, -8, -2},   {0, 10, 0, 10},
    };
    for (const Case& c : cases) {
        state.acquisition.channelSensor[1] = 42;
        state.sensors.sensorMin[42] = c.min;
        state.sensors.sensorMax[42] = c.max;
        MakeChannelRangeSymmetric(state, 2);
        EXPECT_DOUBLE_EQ(state.sensors.sensorMin[42], c.expectedMin) << c.min << " to " << c.max;
        EXPECT_DOUBLE_EQ(state.sensors.sensorMax[42], c.expectedMax) << c.min << " to " << c.max;
    }
}

TEST_F(AcquisitionStateTest, ScalesAndSampleCodes) {
    state = ProgramState{.acquisition = {.inputType = InputType::UsbLogger, .channelSensor = {5, 6, 0, 0, 0, 0}}};
    state.sensors.sensorMin[5] = -10;
    state.sensors.sensorMax[5] = 10;
    state.sensors.sensorMin[6] = 0;
    state.sensors.sensorMax[6] = 0;
    state.acquisition.channelScale[1] = 3.0;
    UpdateChannelScales(state);
    // The range is spread over the codes -32767 to 32767: 65534 / 20 = 3276.7, and a range centred
    // on zero needs no offset.
    EXPECT_DOUBLE_EQ(state.acquisition.channelScale[0], 3276.7);
    EXPECT_DOUBLE_EQ(state.acquisition.channelOffset[0], 0.0);
    EXPECT_DOUBLE_EQ(state.acquisition.channelScale[1], 3.0);  // an empty range keeps the previous scale
    EXPECT_DOUBLE_EQ(state.acquisition.channelOffset[1], -32767.0);

    // A code is value times scale plus offset, cut toward zero and held within 32767 on either
    // side: 5.0 gives 16383.5 and so 16383, 10.1 gives about 33094 and so 32767. -11 stops at
    // -32767, not at -32768.
    const std::pair<double, int> codes[] = {{10.0, 32767}, {10.1, 32767},  {1e300, 32767}, {-11, -32767},
                                            {0.00031, 1},  {-0.00031, -1}, {5.0, 16383}};
    for (auto [value, code] : codes) EXPECT_EQ(ValueToSampleCode(state.acquisition, value, 1), code) << value;

    // Line input ignores the sensor's limits of -10 and 10 and takes full scale as 1.
    state.acquisition.inputType = InputType::LineInput;
    UpdateChannelScales(state);
    EXPECT_DOUBLE_EQ(state.acquisition.channelScale[0], 32767.0);
    EXPECT_DOUBLE_EQ(state.acquisition.channelOffset[0], 0.0);
    state.acquisition.inputType = InputType::UsbLogger;
    // Showing the instant frequency has the same effect on channel 1 although the logger input is
    // back, where the scale was 3276.7 before.
    state.document.instantFrequencyShown = 1;
    UpdateChannelScales(state);
    EXPECT_DOUBLE_EQ(state.acquisition.channelScale[0], 32767.0);
}

TEST_F(AcquisitionStateTest, ChannelNames) {
    state.sensors.sensorName[7] = "Light";
    // Channels 1, 2, 3 and 5 have the named sensor, channels 4 and 6 have sensor 0.
    state.acquisition.channelSensor = {7, 7, 7, 0, 7, 0};
    struct Case {
        InputType inputType;
        int channel, analysis;
        std::string name;
    };
    // A sound input names its own channel, and channel 2 shows its sensor only in analysis. Line
    // input does not show channel 5's sensor although one is set. Channel 9 lies beyond the six
    // sensor entries and still has to give a name.
    const Case cases[] = {
        {InputType::SoundSensor, 1, 0, "Sound Sensor"},  {InputType::LineInput, 2, 0, "Line Input"},
        {InputType::SoundSensor, 2, 0, "None Selected"}, {InputType::SoundSensor, 2, 1, "Light"},
        {InputType::UsbLogger, 3, 0, "Light"},           {InputType::UsbLogger, 4, 0, "None Selected"},
        {InputType::LineInput, 5, 0, "None Selected"},   {InputType::UsbLogger, 9, 0, "None Selected"},
    };
    for (const Case& c : cases) {
        state.acquisition.inputType = c.inputType;
        state.acquisition.analysisMode = c.analysis;
        EXPECT_EQ(GetChannelName(state, c.channel), c.name) << c.inputType << " " << c.channel;
    }
}

// The early return comes right after the first host call, so neither the points nor the unsaved
// mark are touched. OnClearAllData, tested next, is the one that clears the points.
TEST_F(AcquisitionStateTest, ClearAllDataInUsbManualSamplingOnlyMakesTheInstallFolderCurrent) {
    RecordingHost host{state};
    DocumentData document;
    state = ProgramState{.acquisition = {.unsavedData = 1}, .document = {.manualSampling = 1, .manualPointCount = 3}};
    state.acquisition.usbInput = 1;
    ClearAllData(state, document, host);
    EXPECT_EQ(host.calls, std::vector<std::string>{"install folder"});
    EXPECT_EQ(state.document.manualPointCount, 3);
    EXPECT_EQ(state.acquisition.unsavedData, 1);
}

TEST_F(AcquisitionStateTest, ClearButtonWithManualSamplingZeroesThePointsTaken) {
    RecordingHost host{state};
    DocumentData document;
    state = ProgramState{.acquisition = {.inputType = InputType::UsbLogger},
                         .document = {.manualSampling = 1, .manualPointCount = 2}};
    state.acquisition.usbInput = 1;
    for (auto& channel : document.m_ChannelData) channel = {5, 6, 7, 8};
    OnClearAllData(state, document, host);
    // The clearing includes the index equal to the count: with a count of 2, the samples at 0, 1
    // and 2 become zero and the one at 3 stays.
    for (const auto& channel : document.m_ChannelData) EXPECT_EQ(channel, (std::vector<int16_t>{0, 0, 0, 8}));
    EXPECT_EQ(state.document.manualPointCount, 0);
    EXPECT_EQ(host.calls.back(), "repaint");
}

TEST_F(AcquisitionStateTest, ClearAllDataRunsTheResetInOrder) {
    RecordingHost host{state};
    DocumentData document;
    state = ProgramState{.acquisition = {.inputType = InputType::LineInput,
                                         .analysisMode = 1,
                                         .timeBaseIndex = 18,
                                         .sampleCount = 99,
                                         .unsavedData = 1},
                         .document = {.stoppedByLogger = 1, .processedDataFlags = {0, 1, 0}}};
    state.acquisition.channelSensor[0] = 83;
    host.paintersRestart = 0;
    ClearAllData(state, document, host);
    // The whole list is compared, so an added, missing or moved call fails. Leaving analysis comes
    // before the readouts are cleared, because a refusal has to stop the reset there. The scales
    // entry comes from the new allocation, and the repaint follows it, so the buffers are already
    // in place when the view draws.
    const std::vector<std::string> expected = {"install folder",     "scope",     "scope",        "fit results",
                                               "exit analysis",      "photogate", "drop counter", "readouts",
                                               "time-base controls", "scales 1",  "measurements", "repaint"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(state.document.processedDataFlags, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(state.document.stoppedByLogger, 0);
    EXPECT_EQ(state.acquisition.unsavedData, 0);
    EXPECT_EQ(state.acquisition.sampleCount, 0);
    EXPECT_EQ(host.paintersRestart, 1);
    // The index 18 from the previous setup is cut to line input's limit of 4, which is 30 s and
    // gives the 1323000 samples checked below.
    EXPECT_EQ(state.acquisition.timeBaseIndex, 4);
    EXPECT_EQ(document.m_ChannelData[1].size(), 30u * 44100);
}

TEST_F(AcquisitionStateTest, RefusingToLeaveAnalysisClearsNothing) {
    RecordingHost host{state};
    host.leaveAnalysis = false;
    DocumentData document;
    state = ProgramState{.acquisition = {.analysisMode = 1, .unsavedData = 1}};
    ClearAllData(state, document, host);
    // The refused exit is the last call, so the later steps of the reset did not run and the data
    // still counts as unsaved.
    EXPECT_EQ(host.calls.back(), "exit analysis");
    EXPECT_EQ(state.acquisition.unsavedData, 1);
}

// The poll timer is restarted with 250 ms only when manual sampling was on. The second call finds
// it already off and just shows the radio buttons again.
TEST_F(AcquisitionStateTest, AutoSamplingRestartsThePollOnlyWhenLeavingManual) {
    RecordingHost host{state};
    state.document.manualSampling = 1;
    OnSamplingAuto(state, host);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"poll timer 250", "auto"}));
    EXPECT_EQ(state.document.manualSampling, 0);
    // Without this the second comparison would still see the entries of the first call.
    host.calls.clear();
    OnSamplingAuto(state, host);
    EXPECT_EQ(host.calls, std::vector<std::string>{"auto"});
}

}  // namespace
