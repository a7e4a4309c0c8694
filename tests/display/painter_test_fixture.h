// A scope painter on a recording surface with a small view, sine buffers and golden call logs, shared by
// the painter tests; and a reader of the recorded lines with the pen each was drawn with.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/scope_painter.h"
#include "shell/view/paint_result.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/view_geometry.h"
#include "support/recording_dc.h"
#include "state/program_state.h"

namespace painter_testing {

inline bool Contains(const std::vector<std::string>& calls, const std::string& call) {
    for (const auto& c : calls)
        if (c == call) return true;
    return false;
}
inline int CountPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
}

// A line drawn from the current position, with the pen selected at the time.
struct Segment {
    std::string pen;
    int x1, y1, x2, y2;
};
inline std::vector<Segment> Segments(const std::vector<std::string>& calls) {
    std::vector<Segment> segments;
    std::string pen;
    int x = 0, y = 0;
    for (const auto& c : calls) {
        int a = 0, b = 0;
        if (c.rfind("pen ", 0) == 0) {
            pen = c.substr(4);
        } else if (std::sscanf(c.c_str(), "moveto %d,%d", &a, &b) == 2) {
            x = a;
            y = b;
        } else if (std::sscanf(c.c_str(), "lineto %d,%d", &a, &b) == 2) {
            segments.push_back({pen, x, y, a, b});
            x = a;
            y = b;
        }
    }
    return segments;
}
inline std::vector<Segment> SegmentsWithPen(const std::vector<std::string>& calls, const std::string& pen) {
    std::vector<Segment> out;
    for (const Segment& s : Segments(calls))
        if (s.pen == pen) out.push_back(s);
    return out;
}

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ViewGeometry geometry = ComputeViewGeometry(500, 400, 160, 20);
        m_state = ProgramState{.display = {.timeBaseSteps = {1000, 500, 200, 100, 50, 20, 10, 5, 2, 1},
                                           .drawingArea = geometry.area,
                                           .plotRect = geometry.plot},
                               .document = {.channelCount = 2}};
        m_state.sensors.sensorName[0] = "None Selected";
        m_state.sensors.sensorUnit[0] = "V";
        m_state.sensors.sensorMin[0] = -1;
        m_state.sensors.sensorMax[0] = 1;
        m_state.sensors.sensorName[40] = "Temperature";
        m_state.sensors.sensorUnit[40] = "<C";
        m_state.sensors.sensorMin[40] = -20;
        m_state.sensors.sensorMax[40] = 120;
        m_state.sensors.sensorDecimals[40] = 1;
        m_state.sensors.sensorGroupName[1] = "General";
        m_state.painters.channelAmpDivTable.fill({0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f});
        for (size_t c = 0; c < m_buffers.size(); ++c) {
            m_buffers[c].resize(2000);
            for (size_t i = 0; i < 2000; ++i)
                m_buffers[c][i] = static_cast<int16_t>(30000 * std::sin(0.02 * static_cast<double>(i) * (c + 1)));
        }
        Attach();
        m_data.displaySampleCount = 2000;
        m_data.acquiredSampleCount = 2000;
        m_data.storedSampleRate = 2000;
        m_data.capturedChannelCount = 2;
        m_data.loggerType99 = false;
        m_data.sweepBlockCount = 0;
        m_data.loggerChannelEnabled.fill(false);
    }
    // Points the painters' data at the buffers again after a test changed them.
    void Attach() {
        for (size_t c = 0; c < 5; ++c) m_data.channels[c] = m_buffers[c];
        for (size_t c = 0; c < 3; ++c) m_data.processed[c] = m_buffers[c + 2];
    }
    // The logger's five channels, each with the temperature sensor.
    void LoggerInput() {
        m_state.acquisition.inputType = InputType::UsbLogger;
        m_state.acquisition.usbInput = 1;
        m_state.acquisition.channelSensor = {40, 40, 40, 40, 40, 0};
        m_data.capturedChannelCount = 5;
        m_state.document.channelCount = 5;
    }
    // A repaint as the view does it: the whole area, then the scope, and the view keeps what it computed.
    std::vector<std::string> Paint() {
        m_dc.Clear();
        ScopePainter painter(m_state, m_dc, m_fonts, m_data);
        painter.PaintBackground();
        painter.PaintScope();
        KeepPaintResult(m_state, painter.Result());
        return m_dc.Calls();
    }
    // The scope alone, as the buffer cycle repaints.
    std::vector<std::string> PaintScopeOnly() {
        m_dc.Clear();
        ScopePainter painter(m_state, m_dc, m_fonts, m_data);
        painter.PaintScope();
        KeepPaintResult(m_state, painter.Result());
        return m_dc.Calls();
    }
    void ExpectGolden(const std::string& name) {
        const std::filesystem::path file = m_goldenFolder / (name + ".log");
        const std::string log = m_dc.Log();
        if (std::getenv("VANTIRO_UPDATE_GOLDEN")) {
            std::ofstream(file, std::ios::binary) << log;
            return;
        }
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << "no golden log " << file;
        std::stringstream expected;
        expected << in.rdbuf();
        EXPECT_TRUE(expected.str() == log) << name << ": the call log differs from " << file;
    }

    // The state the painters are given: the view's program state as each test arranges it.
    ProgramState m_state{};
    // The golden logs in the source tree (a compiler cache may give __FILE__ relative to the build).
    std::filesystem::path m_goldenFolder =
        std::filesystem::path(VANTIRO_DATA_SOURCE_DIR).parent_path() / "tests" / "display" / "golden";
    testing_support::RecordingDc m_dc;
    ScopeFonts m_fonts = MakeScopeFonts(1024);
    std::array<std::vector<int16_t>, 5> m_buffers;
    ScopeData m_data;
    const gfx::Font m_printFont{42, 400, "Arial", 0};
    const gfx::Font m_printSymbolFont{42, 400, "Symbol", 0};
};

}  // namespace painter_testing
