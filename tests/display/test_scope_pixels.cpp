// The scope painter on a real wxMemoryDC: a sine trace lands on the pixels it should, inside the plot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "display/scope_painter.h"
#include "platform/wx_dc.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/view_geometry.h"
#include "state/program_state.h"

TEST(ScopePixels, SineTraceOnAMemoryDc) {
    const ViewGeometry geometry = ComputeViewGeometry(700, 500, 100, 0);
    ProgramState state{.display = {.displayMode = DisplayMode::Channel1,
                                   .timeBaseSteps = {1000, 500, 200, 100, 50, 20, 10, 5, 2, 1},
                                   .drawingArea = geometry.area,
                                   .plotRect = geometry.plot},
                       .acquisition = {.inputType = InputType::LineInput},
                       .painters = {.showGrid = 0}};
    state.display.scopeColors[kColorChannel1] = MakeRgb(0, 255, 0);
    state.display.scopeColors[kColorObservationScreen] = MakeRgb(0, 0, 0);
    state.display.scopeColors[kColorBackground] = MakeRgb(0, 0, 80);
    state.sensors.sensorMin[0] = -1;
    state.sensors.sensorMax[0] = 1;
    state.display.channelTimeSpan.fill(1000);

    constexpr int kSamples = 4000;
    std::vector<int16_t> codes(kSamples);
    for (int i = 0; i < kSamples; ++i)
        codes[static_cast<size_t>(i)] = static_cast<int16_t>(20000 * std::sin(2 * M_PI * i / kSamples));
    ScopeData data;
    data.channels[0] = codes;
    data.displaySampleCount = kSamples;
    data.acquiredSampleCount = kSamples;
    data.storedSampleRate = kSamples;
    data.capturedChannelCount = 1;

    wxBitmap bitmap(700, 500, 24);
    {
        wxMemoryDC memory(bitmap);
        gfx::WxDc dc(memory);
        const ScopeFonts fonts = MakeScopeFonts(1024);
        ScopePainter painter(state, dc, fonts, data);
        painter.PaintBackground();
        painter.PaintScope();
    }
    const wxImage image = bitmap.ConvertToImage();
    const PlotRect& p = state.display.plotRect;
    const int half = p.height / 2, yc = p.top + half;
    const double gain = 2.0 * (p.height - 2) / (0.2 * 1048544.0);
    const double step = kSamples / static_cast<double>(p.width + 1);
    auto green = [&](int x, int y) {
        return image.GetRed(x, y) < 60 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) < 60;
    };
    int checked = 0;
    for (int i = 22; i < p.width - 1; i += 7) {  // right of the legend line
        const int x = p.left + i;
        int top = -1, bottom = -1;
        for (int y = p.top; y <= p.top + p.height; ++y) {
            if (!green(x, y)) continue;
            if (top < 0) top = y;
            bottom = y;
        }
        ASSERT_GE(top, 0) << "no trace in column " << i;
        const int expected = yc - static_cast<int>(codes[static_cast<size_t>(std::floor(i * step))] * gain);
        EXPECT_LE(top - 2, expected) << i;
        EXPECT_GE(bottom + 2, expected) << i;
        EXPECT_LE(bottom - top, 12) << i;  // the sine's steepest slope spans a few rows per column
        ++checked;
    }
    EXPECT_GT(checked, 50);
    // Nothing of the trace lies above or below the plot (the legend block further down is green too).
    const int legendTop = static_cast<int>(0.85 * 500);
    for (int y = 0; y < legendTop; ++y) {
        for (int x = p.left; x <= p.left + p.width; ++x) {
            if (y >= p.top - 3 && y <= p.top + p.height + 3) continue;
            if (green(x, y)) {
                ADD_FAILURE() << "trace pixel outside the plot at " << x << "," << y;
                return;
            }
        }
    }
}

TEST(ScopePixels, DialNeedleOnAMemoryDc) {
    ProgramState state{};
    state.display.scopeColors[kColorChannel1] = MakeRgb(0, 255, 0);
    state.display.scopeColors[kColorObservationScreen] = MakeRgb(0, 0, 0);
    state.acquisition.inputType = InputType::LineInput;  // channel 1 shows without a sensor
    state.acquisition.channelSensor[0] = 0;
    state.sensors.sensorMin[0] = -1;
    state.sensors.sensorMax[0] = 1;
    state.painters.channelAmpDivTable[0] = {0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f};
    state.painters.channelAmpStep[0] = 1;  // the window is -0.8 .. 0.8
    ScopeData data;
    wxBitmap bitmap(400, 300, 24);
    const int x = 50, y = 40, w = 300, h = 200;
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxBLACK_BRUSH);
        memory.Clear();
        gfx::WxDc dc(memory);
        const ScopeFonts fonts = MakeScopeFonts(1024);
        ScopePainter painter(state, dc, fonts, data);
        painter.DrawMeterDials3Ch({0.8f, 0, 0, 0, 0}, x, y, w, h);  // the top of the window: 40 degrees
    }
    const wxImage image = bitmap.ConvertToImage();
    auto green = [&](int px, int py) {
        return image.GetRed(px, py) < 80 && image.GetGreen(px, py) > 180 && image.GetBlue(px, py) < 80;
    };
    // Along the needle from the centre at 40 degrees, radius R - 5, every point is green nearby.
    const int cx = x + w / 2, cy = y + h / 2 + h / 4, length = h / 2 - 5;
    const double a = 40 * M_PI / 180;
    for (int r = 10; r < length - 2; r += 6) {
        const int px = static_cast<int>(cx + std::cos(a) * r), py = static_cast<int>(cy - std::sin(a) * r);
        bool found = false;
        for (int dx = -2; dx <= 2 && !found; ++dx)
            for (int dy = -2; dy <= 2 && !found; ++dy) found = green(px + dx, py + dy);
        EXPECT_TRUE(found) << "no needle at radius " << r;
    }
    // Nothing green along the left end of the scale (140 degrees), inside the labels' radius.
    const double b = 140 * M_PI / 180;
    for (int r = 10; r < length - 10; r += 6) {
        const int px = static_cast<int>(cx + std::cos(b) * r), py = static_cast<int>(cy - std::sin(b) * r);
        EXPECT_FALSE(green(px, py)) << "a needle pixel at 140 degrees, radius " << r;
    }
}

// Lines of a thin pen cover whole pixels to their ends, also where they meet a sloped line; a line of no
// length still shows as a dot, and a thick pen keeps its rounded corners.
TEST(ScopePixels, ThinLinesEndOnWholePixels) {
    wxBitmap bitmap(60, 40, 24);
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxBLACK_BRUSH);
        memory.Clear();
        gfx::WxDc dc(memory);
        dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(255, 255, 255)});
        dc.MoveTo(5, 5);  // along, down a slope, then straight down
        dc.LineTo(15, 5);
        dc.LineTo(20, 15);
        dc.LineTo(20, 25);
        dc.MoveTo(30, 30);
        dc.LineTo(30, 30);
        dc.SelectPen({gfx::PenStyle::Dot, 1, gfx::Rgb(255, 255, 255)});
        dc.MoveTo(5, 35);
        dc.LineTo(25, 35);
        dc.SelectPen({gfx::PenStyle::Solid, 3, gfx::Rgb(255, 255, 255)});
        dc.MoveTo(40, 5);
        dc.LineTo(50, 5);
        dc.LineTo(50, 15);
    }
    const wxImage image = bitmap.ConvertToImage();
    struct Case {
        int x, y;
        int least, most;
        const char* what;
    };
    const Case cases[] = {
        {5, 5, 251, 255, "first pixel of the horizontal line"},
        {15, 5, 251, 255, "the horizontal line's end at the slope"},
        {20, 25, 251, 255, "last pixel of the vertical line"},
        {4, 5, 0, 0, "left of the horizontal line"},
        {20, 26, 0, 0, "under the vertical line"},
        {30, 30, 100, 255, "the line of no length"},
        {5, 35, 251, 255, "the first dot of the dotted line"},
        {51, 4, 1, 240, "the thick pen's rounded outer corner"},
    };
    for (const Case& c : cases) {
        const int red = image.GetRed(c.x, c.y);
        EXPECT_GE(red, c.least) << c.what;
        EXPECT_LE(red, c.most) << c.what;
    }
}
