// The painters draw the state they are given and change none of it: what they compute comes back in
// their result, the same for the same state.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "painter_test_fixture.h"
#include "state/globals_mouse.h"
#include "state/globals_texts.h"

namespace {

using namespace painter_testing;

// Every piece of program state a paint used to write, as text.
std::string PaintedState() {
    std::ostringstream out;
    auto list = [&out](const char* name, const auto& values) {
        out << name << ":";
        for (const auto& v : values) out << " " << v;
        out << "\n";
    };
    list("colours", g_ScopeColors);
    list("visible min", g_ChannelVisibleMin);
    list("visible max", g_ChannelVisibleMax);
    list("averages", g_StatsAverage);
    list("meters", g_MeterDisplayValue);
    list("groups", g_ChannelGroupIndex);
    const LastReadouts& r = g_LastReadouts;
    out << "panel " << g_MeterPanelColor << " axis " << g_AxisLeftTime << " " << g_AxisRightTime << " stats "
        << g_StatsPeakToPeak << " " << g_FrequencyEstimate << " title '" << g_DeviceTitle << "' clear "
        << g_ClearXYPending << " readouts " << r.timeDifference << " " << r.valueDifference << " "
        << r.horizontalDifference << " " << r.pointX1 << " " << r.pointY1 << " " << r.pointX2 << " " << r.pointY2
        << " lines '" << StatisticsLine(6) << "' '" << StatisticsLine(7) << "' active " << g_ActiveChannel << " text "
        << g_TextMetrics.height << " " << g_TextMetrics.averageWidth << " unit '" << g_UnitDisplayText << "' sweep "
        << g_AveragedChannel << " " << g_TriggerTrace << " alarms " << g_AlarmHighActive << " " << g_AlarmLowActive
        << "\n";
    return out.str();
}

class PainterPurityTest : public PainterTest {
protected:
    // A state that has every painter compute something: alarms raised, statistics on, a complete
    // measurement, a pending X-Y clear.
    void BusyState() {
        g_AlarmHighActive = g_AlarmLowActive = 1;
        g_AutoStatistics = 1;
        g_ClearXYPending = 1;
        g_MeasurementPoints = {250, 150, 300, 200};
        g_MouseState.measurementDone = 1;
        g_ScopeColors[kColorObservationScreen] = gfx::Rgb(0, 0, 90);
    }
    struct Paint {
        ScopePaintResult result;
        std::vector<std::string> calls;
    };
    Paint PaintOnce() {
        m_dc.Clear();
        ScopePainter painter(m_dc, m_fonts, m_data);
        painter.PaintBackground();
        painter.PaintScope();
        return {painter.Result(), m_dc.Calls()};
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
        RestoreLoadTimeGlobals();
        RestorePainterGlobals();
        SetUp();
        if (c.logger) LoggerInput();
        g_DisplayMode = c.mode;
        BusyState();
        const std::string before = PaintedState();
        const Paint first = PaintOnce();
        EXPECT_EQ(PaintedState(), before) << "the paint changed the program's state";
        const Paint second = PaintOnce();
        EXPECT_TRUE(first.result == second.result) << "a second paint computed something else";
        EXPECT_TRUE(first.calls == second.calls) << "a second paint drew something else";
    }
}

TEST_F(PainterPurityTest, TheResultCarriesWhatTheViewKeeps) {
    g_InputType = 10;
    g_DisplayMode = 30;
    BusyState();
    const ScopePaintResult meters = PaintOnce().result;
    EXPECT_TRUE(meters.highAlarmShown && meters.lowAlarmShown);
    EXPECT_EQ(meters.observationScreenColour, gfx::Rgb(0, 0, 0)) << "the meter panels paint the screen black";
    EXPECT_TRUE(meters.meterValues);
    ASSERT_TRUE(meters.channelGroupIndex) << "the soundcard's legend groups";
    EXPECT_EQ((*meters.channelGroupIndex)[0], 1);

    g_DisplayMode = 2;
    const ScopePaintResult trace = PaintOnce().result;
    EXPECT_TRUE(trace.axisLeftTime && trace.axisRightTime);
    EXPECT_TRUE(trace.visibleRange[0]);
    EXPECT_TRUE(trace.peakToPeak) << "statistics are on";
    EXPECT_EQ(trace.activeChannel, 0) << "a measurement on view 2 makes channel 1 active";
    EXPECT_TRUE(trace.timeDifference);
    EXPECT_TRUE(trace.deviceTitle);
    // The view keeps it: the alarms without repeat clear, the rest lands in the state.
    KeepPaintResult(trace);
    EXPECT_EQ(g_AlarmHighActive + g_AlarmLowActive, 0);
    EXPECT_EQ(g_AxisLeftTime, *trace.axisLeftTime);
    EXPECT_EQ(g_LastReadouts.timeDifference, *trace.timeDifference);
}

}  // namespace
