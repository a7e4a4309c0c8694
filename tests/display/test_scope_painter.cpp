// The scope painter on a recording surface: golden call logs of each time and strip view, the banner
// and the legend, and the rules of titles, alarms, axes, captions and unit fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "display/scope_painter.h"
#include "shell/view/paint_result.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/gain_tuning_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "state/view_geometry.h"
#include "support/recording_dc.h"
#include "state/program_state.h"

namespace {

const std::filesystem::path kGoldenFolder = std::filesystem::path(VANTIRO_TESTS_DIR) / "display" / "golden";

// Compares whole calls, so the coordinates, quotes and blanks in the expected string must match
// exactly. CountPrefix is the looser check for calls whose tail does not matter.
bool Contains(const std::vector<std::string>& calls, const std::string& call) {
    for (const auto& c : calls)
        if (c == call) return true;
    return false;
}
int CountPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at the start of the call, so this is a
    // prefix test, and its true or false adds 1 or 0.
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
}

class ScopePainterTest : public ::testing::Test {
protected:
    // Some tests call this again inside a loop to get back to a known start. The state is replaced
    // as a whole, but in m_data just the fields assigned below are reset, and the recording
    // surface and the fonts are left as they are. A loop that changes those has to restore them
    // itself.
    void SetUp() override {
        const ViewGeometry geometry = ComputeViewGeometry(500, 400, 160, 20);
        m_state = ProgramState{.display = {.timeBaseSteps = {1000, 500, 200, 100, 50, 20, 10, 5, 2, 1},
                                           .drawingArea = geometry.area,
                                           .plotRect = geometry.plot}};
        m_state.sensors.sensorName[0] = "None Selected";
        m_state.sensors.sensorUnit[0] = "V";
        m_state.sensors.sensorMin[0] = -1;
        m_state.sensors.sensorMax[0] = 1;
        m_state.sensors.sensorName[40] = "Temperature";
        // The leading "<" is a mark, not part of the unit: the painter strips it and writes the
        // rest, here "C", in the Symbol font. The "V" of sensor 0 has no mark and stays in the
        // normal font.
        m_state.sensors.sensorUnit[40] = "<C";
        m_state.sensors.sensorMin[40] = -20;
        m_state.sensors.sensorMax[40] = 120;
        m_state.sensors.sensorGroupName[1] = "General";
        m_state.painters.channelAmpDivTable.fill({0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.005f});
        for (size_t c = 0; c < m_buffers.size(); ++c) {
            m_buffers[c].resize(2000);
            // Channel c runs at c + 1 times the frequency of the first, so the traces can be told
            // apart in the logs. The peak of 30000 stays inside the 16 bit range, which ends at
            // 32767.
            for (size_t i = 0; i < 2000; ++i)
                m_buffers[c][i] = static_cast<int16_t>(30000 * std::sin(0.02 * static_cast<double>(i) * (c + 1)));
        }
        // The channels are assigned once the buffers have their final length. A test that resizes
        // the buffers afterwards has to assign them again.
        for (size_t c = 0; c < 5; ++c) m_data.channels[c] = m_buffers[c];
        // The processed data are the same samples as the first three channels, so an overlap of
        // original and processed shows equal curves unless their scaling or offset differs.
        for (size_t c = 0; c < 3; ++c) m_data.processed[c] = m_buffers[c];
        m_data.displaySampleCount = 2000;
        m_data.acquiredSampleCount = 2000;
        m_data.storedSampleRate = 2000;
        m_data.capturedChannelCount = 2;
        m_state.document.channelCount = 2;
    }
    // A repaint as the view does it, which keeps what the painter reports.
    std::vector<std::string> Paint() {
        // Clearing first limits the returned calls to this one repaint, so tests may paint several
        // times and count calls without subtracting earlier ones.
        m_dc.Clear();
        ScopePainter painter(m_state, m_dc, m_fonts, m_data);
        painter.PaintBackground();
        painter.PaintScope();
        // Writes the painter's result back into the state, so the next Paint starts from it. The
        // alarm test depends on this: the flags change between two repaints through this call.
        KeepPaintResult(m_state, painter.Result());
        return m_dc.Calls();
    }
    // Compares the recorded log with its file byte for byte. Both directions use binary mode, so
    // line ends are not converted on any platform. The log covers everything since the last Clear,
    // so a caller that draws without Paint has to clear between two comparisons.
    void ExpectGolden(const std::string& name) {
        const std::filesystem::path file = kGoldenFolder / (name + ".log");
        const std::string log = m_dc.Log();
        // Setting the variable to any value, even an empty one, rewrites the file and returns
        // before the comparison, so a run in this mode proves nothing about the golden logs.
        if (std::getenv("VANTIRO_UPDATE_GOLDEN")) {
            std::ofstream(file, std::ios::binary) << log;
            return;
        }
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << "no golden log " << file;
        std::stringstream expected;
        expected << in.rdbuf();
        // The logs are compared outside the macro, so a mismatch prints the view and the file name
        // but not the two long texts.
        EXPECT_TRUE(expected.str() == log) << name << ": the call log differs from " << file;
    }

    ProgramState m_state{};
    testing_support::RecordingDc m_dc;
    ScopeFonts m_fonts = MakeScopeFonts(1024);
    std::array<std::vector<int16_t>, 5> m_buffers;
    ScopeData m_data;
};

}  // namespace

TEST_F(ScopePainterTest, GoldenViews) {
    struct View {
        const char* name;
        // Run after SetUp, so it states just what differs from the fixture's defaults. It captures
        // the fixture and changes its members in place.
        std::function<void()> setUp;
    };
    const View views[] = {
        {"mode01_dual_overlap_envelope",
         [this] {
             m_state.display.displayMode = DisplayMode::DualOverlap;
             m_state.acquisition.inputType = InputType::LineInput;
         }},
        {"mode01_dual_overlap_interpolated",
         [this] {
             m_state.display.displayMode = DisplayMode::DualOverlap;
             m_state.acquisition.inputType = InputType::LineInput;
             // The mode and input are those of the view above; the span of 50 and the start at
             // sample 300 are the whole difference, so the two logs show what these two settings
             // change.
             m_state.display.channelTimeSpan.fill(50);
             m_state.painters.channelStartSample.fill(300);
         }},
        {"mode02_single_channel", [this] { m_state.display.displayMode = DisplayMode::Channel1; }},
        {"mode03_single_channel_offset",
         [this] {
             m_state.display.displayMode = DisplayMode::Channel2;
             m_state.painters.channelSliderPos[1] = 40;
             m_state.painters.channelAmpStep[1] = 2;
         }},
        {"mode11_three_overlap",
         [this] {
             m_state.display.displayMode = DisplayMode::ThreeOverlap;
             m_data.capturedChannelCount = 3;
         }},
        {"mode56_four_overlap",
         [this] {
             m_state.display.displayMode = DisplayMode::FourChannelsOverlap;
             m_state.acquisition.inputType = InputType::UsbLogger;
             m_state.acquisition.usbInput = 1;
             m_state.acquisition.channelSensor = {40, 40, 40, 40, 40, 0};
             m_data.capturedChannelCount = 5;
         }},
        {"mode10_two_strips",
         [this] {
             m_state.display.displayMode = DisplayMode::DualSeparate;
             m_state.acquisition.inputType = InputType::LineInput;
         }},
        {"mode53_analog_digital_strips",
         [this] {
             m_state.display.displayMode = DisplayMode::AnalogDigitalSeparate;
             m_state.acquisition.inputType = InputType::UsbLogger;
             m_state.acquisition.usbInput = 1;
             // Sensors sit at index 0 and index 4, which gives both strips a trace. With index 4
             // empty the lower strip stays blank, as a later test checks.
             m_state.acquisition.channelSensor = {40, 0, 0, 0, 40, 0};
             m_data.capturedChannelCount = 5;
         }},
        {"mode40_analysis_overlap",
         [this] {
             m_state.display.displayMode = DisplayMode::OriginalAndProcessedOverlap;
             m_state.acquisition.analysisMode = 3;
             m_state.acquisition.inputType = InputType::LineInput;
         }},
        // A logger's fresh start where the system gives no menu height: the legend block below the
        // time labels.
        {"mode02_logger_without_menu_height",
         [this] {
             // SetUp has already stored the small window's geometry, so the area and the plot are
             // both replaced. They come from one calculation and must be changed together.
             const ViewGeometry geometry = ComputeViewGeometry(1280, 1000, 230, 0);
             m_state.display.drawingArea = geometry.area;
             m_state.display.plotRect = geometry.plot;
             m_state.display.displayMode = DisplayMode::Channel1;
             m_state.acquisition.inputType = InputType::UsbLogger;
             m_state.acquisition.usbInput = 1;
         }},
        {"mode01_separate_time_base",
         [this] {
             m_state.display.displayMode = DisplayMode::DualOverlap;
             m_state.acquisition.inputType = InputType::LineInput;
             m_state.painters.separateTimeBase = 1;
             // The second channel starts 500 samples later, so the two stacked time axes carry
             // different labels and a mix-up of the channels would show in the log.
             m_state.painters.channelStartSample[1] = 500;
         }},
    };
    for (const View& view : views) {
        // gtest calls SetUp once per test, not per view. Without this call a view would inherit
        // the settings of the one before, such as the captured channel count of 5 or a separate
        // time base.
        SetUp();
        view.setUp();
        Paint();
        ExpectGolden(view.name);
    }
}

TEST_F(ScopePainterTest, GoldenBannerAndLegend) {
    m_state.display.displayMode = DisplayMode::Channel1;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    // Called without Paint, so the golden log holds nothing but the banner. The Clear calls below
    // keep the three logs apart in the same way.
    painter.ShowSettingsFileBanner("lab1.vq6", true);
    ExpectGolden("banner_saved_mode02");
    m_dc.Clear();
    m_state.acquisition.inputType = InputType::UsbLogger;
    m_state.acquisition.usbInput = 1;
    painter.DrawLegendLine();
    ExpectGolden("legend_logger");
    m_dc.Clear();
    painter.DrawLinkBanner("   qLinker KSL/mini Disconnected   ");
    painter.DrawLinkStatusLine(std::string(8, ' ') + "qLinker KSL/mini connected");
    ExpectGolden("link_banner_and_status_line");
}

TEST_F(ScopePainterTest, ScopeTitleReplacesTheModeTitle) {
    m_state.display.displayMode = DisplayMode::Channel1;
    m_state.painters.scopeTitle = "Pendulum";
    const auto calls = Paint();
    // Both checks look at the same point, 321,40: the title of the mode must be gone and the
    // user's text must stand in its place, not beside it.
    EXPECT_EQ(CountPrefix(calls, "text 321,40 \"                Scope - "), 0);
    EXPECT_TRUE(Contains(calls, "text 321,40 \"Pendulum\""));
}

TEST_F(ScopePainterTest, GainTuningHidesTheTitleOfChannelOneOnly) {
    // The flag stays set for both repaints, so the different outcome comes from the display mode
    // alone.
    m_state.gainTuning.toneTuningActive = 1;
    m_state.display.displayMode = DisplayMode::Channel1;
    EXPECT_EQ(CountPrefix(Paint(), "text 321,40 \"                Scope - Channel 1"), 0);
    m_state.display.displayMode = DisplayMode::Channel2;
    EXPECT_EQ(CountPrefix(Paint(), "text 321,40 \"                Scope - Channel 2"), 1);
}

TEST_F(ScopePainterTest, UnlistedModePaintsNoPlot) {
    m_state.display.displayMode = ToDisplayMode(8);
    const auto calls = Paint();
    EXPECT_EQ(CountPrefix(calls, "lineto"), 4);                         // the plot's bevel frame only
    EXPECT_EQ(CountPrefix(calls, "text 163,360 \"CH1: [General]"), 1);  // the legend stays
}

TEST_F(ScopePainterTest, AlarmBannersAndTheirRepeatOptions) {
    m_state.display.displayMode = DisplayMode::Channel1;
    // With both flags set a single combined banner is expected.
    m_state.painters.alarmHighActive = m_state.painters.alarmLowActive = 1;
    const std::string both = "                  BOTH ALARMS ACTIVATED!                 ";
    EXPECT_EQ(CountPrefix(Paint(), "text 321,80 \"" + both + "\""), 1);
    // Neither alarm has its repeat option on, so the repaint reports both as done and Paint stores
    // that. The next repaint then has no alarm left to show.
    EXPECT_EQ(m_state.painters.alarmHighActive + m_state.painters.alarmLowActive, 0);
    EXPECT_EQ(CountPrefix(Paint(), "text 321,80 \"" + both), 0);
    m_state.painters.alarmHighActive = 1;
    m_state.painters.alarmHighRepeat = 1;
    m_state.painters.alarmHighDisplayText = "HIGH ALARM";
    // The first repaint would use up the alarm if the repeat option did not hold it. The banner is
    // therefore looked for in the second repaint, and the flag must still be 1 after that.
    Paint();
    EXPECT_TRUE(Contains(Paint(), "text 321,80 \"HIGH ALARM\""));
    EXPECT_EQ(m_state.painters.alarmHighActive, 1);
}

TEST_F(ScopePainterTest, SeparateTimeBaseStacksTheAxesAndTagsThem) {
    m_state.display.displayMode = DisplayMode::DualOverlap;
    m_state.acquisition.inputType = InputType::LineInput;
    m_state.painters.separateTimeBase = 1;
    const auto calls = Paint();
    // The plot's lower edge: 15 percent of the window height of 400 is 60, plus the plot's height.
    // The rows expected below are counted from it.
    const int ybot = static_cast<int>(0.15f * 400 + m_state.display.plotRect.height);
    EXPECT_TRUE(Contains(calls, "text " + std::to_string(m_state.display.plotRect.left) + "," +
                                    std::to_string(ybot + 7) + " \" 0 \""));
    // The second axis lies 20 pixels under the first, at 27 instead of 7 below the plot. Both
    // begin with 0 because neither channel has a start offset here.
    EXPECT_TRUE(Contains(calls, "text " + std::to_string(m_state.display.plotRect.left) + "," +
                                    std::to_string(ybot + 27) + " \" 0 \""));
    EXPECT_TRUE(Contains(calls, "text 177," + std::to_string(ybot + 27) + " \"CH2\""));
    // The X caption moves to 1.8 S below the plot.
    EXPECT_TRUE(
        Contains(calls, "text 321," + std::to_string(20 + ybot + static_cast<int>(1.8 * 15)) + " \"Time (ms)\""));
}

TEST_F(ScopePainterTest, ManualSamplingCaptionsAndPoints) {
    m_state.display.displayMode = DisplayMode::Channel1;
    m_state.document.manualSampling = 1;
    m_state.document.manualPointCount = 5;
    m_state.display.plotWithLines = 1;
    const auto calls = Paint();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.find(" \"     Index      \"") != std::string::npos; }));
    // Five points a tenth of the width (22 pixels) apart, joined by four lines.
    const int left = m_state.display.plotRect.left;
    int joins = 0;
    // Begins at 1 because each step looks at a call and the one before it: a join is a moveto
    // directly followed by a lineto 22 pixels further right.
    for (size_t i = 1; i < calls.size(); ++i) {
        // Left without values on purpose: the chain of && reads them only after both scans have
        // filled in their two numbers.
        int x0, y0, x1, y1;
        if (std::sscanf(calls[i - 1].c_str(), "moveto %d,%d", &x0, &y0) == 2 &&
            std::sscanf(calls[i].c_str(), "lineto %d,%d", &x1, &y1) == 2 && x1 - x0 == 22 && x0 >= left)
            ++joins;
    }
    EXPECT_EQ(joins, 4);
}

TEST_F(ScopePainterTest, CrowdedTimeAxisDrawsEveryOtherLabel) {
    m_data.storedSampleRate = 1000;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    // The span of 5 covers 200 pixels from x = 100, so a step of 0.5 is 20 pixels. Label 1501
    // falls at 100 + 200 * 1 / 5 = 140 and is drawn, while 1500.5 at 120 is dropped for lack of
    // room. The reported ends, 1500 and 1505, do not depend on which labels are drawn.
    painter.DrawTimeAxis(1500, 100, 300, 200, 160, 5);  // starts at 1500 ms, steps of 0.5
    const auto& calls = m_dc.Calls();
    EXPECT_TRUE(Contains(calls, "text 100,307 \"   1500   \""));
    EXPECT_TRUE(Contains(calls, "text 140,307 \"   1501   \""));
    EXPECT_FALSE(Contains(calls, "text 120,307 \"   1500.5   \""));
    EXPECT_EQ(painter.Result().axisLeftTime, 1500.0f);
    EXPECT_EQ(painter.Result().axisRightTime, 1505.0f);
}

TEST_F(ScopePainterTest, YAxisWritesNearZeroAsZeroAndRemembersItsEnds) {
    m_state.acquisition.channelSensor[0] = 0;
    // The tiny shift puts the middle of the range at -0.000000001 instead of 0, the kind of
    // remainder that rounding leaves. The label there must still read "0". The tolerance of 1e-6
    // further down is wide enough to ignore the shift.
    m_state.sensors.sensorMin[0] = -1.6 - 1e-9;
    m_state.sensors.sensorMax[0] = 1.6 - 1e-9;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    painter.DrawYAxis(100, 300, 1);
    EXPECT_TRUE(
        Contains(m_dc.Calls(), "text 100," + std::to_string(300 - m_state.display.plotRect.height / 2 - 8) + " \"0\""));
    // Asserted rather than expected, because the next two lines dereference the range and it stays
    // empty for a channel whose axis was not drawn.
    ASSERT_TRUE(painter.Result().visibleRange[0]);
    EXPECT_NEAR(painter.Result().visibleRange[0]->first, -1.6, 1e-6);
    EXPECT_NEAR(painter.Result().visibleRange[0]->second, 1.6, 1e-6);
}

TEST_F(ScopePainterTest, AxisFontAndUnitFontChoices) {
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    EXPECT_TRUE(painter.PickAxisFont(20000, 0, 1));
    EXPECT_FALSE(painter.PickAxisFont(5000, 0, 1));
    // The ends are just 1 and 2 here, so the fine step of 0.005 alone decides. The next two lines
    // fix the other rule: an end of exactly 10000 in size does not count, while -10000.5 does, so
    // the sign is ignored and the limit itself is excluded.
    EXPECT_TRUE(painter.PickAxisFont(1, 2, 0.005));
    EXPECT_TRUE(painter.PickAxisFont(10000, -10000.5, 1));
    EXPECT_FALSE(painter.PickAxisFont(10000, -10000, 1));
    EXPECT_TRUE(painter.SelectUnitFont("<W"));
    EXPECT_EQ(painter.Result().unitText, "W");
    EXPECT_EQ(m_dc.Calls().back(), "font Symbol 15 600 0");
    // After the mark is removed 15 letters remain, and the unit is cut to the first 11.
    painter.SelectUnitFont("<abcdefghijklmno");
    EXPECT_EQ(painter.Result().unitText, "abcdefghijk");
    EXPECT_FALSE(painter.SelectUnitFont("V"));
    EXPECT_EQ(painter.Result().unitText, "V");
}

TEST_F(ScopePainterTest, MeasurementMarkIsCutAtThePlotEdge) {
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    const int left = m_state.display.plotRect.left, y = m_state.display.plotRect.top + 50;
    // The mark is a cross with arms of 5 pixels. At x = left the left arm would leave the plot, so
    // the horizontal line starts at the centre, while the vertical one keeps its full length from
    // y - 5 to y + 5. The whole call list is compared, so an extra call would fail too.
    painter.DrawMeasurementMark(left, y);
    const std::vector<std::string> expected = {"pen 0 1 #000000",
                                               "moveto " + std::to_string(left) + "," + std::to_string(y),
                                               "lineto " + std::to_string(left + 5) + "," + std::to_string(y),
                                               "moveto " + std::to_string(left) + "," + std::to_string(y - 5),
                                               "lineto " + std::to_string(left) + "," + std::to_string(y + 5)};
    EXPECT_EQ(m_dc.Calls(), expected);
}

TEST_F(ScopePainterTest, BannerInTheSingleLineAndMeterModes) {
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    // Changed after the painter was made and still effective: the painter reads the fixture's
    // state when it draws and holds no copy from its construction.
    m_state.display.displayMode = DisplayMode::DigitalMeters;
    painter.ShowSettingsFileBanner("a.vq6", false);
    EXPECT_TRUE(Contains(m_dc.Calls(),
                         "text " + std::to_string(m_state.display.plotRect.left + m_state.display.plotRect.width / 2) +
                             ",56 \"Quick settings loaded from  < a.vq6 >\""));
    m_dc.Clear();
    m_state.display.displayMode = DisplayMode::LoggerMeterPanel;
    painter.ShowSettingsFileBanner("a.vq6", true);
    EXPECT_EQ(CountPrefix(m_dc.Calls(), "text 321,80 \"All current"), 0);
    m_dc.Clear();
    // An empty file name still gives a line, with the two blanks around it left between the
    // brackets. The mode is still the meter panel from above.
    painter.ShowSettingsFileBanner("", false);
    EXPECT_TRUE(Contains(m_dc.Calls(), "text 321,100 \"<  >\""));
}

TEST_F(ScopePainterTest, LegendWithSeparateTimeBaseIsOneSmallLine) {
    m_state.painters.separateTimeBase = 1;
    m_state.acquisition.inputType = InputType::LineInput;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    painter.DrawLegendLine();
    EXPECT_EQ(CountPrefix(m_dc.Calls(), "text "), 1);
    EXPECT_EQ(CountPrefix(m_dc.Calls(), "text 194,396 \"CH1: [General] - "), 1);
    m_dc.Clear();
    // In this mode the legend's area is filled once but no text is written, so an older legend
    // does not stay on the picture.
    m_state.display.displayMode = DisplayMode::LoggerMultiScope;
    painter.DrawLegendLine();
    EXPECT_EQ(CountPrefix(m_dc.Calls(), "text "), 0);
    EXPECT_EQ(CountPrefix(m_dc.Calls(), "fill "), 1);
}

TEST_F(ScopePainterTest, LoggerChannelsWithoutSensorAreNotDrawn) {
    m_state.display.displayMode = DisplayMode::AnalogDigitalSeparate;
    m_state.acquisition.inputType = InputType::UsbLogger;
    m_state.acquisition.usbInput = 1;
    // Just the first channel has a sensor although five are captured, so the painter has to go by
    // the sensor list and not by the channel count.
    m_state.acquisition.channelSensor = {40, 0, 0, 0, 0, 0};
    m_data.capturedChannelCount = 5;
    const auto calls = Paint();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.find("\"DCH2\"") != std::string::npos; }));
    // Strip 2 stays empty: every trace column (right of the legend lines) lies in the upper strip.
    const int middle = m_state.display.plotRect.top + m_state.display.plotRect.height / 2;
    const int right = m_state.display.plotRect.left + m_state.display.plotRect.width;
    for (const auto& c : calls) {
        // y grows downwards, so a trace in the lower strip would have a y above middle. The 3
        // pixels allow for the upper strip's own edge.
        int x = 0, y = 0;
        if (std::sscanf(c.c_str(), "lineto %d,%d", &x, &y) != 2) continue;
        if (x <= m_state.display.plotRect.left + 15 || x >= right) continue;  // legend lines, separator and frame ends
        EXPECT_LE(y, middle + 3) << c;
    }
}

TEST_F(ScopePainterTest, CaptionsCarryTheChannelUnit) {
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    m_state.display.displayMode = DisplayMode::Channel1VsChannel2;  // the X axis is channel 2
    m_state.acquisition.channelSensor[1] = 40;
    painter.DrawXCaption(300, 350, "Temperature");
    // The last four calls are taken, so setup calls before the caption do not matter, but anything
    // drawn after the unit would fail the comparison.
    const std::vector<std::string> tail(m_dc.Calls().end() - 4, m_dc.Calls().end());
    // The unit "<C" needs the Symbol font, so it is a text call of its own after the font change
    // and is written with inner blanks, "( C )". The plain unit in the second half appears as
    // "(V)".
    const std::vector<std::string> expected = {"text 300,350 \"Temperature\"", "font Symbol 15 600 0", "align 0",
                                               "text 300,350 \"( C )\""};
    EXPECT_EQ(tail, expected);
    m_dc.Clear();
    m_state.display.displayMode = DisplayMode::Channel1;
    painter.DrawYCaption(1, 120, 200, "Voltage ");
    // Caption and unit share the point 120,200 and are told apart by the alignment, 2 for the
    // caption and 0 for the unit. The 900 in the font call is the rotation in tenths of a degree,
    // so the text runs upwards.
    const std::vector<std::string> expectedY = {"align 2", "text 120,200 \"Voltage \"", "font Arial 17 600 900",
                                                "align 0", "text 120,200 \"(V)\""};
    const std::vector<std::string> tailY(m_dc.Calls().end() - 5, m_dc.Calls().end());
    EXPECT_EQ(tailY, expectedY);
}

// The value axis names the quantity the channel's sensor measures, not the sensor.
TEST_F(ScopePainterTest, YCaptionNamesTheMeasuredQuantity) {
    struct Case {
        int sensor;
        const char* caption;
    };
    // Sensor 40 is named "Temperature" in SetUp but must give "Amplitude", and sensor 60 gets no
    // name there but must give "Temperature". A caption built from the catalogue's names would
    // therefore fail. Sensor 0 gives a single blank.
    const Case cases[] = {{0, " "}, {60, "Temperature "}, {40, "Amplitude "}};
    m_state.display.displayMode = DisplayMode::Channel1;
    m_state.acquisition.inputType = InputType::UsbLogger;
    m_state.acquisition.usbInput = 1;
    for (const Case& c : cases) {
        m_state.acquisition.channelSensor[0] = c.sensor;
        const auto calls = Paint();
        EXPECT_TRUE(Contains(calls, std::string("text 136,177 \"") + c.caption + "\"")) << "sensor " << c.sensor;
        EXPECT_FALSE(Contains(calls, "text 136,177 \"None Selected \""));
    }
}

// The texts of a fresh logger view with the link's banner and status line, as boxes on the picture:
// the time labels, the X caption and the titles are covered by none of the banner, the status line
// and the legend block, at the window sizes of a 1280 x 1024 and a 1024 x 768 screen, with the menu
// height this platform gives (0) and with one.
TEST_F(ScopePainterTest, BannerStatusLineAndLegendLeaveTheAxisLabelsFree) {
    struct Box {
        std::string text;
        int left, top, right, bottom;
        // Edges that merely touch do not count as an overlap: a box ending at x = 100 and one
        // starting at 100 are free of each other.
        bool Meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    };
    // Each text's box from the recorded calls, its width 7 pixels a character.
    auto boxesOf = [](const std::vector<std::string>& calls) {
        std::vector<Box> boxes;
        // The surface records fonts and alignment as calls of their own, so the values last seen
        // are carried along and applied to each text that follows.
        int height = 0, escapement = 0;
        unsigned align = 0;
        for (const std::string& call : calls) {
            char face[32];
            int weight = 0, x = 0, y = 0;
            unsigned a = 0;
            // The call ends with height, weight and rotation, and the height becomes that of the
            // boxes. The face must be one word of at most 31 characters, since the scan stops at a
            // blank.
            if (std::sscanf(call.c_str(), "font %31s %d %d %d", face, &height, &weight, &escapement) == 4) continue;
            if (std::sscanf(call.c_str(), "align %u", &a) == 1) align = a;
            const size_t quote = call.find(" \"");
            // Rotated text, such as the caption of the value axis, is skipped because a box of
            // width by height would be wrong for it. Calls that are not texts drop out here as
            // well.
            if (escapement != 0 || std::sscanf(call.c_str(), "text %d,%d", &x, &y) != 2 || quote == std::string::npos)
                continue;
            // Cuts out what stands between the quotes. In a call of 13 characters such as text 1,2
            // "ab" the blank before the quote is at 8, so 13 - 8 - 3 = 2 characters are taken from
            // position 10.
            const std::string text = call.substr(quote + 2, call.size() - quote - 3);
            const int width = static_cast<int>(text.size()) * 7;
            // Finds the left edge from the alignment. Ten characters are 70 pixels wide, so at x =
            // 321 a centred text starts at 286, a right-aligned one at 251 and any other at 321.
            const int left = align == gfx::TA_CENTER ? x - width / 2 : align == gfx::TA_RIGHT ? x - width : x;
            boxes.push_back({text, left, y, left + width, y + height});
        }
        return boxes;
    };
    // Accepts blanks, digits and points with at least one digit, which keeps a line of blanks out.
    // A label of the value axis without a minus sign passes too, so the list of fixed texts may
    // hold more than the time labels.
    auto isTimeLabel = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of(" 0123456789.") == std::string::npos &&
               t.find_first_of("0123456789") != std::string::npos;
    };
    struct Screen {
        int width, height, column, menu;
    };
    for (const Screen& screen : {Screen{1280, 1000, 230, 0}, Screen{1280, 1000, 230, 25}, Screen{1024, 744, 230, 0}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " menu " +
                     std::to_string(screen.menu));
        SetUp();
        const ViewGeometry geometry = ComputeViewGeometry(screen.width, screen.height, screen.column, screen.menu);
        m_state.display.drawingArea = geometry.area;
        m_state.display.plotRect = geometry.plot;
        // The fonts depend on the window width and SetUp does not restore them, so they are made
        // anew for each screen before the painter uses them.
        m_fonts = MakeScopeFonts(screen.width);
        m_state.display.displayMode = DisplayMode::Channel1;
        m_state.acquisition.inputType = InputType::UsbLogger;
        m_state.acquisition.usbInput = 1;
        m_dc.Clear();
        ScopePainter painter(m_state, m_dc, m_fonts, m_data);
        painter.PaintBackground();
        painter.PaintScope();
        painter.DrawLinkBanner("   qLinker KSL/mini Disconnected   ");
        // A line of 56 blanks goes out first and the message after it, both on the status line.
        // The blank one has a box as well and counts as placed, since painting it could also cover
        // a label.
        painter.DrawLinkStatusLine(std::string(56, ' '));
        painter.DrawLinkStatusLine(std::string(8, ' ') + "USB Write Failed: the logger did not answer");
        const std::vector<Box> boxes = boxesOf(m_dc.Calls());

        std::vector<Box> fixed, placed;  // the axis labels and titles; the banner, status and legend
        for (const Box& b : boxes) {
            const bool legend = b.text.rfind("CH", 0) == 0 && b.text.find(": [") != std::string::npos;
            const bool link = b.text.find("Disconnected") != std::string::npos ||
                              b.text.find("Write Failed") != std::string::npos ||
                              (b.text.find_first_not_of(' ') == std::string::npos && b.text.size() == 56);
            // The legend and link texts are sorted out first. The title is found by the product
            // name followed by two blanks; the banner has a single blank there, so it would not
            // match even without this order.
            if (legend || link)
                placed.push_back(b);
            else if (isTimeLabel(b.text) || b.text == "Time (ms)" ||
                     b.text.find("Scope - Channel 1") != std::string::npos ||
                     b.text.find("qLinker KSL/mini  ") != std::string::npos)
                fixed.push_back(b);
        }
        // The counts guard the loops below: if a changed text no longer matched its pattern, its
        // list would be short or empty and the overlap check would pass without testing anything.
        ASSERT_EQ(placed.size(), 4u + 3u);  // four legend rows, the banner and two status lines
        ASSERT_GE(fixed.size(), 11u + 3u);  // eleven time labels, the caption and two titles
        for (const Box& p : placed)
            for (const Box& f : fixed)
                if (isTimeLabel(f.text) || f.text.find_first_not_of(' ') != std::string::npos) {
                    EXPECT_FALSE(p.Meets(f)) << "\"" << p.text << "\" covers \"" << f.text << "\"";
                }
    }
}

TEST_F(ScopePainterTest, GoldenPrintedPainters) {
    const gfx::Font printFont{42, 400, "Arial", 0};
    const gfx::Font printSymbolFont{42, 400, "Symbol", 0};
    m_state.acquisition.inputType = InputType::LineInput;
    {
        m_state.display.displayMode = DisplayMode::DualOverlap;
        ScopePainter painter(m_state, m_dc, m_fonts, m_data);
        // Has to come before the paint call, since it swaps in the print fonts and the wider pens.
        // The painter lives in its own block, so the second half starts with one that is not
        // printing until told so.
        painter.SetPrinting(printFont, printSymbolFont);
        painter.PaintOriginalAndProcessed(300, 600, 400, 320, 1000, 2, 0);
        ExpectGolden("printed_mode01_dual_overlap");
        const auto& calls = m_dc.Calls();
        EXPECT_TRUE(Contains(calls, "pen 0 4 #00ff00"));       // printed traces are 4 pixels wide
        EXPECT_TRUE(Contains(calls, "text 450,615 \"CH1\""));  // legends at x0 + 150
    }
    m_dc.Clear();
    {
        m_state.display.displayMode = DisplayMode::DualSeparate;
        ScopePainter painter(m_state, m_dc, m_fonts, m_data);
        painter.SetPrinting(printFont, printSymbolFont);
        painter.PaintTwoStrips(300, 600, 400, 320, 1000, 0);
        ExpectGolden("printed_mode10_two_strips");
        EXPECT_TRUE(Contains(m_dc.Calls(), "text 450,769 \"CH2\""));
        EXPECT_TRUE(Contains(m_dc.Calls(), "pen 0 5 #ff0000"));
    }
}

TEST_F(ScopePainterTest, EveryModeStaysInsideItsBuffersAndThePlot) {
    struct DataState {
        // The real length of the buffers, kept apart from the two counts the painter is told, so
        // that the two can disagree.
        int bufferSize;
        int displayCount;
        int acquired;
        float start;
    };
    const DataState states[] = {
        {0, 2000, 2000, 0},        // no buffers at all
        {500, 2000, 2000, 0},      // buffers shorter than the count says
        {2000, 2000, 300, 0},      // partly filled
        {2000, 2000, 2000, 1e7f},  // a start far past the end
        {2000, 2000, 2000, -50},
    };
    for (const DataState& state : states) {
        // Runs through the numbers 0 to 70 and not just the named modes, so numbers without a
        // view, such as 8, are painted as well.
        for (int mode = 0; mode <= 70; ++mode) {
            SetUp();
            // SetUp has just made the buffers 2000 long and no state asks for more, so this
            // shortens them or leaves them alone, and the fill value is not used.
            for (auto& buffer : m_buffers) buffer.resize(static_cast<size_t>(state.bufferSize), 1000);
            for (size_t c = 0; c < 5; ++c) m_data.channels[c] = m_buffers[c];
            for (size_t c = 0; c < 3; ++c) m_data.processed[c] = m_buffers[c];
            m_data.displaySampleCount = state.displayCount;
            m_data.acquiredSampleCount = state.acquired;
            m_data.capturedChannelCount = 5;
            m_state.painters.channelStartSample.fill(state.start);
            m_state.display.displayMode = ToDisplayMode(mode);
            // Interpolation and span follow from the mode number, so their combinations are spread
            // over the modes: 6 gets no interpolation and a span of 50, 7 gets interpolation and
            // 1000. A given mode is tried with one combination, the same for each data state.
            m_state.painters.nonLinearInterpolation = mode % 2;
            m_state.display.channelTimeSpan.fill(mode % 3 == 0 ? 50 : 1000);
            const auto calls = Paint();
            // Nothing beyond the plot frame, which lies 2 pixels outside the plot (the X-Y square's
            // frame may be wider than the plot).
            const PlotRect& p = m_state.display.plotRect;
            for (const auto& call : calls) {
                int x = 0, y = 0;
                // Just the end points of lines are checked. Texts, fills and the starts of lines
                // pass through unchecked.
                if (std::sscanf(call.c_str(), "lineto %d,%d", &x, &y) != 2) continue;
                EXPECT_TRUE(x >= p.left - 2 && x <= p.left + std::max(p.width, p.width16) + 2 && y >= p.top - 2 &&
                            y <= p.top + p.height + 2)
                    << "mode " << mode << ": " << call;
            }
        }
    }
}

TEST_F(ScopePainterTest, GraphCommentsOfTheCurrentModeWithTheirLines) {
    m_state.display.displayMode = DisplayMode::Channel1;
    m_state.texts.graphCommentCount = 2;
    GraphComment& shown = m_state.texts.graphComments[0];
    shown.anchorX = 300;
    shown.anchorY = 150;
    shown.displayMode = DisplayMode::Channel1;
    shown.visible = 1;
    shown.text = "first\r\nsecond\r\nthird";
    // Left, top, right and bottom. The anchor at 300,150 lies to the left of and below the box,
    // and the leader runs to its corner at 320,140.
    shown.box = {320, 100, 400, 140};
    m_state.texts.graphComments[1].displayMode = DisplayMode::Channel2;  // another mode's comment is not drawn
    m_state.texts.graphComments[1].anchorX = 10;
    m_state.texts.graphComments[1].anchorY = 10;
    // Sets the distance between the comment's lines. From the box top at 100 the three lines fall
    // at 100, 115 and 130, one pixel inside the left edge. No Paint has run before, so the test
    // supplies the value itself.
    m_state.painters.textMetrics.height = 15;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    painter.DrawGraphComments();
    const auto& calls = m_dc.Calls();
    // The anchor is marked by a hollow circle with a radius of 4: 300 and 150, less and plus 4.
    // The second comment's anchor at 10,10 would give 6,6,14,14, which the next line rules out.
    EXPECT_TRUE(Contains(calls, "ellipse 296,146,304,154 hollow"));
    EXPECT_FALSE(Contains(calls, "ellipse 6,6,14,14 hollow"));
    EXPECT_TRUE(Contains(calls, "lineto 320,140"));  // leader to the box's lower left corner
    EXPECT_TRUE(Contains(calls, "text 321,100 \"first\""));
    EXPECT_TRUE(Contains(calls, "text 321,115 \"second\""));
    EXPECT_TRUE(Contains(calls, "text 321,130 \"third\""));
}
