// The duration and rate lists of the auto scope preference dialog.
#include <gtest/gtest.h>

#include "display/scope_preference_lists.h"

namespace {

TEST(PreferenceLists, DurationsByInputAndSensor) {
    const auto sound = PreferenceDurationList(false, false, 5);  // sound sensor: last index 5
    EXPECT_EQ(sound, (std::vector<std::string>{"1 s", "2 s", "5 s", "10 s", "30 s", "1 min"}));
    EXPECT_EQ(PreferenceDurationList(false, false, 4).size(), 5u);  // line input
    EXPECT_TRUE(PreferenceDurationList(false, false, 3).empty());
    EXPECT_EQ(PreferenceDurationList(false, true, 18).size(), 19u);  // no motion test without the logger list

    const auto logger = PreferenceDurationList(true, false, 18);
    ASSERT_EQ(logger.size(), 19u);
    EXPECT_EQ(logger[6], "2 mins");
    EXPECT_EQ(logger.back(), "10 days");
    const auto motion = PreferenceDurationList(true, true, 18);
    ASSERT_EQ(motion.size(), 14u);
    EXPECT_EQ(motion.back(), "5 hours");
}

TEST(PreferenceLists, RatesByVariantSensorAndLoggerKind) {
    const std::array<int, 4> plain = {41, 0, 0, 0};
    const auto ten = PreferenceRateList(5, false, plain, false);
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(ten[4], "500 Hz");
    EXPECT_EQ(ten[9], "16 kHz");
    const auto fifteen = PreferenceRateList(5, false, {41, 0, 83, 0}, false);
    ASSERT_EQ(fifteen.size(), 15u);
    EXPECT_EQ(fifteen[10], "4     kHz");  // the spacing is the list's own
    EXPECT_EQ(fifteen[14], "20   kHz");
    EXPECT_EQ(PreferenceRateList(5, true, plain, false).size(), 15u);  // a high-rate logger
    EXPECT_EQ(PreferenceRateList(3, false, plain, false).size(), 17u);
    const auto restricted = PreferenceRateList(3, false, plain, true);
    ASSERT_EQ(restricted.size(), 13u);
    EXPECT_EQ(restricted.back(), "50   kHz");
}

}  // namespace
