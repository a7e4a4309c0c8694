// The Scope menu's view commands, the menu items' check-mark rules and the two Best Y-Scale commands.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/best_y_scale.h"
#include "display/command_states.h"
#include "display/scale_controls.h"
#include "display/view_commands.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/tool_state.h"
#include "state/program_state.h"

namespace {

// Runs the view commands, the check-mark rules and the Best Y-Scale functions on a ProgramState
// held in memory, with no window behind it. Most tests walk a table of cases and rebuild or
// overwrite the shared m_state before each one, so that no case inherits fields from the last.
// Commands reach the display through a host that logs its calls, which lets a test compare what
// was asked for and in which order. The Y-scale tests derive from this fixture, add sample buffers
// and compare the state arrays with what ChooseBestYScale gives for a known range.
class ViewCommandsTest : public ::testing::Test {
protected:
    ProgramState m_state{};
};

// Stands in for the window: each request becomes a string in calls, so the order of requests can
// be compared as well as their presence. It refers to the caller's state, which must outlive it.
class RecordingHost final : public ViewCommandHost {
public:
    explicit RecordingHost(const ProgramState& state) : m_state(state) {}
    // The user's answer at the analysis gate. True lets the command go on; false must stop it
    // before it changes the mode.
    bool exitAnswer = true;
    std::vector<std::string> calls;
    bool ExitDataAnalysis() override {
        calls.push_back("exit");
        return exitAnswer;
    }
    // The mode is read at the moment of the call, so an entry "scales 2" also proves that the new
    // mode was stored before the controls were updated. If the two steps changed places the entry
    // would read "scales 99".
    void UpdateScaleControls() override { calls.push_back("scales " + std::to_string(m_state.display.displayMode)); }
    void SyncChannelRadios() override { calls.push_back("radios"); }
    void ClearPlotArea() override { calls.push_back("clear"); }
    void Repaint() override { calls.push_back("repaint"); }

private:
    const ProgramState& m_state;
};

// Runs each command from a state in which everything it might reset is set to the opposite value.
// A field that a command leaves alone is therefore told apart from one it resets.
TEST_F(ViewCommandsTest, EachCommandSetsModeChannelAndResetsWhatItsRowSays) {
    struct Case {
        int command;
        int variant;  // g_LoggerVariant
        int activeBefore;
        int analysisMode;
        bool exitAnswer;
        int expectedMode;  // -1: unchanged (the gate stopped it)
        int expectedActive;
        // True when the second processed-data flag and the equation overlay must both be gone
        // afterwards. It can be true even for a refused command, because the gate itself removes
        // the overlay.
        bool fitCleared;
        // True when the mouse measurement must be back at its start: armed, waiting for the first
        // point and not done.
        bool measurementReset;
        std::vector<std::string> calls;
    };
    // Rows with analysis mode 0 expect no "exit" entry, and rows with mode 2 expect it first.
    // Together they show that the host is asked only when there is an analysis to leave.
    const std::vector<Case> cases = {
        {32781, 5, 2, 0, true, 2, 0, true, true, {"scales 2", "radios", "repaint"}},
        {32782, 5, 0, 0, true, 3, 1, true, true, {"scales 3", "radios", "repaint"}},
        // "View Channel 3 Only" leaves a fit overlay as it is.
        {32941, 5, 0, 0, true, 4, 2, false, true, {"scales 4", "radios", "repaint"}},
        // The overlap view: CH3 gives way to CH1, CH2 stays.
        {32775, 5, 2, 0, true, 1, 0, true, true, {"scales 1", "radios", "repaint"}},
        {32775, 5, 1, 0, true, 1, 1, true, true, {"scales 1", "radios", "repaint"}},
        {32791, 5, 1, 0, true, 10, 1, true, true, {"scales 10", "radios", "repaint"}},
        {33187, 5, 1, 0, true, 21, 1, true, true, {"repaint"}},
        {32993, 5, 1, 0, true, 22, 1, true, true, {"repaint"}},
        {32939, 5, 1, 0, true, 11, 1, true, true, {"repaint"}},
        {32942, 5, 1, 0, true, 12, 1, true, true, {"repaint"}},
        {33337, 5, 1, 0, true, 56, 1, true, true, {"repaint"}},
        // The meter views keep the measurement; Multi Scope clears the plot first.
        {33105, 5, 1, 0, true, 33, 1, true, false, {"repaint"}},
        {33105, 4, 1, 0, true, 31, 1, true, false, {"repaint"}},
        {33023, 5, 1, 0, true, 32, 1, true, false, {"clear", "repaint"}},
        {33023, 3, 1, 0, true, 30, 1, true, false, {"clear", "repaint"}},
        // Analysis mode: the gate asks; No leaves the view, but the fit overlay is gone already.
        {32781, 5, 1, 2, false, -1, 1, true, false, {"exit"}},
        {32781, 5, 1, 2, true, 2, 0, true, true, {"exit", "scales 2", "radios", "repaint"}},
        // "View Channel 3 Only" in analysis mode: the gate takes the overlay, not the command.
        {32941, 5, 1, 2, false, -1, 1, false, false, {"exit"}},
    };
    for (const Case& c : cases) {
        m_state = ProgramState{};
        // Mode 99 is the target of none of the rows, so a view that stayed unchanged can be
        // recognised. Only the middle processed-data flag is set, the one the fit check reads
        // below.
        m_state = ProgramState{.display = {.displayMode = ToDisplayMode(99), .activeChannel = c.activeBefore},
                               .acquisition = {.loggerVariant = c.variant, .analysisMode = c.analysisMode},
                               .document = {.processedDataFlags = {0, 1, 0}},
                               .painters = {.logicScopeOn = 1}};
        m_state.painters.fitResult.equationShown = 1;
        m_state.painters.fitResult.equationLine1 = "y = 2x";
        m_state.painters.fitResult.equationLine2 = "r = 1";
        // These four values are the reverse of what a reset leaves. If they started as armed 1,
        // next-is-first 1 and done 0, a command that forgot the reset would still look right.
        m_state.interaction.mouseState.armed = 0;
        m_state.interaction.mouseState.nextIsFirst = 0;
        m_state.interaction.mouseState.measurementDone = 1;
        m_state.interaction.mouseState.selectionSet = 1;
        RecordingHost host(m_state);
        host.exitAnswer = c.exitAnswer;
        const ViewCommandRow* row = FindViewCommand(c.command);
        // An assertion rather than an expectation, because the row is dereferenced on the next
        // line. A missing row ends the whole test, not just its case.
        ASSERT_NE(row, nullptr) << c.command;
        const bool ran = RunViewCommand(m_state, *row, host);
        // The variant belongs in the label because 33105 and 33023 each appear twice, with a
        // different target mode for each logger variant.
        const std::string label = std::to_string(c.command) + " variant " + std::to_string(c.variant);
        EXPECT_EQ(ran, c.expectedMode >= 0) << label;
        EXPECT_EQ(m_state.display.displayMode, c.expectedMode >= 0 ? c.expectedMode : 99) << label;
        EXPECT_EQ(m_state.display.activeChannel, c.expectedActive) << label;
        // A command that runs switches the logic scope off, whatever its target mode; a refused
        // one must leave the flag at 1.
        EXPECT_EQ(m_state.painters.logicScopeOn, ran ? 0 : 1) << label;
        EXPECT_EQ(m_state.document.processedDataFlags[1] == 0, c.fitCleared) << label;
        EXPECT_EQ(m_state.painters.fitResult.equationShown == 0 && m_state.painters.fitResult.equationLine1.empty() &&
                      m_state.painters.fitResult.equationLine2.empty(),
                  c.fitCleared)
            << label;
        EXPECT_EQ(m_state.interaction.mouseState.armed == 1 && m_state.interaction.mouseState.nextIsFirst == 1 &&
                      m_state.interaction.mouseState.measurementDone == 0,
                  c.measurementReset)
            << label;
        // Only the meter views drop the time selection.
        EXPECT_EQ(m_state.interaction.mouseState.selectionSet == 0, ran && (c.command == 33105 || c.command == 33023))
            << label;
        // Compares the whole sequence, so an extra, missing or misplaced call fails. For 33023 the
        // plot has to be cleared before the repaint, or the new picture would be wiped.
        EXPECT_EQ(host.calls, c.calls) << label;
    }
}

// A null result from FindViewCommand is what separates these commands from the table's rows.
TEST_F(ViewCommandsTest, OnlyTheCommonStepCommandsAreRows) {
    // These have handlers of their own: chemistry set-up 18, the A and B views, the processed channels,
    // the data table and the title.
    for (int command : {33236, 33266, 33267, 33268, 33263, 33147, 33193}) EXPECT_EQ(FindViewCommand(command), nullptr);
}

// Sets the fields one rule depends on and asks that rule for its check mark. Rules marked by
// channel number count from 1 while the arrays count from 0, so ZeroArmed<3> and Smoothing<3> look
// at element 2.
TEST_F(ViewCommandsTest, CheckMarkRules) {
    using namespace command_rules;
    struct Case {
        const char* what;
        // The closure captures the fixture, not a copy of the state. It stays valid because
        // m_state is assigned a new value for each case and remains the same object.
        std::function<void()> set;
        CommandRule rule;
        bool checked;
    };
    const std::vector<Case> cases = {
        {"mode 2", [this] { m_state.display.displayMode = DisplayMode::Channel1; }, ShowsMode<DisplayMode::Channel1>,
         true},
        {"mode 3", [this] { m_state.display.displayMode = DisplayMode::Channel2; }, ShowsMode<DisplayMode::Channel1>,
         false},
        {"mode 51", [this] { m_state.display.displayMode = DisplayMode::DigitalChannel1; },
         ShowsMode<DisplayMode::DigitalChannel1>, true},
        {"meters of the USB-logger variant", [this] { m_state.display.displayMode = DisplayMode::LoggerDigitalMeters; },
         ShowsDigitalMeters, true},
        {"meters", [this] { m_state.display.displayMode = DisplayMode::DigitalMeters; }, ShowsDigitalMeters, true},
        {"multi scope", [this] { m_state.display.displayMode = DisplayMode::LoggerMultiScope; }, ShowsMultiScope, true},
        {"three strips", [this] { m_state.display.displayMode = DisplayMode::ThreeSeparate; }, ShowsThreeStrips, true},
        {"logic scope is mode 12 too",
         [this] {
             m_state.display.displayMode = DisplayMode::ThreeSeparate;
             m_state.painters.logicScopeOn = 1;
         },
         ShowsThreeStrips, false},
        {"logic scope",
         [this] {
             // The same state as in the case before, asked of the other rule: in mode 12 the logic
             // flag decides which of the two items carries the mark.
             m_state.display.displayMode = DisplayMode::ThreeSeparate;
             m_state.painters.logicScopeOn = 1;
         },
         ShowsLogicScope, true},
        {"A and B separate", [this] { m_state.display.displayMode = DisplayMode::ChannelsAAndBSeparate; },
         ShowsMode<DisplayMode::ChannelsAAndBSeparate>, true},
        {"kinematics off below zero", [this] { m_state.tools.kinematicsGraphMode = -1; }, KinematicsGraph, false},
        {"kinematics on", [this] { m_state.tools.kinematicsGraphMode = 2; }, KinematicsGraph, true},
        {"zoom in", [this] { m_state.interaction.mouseState.zoomInTool = 1; }, ZoomInTool, true},
        {"zoom out off", [this] { m_state.interaction.mouseState.zoomInTool = 1; }, ZoomOutTool, false},
        {"coordinates", [this] { m_state.interaction.mouseState.showCoordinates = 1; }, GraphCoordinates, true},
        {"hum strong", [this] { m_state.files.humFilterLevel = 3; }, HumRemovalIs<3>, true},
        {"hum off", [this] { m_state.files.humFilterLevel = 3; }, HumRemovalIs<0>, false},
        {"thick", [this] { m_state.painters.thickTraces = 1; }, ThickPen, true},
        {"standard", [this] { m_state.painters.thickTraces = 1; }, StandardPen, false},
        {"refresh low", [this] { m_state.files.refreshHigh = 0; }, RefreshLow, true},
        {"grid", [this] { m_state.painters.showGrid = 1; }, Grid, true},
        {"statistics", [this] { m_state.painters.autoStatistics = 0; }, AutoStatistics, false},
        {"USB input KSL/mini",
         [this] {
             // The input type alone does not settle the item. With usbInput 1 this one is checked,
             // while 0 on the same input type checks the soundcard box tested at the end.
             m_state.acquisition.inputType = InputType::UsbLogger;
             m_state.acquisition.usbInput = 1;
         },
         UsbLoggerInput, true},
        {"zero channel 3", [this] { m_state.loggerServices.zeroArmed[2] = 1; }, ZeroArmed<3>, true},
        {"smooth channel 3", [this] { m_state.acquisition.channelSmoothing[2] = 1; }, Smoothing<3>, true},
        {"stereo", [this] { m_state.files.monoFlag = 0; }, Stereo, true},
    };
    for (const Case& c : cases) {
        // Starts from defaults, so a mark can come only from the fields the case sets. Otherwise
        // the thick-pen flag of one case, say, would still be set in the next.
        m_state = ProgramState{};
        c.set();
        EXPECT_EQ(c.rule(m_state, {}), c.checked) << c.what;
    }
    // The document's flags come from the caller.
    EXPECT_TRUE(SaveWithSettings(m_state, DocumentCommandFlags{false, true}));
    // The same flags give true for saving and false for opening, which shows that the two rules
    // read different members and that the second member belongs to saving.
    EXPECT_FALSE(OpenWithSettings(m_state, DocumentCommandFlags{false, true}));
    // "qLinker ..." is checked for the box on the soundcard.
    m_state = ProgramState{};
    m_state.acquisition.inputType = InputType::UsbLogger;
    m_state.acquisition.usbInput = 0;
    EXPECT_TRUE(QlinkerOnSoundcard(m_state, {}));
    m_state.acquisition.usbInput = 1;
    EXPECT_FALSE(QlinkerOnSoundcard(m_state, {}));
}

// --- Best Y-Scale ---

TEST_F(ViewCommandsTest, VisibleSampleCountIsTheChannelsShareOfTheRecord) {
    // The expected values follow count x span / whole, capped at count: 10000 x 1 / 10 gives 1000,
    // while 1000 x 2000 / 1000 would give 2000 and is cut to 1000. A whole of 0 cannot be divided
    // by and yields the full count.
    struct Case {
        int count;
        double span, whole;
        int expected;
    };
    const std::vector<Case> cases = {
        {1000, 1000, 1000, 1000},                          // a 1 s record, whole
        {2000, 2000, 2000, 2000},                          // 2 s: the whole record, not twice the buffer
        {5000, 5000, 5000, 5000}, {10000, 10, 10, 10000},  // a 10 s record counted in seconds: all of it, not 1 %
        {10000, 1, 10, 1000},                              // a tenth of it on screen
        {1000, 2000, 1000, 1000},                          // never past the buffer
        {1000, 1000, 0, 0},                                // no record span
        {0, 1000, 1000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VisibleSampleCount(c.count, c.span, c.whole), c.expected)
            << c.count << " " << c.span << " " << c.whole;
}

// Tries the unit groups in order of preference: all three channels, then 1 with 2, 2 with 3, and 1
// with 3. Three equal units with only two channels fall through to the pair, and an empty group
// means that nothing can be compared.
TEST_F(ViewCommandsTest, DataComparisonGroups) {
    struct Case {
        std::array<std::string, 3> units;
        int channels;
        std::vector<int> group;
    };
    const std::vector<Case> cases = {
        {{"V", "V", "V"}, 3, {1, 2, 3}},  // a
        {{"V", "V", "V"}, 2, {1, 2}},     // b: a needs three channels
        {{"V", "V", "A"}, 3, {1, 2}},     // b
        {{"A", "V", "V"}, 3, {2, 3}},     // c
        {{"V", "A", "V"}, 3, {1, 3}},     // d
        {{"V", "A", "V"}, 2, {}},         // d needs three channels
        {{"V", "v", "A"}, 3, {}},         // e: units are case-sensitive
        {{"V", "v", "V"}, 3, {1, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataComparisonGroup(c.units, c.channels), c.group)
            << c.units[0] << c.units[1] << c.units[2] << " " << c.channels;
}

class BestYScaleTest : public ViewCommandsTest {
protected:
    void SetUp() override {
        ViewCommandsTest::SetUp();
        m_state = ProgramState{
            .acquisition = {.inputType = InputType::SoundSensor},  // soundcard: a code is code / 32767 units
            .document = {.channelCount = 3}};
        // The span on screen equals the whole record, so all 100 samples count until a test
        // narrows the span.
        m_state.display.timeBaseSteps[0] = 1000;
        m_state.display.channelTimeSpan[0] = 1000;
        m_state.painters.channelStartSample.fill(0);
        m_state.painters.channelAmpDivTable.fill({0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f});
        // Each channel gets a sensor of its own, 100 to 103, so a test can change one channel's
        // unit or remove its sensor without touching the others.
        for (int c = 0; c < 4; ++c) {
            m_state.acquisition.channelSensor[static_cast<size_t>(c)] = 100 + c;
            m_state.sensors.sensorMin[static_cast<size_t>(100 + c)] = -1;
            m_state.sensors.sensorMax[static_cast<size_t>(100 + c)] = 1;
            m_state.sensors.sensorUnit[static_cast<size_t>(100 + c)] = "V";
        }
        // With zeros everywhere else, 0 is part of each channel's range: a single spike of 3277
        // gives 0 to 0.1, not a range around 0.1.
        for (auto& b : m_buffers) b.assign(100, 0);
    }
    // Takes the channel count from the document at the time of the call, so a test must set
    // channelCount before it calls this.
    BestYScaleInputs Inputs() {
        BestYScaleInputs in;
        for (size_t c = 0; c < 4; ++c) in.buffers[c] = m_buffers[c];
        in.displayCount = 100;
        in.acquired = 100;
        in.channelCount = m_state.document.channelCount;
        return in;
    }
    // The step and position ChooseBestYScale gives channel 1 for lo..hi, the globals left as they were.
    std::pair<int, int> Expected(double lo, double hi) {
        // ChooseBestYScale writes its answer into these three arrays. They are saved and put back
        // so that the call under test starts without the right answer already in place, which
        // would let it pass by doing nothing.
        const auto step = m_state.painters.channelAmpStep;
        const auto code = m_state.display.channelAmpCode;
        const auto slider = m_state.painters.channelSliderPos;
        ChooseBestYScale(m_state, 1, lo, hi);
        const std::pair<int, int> result{m_state.painters.channelAmpStep[0], m_state.painters.channelSliderPos[0]};
        m_state.painters.channelAmpStep = step;
        m_state.display.channelAmpCode = code;
        m_state.painters.channelSliderPos = slider;
        return result;
    }
    std::array<std::vector<int16_t>, 4> m_buffers;
};

TEST_F(BestYScaleTest, ComparisonTakesTheGroupsWidestRangeWhicheverChannelHoldsIt) {
    m_buffers[0][10] = 3277;   // channel 1: 0 .. 0.1
    m_buffers[1][20] = 6553;   // channel 2: 0 .. 0.2
    m_buffers[2][30] = -9830;  // channel 3: -0.3 .. 0, the group's minimum
    // The lowest value comes from channel 3 and the highest from channel 2, so the range of -0.3
    // to 0.2 belongs to no single channel. Scaling from channel 1 alone would give 0 to 0.1.
    const auto expected = Expected(-9830 / 32767.0, 6553 / 32767.0);
    ASSERT_TRUE(ApplyBestYScaleForComparison(m_state, Inputs()));
    for (size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(m_state.painters.channelAmpStep[c], expected.first) << c;
        EXPECT_EQ(m_state.painters.channelSliderPos[c], expected.second) << c;
        EXPECT_EQ(m_state.display.channelAmpCode[c], m_state.display.channelAmpCode[0]) << c;
    }
}

TEST_F(BestYScaleTest, ComparisonWithoutAGroupScalesNothing) {
    // Leaves "V", "v" and "A": no two units are equal, since their case counts.
    m_state.sensors.sensorUnit[101] = "v";
    m_state.sensors.sensorUnit[102] = "A";
    m_buffers[0][10] = 3277;
    // Position 7 marks an untouched slider. It survives only if the refused command writes
    // nothing.
    m_state.painters.channelSliderPos = {7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(ApplyBestYScaleForComparison(m_state, Inputs()));
    EXPECT_EQ(m_state.painters.channelSliderPos[0], 7);
}

TEST_F(BestYScaleTest, EachShownChannelIsScaledOnItsOwn) {
    m_buffers[0][10] = 3277;
    m_buffers[1][20] = -6553;
    m_buffers[2][30] = 9830;
    m_buffers[3][40] = 9830;
    const auto first = Expected(0, 3277 / 32767.0);
    m_state.painters.channelSliderPos = {7, 7, 7, 7, 7, 7};
    // The USB-logger variant takes channel 4 too, when four are shown.
    m_state.acquisition.loggerVariant = 5;
    m_state.document.channelCount = 4;
    ApplyBestYScale(m_state, Inputs());
    EXPECT_EQ(m_state.painters.channelAmpStep[0], first.first);
    EXPECT_EQ(m_state.painters.channelSliderPos[0], first.second);
    // For these channels the test asks only whether they were scaled at all; channel 1 is compared
    // with exact values above.
    for (size_t c = 1; c < 4; ++c) EXPECT_NE(m_state.painters.channelSliderPos[c], 7) << c;
    // In USB input a channel without a sensor keeps its scale; channels past the count too.
    m_state.painters.channelSliderPos = {7, 7, 7, 7, 7, 7};
    m_state.acquisition.inputType = InputType::UsbLogger;
    // Sensor 0 stands for no sensor. Channel 2 still lies within the channel count of 3, so its
    // kept slider is due to the missing sensor, whereas channel 4 is left out by the count.
    m_state.acquisition.channelSensor[1] = 0;
    m_state.document.channelCount = 3;
    ApplyBestYScale(m_state, Inputs());
    EXPECT_EQ(m_state.painters.channelSliderPos[1], 7);
    EXPECT_EQ(m_state.painters.channelSliderPos[3], 7);
    EXPECT_NE(m_state.painters.channelSliderPos[2], 7);
}

TEST_F(BestYScaleTest, OnlyTheVisiblePartCounts) {
    // A 10 s record, a tenth of it on screen from sample 0: the spike at 50 lies off screen.
    m_state.display.timeBaseSteps[0] = 10;
    // One tenth of 100 samples leaves indices 0 to 9 on screen. The spike at 5 counts; the one at
    // 50, which would stretch the range to 0 to 1, does not.
    m_state.display.channelTimeSpan[0] = 1;
    m_buffers[0][5] = 3277;
    m_buffers[0][50] = 32767;
    const auto expected = Expected(0, 3277 / 32767.0);
    m_state.document.channelCount = 1;
    ApplyBestYScale(m_state, Inputs());
    EXPECT_EQ(m_state.painters.channelAmpStep[0], expected.first);
    EXPECT_EQ(m_state.painters.channelSliderPos[0], expected.second);
}

}  // namespace
