// The painters draw the state they are given and change none of it: what they compute comes back in
// their result, the same for the same state.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "painter_test_fixture.h"
#include "state/interaction_state.h"
#include "state/text_state.h"
#include "state/program_state.h"

namespace {

using namespace painter_testing;

// Every piece of program state a paint used to write, as text.
std::string PaintedState(const ProgramState& state) {
    std::ostringstream out;
    auto list = [&out](const char* name, const auto& values) {
        out << name << ":";
        for (const auto& v : values) out << " " << v;
        out << "\n";
    };
    list("colours", state.display.scopeColors);
    list("visible min", state.painters.channelVisibleMin);
    list("visible max", state.painters.channelVisibleMax);
    list("groups", state.painters.channelGroupIndex);
    const LastReadouts& r = state.interaction.lastReadouts;
    out << "panel " << state.display.meterPanelColor << " axis " << state.painters.axisLeftTime << " "
        << state.painters.axisRightTime << " stats " << state.painters.statsPeakToPeak << " "
        << state.painters.frequencyEstimate << " clear " << state.painters.clearXYPending << " readouts "
        << r.timeDifference << " " << r.valueDifference << " " << r.horizontalDifference << " " << r.pointX1 << " "
        << r.pointY1 << " " << r.pointX2 << " " << r.pointY2 << " lines '" << StatisticsLine(state.texts, 6) << "' '"
        << StatisticsLine(state.texts, 7) << "' active " << state.display.activeChannel << " text "
        << state.painters.textMetrics.height << " " << state.painters.textMetrics.averageWidth << " unit '"
        << state.painters.unitDisplayText << "' sweep " << state.painters.averagedChannel << " "
        << state.painters.triggerTrace << " alarms " << state.painters.alarmHighActive << " "
        << state.painters.alarmLowActive << "\n";
    return out.str();
}

class PainterPurityTest : public PainterTest {
protected:
    // A fresh state in the given mode, busy as below, with the logger as input when asked.
    void StartCase(int mode, bool logger) {
        SetUp();
        if (logger) LoggerInput();
        m_state.display.displayMode = ToDisplayMode(mode);
        BusyState();
    }
    // A state that has every painter compute something: alarms raised, statistics on, a complete
    // measurement, a pending X-Y clear.
    void BusyState() {
        m_state.painters.alarmHighActive = m_state.painters.alarmLowActive = 1;
        m_state.painters.autoStatistics = 1;
        m_state.painters.clearXYPending = 1;
        m_state.painters.measurementPoints = {250, 150, 300, 200};
        m_state.interaction.mouseState.measurementDone = 1;
        m_state.display.scopeColors[kColorObservationScreen] = gfx::Rgb(0, 0, 90);
    }
    struct Paint {
        ScopePaintResult result;
        std::vector<std::string> calls;
    };
    Paint PaintOnce() { return PaintWith(m_state); }
    Paint PaintWith(const ProgramState& state) {
        m_dc.Clear();
        ScopePainter painter(state, m_dc, m_fonts, m_data);
        painter.PaintBackground();
        painter.PaintScope();
        return {painter.Result(), m_dc.Calls()};
    }
    // Another state in everything the painters' helpers read: channel names and quantities, scales and
    // positions, sample-code scaling, the measurement's stage, the statistics lines, the gain tuning and
    // the pair of channels of the A/B views.
    static void ChangeWhatHelpersRead(ProgramState& state) {
        state.sensors.sensorName.fill("Elsewhere");
        state.sensors.sensorMin[0] = -7;
        state.sensors.sensorMax[0] = 3;
        state.sensors.sensorMin[40] = -50;
        state.sensors.sensorMax[40] = 50;
        state.painters.channelAmpStep.fill(3);
        state.painters.channelSliderPos.fill(40);
        state.acquisition.channelScale.fill(1000);
        state.acquisition.channelOffset.fill(500);
        state.interaction.mouseState.measurementDone = 0;
        state.interaction.mouseState.armed = 1;
        state.interaction.mouseState.nextIsFirst = 0;
        state.texts.statisticsTexts.fill("another line");
        state.gainTuning.voiceTuningActive = 1;
        state.painters.channelA = 3;
        state.painters.channelB = 4;
    }
};

TEST_F(PainterPurityTest, APaintOfEveryFamilyChangesNoStateAndRepeatsItself) {
    struct Case {
        int mode;
        bool logger;
    };
    const Case cases[] = {{1, false},  {2, false},  {4, false},  {10, false}, {21, false},
                          {22, false}, {30, false}, {31, false}, {32, true},  {33, true},
                          {55, true},  {57, true},  {65, false}, {66, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.logger ? " logger" : ""));
        StartCase(c.mode, c.logger);
        const std::string before = PaintedState(m_state);
        const Paint first = PaintOnce();
        EXPECT_EQ(PaintedState(m_state), before) << "the paint changed the program's state";
        const Paint second = PaintOnce();
        EXPECT_TRUE(first.result == second.result) << "a second paint computed something else";
        EXPECT_TRUE(first.calls == second.calls) << "a second paint drew something else";
    }
}

// The painter knows only the state it is handed: another state's change reaches none of its helpers.
TEST_F(PainterPurityTest, APainterDrawsFromTheStateItIsGivenNotFromAnother) {
    struct Case {
        int mode;
        bool logger;
        bool helpersShow = true;  // the view draws something the changed helpers compute
    };
    const Case cases[] = {{1, false},  {2, false},  {4, false},         {10, false}, {21, false},
                          {22, false}, {30, false}, {31, false, false}, {32, true},  {33, true},
                          {55, true},  {57, true},  {65, false},        {66, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.logger ? " logger" : ""));
        StartCase(c.mode, c.logger);
        m_state.acquisition.channelScale.fill(3000);
        m_state.acquisition.channelOffset.fill(0);
        m_state.texts.statisticsTexts.fill("a statistics line");
        const ProgramState given = m_state;
        const Paint expected = PaintOnce();

        ChangeWhatHelpersRead(m_state);
        const Paint fromGiven = PaintWith(given);
        EXPECT_TRUE(fromGiven.calls == expected.calls) << "the painter drew something of another state";
        EXPECT_TRUE(fromGiven.result == expected.result) << "the painter computed from another state";
        if (c.helpersShow) {
            EXPECT_FALSE(PaintOnce().calls == expected.calls) << "the changed state draws something else";
        }
    }
}

TEST_F(PainterPurityTest, TheResultCarriesWhatTheViewKeeps) {
    m_state.acquisition.inputType = InputType::LineInput;
    m_state.display.displayMode = DisplayMode::MultiScope;
    BusyState();
    const ScopePaintResult meters = PaintOnce().result;
    EXPECT_TRUE(meters.highAlarmShown && meters.lowAlarmShown);
    EXPECT_EQ(meters.observationScreenColour, gfx::Rgb(0, 0, 0)) << "the meter panels paint the screen black";
    ASSERT_TRUE(meters.channelGroupIndex) << "the soundcard's legend groups";
    EXPECT_EQ((*meters.channelGroupIndex)[0], 1);

    m_state.display.displayMode = DisplayMode::Channel1;
    const ScopePaintResult trace = PaintOnce().result;
    EXPECT_TRUE(trace.axisLeftTime && trace.axisRightTime);
    EXPECT_TRUE(trace.visibleRange[0]);
    EXPECT_TRUE(trace.peakToPeak) << "statistics are on";
    EXPECT_EQ(trace.activeChannel, 0) << "a measurement on view 2 makes channel 1 active";
    EXPECT_TRUE(trace.timeDifference);
    // The view keeps it: the alarms without repeat clear, the rest lands in the state.
    KeepPaintResult(m_state, trace);
    EXPECT_EQ(m_state.painters.alarmHighActive + m_state.painters.alarmLowActive, 0);
    EXPECT_EQ(m_state.painters.axisLeftTime, *trace.axisLeftTime);
    EXPECT_EQ(m_state.interaction.lastReadouts.timeDifference, *trace.timeDifference);
}

}  // namespace
