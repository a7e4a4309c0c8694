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
#include "state/program_state.h"

namespace {

void CheckLoadTimeValues() {
    EXPECT_EQ(Program().display.displayMode, DisplayMode::DualOverlap);
    EXPECT_EQ(Program().acquisition.inputType, InputType::SoundSensor);
    EXPECT_EQ(Program().acquisition.loggerVariant, 5);
    EXPECT_EQ(Program().acquisition.acqSettings[9], 24000);
    EXPECT_EQ(Program().acquisition.acqSettings[10], 10);
    EXPECT_EQ(Program().acquisition.timeBaseIndex, 0);
    EXPECT_EQ(Program().acquisition.monitorDuration, 1.0);
    EXPECT_EQ(Program().acquisition.soundRate, 44100);
    EXPECT_EQ(Program().acquisition.generatorMaxFrequency, 10000);
    EXPECT_EQ(Program().acquisition.generatorFrequency, (std::array<int, 2>{500, 500}));
    EXPECT_EQ(Program().acquisition.waveformMode, 1);
    EXPECT_EQ(Program().display.positionBarRange, 10000);
    EXPECT_EQ(Program().display.channelScrollPos, (std::array<int, 6>{5000, 5000, 5000, 5000, 5000, 5000}));
    EXPECT_EQ(Program().display.channelTimeSpan, (std::array<float, 6>{1000, 1000, 1000, 1000, 1000, 1000}));
    EXPECT_EQ(Program().display.channelTimeSpanAlt, Program().display.channelTimeSpan);
    EXPECT_EQ(Program().display.channelAmpCode, (std::array<int, 6>{1600, 1600, 1600, 1600, 1600, 1600}));
    EXPECT_EQ(Program().display.plotWithPoints, 1);
    EXPECT_EQ(Program().display.plotWithLines, 1);
    EXPECT_EQ(Program().acquisition.inputSetupRate, 24000);
    EXPECT_EQ(Program().display.labelFontHeight, 10);
    EXPECT_EQ(Program().display.timeBaseSteps, (std::array<double, 10>{1000, 500, 200, 100, 50, 20, 10, 5, 2, 1}));
    EXPECT_EQ(g_AmpDivSteps, (std::array<int, 6>{1600, 800, 400, 160, 80, 40}));
    EXPECT_EQ(Program().display.scopeColors[kColorBackground], MakeRgb(0, 80, 150));
    EXPECT_EQ(Program().display.scopeColors[kColorGrid], MakeRgb(108, 108, 108));
    EXPECT_EQ(Program().display.scopeColors[kColorChannel2], MakeRgb(255, 0, 0));
    EXPECT_EQ(Program().display.scopeColors[kColorXY21], MakeRgb(255, 128, 64));
    EXPECT_EQ(Program().display.scopeColors[kColorExtraTrace], MakeRgb(255, 150, 60));
    EXPECT_EQ(Program().display.scopeColors[kColorInnerRect], MakeRgb(0, 51, 98));
    EXPECT_EQ(Program().display.scopeColors[kColorObservationScreen], MakeRgb(0, 0, 0));
    EXPECT_EQ(Program().display.meterPanelColor, MakeRgb(0, 80, 150));
    EXPECT_TRUE(Program().sensors.sensorName[578].empty());
    EXPECT_TRUE(Program().acquisition.dataFolder.empty());
    EXPECT_EQ(Program().texts.graphComments[9].text, "");
}

TEST(LoadTimeDefaultsTest, GlobalsStartWithTheirLoadTimeValues) { CheckLoadTimeValues(); }

TEST(LoadTimeDefaultsTest, RestoreUndoesEveryChange) {
    Program() = ProgramState{.display = {.displayMode = DisplayMode::Channel1},
                             .acquisition = {.dataFolder = "/x"},
                             .texts = {.graphCommentCount = 3}};
    Program().acquisition.usbInput = 1;
    Program().display.scopeColors[kColorBackground] = 0;
    Program().display.channelScrollPos[3] = 1;
    Program().sensors.sensorName[578] = "Temperature";
    Program().texts.graphComments[9].text = "note";
    Program() = ProgramState{};
    CheckLoadTimeValues();
    EXPECT_EQ(Program().acquisition.usbInput, 0);
    EXPECT_EQ(Program().texts.graphCommentCount, 0);
}

TEST(LoadTimeDefaultsTest, RestoreReachesTheAcquisitionParts) {
    Program().bufferCycle.decimationCounter = 0;
    Program() = ProgramState{};
    EXPECT_EQ(Program().bufferCycle.decimationCounter, 9999);
}

// A whole ProgramState is large (the sensor catalogue holds thousands of names), so the tests keep their
// copies on the heap.
TEST(ProgramStateTest, TheProgramStartsWithAFreshState) {
    const auto fresh = std::make_unique<ProgramState>();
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
    EXPECT_EQ(fresh->painters.channelAmpDivTable[5][2], 0.05f);
    EXPECT_EQ(fresh->painters.logicThreshold[5], 2.5);
    EXPECT_EQ(fresh->bufferCycle.decimationCounter, 9999);
    // The sensor catalogue is empty until the sensor files are read; the user points have a slot per code.
    EXPECT_TRUE(fresh->sensors.sensorName[578].empty());
    EXPECT_EQ(fresh->sensorFiles.userPoints.size(), static_cast<size_t>(kSensorCodeCount));
}

TEST(ProgramStateTest, AssigningAFreshStateRestoresEveryGroup) {
    ProgramState& state = Program();
    state.display.displayMode = DisplayMode::OriginalAndProcessedOverlap;
    state.display.scopeColors[kColorGrid] = 0;
    state.sensors.sensorName[12] = "Voltage";
    state.sensors.sensorMax[12] = 10;
    state.files.refreshHigh = 1;
    state.bufferCycle.decimationCounter = 3;
    state.painters.fitResult.coefficients = {1, 2};
    Program() = ProgramState{};
    const auto fresh = std::make_unique<ProgramState>();
    EXPECT_TRUE(Program() == *fresh);
    EXPECT_EQ(state.display.displayMode, DisplayMode::DualOverlap);
    EXPECT_EQ(state.display.scopeColors[kColorGrid], MakeRgb(108, 108, 108));
    EXPECT_TRUE(state.sensors.sensorName[12].empty());
}

TEST(ProgramStateTest, ATestBuildsTheStateItNeedsInOneExpression) {
    Program() = ProgramState{.display = {.displayMode = DisplayMode::Channel1VsChannel2, .activeChannel = 2},
                             .acquisition = {.inputType = InputType::UsbLogger}};
    const ProgramState& state = Program();
    EXPECT_EQ(state.display.displayMode, DisplayMode::Channel1VsChannel2);
    EXPECT_EQ(state.display.activeChannel, 2);
    EXPECT_EQ(state.acquisition.inputType, InputType::UsbLogger);
    // What the expression leaves out keeps its load-time value.
    EXPECT_EQ(state.display.timeBaseSteps[0], 1000);
    EXPECT_EQ(state.display.scopeColors[kColorBackground], MakeRgb(0, 80, 150));
    EXPECT_EQ(state.acquisition.soundRate, 44100);
    Program() = ProgramState{};
    EXPECT_EQ(state.display.displayMode, DisplayMode::DualOverlap);
    EXPECT_EQ(state.acquisition.inputType, InputType::SoundSensor);
}

TEST(LoadTimeDefaultsTest, LabelsByDurationIndex) {
    EXPECT_STREQ(g_TimeUnitLabels[2], "ms");
    EXPECT_STREQ(g_TimeUnitLabels[3], "s");
    EXPECT_STREQ(g_TimeUnitLabels[14], "s");
    EXPECT_STREQ(g_TimeUnitLabels[15], "min");
    EXPECT_STREQ(g_DurationLabels[0], "1 sec");
    EXPECT_STREQ(g_DurationLabels[11], "1 hour");
    EXPECT_STREQ(g_DurationLabels[18], "10 days");
}

}  // namespace
