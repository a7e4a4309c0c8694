// The shared globals hold their load-time values, and one call restores them all.
#include <gtest/gtest.h>

#include <memory>

#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/control_panel_option.h"
#include "state/display_state.h"
#include "state/logger_control_state.h"
#include "state/logger_service_state.h"
#include "state/sensor_catalogue.h"
#include "state/sound_input_state.h"
#include "state/text_state.h"
#include "shell/app/program.h"

namespace {

// Compares a ProgramState with the values it must have at load time, field by field. The tests
// reach that state in two ways, by creating a fresh object and by assigning ProgramState{} over a
// changed one, and both must give the same result. Some tests compare whole states with ==
// instead, which also covers groups that this list leaves out. The last test reads the constant
// label tables, which are not part of the state.
void CheckLoadTimeValues(const ProgramState& state) {
    EXPECT_EQ(state.display.displayMode, DisplayMode::DualOverlap);
    EXPECT_EQ(state.acquisition.inputType, InputType::SoundSensor);
    EXPECT_EQ(state.acquisition.loggerVariant, 5);
    EXPECT_EQ(state.acquisition.acqSettings[9], 24000);
    EXPECT_EQ(state.acquisition.acqSettings[10], 10);
    EXPECT_EQ(state.acquisition.timeBaseIndex, 0);
    EXPECT_EQ(state.acquisition.monitorDuration, 1.0);
    EXPECT_EQ(state.acquisition.soundRate, 44100);
    EXPECT_EQ(state.acquisition.generatorMaxFrequency, 10000);
    EXPECT_EQ(state.acquisition.generatorFrequency, (std::array<int, 2>{500, 500}));
    EXPECT_EQ(state.acquisition.waveformMode, 1);
    EXPECT_EQ(state.display.positionBarRange, 10000);
    // Every scroll position starts at 5000, half of positionBarRange.
    EXPECT_EQ(state.display.channelScrollPos, (std::array<int, 6>{5000, 5000, 5000, 5000, 5000, 5000}));
    EXPECT_EQ(state.display.channelTimeSpan, (std::array<float, 6>{1000, 1000, 1000, 1000, 1000, 1000}));
    // Compared with the other array and not with numbers, so the two spans must start equal.
    EXPECT_EQ(state.display.channelTimeSpanAlt, state.display.channelTimeSpan);
    EXPECT_EQ(state.display.channelAmpCode, (std::array<int, 6>{1600, 1600, 1600, 1600, 1600, 1600}));
    EXPECT_EQ(state.display.plotWithPoints, 1);
    EXPECT_EQ(state.display.plotWithLines, 1);
    // The same 24000 is held in acqSettings[9]; the two are separate fields and must be changed
    // together to start alike.
    EXPECT_EQ(state.acquisition.inputSetupRate, 24000);
    EXPECT_EQ(state.display.labelFontHeight, 10);
    EXPECT_EQ(state.display.timeBaseSteps, (std::array<double, 10>{1000, 500, 200, 100, 50, 20, 10, 5, 2, 1}));
    // A global table outside ProgramState, so assigning a fresh state does not restore it. Its
    // first and largest step, 1600, is the amplitude code that each channel starts with.
    EXPECT_EQ(g_AmpDivSteps, (std::array<int, 6>{1600, 800, 400, 160, 80, 40}));
    EXPECT_EQ(state.display.scopeColors[kColorBackground], MakeRgb(0, 80, 150));
    EXPECT_EQ(state.display.scopeColors[kColorGrid], MakeRgb(108, 108, 108));
    EXPECT_EQ(state.display.scopeColors[kColorChannel2], MakeRgb(255, 0, 0));
    EXPECT_EQ(state.display.scopeColors[kColorXY21], MakeRgb(255, 128, 64));
    EXPECT_EQ(state.display.scopeColors[kColorExtraTrace], MakeRgb(255, 150, 60));
    EXPECT_EQ(state.display.scopeColors[kColorInnerRect], MakeRgb(0, 51, 98));
    EXPECT_EQ(state.display.scopeColors[kColorObservationScreen], MakeRgb(0, 0, 0));
    // Starts with the same colour as the background but is stored apart, so recolouring one leaves
    // the other as it was.
    EXPECT_EQ(state.display.meterPanelColor, MakeRgb(0, 80, 150));
    // A high index stands for the whole catalogue, which has no names until they are loaded.
    EXPECT_TRUE(state.sensors.sensorName[578].empty());
    EXPECT_TRUE(state.acquisition.dataFolder.empty());
    EXPECT_EQ(state.texts.graphComments[9].text, "");
}

// A whole ProgramState is large (the sensor catalogue holds thousands of names), so the tests keep their
// copies on the heap.
TEST(LoadTimeDefaultsTest, GlobalsStartWithTheirLoadTimeValues) {
    // The temporary owner lives until the end of the full expression, so the reference stays valid
    // during the call.
    CheckLoadTimeValues(*std::make_unique<ProgramState>());
}

TEST(LoadTimeDefaultsTest, RestoreUndoesEveryChange) {
    // Designated initializers must follow the order in which the members are declared; display,
    // acquisition and texts are in that order.
    auto state = std::make_unique<ProgramState>(ProgramState{.display = {.displayMode = DisplayMode::Channel1},
                                                             .acquisition = {.dataFolder = "/x"},
                                                             .texts = {.graphCommentCount = 3}});
    // usbInput and graphCommentCount are not covered by CheckLoadTimeValues, which is why both are
    // checked separately after the restore.
    state->acquisition.usbInput = 1;
    state->display.scopeColors[kColorBackground] = 0;
    state->display.channelScrollPos[3] = 1;
    state->sensors.sensorName[578] = "Temperature";
    state->texts.graphComments[9].text = "note";
    *state = ProgramState{};
    CheckLoadTimeValues(*state);
    EXPECT_EQ(state->acquisition.usbInput, 0);
    EXPECT_EQ(state->texts.graphCommentCount, 0);
}

TEST(LoadTimeDefaultsTest, RestoreReachesTheAcquisitionParts) {
    auto state = std::make_unique<ProgramState>();
    // Any value other than 9999 would do; 0 shows that the restore brings back the default and
    // does not simply clear the memory.
    state->bufferCycle.decimationCounter = 0;
    *state = ProgramState{};
    EXPECT_EQ(state->bufferCycle.decimationCounter, 9999);
}

// The program's one instance starts fresh.
TEST(ProgramStateTest, TheProgramStartsWithAFreshState) {
    const auto fresh = std::make_unique<ProgramState>();
    // Holds only while nothing in this process has changed the program's instance, so a test that
    // writes to Program() has to put it back.
    EXPECT_TRUE(Program() == *fresh);
    // The settings that the file and quick-settings keys set later start cleared.
    EXPECT_EQ(fresh->files.refreshHigh, 0);
    EXPECT_EQ(fresh->quickSettings.refreshLowDivider, 0);
}

TEST(ProgramStateTest, AFreshStateHoldsTheLoadTimeValues) {
    const auto fresh = std::make_unique<ProgramState>();
    EXPECT_EQ(fresh->display.displayMode, DisplayMode::DualOverlap);
    EXPECT_EQ(fresh->display.timeBaseSteps, (std::array<double, 10>{1000, 500, 200, 100, 50, 20, 10, 5, 2, 1}));
    EXPECT_EQ(fresh->display.channelAmpCode, (std::array<int, 6>{1600, 1600, 1600, 1600, 1600, 1600}));
    EXPECT_EQ(fresh->display.scopeColors[kColorBackground], MakeRgb(0, 80, 150));
    EXPECT_EQ(fresh->display.scopeColors[kColorInnerRect], MakeRgb(0, 51, 98));
    EXPECT_EQ(fresh->display.meterPanelColor, MakeRgb(0, 80, 150));
    EXPECT_EQ(fresh->acquisition.acqSettings[9], 24000);
    EXPECT_EQ(fresh->acquisition.loggerVariant, 5);
    // The f suffix matters: 0.05 has no exact binary form, and the nearest float differs from the
    // nearest double.
    EXPECT_EQ(fresh->painters.channelAmpDivTable[5][2], 0.05f);
    // 2.5 is exact in binary, so it needs no such care.
    EXPECT_EQ(fresh->painters.logicThreshold[5], 2.5);
    EXPECT_EQ(fresh->bufferCycle.decimationCounter, 9999);
    // The sensor catalogue is empty until the sensor files are read; the user points have a slot per code.
    EXPECT_TRUE(fresh->sensors.sensorName[578].empty());
    // The count is cast to size_t so that the comparison is not between signed and unsigned.
    EXPECT_EQ(fresh->sensorFiles.userPoints.size(), static_cast<size_t>(kSensorCodeCount));
}

TEST(ProgramStateTest, AssigningAFreshStateRestoresEveryGroup) {
    auto held = std::make_unique<ProgramState>();
    ProgramState& state = *held;
    // Changes at least one field in each of five groups: display, sensors, files, bufferCycle and
    // painters. A group that the assignment missed would make the comparison with the fresh state
    // fail.
    state.display.displayMode = DisplayMode::OriginalAndProcessedOverlap;
    state.display.scopeColors[kColorGrid] = 0;
    state.sensors.sensorName[12] = "Voltage";
    state.sensors.sensorMax[12] = 10;
    state.files.refreshHigh = 1;
    state.bufferCycle.decimationCounter = 3;
    state.painters.fitResult.coefficients = {1, 2};
    // Assigns into the same object, so the reference, and any other reference to this state, sees
    // the restored values.
    state = ProgramState{};
    const auto fresh = std::make_unique<ProgramState>();
    EXPECT_TRUE(state == *fresh);
    EXPECT_EQ(state.display.displayMode, DisplayMode::DualOverlap);
    EXPECT_EQ(state.display.scopeColors[kColorGrid], MakeRgb(108, 108, 108));
    EXPECT_TRUE(state.sensors.sensorName[12].empty());
}

TEST(ProgramStateTest, ATestBuildsTheStateItNeedsInOneExpression) {
    // A group that is only partly named keeps the defaults of its other members: display sets two
    // fields here, yet its time base steps and colours are the usual ones.
    auto held = std::make_unique<ProgramState>(
        ProgramState{.display = {.displayMode = DisplayMode::Channel1VsChannel2, .activeChannel = 2},
                     .acquisition = {.inputType = InputType::UsbLogger}});
    ProgramState& state = *held;
    EXPECT_EQ(state.display.displayMode, DisplayMode::Channel1VsChannel2);
    EXPECT_EQ(state.display.activeChannel, 2);
    EXPECT_EQ(state.acquisition.inputType, InputType::UsbLogger);
    // What the expression leaves out keeps its load-time value.
    EXPECT_EQ(state.display.timeBaseSteps[0], 1000);
    EXPECT_EQ(state.display.scopeColors[kColorBackground], MakeRgb(0, 80, 150));
    EXPECT_EQ(state.acquisition.soundRate, 44100);
    state = ProgramState{};
    EXPECT_EQ(state.display.displayMode, DisplayMode::DualOverlap);
    EXPECT_EQ(state.acquisition.inputType, InputType::SoundSensor);
}

TEST(LoadTimeDefaultsTest, LabelsByDurationIndex) {
    // The tables hold C strings, so the contents are compared, not the pointers. The unit changes
    // between 14 and 15, well after the label "1 hour" at 11. Index 18, "10 days", is the same
    // index that KslDurationIndex gives for 864000 seconds.
    EXPECT_STREQ(g_TimeUnitLabels[2], "ms");
    EXPECT_STREQ(g_TimeUnitLabels[3], "s");
    EXPECT_STREQ(g_TimeUnitLabels[14], "s");
    EXPECT_STREQ(g_TimeUnitLabels[15], "min");
    EXPECT_STREQ(g_DurationLabels[0], "1 sec");
    EXPECT_STREQ(g_DurationLabels[11], "1 hour");
    EXPECT_STREQ(g_DurationLabels[18], "10 days");
}

}  // namespace
