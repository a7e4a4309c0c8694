// The measurement readouts and the overlay on a recording surface: the texts and numbers of each readout,
// which readouts each display mode draws, for which channel and where.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "display/scope_painter.h"
#include "shell/view/paint_result.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "support/recording_dc.h"
#include "state/program_state.h"

namespace {

std::string Hex(gfx::Colour c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", gfx::RedOf(c), gfx::GreenOf(c), gfx::BlueOf(c));
    return buffer;
}

// Every text written, as "x,y text".
std::vector<std::string> Texts(const std::vector<std::string>& calls) {
    std::vector<std::string> texts;
    for (const std::string& c : calls) {
        if (c.rfind("text ", 0) != 0) continue;
        const size_t quote = c.find('"');
        texts.push_back(c.substr(5, quote - 6) + " " + c.substr(quote + 1, c.size() - quote - 2));
    }
    return texts;
}

// The text colour in force when `text` was written.
std::string ColourOf(const std::vector<std::string>& calls, const std::string& text) {
    std::string colour;
    for (const std::string& c : calls) {
        if (c.rfind("textcolour ", 0) == 0) colour = c.substr(11);
        if (c.rfind("text ", 0) == 0 && c.find("\"" + text + "\"") != std::string::npos) return colour;
    }
    return "none";
}

class ReadoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_state =
            ProgramState{.display = {.drawingArea = {600, 500, 160, 20}, .plotRect = {250, 75, 400, 320, 400, 650}},
                         .acquisition = {.inputType = InputType::UsbLogger, .timeBaseIndex = 0}};
        m_state.sensors.sensorUnit[0] = "V";
        m_state.sensors.sensorMin[0] = -1;
        m_state.sensors.sensorMax[0] = 1;
        // A voltage sensor on every channel: its quantity names the value lines.
        m_state.sensors.sensorUnit[61] = "V";
        m_state.sensors.sensorMin[61] = -1;
        m_state.sensors.sensorMax[61] = 1;
        m_state.acquisition.channelSensor.fill(61);
        m_state.painters.channelAmpDivTable.fill({0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f});
        m_state.painters.channelAmpStep.fill(0);
        m_state.display.channelTimeSpan.fill(1000);
    }

    // Draws as the view does, which keeps what the painter reports.
    std::vector<std::string> Draw(const std::function<void(ScopePainter&)>& draw) {
        m_dc.Clear();
        ScopePainter painter(m_state, m_dc, m_fonts, m_data);
        draw(painter);
        m_result = painter.Result();
        KeepPaintResult(m_state, m_result);
        return m_dc.Calls();
    }
    ScopePaintResult m_result;

    ProgramState m_state{};
    testing_support::RecordingDc m_dc;
    ScopeFonts m_fonts = MakeScopeFonts(1024);
    ScopeData m_data;
    static constexpr int kCentre = 160 + 300;  // the drawing area's middle
};

TEST_F(ReadoutTest, PeriodReadoutTexts) {
    struct Case {
        const char* name;
        InputType inputType;
        int sensor, timeBaseIndex;
        float span;
        int dx;
        std::vector<std::string> texts;
        float timeDifference;
    };
    const std::vector<Case> cases = {
        // 80 pixels of a 4 s screen 400 pixels wide: 0.8 s.
        {"stethoscope",
         InputType::Stethoscope,
         0,
         3,
         4,
         80,
         {"460,100 Time Difference (t) = 0.800s", "460,115 Heart Rate = 75 per minute"},
         0.8f},
        {"rate sensor",
         InputType::UsbLogger,
         51,
         3,
         4,
         80,
         {"460,100 Time Difference (t) = 0.800s", "460,115 Time Reciprocal (1/t) = 1.250Hz"},
         0.8f},
        {"heart sensor on the logger",
         InputType::UsbLogger,
         98,
         3,
         4,
         80,
         {"460,100 Time Difference (t) = 0.800s", "460,115 Heart Rate = 75 per minute"},
         0.8f},
        // A sensor outside the 27 codes shows the time line only.
        {"temperature sensor", InputType::UsbLogger, 40, 3, 4, 80, {"460,100 Time Difference (t) = 0.800s"}, 0.8f},
        {"soundcard input",
         InputType::SoundSensor,
         40,
         0,
         1000,
         40,
         {"460,100 Time Difference (t) = 100ms", "460,115 Time Reciprocal (1/t) = 10.000Hz"},
         100},
        // Two points on one column: 0.000 and no rate line.
        {"one column", InputType::SoundSensor, 0, 0, 1000, 0, {"460,100 Time Difference (t) = 0.000ms"}, 0},
    };
    for (const Case& c : cases) {
        m_state.acquisition.inputType = c.inputType;
        m_state.acquisition.channelSensor[1] = c.sensor;
        m_state.acquisition.timeBaseIndex = c.timeBaseIndex;
        m_state.display.channelTimeSpan[0] = c.span;
        const auto calls = Draw([&](ScopePainter& p) {
            p.DrawPeriodReadout(c.span, {300 + c.dx, 90}, {300, 200}, 100, 1);
        });
        EXPECT_EQ(Texts(calls), c.texts) << c.name;
        EXPECT_FLOAT_EQ(m_state.interaction.lastReadouts.timeDifference, c.timeDifference) << c.name;
        EXPECT_EQ(ColourOf(calls, c.texts[0].substr(8)), "#ffff00") << c.name;
    }
}

TEST_F(ReadoutTest, ValueDifferenceReadouts) {
    // Two-strip factor 2: 10 pixels of a 320-pixel plot at 0.5 per division read 0.50.
    m_state.painters.channelAmpDivTable[1] = {0.5f, 0.2f, 0.1f, 0.05f, 0.02f, 0.01f};
    auto calls = Draw([](ScopePainter& p) {
        p.DrawValueDifferenceReadout2(4, "", {300, 110}, {320, 100}, 130, 2, gfx::Rgb(1, 2, 3), 1);
    });
    ASSERT_EQ(Texts(calls).size(), 1u);
    EXPECT_EQ(Texts(calls)[0], "460,130 Voltage Difference = 0.50");
    EXPECT_FLOAT_EQ(m_state.interaction.lastReadouts.valueDifference, 0.5f);
    EXPECT_EQ(ColourOf(calls, "Voltage Difference = 0.50"), "#010203");

    // In analysis mode the value line is yellow.
    m_state.acquisition.analysisMode = 1;
    calls = Draw([](ScopePainter& p) {
        p.DrawValueDifferenceReadout2(1.6, "V", {300, 140}, {300, 100}, 130, 1, gfx::Rgb(1, 2, 3), 0);
    });
    EXPECT_EQ(Texts(calls)[0], "460,130 Voltage Difference = 0.400V");
    EXPECT_EQ(ColourOf(calls, "Voltage Difference = 0.400V"), "#ffff00");
    m_state.acquisition.analysisMode = 0;

    // The horizontal difference of an X-Y view counts over the plot width rounded to 16.
    m_state.display.plotRect.width16 = 384;
    calls = Draw([](ScopePainter& p) { p.DrawValueDifferenceReadout3(1.6, "V", {300, 0}, {396, 0}, 90, 1, 0, 0); });
    EXPECT_EQ(Texts(calls)[0], "460,90 Voltage Difference = 0.800V");
    EXPECT_FLOAT_EQ(m_state.interaction.lastReadouts.horizontalDifference, 0.8f);

    // The labelled form writes three decimals after two blanks.
    calls = Draw([](ScopePainter& p) { p.DrawValueDifferenceReadout(4, "", {300, 110}, {320, 100}, 130, 2, 0); });
    EXPECT_EQ(Texts(calls)[0], "460,130 Amplitude Difference =  0.500");
}

TEST_F(ReadoutTest, TwoPointReadoutForms) {
    m_state.display.displayMode = DisplayMode::Channel1VsChannel2;  // channel 2 across, channel 1 up
    m_state.sensors.sensorUnit[7] = "N";
    m_state.sensors.sensorMin[7] = 0;
    m_state.sensors.sensorMax[7] = 10;
    m_state.acquisition.channelSensor[1] = 7;
    m_state.painters.channelAmpDivTable[1] = {0.5f, 0.25f, 0.1f, 0.05f, 0.025f, 0.01f};
    // The plot's centre is the middle of each range; its right edge is 8 divisions further.
    const gfx::Point first{250 + 200, 75 + 160};
    const gfx::Point second{250 + 400, 75};
    auto calls = Draw([&](ScopePainter& p) { p.DrawTwoPointReadout(second, first, 120, 1); });
    EXPECT_EQ(Texts(calls), std::vector<std::string>{"460,100 x1 = 5.000N , y1 = 0.000V"});
    calls = Draw([&](ScopePainter& p) { p.DrawTwoPointReadout(second, first, 120, 2); });
    EXPECT_EQ(Texts(calls), std::vector<std::string>{"460,100 x1 = 5.000N , y1 = 0.000V , x2 = 9.000N , y2 = 1.600V"});
    EXPECT_FLOAT_EQ(m_state.interaction.lastReadouts.pointX2, 9.0f);
    EXPECT_FLOAT_EQ(m_state.interaction.lastReadouts.pointY2, 1.6f);
    // Outside views 21 and 22 there is no coordinate line.
    m_state.display.displayMode = DisplayMode::ChannelAVsB;
    EXPECT_TRUE(Texts(Draw([&](ScopePainter& p) { p.DrawTwoPointReadout(second, first, 120, 2); })).empty());
}

TEST_F(ReadoutTest, TimeSpanReadoutKeepsTheSelectionsStatisticsLines) {
    m_state.display.channelTimeSpan[0] = 1000;
    auto calls = Draw([](ScopePainter& p) { p.DrawTimeSpanReadout(1000, 400, 300, 200); });
    EXPECT_EQ(StatisticsLine(m_state.texts, 6), "Time Difference (t) = 250ms");
    EXPECT_EQ(StatisticsLine(m_state.texts, 7), "Time Reciprocal (1/t) = 4.000Hz");
    // The last two of the nine texts a data file keeps.
    EXPECT_EQ(m_state.texts.statisticsTexts[7], "Time Difference (t) = 250ms");
    EXPECT_EQ(m_state.texts.statisticsTexts[8], "Time Reciprocal (1/t) = 4.000Hz");
    // Centred on the plot, not on the drawing area.
    EXPECT_EQ(Texts(calls), (std::vector<std::string>{"450,200 Time Difference (t) = 250ms",
                                                      "450,215 Time Reciprocal (1/t) = 4.000Hz"}));
    Draw([](ScopePainter& p) { p.DrawTimeSpanReadout(1000, 300, 300, 200); });
    EXPECT_EQ(StatisticsLine(m_state.texts, 7), "");
}

TEST_F(ReadoutTest, NoPlotNoReadoutAndNoDivision) {
    m_state.display.plotRect = {};
    const auto calls = Draw([](ScopePainter& p) {
        p.DrawPeriodReadout(1000, {10, 10}, {0, 0}, 100, 0);
        p.DrawValueDifferenceReadout2(1, "V", {10, 10}, {0, 0}, 100, 1, 0, 0);
        p.DrawValueDifferenceReadout3(1, "V", {10, 10}, {0, 0}, 100, 1, 0, 0);
        p.DrawTimeSpanReadout(1000, 0, 10, 100);
    });
    EXPECT_TRUE(Texts(calls).empty());
}

// --- The overlay ------------------------------------------------------------------------------------

class OverlayTest : public ReadoutTest {
protected:
    std::vector<std::string> Overlay(gfx::Point first, gfx::Point second) {
        m_state.painters.measurementPoints = {first.x, first.y, second.x, second.y};
        return Draw([&](ScopePainter& p) { p.DrawMeasurementOverlay(); });
    }
    int Crosses(const std::vector<std::string>& calls) {
        int n = 0;
        for (const std::string& c : calls) n += c.rfind("moveto", 0) == 0;
        return n / 2;
    }
    // Y5 and Y6 of this drawing area: menu height + height / 5 or / 6.
    static constexpr int kY5 = 20 + 100, kY6 = 20 + 83;
};

TEST_F(OverlayTest, ModeFamilies) {
    struct Case {
        int mode;
        int active;
        std::vector<std::string> texts;
    };
    m_state.acquisition.timeBaseIndex = 0;
    const std::vector<Case> cases = {
        // Overlapped traces: the period at Y5 + 20, the active channel's value at Y5 + 50.
        {1,
         1,
         {"460,140 Time Difference (t) = 100ms", "460,155 Time Reciprocal (1/t) = 10.000Hz",
          "460,170 Voltage Difference = 0.20V"}},
        {55,
         3,
         {"460,140 Time Difference (t) = 100ms", "460,155 Time Reciprocal (1/t) = 10.000Hz",
          "460,170 Voltage Difference = 0.20V"}},
        // X-Y: no period; horizontal at Y5 + 20, vertical at Y5 + 50.
        {21, 0, {"460,170 Voltage Difference = 0.20V", "460,140 Voltage Difference = 0.320V"}},
        // Other modes draw nothing, not even crosses.
        {30, 0, {}},
        {12, 0, {}},
    };
    m_state.acquisition.inputType = InputType::SoundSensor;
    for (const Case& c : cases) {
        m_state.display.displayMode = ToDisplayMode(c.mode);
        m_state.display.activeChannel = c.active;
        const auto calls = Overlay({300, 100}, {340, 120});
        EXPECT_EQ(Texts(calls), c.texts) << c.mode;
        EXPECT_EQ(Crosses(calls), c.texts.empty() ? 0 : 2) << c.mode;
    }
    // Mode 55 with channel 4 active reads channel 4 in the extra-trace colour.
    m_state.display.displayMode = DisplayMode::FiveChannelsOverlap;
    m_state.display.activeChannel = 3;
    EXPECT_EQ(ColourOf(Overlay({300, 100}, {340, 120}), "Voltage Difference = 0.20V"),
              Hex(m_state.display.scopeColors[kColorExtraTrace]));
}

// Every display mode by its family: which readouts run, on which rows, for which channel. Each channel
// k gets its own scales (0.1k per division, a time span of 1000k ms), so a readout's number names the
// channel it read: a time line 100k ms (40 pixels of 400), a vertical value 0.1k x multiplier (20 pixels
// of 160), a horizontal value 0.16k (40 pixels of half the rounded width 400).
TEST_F(OverlayTest, EveryModeByFamily) {
    enum Kind { Time, Vertical, Horizontal, Labelled };
    struct Readout {
        Kind kind;
        int row;
        int channel;         // the channel whose scale it reads (and, for values, whose colour it takes)
        int multiplier = 1;  // 2 in a half-height strip
    };
    struct Case {
        int mode;
        int active;
        const char* points;  // "same": both in the plot (and the upper strip); "lower"; "split": one in each strip
        std::vector<Readout> readouts;
        int activeAfter;
    };
    const int Y5 = kY5, Y6 = kY6, half = 160;
    std::vector<Case> cases;
    // Overlapped traces: channel 1's time base at Y5 + 20, the active channel's value at Y5 + 50.
    for (int mode : {1, 11, 40, 54, 55, 56, 64})
        for (int active = 0; active <= 6; ++active) {
            Case c{mode, active, "same", {{Time, Y5 + 20, 1}}, active};
            if (active <= 5) c.readouts.push_back({Vertical, Y5 + 50, active + 1});
            cases.push_back(c);
        }
    // X-Y: the vertical axis's channel at Y5 + 50, then the horizontal axis's at Y5 + 20; no time line.
    cases.push_back({21, 4, "same", {{Vertical, Y5 + 50, 1}, {Horizontal, Y5 + 20, 2}}, 4});
    cases.push_back({22, 4, "same", {{Vertical, Y5 + 50, 2}, {Horizontal, Y5 + 20, 1}}, 4});
    for (int mode : {66, 67}) cases.push_back({mode, 0, "same", {{Vertical, Y5 + 50, 4}, {Horizontal, Y5 + 20, 3}}, 0});
    // One channel shown: it becomes the active one; its time base at Y5, its value at Y5 + 30.
    const std::vector<std::pair<int, int>> single = {{2, 1}, {41, 1}, {3, 2}, {42, 2}, {4, 3},
                                                     {5, 4}, {51, 4}, {6, 5}, {52, 5}, {7, 6}};
    for (const auto& [mode, k] : single)
        cases.push_back({mode, 0, "same", {{Time, Y5, k}, {Vertical, Y5 + 30, k}}, k - 1});
    // Two strips: readouts only when both points lie in one strip, doubled for the half height.
    cases.push_back({10, 2, "same", {{Time, Y6, 1}, {Vertical, Y6 + 30, 1, 2}}, 2});
    cases.push_back({10, 2, "lower", {{Time, Y6 + half, 2}, {Vertical, Y6 + half + 30, 2, 2}}, 2});
    cases.push_back({65, 2, "same", {{Time, Y6, 1}, {Vertical, Y6 + 30, 3, 2}}, 2});
    cases.push_back({65, 2, "lower", {{Time, Y6 + half, 2}, {Vertical, Y6 + half + 30, 4, 2}}, 2});
    cases.push_back({53, 2, "same", {{Time, Y6, 1}, {Labelled, Y6 + 30, 1, 2}}, 2});
    cases.push_back({53, 2, "lower", {{Time, Y6 + half, 5}, {Labelled, Y6 + half + 30, 5, 2}}, 2});
    for (int mode : {10, 53, 65}) cases.push_back({mode, 2, "split", {}, 2});

    for (int k = 1; k <= 6; ++k) {
        m_state.painters.channelAmpDivTable[static_cast<size_t>(k - 1)].fill(0.1f * static_cast<float>(k));
        m_state.display.channelTimeSpan[static_cast<size_t>(k - 1)] = 1000.0f * static_cast<float>(k);
    }
    m_state.painters.channelA = 3;
    m_state.painters.channelB = 4;
    m_state.acquisition.inputType = InputType::SoundSensor;
    const auto numberOf = [](const std::string& text) {
        const size_t at = text.find("= ");
        return at == std::string::npos ? -1.0 : std::strtod(text.c_str() + at + 2, nullptr);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " active " + std::to_string(c.active) + " " + c.points);
        m_state.display.displayMode = ToDisplayMode(c.mode);
        m_state.display.activeChannel = c.active;
        const std::string where = c.points;
        const gfx::Point first{300, where == "lower" ? 250 : 100};
        const gfx::Point second{340, where == "same" ? 120 : 270};
        const auto calls = Overlay(first, second);
        EXPECT_EQ(Crosses(calls), 2);
        EXPECT_EQ(m_state.display.activeChannel, c.activeAfter);
        const std::vector<std::string> texts = Texts(calls);
        size_t at = 0;
        for (const Readout& r : c.readouts) {
            const size_t lines = r.kind == Time ? 2 : 1;
            ASSERT_LE(at + lines, texts.size()) << "readout of channel " << r.channel << " at row " << r.row;
            const std::string& text = texts[at];
            EXPECT_EQ(text.rfind(std::to_string(kCentre) + "," + std::to_string(r.row) + " ", 0), 0u) << text;
            const double k = r.channel;
            switch (r.kind) {
                case Time:
                    EXPECT_NE(text.find("Time Difference (t)"), std::string::npos) << text;
                    EXPECT_NEAR(numberOf(text), 100 * k, 1e-3) << text;
                    EXPECT_EQ(texts[at + 1].rfind(std::to_string(kCentre) + "," + std::to_string(r.row + 15) + " ", 0),
                              0u)
                        << texts[at + 1];
                    EXPECT_NEAR(numberOf(texts[at + 1]), 10 / k, 1e-3) << texts[at + 1];
                    break;
                case Vertical:
                case Labelled:
                    EXPECT_NEAR(numberOf(text), 0.1 * k * r.multiplier, 1e-3) << text;
                    if (r.kind == Labelled) {
                        EXPECT_NE(text.find("Amplitude Difference"), std::string::npos) << text;
                    }
                    break;
                case Horizontal: EXPECT_NEAR(numberOf(text), 0.16 * k, 1e-3) << text; break;
            }
            if (r.kind != Time) {
                const std::string written = text.substr(text.find(' ') + 1);
                EXPECT_EQ(ColourOf(calls, written),
                          Hex(ScopePainter(m_state, m_dc, m_fonts, m_data).ChannelColour(r.channel - 1)))
                    << text;
            }
            at += lines;
        }
        EXPECT_EQ(at, texts.size()) << "more readouts than expected, the first: "
                                    << (at < texts.size() ? texts[at] : "");
    }
    // Every other mode draws nothing, not even the crosses.
    for (int mode : {0, 8, 12, 30, 31, 32, 33, 44, 57}) {
        m_state.display.displayMode = ToDisplayMode(mode);
        m_state.display.activeChannel = 1;
        const auto calls = Overlay({300, 100}, {340, 120});
        EXPECT_TRUE(Texts(calls).empty()) << mode;
        EXPECT_EQ(Crosses(calls), 0) << mode;
        EXPECT_EQ(m_state.display.activeChannel, 1) << mode;
    }
}

TEST_F(OverlayTest, SingleChannelViewMakesItsChannelActive) {
    m_state.display.displayMode = DisplayMode::Channel3;
    m_state.display.activeChannel = 0;
    const auto calls = Overlay({300, 100}, {340, 120});
    EXPECT_EQ(m_result.activeChannel, 2) << "reported for the view to show";
    EXPECT_EQ(m_state.display.activeChannel, 2);
    EXPECT_EQ(Texts(calls)[0], "460,120 Time Difference (t) = 100ms");
    EXPECT_EQ(Texts(calls).back(), "460,150 Voltage Difference = 0.20V");
}

TEST_F(OverlayTest, TwoStripViewsReadOnlyWithinOneStrip) {
    // Strips of this area: T = 75, the upper to 75 + 160 - 2, the lower from 75 + 160 + 2.
    m_state.display.displayMode = DisplayMode::DualSeparate;
    m_state.painters.channelAmpDivTable[1] = {0.5f, 0.2f, 0.1f, 0.05f, 0.02f, 0.01f};
    // Both in the lower strip, 50 pixels apart at 0.5 per division: 50 x 2 x 4 / 160 = 2.5.
    auto calls = Overlay({300, 250}, {300, 300});
    EXPECT_EQ(Texts(calls),
              (std::vector<std::string>{"460,263 Time Difference (t) = 0.000ms", "460,293 Voltage Difference = 2.50"}));
    EXPECT_EQ(ColourOf(calls, "Voltage Difference = 2.50"), "#ff0000");
    // Upper and lower: crosses only.
    calls = Overlay({300, 100}, {300, 300});
    EXPECT_TRUE(Texts(calls).empty());
    EXPECT_EQ(Crosses(calls), 2);
    // The band of four pixels around the middle belongs to neither strip.
    for (int y : {75 + 158, 75 + 159, 75 + 160, 75 + 161}) {
        EXPECT_EQ(MeasurementStripOf(m_state, {300, y}), MeasurementStrip::None) << y;
        EXPECT_TRUE(Texts(Overlay({300, y}, {300, y})).empty()) << y;
    }
    EXPECT_EQ(MeasurementStripOf(m_state, {300, 75 + 157}), MeasurementStrip::Upper);
    EXPECT_EQ(MeasurementStripOf(m_state, {300, 75 + 162}), MeasurementStrip::Lower);
    // Mode 53's upper strip: the labelled readout of channel 1.
    m_state.display.displayMode = DisplayMode::AnalogDigitalSeparate;
    calls = Overlay({300, 100}, {300, 140});
    EXPECT_EQ(Texts(calls), (std::vector<std::string>{"460,103 Time Difference (t) = 0.000ms",
                                                      "460,133 Amplitude Difference =  0.800"}));
}

TEST_F(OverlayTest, ChannelOutsideOneToSixGetsNoReadout) {
    m_state.display.displayMode = DisplayMode::ChannelAVsB;
    m_state.painters.channelA = 2;
    m_state.painters.channelB = 7;
    const auto calls = Overlay({300, 100}, {340, 120});
    EXPECT_EQ(Texts(calls), std::vector<std::string>{"460,140 Voltage Difference = 0.320V"});
    EXPECT_EQ(Crosses(calls), 2);
}

}  // namespace
