// Tests of the input resets and the input-source commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/input_sources.h"
#include "platform/message_box.h"
#include "state/acquisition_state.h"
#include "state/document_state.h"
#include "state/sensor_catalogue.h"
#include "state/sound_input_state.h"
#include "state/program_state.h"

namespace {

// Keeps the names of the host calls in the order they arrive, so a test can compare a whole reset
// as one list, and a call that is absent or out of place fails that check.
class RecordingResetHost : public InputResetHost {
public:
    std::vector<std::string> calls;
    int shownMaximum = 0, shownFrequency = 0;
    void ReleaseCamera() override { calls.push_back("ReleaseCamera"); }
    void ShowGeneratorFrequencyRange(int maximum, int frequency) override {
        calls.push_back("ShowGeneratorFrequencyRange");
        shownMaximum = maximum;
        shownFrequency = frequency;
    }
    void ResetChannelTimeScalesAndPositions() override { calls.push_back("ResetChannelTimeScalesAndPositions"); }
};

}  // namespace

TEST(InputResets, GeneratorFrequenciesFollowTheInput) {
    // The sensors are six different nonzero codes, so the test can tell the release, which leaves
    // channel 1's code alone, from the scope reset, which clears all six.
    AcquisitionState acquisition{.generatorFrequency = {500, 120}, .channelSensor = {60, 61, 62, 63, 64, 65}};
    RecordingResetHost host;
    host.cameraInput = 1;
    ReleaseFrameGrabber(acquisition, host);
    // The new maximum is 150: the first frequency of 500 lies above it and comes down to 150,
    // while 120 fits and stays.
    EXPECT_EQ(acquisition.generatorFrequency, (std::array<int, 2>{150, 120}));
    EXPECT_EQ(acquisition.generatorMaxFrequency, 150);
    EXPECT_EQ(host.shownMaximum, 150);
    EXPECT_EQ(host.shownFrequency, 150);
    EXPECT_EQ(host.cameraInput, 0);
    EXPECT_EQ(acquisition.channelSensor[0], 60);  // the box keeps its sensors
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ReleaseCamera", "ShowGeneratorFrequencyRange",
                                                    "ResetChannelTimeScalesAndPositions"}));

    RecordingResetHost back;
    ResetScopeInputState(acquisition, back);
    EXPECT_EQ(acquisition.generatorFrequency, (std::array<int, 2>{500, 120}));
    EXPECT_EQ(acquisition.generatorMaxFrequency, 22000);
    EXPECT_EQ(back.shownMaximum, 22000);
    EXPECT_EQ(back.shownFrequency, 500);
    EXPECT_EQ(back.cameraInput, 1);
    EXPECT_EQ(acquisition.channelSensor, (std::array<int, 6>{}));
}

TEST(InputResets, UsbInputKeepsTheGeneratorRange) {
    // 3000 lies far above the 150 that the release sets for other input; with usbInput at 1 it has
    // to stay as it is.
    AcquisitionState acquisition{.generatorMaxFrequency = 22000, .generatorFrequency = {500, 3000}};
    acquisition.usbInput = 1;
    RecordingResetHost host;
    ReleaseFrameGrabber(acquisition, host);
    EXPECT_EQ(acquisition.generatorFrequency, (std::array<int, 2>{500, 3000}));
    EXPECT_EQ(acquisition.generatorMaxFrequency, 22000);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ReleaseCamera", "ResetChannelTimeScalesAndPositions"}));
}

namespace {

// Answers the questions a source command puts to its host and logs the actions. It reads the
// program state but does not change it, so a state change seen by a test was made by the command
// itself.
class RecordingSourceHost : public InputSourceHost {
public:
    explicit RecordingSourceHost(const ProgramState& state) : m_state(state) {}
    // A reference and not a copy: the flags are read at the moment of a call, which lets the log
    // show the order of state changes.
    const ProgramState& m_state;
    int answer = platform::IDNO;
    bool scopeRunning = false;
    bool importPending = false;
    std::vector<std::string> calls;
    std::array<double, 6> steps{};

    int AskSaveBufferedData() override {
        calls.push_back("AskSave");
        return answer;
    }
    bool CaptureRunning() override { return scopeRunning; }
    void OnScopeOnOff() override {
        calls.push_back("OnScopeOnOff");
        scopeRunning = !scopeRunning;
    }
    bool RemoteImportPending() override { return importPending; }
    void CancelRemoteImport() override {
        calls.push_back("CancelRemoteImport");
        importPending = false;
    }
    // Writes the two flags into the log entry, so the text proves what was set or cleared before
    // the section was loaded. Section 80 usb 0 switched 0, for instance, means both were cleared
    // first.
    void LoadQuickSettingsSection(int section) override {
        calls.push_back("Section " + std::to_string(section) + " usb " + std::to_string(m_state.acquisition.usbInput) +
                        " switched " + std::to_string(m_state.soundInput.switchedToUsb));
    }
    void OnViewChannel1Only() override { calls.push_back("ViewChannel1Only"); }
    void OnViewChannel1And2Overlap() override { calls.push_back("ViewChannel1And2Overlap"); }
    void SetTimePerDivisionSteps(const std::array<double, 6>& values) override {
        calls.push_back("TimePerDivision");
        steps = values;
    }
    void Repaint() override { calls.push_back("Repaint"); }
};

class InputSourceCommandTest : public testing::Test {
protected:
    // Sets the run counts and USB flags to 1, so that clearing them shows.
    // EachCommandRunsItsSectionAndView also calls this between cases; assigning to m_state in
    // place keeps the host's reference valid.
    void SetUp() override {
        m_state = ProgramState{.acquisition = {.inputType = InputType::UsbLogger},
                               .document = {.channelCount = 3},
                               .soundInput = {.switchedToUsb = 1}};
        m_state.acquisition.loggingRuns = 1;
        m_state.acquisition.importRuns = 1;
        m_state.acquisition.usbInput = 1;
    }
    ProgramState m_state{};
    RecordingSourceHost host{m_state};
};

}  // namespace

TEST_F(InputSourceCommandTest, CancelAtTheSaveQuestionChangesNothing) {
    host.answer = platform::IDCANCEL;
    // Makes the check stricter: had the command gone on after the cancel, OnScopeOnOff would be in
    // the list.
    host.scopeRunning = true;
    EXPECT_FALSE(OnSoundSensor(m_state, host));
    EXPECT_EQ(host.calls, std::vector<std::string>{"AskSave"});
    EXPECT_EQ(m_state.document.channelCount, 3);
    EXPECT_EQ(m_state.acquisition.usbInput, 1);
    EXPECT_EQ(m_state.acquisition.inputType, InputType::UsbLogger);
}

TEST_F(InputSourceCommandTest, SoundSensorLeavesUsbInputAndShowsChannelOne) {
    host.scopeRunning = true;
    host.importPending = true;
    EXPECT_TRUE(OnSoundSensor(m_state, host));
    // The question comes first, while cancelling can still leave everything as it was. Capture and
    // import end next, the flags are cleared before section 80 loads, and the repaint comes last,
    // after the view and time steps are set.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"AskSave", "OnScopeOnOff", "CancelRemoteImport", "Section 80 usb 0 switched 0",
                                        "ViewChannel1Only", "TimePerDivision", "Repaint"}));
    EXPECT_EQ(m_state.document.channelCount, 1);
    EXPECT_EQ(m_state.acquisition.loggingRuns, 0);
    EXPECT_EQ(m_state.acquisition.importRuns, 0);
    // The host's section loading changes no state, so OnSoundSensor itself must have set this
    // type.
    EXPECT_EQ(m_state.acquisition.inputType, InputType::SoundSensor);
    const std::array<double, 6> expected = {0.125, 0.0625, 0.025, 0.0125, 0.00625, 0.0025};
    for (size_t k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(host.steps[k], expected[k]);
}

TEST_F(InputSourceCommandTest, EachCommandRunsItsSectionAndView) {
    struct Case {
        InputSource source;
        int channelCount;
        std::vector<std::string> tail;
    };
    // Line input differs from the two sensors: it uses two channels with the overlapped view and
    // sets no time steps.
    const Case cases[] = {
        {InputSource::InducedEmfSensor,
         1,
         {"Section 81 usb 0 switched 0", "ViewChannel1Only", "TimePerDivision", "Repaint"}},
        {InputSource::Stethoscope,
         1,
         {"Section 84 usb 0 switched 0", "ViewChannel1Only", "TimePerDivision", "Repaint"}},
        {InputSource::LineInput, 2, {"Section 90 usb 0 switched 0", "ViewChannel1And2Overlap", "Repaint"}},
    };
    for (const Case& c : cases) {
        // SetUp restores the state but not the host, so the log is emptied separately; otherwise
        // the entries of the previous case would still be in front.
        SetUp();
        host.calls.clear();
        EXPECT_TRUE(RunInputSourceCommand(m_state, c.source, host));
        std::vector<std::string> expected{"AskSave"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(host.calls, expected);
        EXPECT_EQ(m_state.document.channelCount, c.channelCount);
        EXPECT_EQ(m_state.acquisition.loggingRuns, 0);
        EXPECT_EQ(m_state.acquisition.inputType, InputType::UsbLogger);  // the sections set the input type
    }
}

TEST_F(InputSourceCommandTest, GeneratorDirectClearsOnlyUsbInput) {
    EXPECT_TRUE(OnGeneratorDirect(m_state, host));
    EXPECT_EQ(host.calls.back(), "Repaint");
    // Entry 0 is the save question, so the section is entry 1. usb is already 0 there while
    // switched keeps its 1, unlike with the sound sensor, where both are cleared.
    EXPECT_EQ(host.calls[1], "Section 91 usb 0 switched 1");
    EXPECT_EQ(m_state.document.channelCount, 2);
    EXPECT_EQ(m_state.acquisition.loggingRuns, 1);
    EXPECT_EQ(m_state.acquisition.importRuns, 1);
    EXPECT_EQ(m_state.soundInput.switchedToUsb, 1);
}

TEST_F(InputSourceCommandTest, SwitchToUsbRestoresTheKeptRateOnlyFromASoundcardInput) {
    // Turns the fixture's USB state into a soundcard one, since the rate is restored only when the
    // command starts with usbInput at 0.
    m_state.acquisition.loggingRuns = m_state.acquisition.usbInput = 0;
    m_state.acquisition.importRuns = 0;
    m_state.acquisition.inputType = InputType::SoundSensor;
    m_state.acquisition.acqSettings[9] = 22050;
    m_state.acquisition.inputSetupRate = 1000;
    EXPECT_TRUE(OnSwitchToUsbInput(m_state, host));
    // The section is loaded while usbInput is still 0, though switchedToUsb is already 1; usbInput
    // turns 1 afterwards.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"AskSave", "Section 30 usb 0 switched 1"}));
    EXPECT_EQ(m_state.acquisition.acqSettings[9], 1000);
    EXPECT_EQ(m_state.acquisition.usbInput, 1);
    EXPECT_EQ(m_state.acquisition.inputType, InputType::UsbLogger);
    EXPECT_EQ(m_state.document.channelCount, 3);

    // Already in USB input: the flag is cleared and the rate stays.
    host.calls.clear();
    // 500 differs from the kept 1000, so an unwanted restore would show.
    m_state.acquisition.acqSettings[9] = 500;
    EXPECT_TRUE(OnSwitchToUsbInput(m_state, host));
    EXPECT_EQ(m_state.soundInput.switchedToUsb, 0);
    EXPECT_EQ(m_state.acquisition.acqSettings[9], 500);

    // No rate kept yet: the current rate stays rather than becoming 0.
    m_state.acquisition.usbInput = 0;
    m_state.acquisition.inputSetupRate = 0;
    EXPECT_TRUE(OnSwitchToUsbInput(m_state, host));
    EXPECT_EQ(m_state.acquisition.acqSettings[9], 500);
    EXPECT_EQ(m_state.soundInput.switchedToUsb, 1);
}
