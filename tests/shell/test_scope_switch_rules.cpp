// The scope switch's logger channel table, its no-sensor check and the photogate check.
#include <gtest/gtest.h>

#include "shell/app/scope_switch_rules.h"

namespace {

int GroupCodeOf(int sensorCode) { return 1000 + sensorCode; }

TEST(LoggerChannelTable, EnablesChannelsWithALiveSensorOnly) {
    LoggerChannelTableInput input;
    input.sensorCodes = {648, 61, 0, 649, 62};
    input.vanished = {false, false, false, false, false};
    const LoggerChannelTable table = BuildLoggerChannelTable(input, GroupCodeOf);
    // The calibration codes leave their channels disabled but not reset; an empty channel is reset.
    EXPECT_EQ(table.enabled, (std::array<bool, 5>{false, true, false, false, true}));
    EXPECT_EQ(table.reset, (std::array<bool, 5>{false, false, true, false, false}));
    EXPECT_EQ(table.activeCount, 2);
    EXPECT_EQ(table.lastChannel, 5);
    EXPECT_EQ(table.mask, 0b10010);
    EXPECT_EQ(table.loggerCodes, (std::array<int, 5>{0, 1061, 0, 0, 1062}));
}

TEST(LoggerChannelTable, AVanishedChannelIsResetAndChannel4FollowsTheInternalSensor) {
    LoggerChannelTableInput input;
    input.sensorCodes = {61, 0, 0, 578, 0};
    input.vanished = {true, false, false, false, false};
    LoggerChannelTable table = BuildLoggerChannelTable(input, GroupCodeOf);
    EXPECT_TRUE(table.reset[0]);
    EXPECT_FALSE(table.enabled[0]);
    EXPECT_TRUE(table.enabled[3]);
    EXPECT_EQ(table.mask, 0b01000);
    EXPECT_EQ(table.lastChannel, 4);

    // With the box's own sensor on channel 4 the channel counts but is not asked of the logger.
    input.internalTemperatureOn = true;
    table = BuildLoggerChannelTable(input, GroupCodeOf);
    EXPECT_TRUE(table.enabled[3]);
    EXPECT_EQ(table.activeCount, 1);
    EXPECT_EQ(table.mask, 0);
    EXPECT_EQ(table.loggerCodes[3], 0);
}

TEST(LoggerChannelTable, NoSensorCheckByVariant) {
    struct Case {
        int variant;
        std::array<int, 5> codes;
        std::array<bool, 5> vanished;
        bool none;
    };
    const Case cases[] = {
        {5, {0, 0, 0, 0, 61}, {}, true},                                  // channel 5 does not count
        {5, {0, 0, 0, 61, 0}, {}, false},                                 // channel 4 does on the delivered variant
        {5, {61, 0, 0, 0, 0}, {true, false, false, false, false}, true},  // a vanished sensor is none
        {3, {0, 0, 0, 61, 0}, {}, true},                                  // other variants look at 1 to 3
        {3, {0, 0, 61, 0, 0}, {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoLoggerSensorSelected(c.variant, c.codes, c.vanished), c.none) << "variant " << c.variant;
    }
}

}  // namespace
