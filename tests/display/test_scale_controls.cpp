// The rules behind the form's scale controls: scroll codes of the three bars, the logger's refused
// time-base steps, the extremes of the visible samples and the Best Y-Scale search.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "display/scale_controls.h"
#include "sensors/channel_codes.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/program_state.h"

namespace {

class ScaleControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_state.sensors.sensorMin[0] = -1;
        m_state.sensors.sensorMax[0] = 1;
        m_state.painters.channelAmpDivTable.fill({0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f});
    }
    ProgramState m_state{};
};

TEST_F(ScaleControlsTest, ScrollCodesOfTheThreeBars) {
    struct Case {
        const char* bar;
        int code, position, thumb, expected;
    };
    const std::vector<Case> cases = {
        {"amplitude", kScrollPageLeft, 0, 0, 0},
        {"amplitude", kScrollPageRight, 20, 0, 20},
        {"amplitude", kScrollLineLeft, 0, 0, 0},
        {"amplitude", kScrollLineRight, 7, 0, 8},
        {"amplitude", kScrollPageRight, 7, 0, 8},
        {"amplitude", kScrollThumbTrack, 7, 13, 13},
        {"amplitude", kScrollThumbPosition, 7, 30, 20},
        {"amplitude", kScrollLeftEnd, 7, 0, 0},
        {"amplitude", kScrollRightEnd, 7, 0, 20},
        {"amplitude", kScrollOther, 7, 3, 7},
        // The sensor box outside USB input: 1 to 150 Hz, a page is 10 Hz.
        {"frequency", kScrollLineLeft, 1, 0, 1},
        {"frequency", kScrollPageLeft, 5, 0, 1},
        {"frequency", kScrollPageRight, 145, 0, 150},
        {"frequency", kScrollPageRight, 100, 0, 110},
        {"frequency", kScrollLeftEnd, 80, 0, 1},
        {"frequency", kScrollRightEnd, 80, 0, 150},
        {"frequency", kScrollThumbTrack, 80, 0, 1},
        // At 0.5 ms/div a page is 2 bar units; at 50 ms/div it is 101.
        {"position 0.5", kScrollPageRight, 5000, 0, 5002},
        {"position 0.5", kScrollPageLeft, 1, 0, 0},
        {"position 50", kScrollPageLeft, 5000, 0, 4899},
        {"position 50", kScrollRightEnd, 5000, 0, 10000},
        {"position 50", kScrollLineRight, 10000, 0, 10000},
        {"position 50", kScrollThumbPosition, 0, 777, 777},
    };
    for (const Case& c : cases) {
        const std::string bar = c.bar;
        int got = -1;
        if (bar == "amplitude") got = AmplitudeBarPosition(c.code, c.position, c.thumb);
        if (bar == "frequency") got = FrequencyBarPosition(c.code, c.position, c.thumb, 150);
        if (bar == "position 0.5") got = PositionBarPosition(c.code, c.position, c.thumb, 0.5);
        if (bar == "position 50") got = PositionBarPosition(c.code, c.position, c.thumb, 50);
        EXPECT_EQ(got, c.expected) << c.bar << " code " << c.code << " at " << c.position;
    }
}

TEST_F(ScaleControlsTest, PositionBarStartAndAnEmptySpan) {
    EXPECT_FLOAT_EQ(PositionBarStart(1000, 100, 5000, 44100), 900 * 5000 * 44100.0f / (10000 * 1000.0f));
    EXPECT_FLOAT_EQ(PositionBarStart(1000, 1000, 10000, 44100), 0);
    EXPECT_FLOAT_EQ(PositionBarStart(0, 0, 10000, 44100), 0);
}

TEST_F(ScaleControlsTest, LoggerRefusesStepsOfTwoSamplingPeriodsOrLess) {
    m_state.acquisition.inputType = InputType::UsbLogger;
    m_state.acquisition.acqSettings[9] = 10;  // 10 samples per second
    m_state.acquisition.timeBaseIndex = 3;    // a 10 s record in seconds
    m_state.display.timeBaseSteps = {10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01};
    for (int k = 0; k <= 4; ++k) EXPECT_FALSE(TimeBaseStepRefused(m_state, k)) << k;
    for (int k = 5; k <= 9; ++k) EXPECT_TRUE(TimeBaseStepRefused(m_state, k)) << k;
    EXPECT_TRUE(TimeBaseStepRefused(m_state, -1));
    EXPECT_TRUE(TimeBaseStepRefused(m_state, 10));
    // A rate of 0 refuses rather than divides.
    m_state.acquisition.acqSettings[9] = 0;
    EXPECT_TRUE(TimeBaseStepRefused(m_state, 0));
    // The soundcard has no such limit.
    m_state.acquisition.inputType = InputType::SoundSensor;
    EXPECT_FALSE(TimeBaseStepRefused(m_state, 9));
}

TEST_F(ScaleControlsTest, VisibleExtremesCountOnlyPlacesThatHoldData) {
    UpdateChannelScales(m_state);  // the scales RawToPhysical reads below; the search takes the same from the state
    const std::vector<int16_t> buffer = {30000, -30000, 0, 0, 0, 0, 1000, -2000, 3000, 500};
    double lo = 99, hi = 99;
    // Four samples received: places 6 to 9 hold data.
    ASSERT_TRUE(FindVisibleMinMax(m_state, 1, buffer, 0, 10, 10, 4, lo, hi));
    EXPECT_DOUBLE_EQ(lo, RawToPhysical(m_state.acquisition, -2000, 1));
    EXPECT_DOUBLE_EQ(hi, RawToPhysical(m_state.acquisition, 3000, 1));
    // A window that ends before the data: the results stay as the caller set them.
    lo = hi = 99;
    EXPECT_FALSE(FindVisibleMinMax(m_state, 1, buffer, 0, 5, 10, 4, lo, hi));
    EXPECT_EQ(lo, 99);
    EXPECT_EQ(hi, 99);
    // A start that is no number, or a count past the buffer, reads nothing outside it.
    EXPECT_FALSE(FindVisibleMinMax(m_state, 1, buffer, std::nan(""), 10, 10, 4, lo, hi));
    ASSERT_TRUE(FindVisibleMinMax(m_state, 1, buffer, 7.5, 100, 1000, 1000, lo, hi));
    EXPECT_DOUBLE_EQ(hi, RawToPhysical(m_state.acquisition, 3000, 1));
}

TEST_F(ScaleControlsTest, BestYScale) {
    struct Case {
        double lo, hi;
        int step, slider;
    };
    // Sensor range -1 to 1, steps 0.2 to 0.005: the window's centre runs from 1.6 down to -1.58.
    const std::vector<Case> cases = {
        {0, 3, 0, -74},      // 3 / 16 = 0.1875: 0.2 fits; positions -79 to -70
        {0, 10, 0, 33},      // wider than 16 divisions of the coarsest: step 0, no position fits
        {1.9, 2.3, 1, -77},  // 0.05 cannot reach 2.3: the next coarser step does, from -79 to -75
        {-0.01, 0.01, 5, 0},
    };
    for (const Case& c : cases) {
        m_state.painters.channelSliderPos[0] = 33;
        m_state.painters.channelAmpStep[0] = 3;
        ChooseBestYScale(m_state, 1, c.lo, c.hi);
        EXPECT_EQ(m_state.painters.channelAmpStep[0], c.step) << c.lo << ".." << c.hi;
        EXPECT_EQ(m_state.display.channelAmpCode[0], g_AmpDivSteps[static_cast<size_t>(c.step)])
            << c.lo << ".." << c.hi;
        EXPECT_EQ(m_state.painters.channelSliderPos[0], c.slider) << c.lo << ".." << c.hi;
    }
    // Equal ends change nothing.
    m_state.painters.channelAmpStep[0] = 3;
    ChooseBestYScale(m_state, 1, 2, 2);
    EXPECT_EQ(m_state.painters.channelAmpStep[0], 3);
}

}  // namespace
