// Files made outside the program, opened through the view as a user opens them and drawn on a recording
// surface: the traces show the loaded samples where they lie.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "display/scope_data.h"
#include "display/scope_painter.h"
#include "state/data_file_format.h"
#include "state/format_codes.h"
#include "state/globals_display.h"
#include "state/globals_mouse.h"
#include "state/globals_painters.h"
#include "support/recording_dc.h"
#include "support/view_fixture.h"

namespace {

struct Point {
    int x, y;
};

class LoadedTracesTest : public testing_support::ViewFixture {
protected:
    // A file as an outside tool writes it: settings of its own choosing, the samples at the end.
    static DocumentData FileOf(float code, int parameter, int inputType, int duration, int displayCount,
                               const std::vector<int16_t>& channel1) {
        DocumentData d;
        d.m_FormatCode = code;
        d.m_FormatParameter = parameter;
        d.SetInputType(inputType);
        d.m_Duration = duration;
        d.m_DisplayMode = 2;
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
        const ScopeData data = MakeScopeData(*m_view->GetDocument());
        ScopePainter painter(m_dc, fonts, data);
        painter.PaintBackground();
        painter.PaintScope();
        const PlotRect& p = g_PlotRect;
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

    testing_support::TempFolder m_folder;
    testing_support::RecordingDc m_dc;
};

// A logger file of 400 samples over 10 s, one rising ramp, shown as one rising line; the file's
// time span (1000, the table of a one-second record) is not one this record offers.
TEST_F(LoadedTracesTest, ALoggerRampIsOneRisingLine) {
    std::vector<int16_t> ramp(400);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(-20000 + 19950 * static_cast<int>(i) / 399);
    DocumentData file = FileOf(kFormatLogger, 40, 30, 10, 400, ramp);
    file.m_LoggerState = {40, 0, 0, 1};
    file.m_XScope1 = file.m_XScope2 = file.m_XScope3 = 1000;
    file.m_ScrollP1 = file.m_ScrollP2 = file.m_ScrollP3 = 5000;
    Open(file, "ramp.vq6");

    const std::vector<Point> trace = Channel1Trace();
    ASSERT_GT(trace.size(), static_cast<size_t>(g_PlotRect.width / 2)) << "no trace";
    for (size_t i = 1; i < trace.size(); ++i) {
        ASSERT_GE(trace[i].x, trace[i - 1].x) << "the trace runs back at point " << i;
        ASSERT_LE(trace[i].y, trace[i - 1].y) << "the trace falls at x = " << trace[i].x;
    }
    EXPECT_GE(trace.back().x, g_PlotRect.left + g_PlotRect.width - 2);  // across the whole plot
    EXPECT_FLOAT_EQ(g_AxisLeftTime, 0);
    EXPECT_FLOAT_EQ(g_AxisRightTime, 10);
}

// A soundcard file of 1 s whose 1000 samples of a sine end the record, saved with a zoomed view
// scrolled to the middle, a selection and a regression line: the view comes back on the samples.
TEST_F(LoadedTracesTest, ASoundcardSineIsDrawnOnItsSamples) {
    std::vector<int16_t> sine(1000);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<int16_t>(20000 * std::sin(2 * M_PI * 5 * static_cast<double>(i) / 1000));
    DocumentData file = FileOf(kFormatSoundcard, 2009213, 10, 1, 44100, sine);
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
    const auto [low, high] = std::minmax_element(trace.begin(), trace.end(), [](Point a, Point b) { return a.y < b.y; });
    EXPECT_GT(high->y - low->y, g_PlotRect.height / 4) << "the sine's swing is not drawn";
    // The time axis stays inside the one-second record.
    EXPECT_GE(g_AxisLeftTime, 0);
    EXPECT_LE(g_AxisRightTime, 1000);
}

// A file whose plot rectangle and measurement points are extreme numbers opens, and its measurement
// line and selection stand on the plot.
TEST_F(LoadedTracesTest, AMeasurementLineOfExtremeNumbersStaysOnThePlot) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    DocumentData file = FileOf(kFormatSoundcard, 2009213, 10, 1, 44100, std::vector<int16_t>(100, 0));
    file.m_ViewGeometry.plotRect = {kMin, kMax, 3, 1, 16};
    file.m_ViewGeometry.measurementPoints = {kMax, kMin, kMax, kMin};
    file.m_ViewGeometry.mouseState = {1, kMax, 0};
    Open(file, "extreme.vq6");
    const PlotRect& p = g_PlotRect;
    ASSERT_GT(p.width, 0);
    for (int i : {0, 2}) {
        EXPECT_GE(g_MeasurementPoints[static_cast<size_t>(i)], p.left);
        EXPECT_LE(g_MeasurementPoints[static_cast<size_t>(i)], p.left + p.width);
        EXPECT_GE(g_MeasurementPoints[static_cast<size_t>(i + 1)], p.top);
        EXPECT_LE(g_MeasurementPoints[static_cast<size_t>(i + 1)], p.top + p.height);
    }
    EXPECT_GE(g_MouseState.selectionLeft, p.left);
    EXPECT_LE(g_MouseState.selectionLeft, p.left + p.width);
}

}  // namespace
