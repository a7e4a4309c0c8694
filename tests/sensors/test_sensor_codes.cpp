// The group code of a sensor: the inverse of the logger's slot numbering.
#include <gtest/gtest.h>

#include <span>

#include "sensors/sensor_codes.h"
#include "state/sensor_catalogue.h"

namespace {

TEST(SensorCodes, GroupTimes256PlusPositionOverGroupsOneToTwelve) {
    struct Case {
        const char* what;
        int slot;  // group x 300 + position, 0 for none
        int expected;
    };
    const Case cases[] = {
        {"group 1 position 5", 1 * 300 + 5, 256 + 5},  {"group 12 position 299", 12 * 300 + 299, 12 * 256 + 299},
        {"group 0 is never searched", 0 * 300 + 5, 0}, {"group 13's slots do not exist", 0, 0},
        {"position 0 never matches", 3 * 300 + 0, 0},
    };
    for (const Case& c : cases) {
        SensorCatalogue sensors{};
        if (c.slot) sensors.sensorCodeBySlot[c.slot] = 578;
        EXPECT_EQ(SensorIdToGroupCode(sensors.sensorCodeBySlot, 578), c.expected) << c.what;
    }
}

TEST(SensorCodes, LastMatchWinsAndUnknownCodesGiveZero) {
    SensorCatalogue sensors{};
    sensors.sensorCodeBySlot[2 * 300 + 7] = 60;
    sensors.sensorCodeBySlot[4 * 300 + 3] = 60;
    EXPECT_EQ(SensorIdToGroupCode(sensors.sensorCodeBySlot, 60), 4 * 256 + 3);
    EXPECT_EQ(SensorIdToGroupCode(sensors.sensorCodeBySlot, 61), 0);
    // A code of 0 is the empty selection, never a slot.
    EXPECT_EQ(SensorIdToGroupCode(sensors.sensorCodeBySlot, 0), 0);
    // A table shorter than the catalogue's is searched as far as it goes.
    EXPECT_EQ(SensorIdToGroupCode(std::span<const int>(sensors.sensorCodeBySlot).first(4 * 300), 60), 2 * 256 + 7);
}

}  // namespace
