// The small mixer commands and the sliders' scale: slider positions of levels, the slider dialog's start
// levels on a card, the auxiliary input level and the full-scale measurement.
#include <gtest/gtest.h>

#include <vector>

#include "acquisition/gain_controls.h"
#include "acquisition/mixer_control.h"
#include "acquisition/mixer_lines.h"
#include "platform/registry.h"
#include "support/fake_sound_mixer.h"

using namespace testing_support;

namespace {

class GainControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Registry::User().DeleteKey(platform::RegistryRoot::CurrentUser, kMixerSettingsKey);
        platform::Registry::User().SetValue(platform::RegistryRoot::CurrentUser, kMixerSettingsKey, kMixerDeviceValue,
                                            "card");
    }
    void TearDown() override {
        platform::Registry::User().DeleteKey(platform::RegistryRoot::CurrentUser, kMixerSettingsKey);
    }

    FakeMixerDevices m_Devices;
};

TEST(GainSliderScale, LevelsAndPositionsOnTheUpsideDownSlider) {
    struct Case {
        int level, position;
    };
    const Case toPosition[] = {{37, 13},
                               {100, 0},
                               {0, 20},
                               {4, 20},
                               {5, 19},
                               {99, 1},
                               // a missing line's 999 sits at the top, a negative level at the bottom
                               {999, 0},
                               {-1, 20}};
    for (const Case& c : toPosition) EXPECT_EQ(SliderPositionOfLevel(c.level), c.position) << c.level;
    const Case toLevel[] = {{40, 12}, {100, 0}, {0, 20}, {95, 1}, {100, -3}, {0, 25}};
    for (const Case& c : toLevel) EXPECT_EQ(LevelOfSliderPosition(c.position), c.level) << c.position;
}

TEST_F(GainControlsTest, TheSliderDialogsStartLevelsReachTheLinesOfItsMode) {
    FakeMixerCard& card = m_Devices.Add("card", TypicalCard());
    struct Case {
        int mode;
        int microphone;  // percent of Mic's capture range 0..100
        long pcm;        // PCM's playback raw value on 0..31
    };
    // Modes 1 and 2 open the scope path fully; 3 and 4 set it to the scope level; the generator path
    // gets the generator level in all four.
    const Case cases[] = {{1, 100, 9}, {2, 100, 9}, {3, 60, 9}, {4, 60, 9}};
    for (const Case& c : cases) {
        card.Element("Mic").capture.volume = 0;
        card.Element("PCM").playback.volume = 0;
        ApplyGainSliderStart(c.mode, 30, 60);
        EXPECT_EQ(card.Element("Mic").capture.volume, c.microphone) << c.mode;
        EXPECT_EQ(card.Element("PCM").playback.volume, c.pcm) << c.mode;
    }
    // Another mode leaves the card alone.
    card.Element("Mic").capture.volume = 7;
    ApplyGainSliderStart(5, 30, 60);
    EXPECT_EQ(card.Element("Mic").capture.volume, 7);
}

TEST_F(GainControlsTest, TheAuxiliaryInputGoesTo10280OfItsRangeElseTheLineIn) {
    std::vector<FakeMixerElement> elements = TypicalCard();
    elements.push_back({"Line", VolumeSide(0, 31, 0), {}});
    elements.erase(elements.begin() + 2);  // the typical Line without a capture volume
    FakeMixerCard& card = m_Devices.Add("card", elements);
    EXPECT_TRUE(SetAuxInputVolume());
    EXPECT_EQ(card.Element("Line").capture.volume, 5);  // 10280 x 31 / 65535 = 4.86

    card.elements.push_back({"Aux", VolumeSide(-11520, 0, -11520), {}});
    card.Element("Line").capture.volume = 0;
    EXPECT_TRUE(SetAuxInputVolume());
    EXPECT_EQ(card.Element("Aux").capture.volume, -11520 + 1807);
    EXPECT_EQ(card.Element("Line").capture.volume, 0);
}

TEST_F(GainControlsTest, NoAuxiliaryOrLineInputIsAFailure) {
    m_Devices.Add("card", {{"Master", {}, VolumeSide(0, 31, 10)}, {"Capture", VolumeSide(0, 31, 10), {}}});
    EXPECT_FALSE(SetAuxInputVolume());
    platform::Registry::User().SetValue(platform::RegistryRoot::CurrentUser, kMixerSettingsKey, kMixerDeviceValue,
                                        "no card");
    EXPECT_FALSE(SetAuxInputVolume());
}

TEST(FullScale, TwiceTheSpreadOfTheMeansOfEachChannel) {
    // Pairs: channel 1 swings +-1000 and +-3000; channel 2 +-20 measures 80, below 100.
    const std::vector<int16_t> pairs = {1000, 20, -1000, -20, 3000, 20, -3000, -20};
    EXPECT_FLOAT_EQ(MeasureFullScale(pairs, 0), (2000.0f + 2000.0f) * 2.0f);
    EXPECT_FLOAT_EQ(MeasureFullScale(pairs, 1), 65535.0f);
}

TEST(FullScale, SilenceOrOneSignOnlyStoresTheWholeScale) {
    const std::vector<int16_t> silence(64, 0);
    const std::vector<int16_t> positive = {500, 0, 700, 0, 900, 0};
    EXPECT_FLOAT_EQ(MeasureFullScale(silence, 0), 65535.0f);
    EXPECT_FLOAT_EQ(MeasureFullScale(positive, 0), 65535.0f);
    EXPECT_FLOAT_EQ(MeasureFullScale({}, 1), 65535.0f);
}

}  // namespace
