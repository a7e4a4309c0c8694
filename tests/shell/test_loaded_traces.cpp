// Files made outside the program, opened through the view as a user opens them and drawn on a recording
// surface: the traces show the loaded samples where they lie, and the texts around them their place.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/scope_data.h"
#include "display/scope_painter.h"
#include "state/data_file_format.h"
#include "state/format_codes.h"
#include "state/display_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "support/recording_dc.h"
#include "support/view_fixture.h"
#include "shell/app/program.h"

namespace {

struct Point {
    int x, y;
};

class LoadedTracesTest : public testing_support::ViewFixture {
protected:
    // A file as an outside tool writes it: settings of its own choosing, the samples at the end.
    static DocumentData FileOf(float code, int parameter, InputType inputType, int duration, int displayCount,
                               const std::vector<int16_t>& channel1) {
        DocumentData d;
        d.m_FormatCode = code;
        d.m_FormatParameter = parameter;
        d.SetInputType(InputCode(inputType));
        d.m_Duration = duration;
        d.m_DisplayMode = DisplayMode::Channel1;
        d.m_DisplaySampleCount = displayCount;
        d.m_SampleCount = static_cast<int>(channel1.size());
        d.m_ChannelSensor = {61, 0, 0, 0, 0, 0};  // a voltage sensor
        d.m_ChannelMin = {-10, 0, 0, 0, 0, 0};
        d.m_ChannelMax = {10, 0, 0, 0, 0, 0};
        d.m_YScope1 = d.m_YScope2 = d.m_YScope3 = 1600;
        d.m_DisplayOptions[8] = 1;  // "Auto" sampling
        for (auto& channel : d.m_ChannelData) channel.assign(static_cast<size_t>(displayCount), 0);
        std::copy(channel1.begin(), channel1.end(), d.m_ChannelData[0].end() - static_cast<long>(channel1.size()));
        return d;
    }
    void Open(DocumentData& file, const std::string& name) {
        const std::string path = (m_folder.Path() / name).string();
        ASSERT_TRUE(SaveDocumentFile(file, path, nullptr));
        ASSERT_TRUE(m_view->OpenDataFile(path));
        for (const auto& box : m_boxes->Boxes()) ADD_FAILURE() << box.text;
    }
    // The points of channel 1's trace inside the plot, left to right, after a repaint.
    std::vector<Point> Channel1Trace() {
        m_dc.Clear();
        const ScopeFonts fonts = MakeScopeFonts(1280);
        const ScopeData data = MakeScopeData(Program(), m_view->GetDocument(), m_view->Link().m_Handover);
        ScopePainter painter(Program(), m_dc, fonts, data);
        painter.PaintBackground();
        painter.PaintScope();
        const PlotRect& p = Program().display.plotRect;
        std::vector<Point> points;
        bool tracePen = false;
        for (const std::string& call : m_dc.Calls()) {
            if (call.rfind("pen ", 0) == 0) tracePen = call.find("#00ff00") != std::string::npos;
            Point at{};
            if (!tracePen || (std::sscanf(call.c_str(), "lineto %d,%d", &at.x, &at.y) != 2 &&
                              std::sscanf(call.c_str(), "moveto %d,%d", &at.x, &at.y) != 2))
                continue;
            // The legend's short line stands at the plot's left edge.
            if (at.x > p.left + 15 && at.x <= p.left + p.width && at.y >= p.top && at.y <= p.top + p.height)
                points.push_back(at);
        }
        return points;
    }

    // Every call of a repaint of the view's state.
    std::vector<std::string> PaintCalls() {
        m_dc.Clear();
        const ScopeFonts fonts = MakeScopeFonts(1280);
        const ScopeData data = MakeScopeData(Program(), m_view->GetDocument(), m_view->Link().m_Handover);
        ScopePainter painter(Program(), m_dc, fonts, data);
        painter.PaintBackground();
        painter.PaintScope();
        return m_dc.Calls();
    }

    testing_support::TempFolder m_folder;
    testing_support::RecordingDc m_dc;
};

// The text of a text call ("text x,y \"...\""), empty for other calls.
std::string TextOf(const std::string& call) {
    if (call.rfind("text ", 0) != 0) return {};
    const size_t open = call.find('"');
    return open == std::string::npos ? std::string() : call.substr(open + 1, call.size() - open - 2);
}

// A logger file of 400 samples over 10 s, one rising ramp, shown as one rising line; the file's
// time span (1000, the table of a one-second record) is not one this record offers.
TEST_F(LoadedTracesTest, ALoggerRampIsOneRisingLine) {
    std::vector<int16_t> ramp(400);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(-20000 + 19950 * static_cast<int>(i) / 399);
    DocumentData file = FileOf(kFormatLogger, 40, InputType::UsbLogger, 10, 400, ramp);
    file.m_LoggerState = {40, 0, 0, 1};
    file.m_XScope1 = file.m_XScope2 = file.m_XScope3 = 1000;
    file.m_ScrollP1 = file.m_ScrollP2 = file.m_ScrollP3 = 5000;
    Open(file, "ramp.vq6");

    const std::vector<Point> trace = Channel1Trace();
    ASSERT_GT(trace.size(), static_cast<size_t>(Program().display.plotRect.width / 2)) << "no trace";
    for (size_t i = 1; i < trace.size(); ++i) {
        ASSERT_GE(trace[i].x, trace[i - 1].x) << "the trace runs back at point " << i;
        ASSERT_LE(trace[i].y, trace[i - 1].y) << "the trace falls at x = " << trace[i].x;
    }
    EXPECT_GE(trace.back().x,
              Program().display.plotRect.left + Program().display.plotRect.width - 2);  // across the whole plot
    EXPECT_FLOAT_EQ(Program().painters.axisLeftTime, 0);
    EXPECT_FLOAT_EQ(Program().painters.axisRightTime, 10);
}

// A soundcard file of 1 s whose 1000 samples of a sine end the record, saved with a zoomed view
// scrolled to the middle, a selection and a regression line: the view comes back on the samples.
TEST_F(LoadedTracesTest, ASoundcardSineIsDrawnOnItsSamples) {
    std::vector<int16_t> sine(1000);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<int16_t>(20000 * std::sin(2 * M_PI * 5 * static_cast<double>(i) / 1000));
    DocumentData file = FileOf(kFormatSoundcard, 2009213, InputType::LineInput, 1, 44100, sine);
    file.m_XScope1 = file.m_XScope2 = file.m_XScope3 = 50;
    file.m_ScrollP1 = file.m_ScrollP2 = file.m_ScrollP3 = 5000;
    file.m_AnalysisTexts.equationShown = 1;
    file.m_AnalysisTexts.equations = {"y = 2.0x + 1.0", "r = 0.99"};
    file.m_AnalysisTexts.fitOverlay1 = 1;
    file.m_ViewGeometry.mouseState = {1, 300, 600};
    file.m_ViewGeometry.plotRect = {192, 153, 900, 640, 896};
    Open(file, "sine.vq6");

    const std::vector<Point> trace = Channel1Trace();
    ASSERT_GT(trace.size(), 10u) << "no trace";
    const auto [low, high] =
        std::minmax_element(trace.begin(), trace.end(), [](Point a, Point b) { return a.y < b.y; });
    EXPECT_GT(high->y - low->y, Program().display.plotRect.height / 4) << "the sine's swing is not drawn";
    // The time axis stays inside the one-second record.
    EXPECT_GE(Program().painters.axisLeftTime, 0);
    EXPECT_LE(Program().painters.axisRightTime, 1000);
}

// A file whose plot rectangle and measurement points are extreme numbers opens, and its measurement
// line and selection stand on the plot.
TEST_F(LoadedTracesTest, AMeasurementLineOfExtremeNumbersStaysOnThePlot) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    DocumentData file = FileOf(kFormatSoundcard, 2009213, InputType::LineInput, 1, 44100, std::vector<int16_t>(100, 0));
    file.m_ViewGeometry.plotRect = {kMin, kMax, 3, 1, 16};
    file.m_ViewGeometry.measurementPoints = {kMax, kMin, kMax, kMin};
    file.m_ViewGeometry.mouseState = {1, kMax, 0};
    Open(file, "extreme.vq6");
    const PlotRect& p = Program().display.plotRect;
    ASSERT_GT(p.width, 0);
    for (int i : {0, 2}) {
        EXPECT_GE(Program().painters.measurementPoints[static_cast<size_t>(i)], p.left);
        EXPECT_LE(Program().painters.measurementPoints[static_cast<size_t>(i)], p.left + p.width);
        EXPECT_GE(Program().painters.measurementPoints[static_cast<size_t>(i + 1)], p.top);
        EXPECT_LE(Program().painters.measurementPoints[static_cast<size_t>(i + 1)], p.top + p.height);
    }
    EXPECT_GE(Program().interaction.mouseState.selectionLeft, p.left);
    EXPECT_LE(Program().interaction.mouseState.selectionLeft, p.left + p.width);
}

// A sensor-box file opened in each X-Y view: the horizontal axis is captioned with the horizontal
// channel's quantity and unit, as on the printed page, and its numbers in tenths carry one decimal.
TEST_F(LoadedTracesTest, XYViewsCaptionTheHorizontalChannel) {
    struct Case {
        int mode;
        int channelA;         // the A and B views' horizontal channel
        const char* caption;  // of the horizontal channel
        int unitSensor;
    };
    // Channel 1 measures a distance (sensor 56), channel 2 a voltage (sensor 61).
    const Case cases[] = {
        {21, 0, "Voltage ", 61}, {22, 0, "Distance ", 56}, {66, 1, "Distance ", 56}, {66, 2, "Voltage ", 61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " A " << c.channelA);
        std::vector<int16_t> ramp(1000);
        for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(-5000 + 10 * static_cast<int>(i));
        DocumentData file = FileOf(kFormatSoundcard, 2009213, InputType::UsbLogger, 1, 1000, ramp);
        file.m_DisplayMode = c.mode;
        file.m_ChannelSensor = {56, 61, 0, 0, 0, 0};
        file.m_ChannelMin = {-10, -10, 0, 0, 0, 0};
        file.m_ChannelMax = {10, 10, 0, 0, 0, 0};
        file.m_ChannelData[1] = file.m_ChannelData[0];
        // 0.15 per division: numbers every 0.3, which single precision makes 0.30000001 and -1.20000005.
        file.m_YScope1 = file.m_YScope2 = 160;
        file.m_ViewGeometry.abChannels = {c.channelA == 0 ? 2 : c.channelA, c.channelA == 2 ? 1 : 2};
        Open(file, "xy.vq6");
        ASSERT_EQ(Program().display.displayMode, c.mode);

        const std::vector<std::string> calls = PaintCalls();
        std::vector<std::string> texts;
        for (const std::string& call : calls) texts.push_back(TextOf(call));
        auto shown = [&](const std::string& text) {
            return std::find(texts.begin(), texts.end(), text) != texts.end();
        };
        EXPECT_TRUE(shown(c.caption));
        EXPECT_TRUE(shown("( " + Program().sensors.sensorUnit[static_cast<size_t>(c.unitSensor)] + " )"));
        for (const std::string& text : texts) EXPECT_EQ(text.find("Time ("), std::string::npos) << text;

        int numbers = 0;
        for (const std::string& text : texts) {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            if (text.empty() || end == text.c_str() || text.find('.') == std::string::npos) continue;
            ++numbers;
            // A value in tenths is written with one decimal, never as "1.20".
            const std::string trimmed =
                text.substr(text.find_first_not_of(' '), text.find_last_not_of(' ') - text.find_first_not_of(' ') + 1);
            const size_t decimals = trimmed.size() - trimmed.find('.') - 1;
            if (std::fabs(value * 10 - std::round(value * 10)) < 1e-6) {
                EXPECT_EQ(decimals, 1u) << '"' << text << '"';
            }
        }
        EXPECT_GE(numbers, 6);
    }
}

// A file whose fit and statistics lines hold 254 characters: each is drawn as its beginning within the
// plot, so it runs over neither the axes nor the control column.
TEST_F(LoadedTracesTest, LongResultLinesStayWithinThePlot) {
    DocumentData file = FileOf(kFormatSoundcard, 2009213, InputType::LineInput, 1, 1000, std::vector<int16_t>(1000, 0));
    std::string fit = "Equation of the Curve: ", statistics = "Max = 1.00 V ";
    while (fit.size() < 254) fit += "A = 1.00000 ; ";
    while (statistics.size() < 254) statistics += "Min = 0.00 V ";
    fit.resize(254);
    statistics.resize(254);
    file.m_AnalysisTexts.equationShown = 1;
    file.m_AnalysisTexts.equations = {fit, fit};
    file.m_AnalysisTexts.statisticsShown = 1;
    for (size_t k = 2; k < file.m_AnalysisTexts.statistics.size(); ++k) file.m_AnalysisTexts.statistics[k] = statistics;
    Open(file, "long.vq6");
    ASSERT_EQ(Program().painters.fitResult.equationLine1.size(), 254u);

    const std::vector<std::string> calls = PaintCalls();
    const PlotRect& p = Program().display.plotRect;
    int fitLines = 0, statisticsLines = 0;
    unsigned align = 0;
    for (const std::string& call : calls) {
        std::sscanf(call.c_str(), "align %u", &align);
        const std::string text = TextOf(call);
        int x = 0;
        std::sscanf(call.c_str(), "text %d", &x);
        const int width = m_dc.charWidth * static_cast<int>(text.size());
        if (!text.empty() && fit.rfind(text, 0) == 0 && text.size() > 20) {
            ++fitLines;
            EXPECT_EQ(align, static_cast<unsigned>(gfx::TA_RIGHT));
            EXPECT_GE(x - width, p.left) << text;
            EXPECT_LT(text.size(), fit.size());
        } else if (!text.empty() && statistics.rfind(text, 0) == 0 && text.size() > 20) {
            ++statisticsLines;
            EXPECT_EQ(align, static_cast<unsigned>(gfx::TA_CENTER));
            EXPECT_GE(x - width / 2, p.left) << text;
            EXPECT_LE(x + width / 2, p.left + p.width) << text;
        }
    }
    EXPECT_EQ(fitLines, 2);
    EXPECT_EQ(statisticsLines, 7);
}

// A file's statistics opened in the meter views: the panels fill the plot, so the lines stand in the
// legend's block under it (empty in these views) instead of on the first panel's name and reading.
TEST_F(LoadedTracesTest, StatisticsStayClearOfTheMeterPanels) {
    for (int mode : {30, 31}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        DocumentData file =
            FileOf(kFormatSoundcard, 2009213, InputType::UsbLogger, 1, 1000, std::vector<int16_t>(1000, 0));
        file.m_DisplayMode = mode;
        file.m_AnalysisTexts.statisticsShown = 1;
        const std::vector<std::string> lines = {"Max = 0.61 m", "Min = -0.61 m", "Mean = 0.00 m", "RMS = 0.43 m",
                                                "N = 1000",     "Time = 10.0 s", "Channel 1"};
        for (size_t k = 0; k < lines.size(); ++k) file.m_AnalysisTexts.statistics[k + 2] = lines[k];
        Open(file, "meters.vq6");
        ASSERT_EQ(Program().display.displayMode, mode);
        const PlotRect& p = Program().display.plotRect;
        int found = 0;
        for (const std::string& call : PaintCalls()) {
            const std::string text = TextOf(call);
            if (std::find(lines.begin(), lines.end(), text) == lines.end()) continue;
            ++found;
            int x = 0, y = 0;
            ASSERT_EQ(std::sscanf(call.c_str(), "text %d,%d", &x, &y), 2);
            EXPECT_GE(y, p.top + p.height) << call;
            EXPECT_LT(x, p.left) << call;
        }
        EXPECT_EQ(found, 7);
    }
}

}  // namespace
