// The channel set-ups' rules: the mixed-sensor warning, the logger's rate and duration, the display modes.
#include <gtest/gtest.h>

#include "sensors/sensor_setup_rules.h"

namespace {

// The two arrays run in parallel: groups[i] and positions[i] describe the sensor of one channel,
// and group 0 means the channel is unused.
struct MixCase {
    const char* name;
    std::array<int, 5> groups;
    std::array<int, 5> positions;
    bool warns;
};

// A warning needs two things at once: a large enough sum of weights and at least one warning
// sensor from group 2. Positions 15 and 24 give 20 + 25 = 45 and warn, position 15 alone stays at
// 20 and does not, and group 1 reaches 100 without a warning because none of its sensors can
// trigger one.
TEST(MixedSensorCheck, WarnsOnlyForAHeavyMixWithAWarningSensorOfGroupTwo) {
    const MixCase cases[] = {
        {"group 2 positions 15 (20, warns) and 24 (25): 45", {2, 2, 0, 0, 0}, {15, 24, 0, 0, 0}, true},
        {"group 1 positions 8 and 9 weigh 100 but none warns", {1, 1, 0, 0, 0}, {8, 9, 0, 0, 0}, false},
        {"a warning sensor alone weighs 20", {2, 0, 0, 0, 0}, {15, 0, 0, 0, 0}, false},
        {"group 1 weight counts with a group 2 warning sensor", {2, 1, 0, 0, 0}, {2, 4, 0, 0, 0}, true},
        {"a heavy group 2 sensor that does not warn", {2, 2, 0, 0, 0}, {47, 48, 0, 0, 0}, false},
        {"positions past the tables weigh nothing", {2, 1, 2, 0, 0}, {15, 30, 70, 0, 0}, false},
        {"position 0 of a chosen group is no sensor", {2, 2, 2, 0, 0}, {15, 0, 0, 0, 0}, false},
        {"the fifth channel counts", {2, 0, 0, 0, 2}, {61, 0, 0, 0, 24}, true},
    };
    for (const MixCase& c : cases) {
        // The last argument selects which dialog's weights apply; it changes the weight of group 2
        // position 63, which these cases do not use.
        EXPECT_EQ(MixedSensorsNeedWarning(c.groups, c.positions, true), c.warns) << c.name;
    }
}

// Group 2 position 63 weighs 1 with the flag set and 0 without it. Positions beyond the weighted
// ones, such as 21 in group 1, and groups without weights, such as 3, give 0 instead of failing.
TEST(MixedSensorCheck, TheLastGroupTwoWeightDiffersBetweenTheDialogs) {
    EXPECT_EQ(SensorLoadWeight(2, 63, false), 0);
    EXPECT_EQ(SensorLoadWeight(2, 63, true), 1);
    EXPECT_EQ(SensorLoadWeight(2, 62, true), 5);
    EXPECT_EQ(SensorLoadWeight(1, 21, true), 0);
    EXPECT_EQ(SensorLoadWeight(1, 4, false), 43);
    EXPECT_EQ(SensorLoadWeight(3, 4, false), 0);
}

// Two spaces follow each quoted name, so the last name is also separated from "together" by two.
TEST(MixedSensorCheck, TheQuestionListsTheNamesInQuotes) {
    EXPECT_EQ(MixedSensorWarningText({"ECG", "Voltage"}),
              "You are not recommended to use \n\"ECG\"  \"Voltage\"  together.\nWould you like to continue?");
}

// The codes and types are indexed by channel, with code 0 for an unused one. The expected rate and
// duration are indexes into the logger's choices, not values in Hz or seconds: rate index 12
// stands for 500 Hz in the case of codes 51 and 124.
struct RateCase {
    const char* name;
    std::array<int, 4> codes;
    std::array<int, 4> types;
    bool type99;
    int variant;
    bool fromCalibration;
    int rate;
    int duration;
    int logicMode;
};

// Code 83 is the logic input. The logic mode is 1 to 3 for that many logic inputs alone, 5 when
// one analog sensor joins them and 6 when two do. The same sensors can give different results by
// variant: codes 100 and 61 give rate 12 and duration 0 on variant 5, but rate 4 and duration 7 on
// variant 1.
TEST(LoggerRateChoice, FollowsTheSensorsTheLimitsAndTheLogicInputs) {
    const RateCase cases[] = {
        {"no sensor", {0, 0, 0, 0}, {}, false, 5, false, 3, 0, 0},
        {"one voltage sensor", {61, 0, 0, 0}, {}, false, 5, false, 4, 0, 0},
        {"an unknown code", {700, 0, 0, 0}, {}, false, 5, false, 1, 5, 0},
        {"51 and 124: rate 7 is over 3, so 500 Hz", {51, 124, 0, 0}, {}, false, 5, false, 12, 0, 0},
        {"51 and 124 on a type-99 logger: 6", {51, 124, 0, 0}, {}, true, 5, false, 6, 0, 0},
        {"one fast sensor on a plain logger: 4", {98, 0, 0, 0}, {}, false, 5, false, 4, 2, 0},
        {"one fast sensor on a type-99 logger: 8", {98, 0, 0, 0}, {}, true, 5, false, 8, 2, 0},
        {"three fast sensors on a type-99 logger fall to 1", {98, 83 + 1, 97, 0}, {}, true, 5, false, 1, 2, 0},
        {"the shortest duration wins", {100, 61, 0, 0}, {}, false, 5, false, 12, 0, 0},
        {"a twenty-fold sensor gives rate 2", {61, 0, 0, 0}, {16, 0, 0, 0}, false, 5, false, 2, 0, 0},
        {"one logic input", {83, 0, 0, 0}, {}, false, 5, false, 8, 3, 1},
        {"two logic inputs", {83, 83, 0, 0}, {}, false, 5, false, 6, 3, 2},
        {"three logic inputs", {83, 83, 0, 83}, {}, false, 5, false, 5, 3, 3},
        {"a logic input and one analog", {61, 83, 0, 0}, {}, false, 5, false, 4, 0, 5},
        {"a logic input and two analog", {61, 83, 62, 0}, {}, false, 5, false, 3, 0, 6},
        {"other variants: no sensor", {0, 0, 0, 0}, {}, false, 1, false, 5, 1, 0},
        {"other variants: two sensors limit to 10", {98, 61, 0, 0}, {}, false, 1, false, 10, 0, 0},
        {"other variants: three sensors limit to 8", {98, 61, 62, 0}, {}, false, 1, false, 8, 0, 0},
        {"other variants: a drop counter keeps 7", {100, 61, 0, 0}, {}, false, 1, false, 4, 7, 0},
        {"other variants: the ECG sensor sets 4", {53, 98, 0, 0}, {}, false, 1, false, 4, 2, 0},
        {"variant 4 from the calibration command", {61, 0, 0, 0}, {}, false, 4, true, 4, 2, 0},
    };
    for (const RateCase& c : cases) {
        LoggerRateInput in;
        in.codes = c.codes;
        // A channel with a code gets position 1 and an unused one 0, so codes and positions agree
        // on which channels are in use.
        for (size_t k = 0; k < 4; ++k) in.positions[k] = c.codes[k] != 0 ? 1 : 0;
        in.sensorTypes = c.types;
        in.loggerType99 = c.type99;
        in.loggerVariant = c.variant;
        in.fromCalibration = c.fromCalibration;
        const LoggerRateChoice choice = ChooseLoggerRate(in);
        EXPECT_EQ(choice.rateIndex, c.rate) << c.name;
        EXPECT_EQ(choice.durationIndex, c.duration) << c.name;
        EXPECT_EQ(choice.logicMode, c.logicMode) << c.name;
    }
}

TEST(LoggerRateChoice, RemembersTheOneAnalogChannelBesideLogicInputs) {
    LoggerRateInput in;
    in.codes = {83, 0, 62, 0};
    in.positions = {1, 0, 2, 0};
    const LoggerRateChoice mixed = ChooseLoggerRate(in);
    // The logic channels are flags indexed from 0, while otherChannel is a channel number counted
    // from 1. Code 62 at index 2 is therefore reported as channel 3, which leaves 0 free to mean
    // none.
    EXPECT_EQ(mixed.logicChannels, (std::array<int, 4>{1, 0, 0, 0}));
    EXPECT_EQ(mixed.otherChannel, 3);
    // With two analog channels none is remembered, so nothing is left over from an earlier set-up.
    in.codes = {83, 61, 62, 0};
    in.positions = {1, 1, 2, 0};
    EXPECT_EQ(ChooseLoggerRate(in).otherChannel, 0);
    // Code 97 alone sets the type-99 sensor mark; the input's own loggerType99 is not set in this
    // test.
    in.codes = {97, 0, 0, 0};
    EXPECT_TRUE(ChooseLoggerRate(in).loggerType99Sensor);
}

// The flags are in channel order, so used[0] is channel 1.
struct ModeCase {
    const char* name;
    int mode;
    std::array<bool, 5> used;
    int variant;
    int expected;
};

// Modes 11 and 57 stay whatever sensors are set. Modes 1 and 22 stay or give way to 30 depending
// on channel 3. From mode 5 a single sensor picks its own view, 2, 3 or 4 for channels 1 to 3,
// while two sensors or none give 30.
TEST(SetupDisplayMode, TheBoxSetupKeepsOrChoosesTheView) {
    const struct {
        int mode;
        std::array<bool, 3> sensors;
        int expected;
    } cases[] = {
        {11, {true, false, false}, 11}, {57, {false, false, false}, 57}, {1, {true, false, true}, 30},
        {1, {true, true, false}, 1},    {22, {false, false, true}, 30},  {5, {true, false, false}, 2},
        {5, {false, true, false}, 3},   {5, {false, false, true}, 4},    {5, {true, true, false}, 30},
        {5, {false, false, false}, 30},
    };
    for (const auto& c : cases) EXPECT_EQ(BoxSetupDisplayMode(c.mode, c.sensors), c.expected) << "mode " << c.mode;
}

// Channel 4 is decided ahead of the current view: alone it gives 51, with another channel 56. The
// results differ from the box set-up in places: no channel gives 2 here and 30 there, and mode 1
// with channels 1 and 3 gives 11 here and 30 there.
TEST(SetupDisplayMode, TheLoggerSetupKeepsOrChoosesTheView) {
    const ModeCase cases[] = {
        {"its own multi-scope stays", 32, {true, false, false, false, false}, 5, 32},
        {"channel 4 with another: four channels", 2, {true, false, false, true, false}, 5, 56},
        {"channel 1 alone", 5, {true, false, false, false, false}, 5, 2},
        {"channel 2 alone", 5, {false, true, false, false, false}, 5, 3},
        {"channel 3 alone", 5, {false, false, true, false, false}, 5, 4},
        {"channels 1 and 2", 5, {true, true, false, false, false}, 5, 1},
        {"channels 1 and 3", 5, {true, false, true, false, false}, 5, 11},
        {"three channels overlap stays", 11, {true, false, false, false, false}, 5, 11},
        {"1 and 2 view with channel 3 and another", 1, {true, false, true, false, false}, 5, 11},
        {"1 and 2 view with channel 3 alone", 10, {false, false, true, false, false}, 5, 4},
        {"1 and 2 view without channel 3 stays", 1, {true, false, false, false, false}, 5, 1},
        {"X-Y with channel 3", 21, {true, true, true, false, false}, 5, 30},
        {"X-Y without channel 3 stays", 22, {true, true, false, false, false}, 5, 22},
        {"channel 4 alone", 2, {false, false, false, true, false}, 5, 51},
        {"no channel", 4, {false, false, false, false, false}, 5, 2},
        {"older variant: all three from the 1 and 2 view", 1, {true, true, true, false, false}, 1, 11},
        {"older variant: X-Y with all three", 21, {true, true, true, false, false}, 1, 30},
        {"older variant: no channel", 7, {false, false, false, false, false}, 1, 2},
        {"older variant: channels 2 and 3", 7, {false, true, true, false, false}, 1, 11},
    };
    // The variant matters as well as the channels, so a new rule needs cases for variant 5 and for
    // an older one.
    for (const ModeCase& c : cases) EXPECT_EQ(LoggerSetupDisplayMode(c.mode, c.used, c.variant), c.expected) << c.name;
}

}  // namespace
