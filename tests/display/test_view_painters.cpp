// The three-strip and logic scope, logger oscilloscope, A and B, X-Y and meter views on a recording
// surface: golden call logs on screen and on paper, and the rules each view must keep.
#include <algorithm>
#include <functional>

#include "display/color_settings.h"
#include "painter_test_fixture.h"
#include "state/acquisition_setup.h"
#include "state/buffer_cycle_state.h"
#include "state/logger_service_state.h"
#include "support/temp_folder.h"
#include "state/program_state.h"

namespace {

using namespace painter_testing;

// Paints the scope, X-Y and meter views onto a surface that logs each drawing call as text, then
// checks the log. The two golden tests compare whole logs by name; the others look for particular
// pens, positions and texts, or measure the line segments rebuilt from the log. A test sets mode,
// input and buffers first, calls Attach if it changed the buffers, and then paints through the
// fixture or through a ScopePainter of its own. What a painter finds out, such as a frequency or
// fit equation, comes back in its result, and KeepPaintResult carries it into the state.
class ViewPaintersTest : public PainterTest {
protected:
    // The logger's oscilloscope (mode 55, "Osc" on) at rate index 4, whose sweep is five blocks.
    void LoggerOscilloscope() {
        LoggerInput();
        m_state.display.displayMode = DisplayMode::FiveChannelsOverlap;
        m_state.acquisition.loggerOscMode = 1;
        m_state.acquisition.loggingRuns = 1;
        // Element 10 holds the rate index, which decides how many blocks make a full sweep. The
        // sweep test overwrites it with 16, where five blocks are no longer enough.
        m_state.acquisition.acqSettings[10] = 4;
    }
};

}  // namespace

// Paints each view from a fresh fixture and compares the complete call log, so a change in the
// order of drawing fails just as a moved line does.
TEST_F(ViewPaintersTest, GoldenScreenViews) {
    struct View {
        const char* name;
        std::function<void()> setUp;
        bool valuesOnly = false;  // the buffer cycle's repaint, without the whole area
    };
    const View views[] = {
        {"mode12_three_strips",
         [this] {
             m_state.display.displayMode = DisplayMode::ThreeSeparate;
             m_state.acquisition.inputType = InputType::LineInput;
             m_data.capturedChannelCount = 3;
             m_state.painters.autoStatistics = 1;
         }},
        {"mode12_logic_scope",
         [this] {
             m_state.display.displayMode = DisplayMode::ThreeSeparate;
             LoggerInput();
             m_state.painters.logicScopeOn = 1;
             // Comes after the input and the logic flag are set, so that the scales are worked out
             // from the settings the view is painted with.
             UpdateChannelScales(m_state);
         }},
        {"mode21_edge_runs",
         [this] {
             m_state.display.displayMode = DisplayMode::Channel1VsChannel2;
             // Samples 601 to 1399 are pushed far off scale while the rest keep their waveform.
             // The log therefore holds both an ordinary curve and a long run along the plot's
             // edge.
             for (size_t i = 0; i < 2000; ++i) m_buffers[1][i] = i > 600 && i < 1400 ? 32000 : m_buffers[1][i];
         }},
        {"mode22_manual_line_point",
         [this] {
             m_state.display.displayMode = DisplayMode::Channel2VsChannel1;
             m_state.document.manualSampling = 1;
             // Only the first 8 samples are points here, so the outlier at index 3 falls among
             // them and has neighbours on both sides to be joined to.
             m_state.document.manualPointCount = 8;
             m_state.display.plotWithLines = m_state.display.plotWithPoints = 1;
             m_buffers[1][3] = 32000;  // one point far above the plot
         }},
        {"mode55_sweep_incomplete",
         [this] {
             m_state.display.displayMode = DisplayMode::FiveChannelsOverlap;
             LoggerInput();
             m_state.acquisition.loggerOscMode = 1;
             m_state.acquisition.loggingRuns = 1;
             m_state.acquisition.acqSettings[10] = 4;
             // Three of the five blocks a sweep needs at this rate: the golden log records what is
             // drawn while a sweep is still coming in.
             m_data.sweepBlockCount = 3;
         }},
        {"mode55_sweep_complete",
         [this] {
             m_state.display.displayMode = DisplayMode::FiveChannelsOverlap;
             LoggerInput();
             m_state.acquisition.loggerOscMode = 1;
             m_state.acquisition.loggingRuns = 1;
             m_state.acquisition.acqSettings[10] = 4;
             // The fifth block completes the sweep, so the traces appear, here with their
             // statistics.
             m_data.sweepBlockCount = 5;
             m_state.painters.autoStatistics = 1;
         }},
        {"mode55_analysis_mode2",
         [this] {
             m_state.display.displayMode = DisplayMode::FiveChannelsOverlap;
             LoggerInput();
             m_state.acquisition.analysisMode = 2;
         }},
        {"mode30_full",
         [this] {
             m_state.display.displayMode = DisplayMode::MultiScope;
             LoggerInput();
         }},
        {"mode30_values_only",
         [this] {
             m_state.display.displayMode = DisplayMode::MultiScope;
             LoggerInput();
         },
         true},
        {"mode31_full",
         [this] {
             m_state.display.displayMode = DisplayMode::DigitalMeters;
             m_state.acquisition.inputType = InputType::LineInput;
         }},
        {"mode31_values_only",
         [this] {
             m_state.display.displayMode = DisplayMode::DigitalMeters;
             m_state.acquisition.inputType = InputType::LineInput;
         },
         true},
        {"mode32_full",
         [this] {
             m_state.display.displayMode = DisplayMode::LoggerMultiScope;
             LoggerInput();
         }},
        {"mode33_full",
         [this] {
             m_state.display.displayMode = DisplayMode::LoggerDigitalMeters;
             LoggerInput();
             m_state.painters.ch4Internal = 1;
         }},
        {"mode57_full",
         [this] {
             m_state.display.displayMode = DisplayMode::LoggerMeterPanel;
             LoggerInput();
         }},
        {"mode57_values_only",
         [this] {
             m_state.display.displayMode = DisplayMode::LoggerMeterPanel;
             LoggerInput();
         },
         true},
        {"mode64_a_and_b_both_2",
         [this] {
             m_state.display.displayMode = DisplayMode::ChannelsAAndBOverlap;
             m_state.acquisition.inputType = InputType::LineInput;
             // Both choices name the same channel. The view must still treat them as two traces,
             // each with its own legend and readout.
             m_state.painters.channelA = m_state.painters.channelB = 2;
             m_state.painters.autoStatistics = 1;
         }},
        {"mode65_a4_b6_one_buffer",
         [this] {
             m_state.display.displayMode = DisplayMode::ChannelsAAndBSeparate;
             m_state.acquisition.inputType = InputType::SoundSensor;
             // One captured channel, although A and B name channels 4 and 6: the number of
             // captured channels must not hide either strip.
             m_data.capturedChannelCount = 1;
             m_state.painters.channelA = 4;
             m_state.painters.channelB = 6;
         }},
        {"mode66_a_against_b",
         [this] {
             m_state.display.displayMode = DisplayMode::ChannelAVsB;
             m_state.acquisition.inputType = InputType::LineInput;
             m_state.painters.channelA = 1;
             m_state.painters.channelB = 3;
         }},
        {"mode67_titration",
         [this] {
             m_state.display.displayMode = DisplayMode::TitrationXY;
             LoggerInput();
             m_state.painters.channelA = 2;
             m_state.painters.channelB = 1;
         }},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        // The framework runs SetUp once for the whole test, so it is called again by hand for each
        // view. Without it the flags of one view, such as statistics or the logic scope, would
        // leak into the next golden log.
        SetUp();
        view.setUp();
        // Follows the view's own set-up because some views alter the sample buffers there.
        Attach();
        // A values-only repaint leaves boxes and names undrawn, so a full paint has to come before
        // it, as it would on screen.
        if (view.valuesOnly) {
            Paint();
            PaintScopeOnly();
        } else {
            Paint();
        }
        // The name selects the golden log, so each view needs a name of its own, and renaming a
        // view also means renaming its log.
        ExpectGolden(view.name);
    }
}

// Calls the painter methods directly with a page rectangle, because a print-out does not use the
// plot rectangle of the screen. Besides the golden comparison, each line is checked for a white
// pen, which could not be seen on paper.
TEST_F(ViewPaintersTest, GoldenPrintedViews) {
    struct View {
        const char* name;
        std::function<void()> setUp;
        std::function<void(ScopePainter&)> paint;
    };
    const int x0 = 300, y0 = 600, w = 400, h = 320;
    const View views[] = {
        {"printed_mode12_three_strips",
         [this] {
             m_state.display.displayMode = DisplayMode::ThreeSeparate;
             m_state.acquisition.inputType = InputType::LineInput;
             m_data.capturedChannelCount = 3;
         },
         [&](ScopePainter& p) { p.PaintFirst3Separate(x0, y0, w, h, 1000, 0); }},
        {"printed_mode21_xy",
         [this] {
             m_state.display.displayMode = DisplayMode::Channel1VsChannel2;
             m_state.acquisition.inputType = InputType::LineInput;
         },
         [&](ScopePainter& p) { p.PaintChannel1Vs2(x0, y0, w, h, 2, 1); }},
        {"printed_mode30_meters",
         [this] {
             m_state.display.displayMode = DisplayMode::MultiScope;
             LoggerInput();
         },
         [&](ScopePainter& p) { p.PaintMeterPanel3Ch(x0, y0, w, h, false); }},
        {"printed_mode55_logger_osc",
         [this] {
             m_state.display.displayMode = DisplayMode::FiveChannelsOverlap;
             LoggerInput();
             // Channel numbers count from 1 and the array from 0, so elements 0, 1 and 4 are
             // switched on. The gap at channels 3 and 4 shows that captions follow the enabled
             // channels, not a plain count.
             for (int c : {1, 2, 5}) m_data.loggerChannelEnabled[static_cast<size_t>(c - 1)] = true;
         },
         [&](ScopePainter& p) { p.PaintLoggerOsc(x0, y0, w, h, 1000, 0); }},
        {"printed_mode57_logger_meters",
         [this] {
             m_state.display.displayMode = DisplayMode::LoggerMeterPanel;
             LoggerInput();
         },
         [&](ScopePainter& p) { p.PaintLoggerMeterPanel(x0, y0, w, h, false); }},
        {"printed_mode64_a_and_b",
         [this] {
             m_state.display.displayMode = DisplayMode::ChannelsAAndBOverlap;
             m_state.acquisition.inputType = InputType::LineInput;
             m_state.painters.channelA = 1;
             m_state.painters.channelB = 2;
         },
         [&](ScopePainter& p) { p.PaintChannelsAAndBOverlap(x0, y0, w, h, 1000, 0); }},
        {"printed_mode65_a_and_b",
         [this] {
             m_state.display.displayMode = DisplayMode::ChannelsAAndBSeparate;
             m_state.acquisition.inputType = InputType::LineInput;
             m_state.painters.channelA = 2;
             m_state.painters.channelB = 1;
         },
         [&](ScopePainter& p) { p.PaintChannelsAAndBSeparate(x0, y0, w, h, 1000, 0); }},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        SetUp();
        view.setUp();
        Attach();
        // Drops whatever was logged during set-up, so the golden log holds the printed page alone.
        m_dc.Clear();
        ScopePainter painter(m_state, m_dc, m_fonts, m_data);
        // Must come before the paint call, since the painter takes its fonts and colours from the
        // printing settings.
        painter.SetPrinting(m_printFont, m_printSymbolFont, 600);
        view.paint(painter);
        ExpectGolden(view.name);
        for (const Segment& s : Segments(m_dc.Calls()))
            EXPECT_EQ(s.pen.find("#ffffff"), std::string::npos) << "a white line on paper: " << s.pen;
    }
}

// --- Mode 12 ------------------------------------------------------------------------------------------

TEST_F(ViewPaintersTest, ThreeStripsOf107PixelsWithTheirSeparators) {
    m_state.acquisition.inputType = InputType::LineInput;
    m_data.capturedChannelCount = 3;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    const int x0 = 200, y0 = 50, w = 400, h = 320;
    painter.PaintFirst3Separate(x0, y0, w, h, 1000, 0);
    const auto& calls = m_dc.Calls();
    // Two separators part the three strips. They start at x0 and run to 601, one pixel beyond x0 +
    // w, and lie 106 rows apart.
    EXPECT_TRUE(Contains(calls, "moveto 200,155"));
    EXPECT_TRUE(Contains(calls, "lineto 601,155"));
    EXPECT_TRUE(Contains(calls, "moveto 200,261"));
    EXPECT_TRUE(Contains(calls, "lineto 601,261"));
    // Each channel's envelope stays in its strip of 107 pixels: y0, y0 + 107, y0 + 214.
    const std::string pens[3] = {"0 1 #00ff00", "0 1 #ff0000", "0 1 #00ffff"};
    for (int k = 0; k < 3; ++k) {
        const auto trace = SegmentsWithPen(calls, pens[k]);
        // Guards the loop below, which would pass on an empty list. A trace across 400 pixels has
        // to give more than 300 segments.
        ASSERT_GT(trace.size(), 300u) << k;
        for (const Segment& s : trace) {
            if (s.x2 <= x0 + 15) continue;  // the legend line
            // For k = 2 the allowed rows are 264 to 371. A trace placed by the wrong strip's
            // centre would leave its band at once.
            EXPECT_GE(s.y2, y0 + 107 * k) << k;
            EXPECT_LE(s.y2, y0 + 107 * (k + 1)) << k;
        }
    }
    // Captured channel count 2: the third strip stays empty but keeps its legend.
    m_dc.Clear();
    m_data.capturedChannelCount = 2;
    ScopePainter(m_state, m_dc, m_fonts, m_data).PaintFirst3Separate(x0, y0, w, h, 1000, 0);
    // One segment is allowed because the legend line uses the same pen as the trace.
    EXPECT_LE(SegmentsWithPen(m_dc.Calls(), pens[2]).size(), 1u);
    // The legend's row is taken from the height of the state's plot rectangle, not from the h
    // passed to the painter. The expected text position has to be built the same way.
    EXPECT_TRUE(Contains(
        m_dc.Calls(),
        "text 220," + std::to_string(static_cast<int>(0.67 * m_state.display.plotRect.height + y0 + 3)) + " \"CH3\""));
}

TEST_F(ViewPaintersTest, LogicScopeIsASquareWaveAtSevenTenthsOfTheHalfStrip) {
    LoggerInput();
    m_data.capturedChannelCount = 3;
    m_state.painters.logicScopeOn = 1;
    UpdateChannelScales(m_state);
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    // Integer division makes half 53, not 53.5, and the expected levels below depend on that
    // rounding.
    const int x0 = 200, y0 = 50, w = 400, h = 320, half = 107 / 2;
    painter.PaintFirst3Separate(x0, y0, w, h, 1000, 0);
    const std::string pens[3] = {"0 1 #00ff00", "0 1 #ff0000", "0 1 #00ffff"};
    for (int k = 0; k < 3; ++k) {
        const int yc = y0 + 107 * k + half;
        // For the first strip the centre is 50 + 53 = 103. Seven tenths of 53 is 37.1, so the
        // levels are 65.9 and 140.1, cut to rows 65 and 140.
        const int high = static_cast<int>(yc - 0.7 * half), low = static_cast<int>(yc + 0.7 * half);
        int highs = 0, lows = 0;
        for (const Segment& s : SegmentsWithPen(m_dc.Calls(), pens[k])) {
            if (s.x2 <= x0 + 15) continue;
            // A logic trace knows two levels only. Any row in between would mean that the analogue
            // waveform had been drawn.
            EXPECT_TRUE(s.y2 == high || s.y2 == low) << k << ": " << s.y2;
            // Each comparison adds 1 or 0. Counting both levels separately rules out a trace stuck
            // at one of them.
            highs += s.y2 == high;
            lows += s.y2 == low;
        }
        EXPECT_GT(highs, 10) << k;  // the sine crosses 2.5 degrees both ways
        EXPECT_GT(lows, 10) << k;
    }
    EXPECT_EQ(CountPrefix(m_dc.Calls(), "text 0,"), 0);
    EXPECT_EQ(CountPrefix(m_dc.Calls(), "text 216,53 \"Max-Min"), 0);  // no statistics on logic traces
}

// --- X-Y views ----------------------------------------------------------------------------------------

TEST_F(ViewPaintersTest, XYRunsAlongAnEdgeAreMovedAndAbout600PointsAreDrawn) {
    m_state.display.displayMode = DisplayMode::Channel1VsChannel2;  // channel 2 across, channel 1 up
    m_state.acquisition.inputType = InputType::LineInput;
    // Channel 2 beyond the right edge for a long run.
    for (size_t i = 0; i < 2000; ++i) m_buffers[1][i] = i >= 600 && i < 1400 ? 32000 : 0;
    Attach();
    m_state.painters.channelAmpStep[1] = 5;  // the finest step: 32000 lies far right of the plot
    // With the grid on, its lines would be counted as points of the curve in the loop below.
    m_state.painters.showGrid = 0;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    const int x0 = 100, y0 = 50, w = 320, h = 320;
    painter.PaintChannel1Vs2(x0, y0, w, h, 2, 1);
    const auto& calls = m_dc.Calls();
    // The last column inside the plot: 100 + 160 + 160 - 1 = 419. Points beyond the plot are held
    // at this column.
    const int rightEdge = x0 + w / 2 + w / 2 - 1;
    int onEdgeLines = 0, onEdgeMoves = 0, points = 0;
    for (const auto& c : calls) {
        // A scan that yields two numbers identifies the call as a line or a move; all other calls
        // in the log are skipped.
        int x = 0, y = 0;
        const bool line = std::sscanf(c.c_str(), "lineto %d,%d", &x, &y) == 2;
        const bool move = std::sscanf(c.c_str(), "moveto %d,%d", &x, &y) == 2;
        if (!line && !move) continue;
        if (y >= y0 + h) continue;  // the channel labels' row
        // Moves and lines both count, because each plotted sample causes exactly one of them.
        ++points;
        if (x == rightEdge) (line ? onEdgeLines : onEdgeMoves)++;
    }
    // Every fourth of samples 600 to 1399 gives 200 points on the edge. The first is reached by a
    // line and the others by moves, so the run does not paint a false vertical line along the
    // border.
    EXPECT_EQ(onEdgeLines, 1);  // only the first point reaches the border
    EXPECT_GT(onEdgeMoves, 100);
    // Mode 21's own colour, the "Channel 1 vs Channel 2" one.
    EXPECT_TRUE(Contains(calls, "pen 0 1 #ff8040"));
    EXPECT_EQ(points, 500);  // every fourth sample of 2000: j < N with a skip of N / 600 + 1
}

TEST_F(ViewPaintersTest, ChannelOneAgainstTwoWithOneChannelLiesOnTheCentreLine) {
    m_state.display.displayMode = DisplayMode::Channel2VsChannel1;  // channel 1 across, channel 2 up
    m_state.acquisition.inputType = InputType::SoundSensor;
    // With one captured channel, channel 2 counts as 0 throughout, which puts the curve on the
    // centre row, 50 + 160 = 210.
    m_data.capturedChannelCount = 1;
    m_buffers[1].clear();  // channel 2 holds nothing and is not read
    Attach();
    m_state.painters.showGrid = 0;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    painter.PaintChannel1Vs2(100, 50, 320, 320, 1, 2);
    const auto trace = SegmentsWithPen(m_dc.Calls(), "0 1 #ff8040");
    // Makes sure there is a curve to test; a painter that drew nothing would satisfy the loop
    // below.
    ASSERT_GT(trace.size(), 100u);
    for (const Segment& s : trace) EXPECT_EQ(s.y2, 50 + 160) << s.x2;
}

// Covers a point outside the plot between two inside it. The joining lines have to be cut at the
// edge instead of being left out, while the point itself gets no mark.
TEST_F(ViewPaintersTest, ManualLineIsCutAtThePlotEdgeAndMarksStayInside) {
    m_state.display.displayMode = DisplayMode::ChannelAVsB;
    m_state.acquisition.inputType = InputType::LineInput;
    m_state.painters.channelA = 1;
    m_state.painters.channelB = 2;
    m_state.document.manualSampling = 1;
    m_state.document.manualPointCount = 3;
    m_state.display.plotWithLines = 1;
    m_state.display.plotWithPoints = 1;
    m_state.painters.showGrid = 0;
    // Points at the centre, far above the top, and back at the centre (channel 2 up).
    m_buffers[0] = {0, 0, 0};
    m_buffers[1] = {0, 32000, 0};
    Attach();
    m_state.painters.channelAmpStep[1] = 5;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    const int x0 = 100, y0 = 50, w = 320, h = 320;
    painter.PaintChannelAVsB(x0, y0, w, h, 1, 2);
    const auto trace = SegmentsWithPen(m_dc.Calls(), "0 1 #ff8040");
    // Two joining segments, each cut where it leaves the plot at its top edge (y0), and two x marks
    // of two strokes for the points inside.
    int toTop = 0, marks = 0;
    for (const Segment& s : trace) {
        // Channel 1 is 0 at all three points, so both joining lines are vertical. One rises from
        // the centre to row y0 and the other comes back down from it.
        if (s.x1 == s.x2 && (s.y1 == y0 || s.y2 == y0)) ++toTop;
        // A mark is an x of two diagonal strokes, each 4 pixels wide and 4 high. Two points inside
        // the plot give four strokes; a fifth would mean that the outlier was marked too.
        if (std::abs(s.x2 - s.x1) == 4 && std::abs(s.y2 - s.y1) == 4) ++marks;
    }
    EXPECT_EQ(toTop, 2);
    EXPECT_EQ(marks, 4);
    for (const Segment& s : trace) EXPECT_GE(std::min(s.y1, s.y2), y0);
}

TEST_F(ViewPaintersTest, AClearRequestClearsTheXYPlotOnce) {
    m_state.display.displayMode = DisplayMode::ChannelAVsB;
    m_state.acquisition.inputType = InputType::LineInput;
    m_state.painters.clearXYPending = 1;
    const PlotRect& p = m_state.display.plotRect;
    // The filled area reaches one pixel past the right and bottom edges, and its width is width16,
    // the width the painter is given below.
    const std::string fill = "fill " + std::to_string(p.left) + "," + std::to_string(p.top) + "," +
                             std::to_string(p.left + p.width16 + 1) + "," + std::to_string(p.top + p.height + 1);
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    painter.PaintChannelAVsB(p.left, p.top, p.width16, p.height, 1, 2);
    EXPECT_EQ(CountPrefix(m_dc.Calls(), fill), 1);
    // Reports the clearing to the caller through the result, so the request can be settled there.
    EXPECT_TRUE(painter.Result().clearedXYPlot);
    m_dc.Clear();
    // The same painter paints again without KeepPaintResult in between and must not clear a second
    // time. Otherwise the curve drawn by the first pass would be lost.
    painter.PaintChannelAVsB(p.left, p.top, p.width16, p.height, 1, 2);
    EXPECT_EQ(CountPrefix(m_dc.Calls(), fill), 0);
}

TEST_F(ViewPaintersTest, TheTwoSegmentFitComesBackInTheResultForTheViewToKeep) {
    m_state.display.displayMode = DisplayMode::Channel1VsChannel2;  // channel 2 across, channel 1 up
    m_state.acquisition.inputType = InputType::LineInput;
    m_state.acquisition.sampleCount = 2000;  // every sample holds data
    UpdateChannelScales(m_state);
    const PlotRect& p = m_state.display.plotRect;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    // The split at 0.25 has points on both sides, so a line is fitted to each part and both
    // equations end up in the first text line.
    painter.DrawTwoSegmentFit(p.left, p.top, p.width16, p.height, 0.25);
    const ScopePaintResult& result = painter.Result();
    EXPECT_EQ(result.fitSplitX, 0.25);
    // The text is optional, so its presence is asserted before it is dereferenced in the checks
    // that follow.
    ASSERT_TRUE(result.fitEquationLine1.has_value());
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with this prefix.
    EXPECT_EQ(result.fitEquationLine1->rfind("y1 = (", 0), 0u) << *result.fitEquationLine1;
    EXPECT_NE(result.fitEquationLine1->find("y2 = ("), std::string::npos) << *result.fitEquationLine1;
    EXPECT_TRUE(m_state.painters.fitResult.equationLine1.empty()) << "the painter leaves the state alone";
    // The step that makes the fit lasting: until the result is handed to this function, the state
    // holds neither the equation nor the split.
    KeepPaintResult(m_state, result);
    EXPECT_EQ(m_state.painters.fitResult.equationLine1, *result.fitEquationLine1);
    EXPECT_EQ(m_state.painters.fitResult.splitX, 0.25);

    // With every point on one side of the split, one line and its equation alone.
    ScopePainter beyond(m_state, m_dc, m_fonts, m_data);
    // A split of 5 lies beyond all the points, so one side is empty. The painter must then fit a
    // single line and leave out the second equation, because a line cannot be fitted to no points.
    beyond.DrawTwoSegmentFit(p.left, p.top, p.width16, p.height, 5);
    ASSERT_TRUE(beyond.Result().fitEquationLine1.has_value());
    EXPECT_EQ(beyond.Result().fitEquationLine1->rfind("y1 = (", 0), 0u);
    EXPECT_EQ(beyond.Result().fitEquationLine1->find("y2"), std::string::npos);
}

TEST_F(ViewPaintersTest, TitrationPassZeroOverlaysTheProcessedCurveWithoutAGrid) {
    m_state.display.displayMode = DisplayMode::TitrationXY;
    m_state.acquisition.inputType = InputType::LineInput;
    m_data.capturedChannelCount = 3;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    // The last argument decides whether the grid is drawn. The first pass lays down the grid, and
    // the pass with false goes over it without covering what is there.
    painter.PaintTitrationXY(100, 50, 320, 320, 2, 1, true);
    const size_t gridLines = SegmentsWithPen(m_dc.Calls(), "2 1 #6c6c6c").size();
    // A grid of 16 by 16 cells has 15 inner lines each way; its border is not drawn with the grid
    // pen.
    EXPECT_EQ(gridLines, 30u);  // 15 and 15 inside a 16 x 16 grid
    m_dc.Clear();
    painter.PaintTitrationXY(100, 50, 320, 320, 2, 1, false);
    EXPECT_TRUE(SegmentsWithPen(m_dc.Calls(), "2 1 #6c6c6c").empty());
    // The overlay has its own pen, so more than 100 segments in that colour show that the second
    // pass drew a curve and did not merely skip the grid.
    EXPECT_GT(SegmentsWithPen(m_dc.Calls(), "0 1 #ffff00").size(), 100u);
}

TEST_F(ViewPaintersTest, ChannelsOutsideOneToSixAreNotDrawn) {
    m_state.acquisition.inputType = InputType::LineInput;
    for (int mode : {64, 65, 66, 67}) {
        SCOPED_TRACE(mode);
        m_state.display.displayMode = ToDisplayMode(mode);
        // One number lies above the range and one below it, so both ends are covered. Either would
        // reach outside the per-channel arrays if a painter used it as an index unchecked.
        m_state.painters.channelA = 9;
        m_state.painters.channelB = -1;
        const auto calls = Paint();
        for (const Segment& s : Segments(calls)) {
            // Only the frame, grid and legend lines: no trace column inside the plot.
            if (s.pen.find("#00ff00") != std::string::npos || s.pen.find("#ff8040") != std::string::npos) {
                // Legend lines share the trace colours but end within 15 pixels of the left edge.
                // A segment in such a colour further right would be part of a trace.
                EXPECT_LE(s.x2, m_state.display.plotRect.left + 15) << s.pen;
            }
        }
    }
}

// --- Mode 55 ------------------------------------------------------------------------------------------

TEST_F(ViewPaintersTest, LoggerOscilloscopeDrawsOnlyCompleteSweeps) {
    LoggerOscilloscope();
    struct Case {
        int rateIndex, blocks;
        bool traces;
    };
    // At rate index 4 four blocks are one too few and five complete a sweep. At index 16 the same
    // five blocks must draw nothing, which shows that the limit depends on the rate.
    const Case cases[] = {{4, 4, false}, {4, 5, true}, {16, 5, false}, {16, 1000, true}};
    for (const Case& c : cases) {
        m_state.acquisition.acqSettings[10] = c.rateIndex;
        m_data.sweepBlockCount = c.blocks;
        // Uses the repaint of the buffer cycle, the one that runs while blocks arrive and so has
        // to hold back unfinished sweeps.
        const auto calls = PaintScopeOnly();
        const bool traces = !SegmentsWithPen(calls, "0 1 #00ff00").empty();
        EXPECT_EQ(traces, c.traces) << c.rateIndex << " " << c.blocks;
        // Between sweeps neither legend nor frame is drawn.
        EXPECT_EQ(Contains(calls, "text " + std::to_string(m_state.display.plotRect.left + 20) + "," +
                                      std::to_string(m_state.display.plotRect.top + 3) + " \"CH1\""),
                  c.traces);
    }
}

// The painters themselves do not last from one paint to the next, so an average over several
// sweeps needs storage outside them. The same sweep is painted three times: without histories,
// with empty ones, and with the first sweep already stored.
TEST_F(ViewPaintersTest, SweepAveragingBuildsOnHistoriesItsOwnerKeepsFromPaintToPaint) {
    LoggerOscilloscope();
    m_data.sweepBlockCount = 5;
    const auto trace = [](const std::vector<std::string>& calls) { return SegmentsWithPen(calls, "0 1 #00ff00"); };
    // Painted before the histories are attached, this is the plain trace that the averaged ones
    // are compared with.
    const auto plain = trace(PaintScopeOnly());
    ASSERT_GT(plain.size(), 100u);

    SweepHistories histories;
    // The data holds a pointer, not a copy. The histories must therefore outlive each paint that
    // uses them.
    m_data.sweepHistories = &histories;
    // With four empty sweeps in the average, a column of height v is drawn at about v / 5. The
    // next paint finds this sweep stored and reaches about 2v / 5, so all three traces differ.
    const auto once = trace(PaintScopeOnly());
    const auto twice = trace(PaintScopeOnly());
    // One value other than 0 is enough to prove that something was written, as the histories start
    // out empty.
    bool kept = false;
    for (const auto& rows : histories.maxima)
        for (float v : rows) kept |= v != 0;
    EXPECT_TRUE(kept) << "the painters wrote the sweeps into the owner's histories";
    // Compares where the segments end, in drawing order. Start points add nothing, since each
    // segment of a joined trace starts where the last one ended.
    auto sameLines = [](const std::vector<Segment>& a, const std::vector<Segment>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x2 != b[i].x2 || a[i].y2 != b[i].y2) return false;
        return true;
    };
    EXPECT_FALSE(sameLines(once, plain)) << "one sweep of five is averaged with four empty ones";
    EXPECT_FALSE(sameLines(twice, once)) << "the second painter averages over the first one's sweep too";
}

TEST_F(ViewPaintersTest, LoggerOscilloscopeCountsAndAnalysisLegends) {
    m_state.display.displayMode = DisplayMode::FiveChannelsOverlap;
    m_state.acquisition.inputType = InputType::LineInput;
    m_data.capturedChannelCount = 3;  // only CH1 and CH2 are drawn
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    painter.PaintLoggerOsc(200, 50, 400, 320, 1000, 0);
    EXPECT_FALSE(SegmentsWithPen(m_dc.Calls(), "0 1 #ff0000").size() < 100);
    EXPECT_LE(SegmentsWithPen(m_dc.Calls(), "0 1 #00ffff").size(), 1u);  // the legend line only
    m_dc.Clear();
    m_state.acquisition.analysisMode = 2;
    m_state.acquisition.inputType = InputType::UsbLogger;
    // Five channels carry sensor 40, whose name appears in the legends checked below. Channel 6
    // has no sensor.
    m_state.acquisition.channelSensor = {40, 40, 40, 40, 40, 0};
    painter.PaintLoggerOsc(200, 50, 400, 320, 1000, 0);
    const auto& calls = m_dc.Calls();
    // Row 1 reads "Original Data" with channel 1's name, drawn in channel 2's pen; the others "Processed Data".
    const auto row1 = std::find(calls.begin(), calls.end(), "moveto 205,58");
    // Has to hold before the search below: from the end of the log, that search would run back
    // over all the calls and report the last pen, not the one of row 1.
    ASSERT_NE(row1, calls.end());
    // Walks backwards from the legend line to the nearest pen change, which gives the pen in force
    // when the line was drawn. A forward search would find the first pen of the whole view.
    const auto pen = std::find_if(std::make_reverse_iterator(row1), calls.rend(),
                                  [](const std::string& c) { return c.rfind("pen ", 0) == 0; });
    ASSERT_NE(pen, calls.rend());
    EXPECT_EQ(*pen, "pen 0 1 #ff0000");
    EXPECT_TRUE(Contains(calls, "text 220,53 \"Original Data - Temperature\""));
    // Legend rows are 20 pixels apart, so 53 + 4 x 20 = 133 is the fifth and last row.
    EXPECT_TRUE(Contains(calls, "text 220,133 \"Processed Data - Temperature\""));
}

TEST_F(ViewPaintersTest, PrintedLoggerCaptionsFollowTheEnabledChannels) {
    m_state.display.displayMode = DisplayMode::FiveChannelsOverlap;
    LoggerInput();
    m_data.loggerChannelEnabled[0] = true;
    // Element 3 is channel 4, whose caption reads "DCH1" instead of "CH4".
    m_data.loggerChannelEnabled[3] = true;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    painter.SetPrinting(m_printFont, m_printSymbolFont);
    painter.PaintLoggerOsc(300, 600, 400, 320, 1000, 0);
    // Caption positions are measured in character widths, so they are computed from the surface's
    // width. The lift puts the captions at row 600 - 168 = 432.
    const int a = m_dc.charWidth, lift = 4 * 42;
    EXPECT_TRUE(
        Contains(m_dc.Calls(), "text " + std::to_string(300 - 6 * a) + "," + std::to_string(600 - lift) + " \"CH1\""));
    EXPECT_TRUE(Contains(m_dc.Calls(), "text " + std::to_string(static_cast<int>(300 + 400 + 2.5 * a)) + "," +
                                           std::to_string(600 - lift) + " \"DCH1\""));
    // The place ten characters further right must stay empty, because only channels 1 and 4 are
    // enabled.
    EXPECT_EQ(CountPrefix(m_dc.Calls(), "text " + std::to_string(static_cast<int>(300 + 400 + 12.5 * a))), 0);
}

// --- A and B views -----------------------------------------------------------------------------------

TEST_F(ViewPaintersTest, AAndBOverlapWithBothChannelsTheSame) {
    m_state.display.displayMode = DisplayMode::ChannelsAAndBOverlap;
    m_state.acquisition.inputType = InputType::LineInput;
    m_state.painters.channelA = m_state.painters.channelB = 2;
    m_state.painters.autoStatistics = 1;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    painter.PaintChannelsAAndBOverlap(200, 50, 400, 320, 1000, 0);
    const auto& calls = m_dc.Calls();
    // The label appears four times although only one channel is involved: A and B each write their
    // own, and equal choices are not merged.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.find("\"CH2\"") != std::string::npos; }),
              4);
    // The statistics readouts are 27 pixels apart.
    EXPECT_TRUE(Contains(calls, "text 533,53 \"Max-Min= \""));
    // The column is 200 + 5 x 400 / 6 = 533, cut to a whole pixel. The row is 50 + 3 for the first
    // readout and 27 more for the second.
    EXPECT_TRUE(Contains(calls, "text 533,80 \"Max-Min= \""));
}

TEST_F(ViewPaintersTest, AAndBSeparateDrawsBothStripsWhateverTheBufferCount) {
    m_state.display.displayMode = DisplayMode::ChannelsAAndBSeparate;
    m_state.acquisition.inputType = InputType::SoundSensor;
    m_data.capturedChannelCount = 1;
    m_state.painters.channelA = 4;
    m_state.painters.channelB = 6;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    painter.PaintChannelsAAndBSeparate(200, 50, 400, 320, 1000, 0);
    const auto a = SegmentsWithPen(m_dc.Calls(), "0 1 #ff963c");
    const auto b = SegmentsWithPen(m_dc.Calls(), "0 1 #8080ff");
    // Both traces must exist before their rows are checked. A and B have different pens here,
    // which is how the two strips can be told apart in one log.
    ASSERT_GT(a.size(), 300u);
    ASSERT_GT(b.size(), 300u);
    // The upper strip ends at row 210, and the lower trace may start at 208, so the two limits
    // overlap by two pixels around the dividing line.
    for (const Segment& s : a) EXPECT_LE(s.y2, 50 + 160);
    for (const Segment& s : b) EXPECT_GE(s.y2, 50 + 158);
}

// --- Statistics on every time painter ----------------------------------------------------------------

TEST_F(ViewPaintersTest, StatisticsFollowThePathEachTraceWasDrawnWith) {
    m_state.acquisition.inputType = InputType::LineInput;
    m_state.painters.autoStatistics = 1;
    const int x0 = 200, y0 = 50, w = 700, h = 320;
    struct Case {
        const char* name;
        float span;
        bool envelope;
    };
    // 2000 samples behind 401 columns: the envelope; 50 ms (100 samples): interpolated values.
    const Case cases[] = {{"envelope", 1000, true}, {"interpolated", 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dc.Clear();
        m_state.display.displayMode = DisplayMode::DualOverlap;
        ScopePainter painter(m_state, m_dc, m_fonts, m_data);
        painter.PaintOriginalAndProcessed(x0, y0, w, h, c.span, 2, 0);
        const auto& calls = m_dc.Calls();
        const int x1 = static_cast<int>(x0 + 5.0 * w / 6);
        // Overlapped traces write their extremes on their own row, left of "Ave Amp=" (x0 + w / 2 less
        // its width and 10 pixels), so the rows 27 pixels apart stay readable.
        const int extremesX = x0 + w / 2 - 9 * m_dc.charWidth - 10;
        // Two overlapped traces give two readouts, at offsets 0 and 27.
        for (int row : {0, 27}) {
            EXPECT_TRUE(
                Contains(calls, "text " + std::to_string(x1) + "," + std::to_string(y0 + row + 3) + " \"Max-Min= \""));
            // Counting instead of searching also catches an extreme written twice. The
            // interpolated case expects none at all.
            EXPECT_EQ(CountPrefix(calls,
                                  "text " + std::to_string(extremesX) + "," + std::to_string(y0 + row + 3) + " \"Max="),
                      c.envelope ? 1 : 0);
            // Offset 20 is where a trace alone in its strip puts its extremes. Here that text
            // would run into the second readout at 27.
            EXPECT_EQ(CountPrefix(calls, "text " + std::to_string(x1) + "," + std::to_string(y0 + row + 20)), 0);
        }
    }
    // Channel 1 is sin(0.02 i) at 2000 samples a second: 6.37 Hz over the whole second.
    m_state.display.displayMode = DisplayMode::Channel1;
    // A painter of its own, so that the frequency read below cannot be left over from the traces
    // painted above.
    ScopePainter single(m_state, m_dc, m_fonts, m_data);
    single.PaintSingleChannel(x0, y0, w, h, 1000, 1, 0);
    ASSERT_TRUE(single.Result().frequency);
    EXPECT_NEAR(*single.Result().frequency, 0.02 / (2 * 3.14159265) * 2000, 0.1);
    // A trace alone in its strip keeps its extremes on the two lines below its readout.
    m_dc.Clear();
    m_state.display.displayMode = DisplayMode::DualSeparate;
    ScopePainter(m_state, m_dc, m_fonts, m_data).PaintTwoStrips(x0, y0, w, h, 1000, 0);
    const int x1 = static_cast<int>(x0 + 5.0 * w / 6);
    // The two extra lines lie at offsets 20 and 40 and begin with two blanks, unlike the "Max=" of
    // the overlapped layout.
    EXPECT_EQ(CountPrefix(m_dc.Calls(), "text " + std::to_string(x1) + "," + std::to_string(y0 + 20) + " \"  Max="), 1);
    EXPECT_EQ(CountPrefix(m_dc.Calls(), "text " + std::to_string(x1) + "," + std::to_string(y0 + 40) + " \"  Min="), 1);
    // Mode 55 writes its rows 20 pixels apart.
    m_dc.Clear();
    m_state.display.displayMode = DisplayMode::FiveChannelsOverlap;
    ScopePainter(m_state, m_dc, m_fonts, m_data).PaintLoggerOsc(x0, y0, w, h, 1000, 0);
    EXPECT_TRUE(
        Contains(m_dc.Calls(), "text " + std::to_string(x1) + "," + std::to_string(y0 + 20 + 3) + " \"Max-Min= \""));
}

TEST_F(ViewPaintersTest, StatisticsReadoutsAndTheirValues) {
    // A sensor of 0 to 5 V (not symmetric about 0): the extremes convert like the mean.
    m_state.sensors.sensorMin[7] = 0;
    m_state.sensors.sensorMax[7] = 5;
    m_state.sensors.sensorUnit[7] = "V";
    m_state.sensors.sensorDecimals[7] = 3;
    m_state.acquisition.channelSensor[0] = 7;
    m_state.acquisition.inputType = InputType::UsbLogger;
    std::vector<int16_t> ring(2000);
    // A hundred samples high and a hundred low: the mean code is 0, which reads 2.5 V, and the
    // period of 200 samples is 0.1 s at 2000 samples a second.
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int16_t>(i % 200 < 100 ? 32767 : -32767);
    const TraceSource raw{ring, 2000, 2000};
    // One minimum and one maximum for each of the 400 columns, as the envelope drawing would leave
    // them.
    const std::vector<float> minima(400, -32767), maxima(400, 32767);
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    painter.DrawMaxMinStats(2000, 100, 50, 400, 0, 5, 1, minima, maxima, raw, 1000, 0);
    const auto& calls = m_dc.Calls();
    EXPECT_TRUE(Contains(calls, "text 433,70 \"  Max=5.00\""));
    EXPECT_TRUE(Contains(calls, "text 433,90 \"  Min=0.00\""));
    EXPECT_TRUE(Contains(calls, "text 433,53 \"5.000 V  \""));  // three decimals of the sensor, input 30
    EXPECT_TRUE(Contains(calls, "text 300,53 \"2.500 V  \""));
    EXPECT_TRUE(Contains(calls, "text 165,53 \"10 Hz\""));  // a square wave of 200 samples at 2000 a second
    // Peak-to-peak is the converted maximum less the converted minimum, 5 - 0, so the sensor's
    // offset cancels out.
    EXPECT_EQ(painter.Result().peakToPeak, 5.0f);
    // A flat trace: peak-to-peak 0, no frequency written, the last frequency kept.
    m_dc.Clear();
    const std::vector<float> flat(401, 100);
    // Uses the same painter as the envelope call before, which is what lets the checks below see
    // that its 10 Hz is kept. A flat trace has no crossings to count, so it must not overwrite
    // that value.
    painter.DrawAmplitudeStats(100, 50, 400, flat, 0, 5, 1, 1000);
    EXPECT_EQ(painter.Result().peakToPeak, 0.0f);
    EXPECT_EQ(CountPrefix(m_dc.Calls(), "text 165,"), 0);
    ASSERT_TRUE(painter.Result().frequency);
    EXPECT_NEAR(*painter.Result().frequency, 10, 1e-3);
    // A unit beginning with "<" is written in the Symbol font without it.
    m_state.sensors.sensorUnit[7] = "<W";
    m_dc.Clear();
    painter.DrawAmplitudeStats(100, 50, 400, flat, 0, 5, 1, 1000);
    EXPECT_TRUE(Contains(m_dc.Calls(), "font Symbol 15 600 0"));
    EXPECT_TRUE(Contains(m_dc.Calls(), "text 433,53 \"0.000 W  \""));
    // A strip of width 0 writes nothing.
    m_dc.Clear();
    // The log must be completely empty, without so much as a font change, so the check for zero
    // width has to come before any drawing.
    painter.DrawAmplitudeStats(100, 50, 0, flat, 0, 5, 1, 1000);
    painter.DrawMaxMinStats(2000, 100, 50, 0, 0, 5, 1, minima, maxima, raw, 1000, 0);
    EXPECT_TRUE(m_dc.Calls().empty());
}

// --- Meter panels ------------------------------------------------------------------------------------

TEST_F(ViewPaintersTest, MeterPanelsDrawWhatThePartsSay) {
    LoggerInput();
    m_state.acquisition.channelSensor[1] = 0;  // no sensor on channel 2
    // One reading for each of the five logger channels. With one decimal, 12.34 is shown as 12.3
    // and 6.26 is rounded up to 6.3; channel 2's value of 5 must not appear.
    m_state.bufferCycle.channelReading = {12.34, 5, 6.26, 7, 8};
    m_state.display.displayMode = DisplayMode::MultiScope;
    const auto full = Paint();
    const PlotRect& p = m_state.display.plotRect;
    // Panel texts are placed by half the plot's width, and the three channels are one third of the
    // height apart.
    const int b = p.width / 2;
    // Channel 2's trace is missing, its panel and name are drawn, its reading is not (not present).
    EXPECT_TRUE(SegmentsWithPen(full, "0 1 #ff0000").size() <= 1);
    EXPECT_TRUE(Contains(full, "text " + std::to_string((p.left + p.left + b - 20) / 2) + "," +
                                   std::to_string(p.top + p.height / 3 + p.height / 12 + 3) + " \"None Selected\""));
    // Readings in the fixed colours with the sensor's one decimal, the first with two trailing blanks.
    EXPECT_TRUE(Contains(full, "text " + std::to_string(p.left + b / 2 - 10) + "," +
                                   std::to_string(p.top + p.height / 6 + 8) + " \"  12.3 C  \""));
    EXPECT_TRUE(Contains(full, "text " + std::to_string(p.left + b / 2 - 10) + "," +
                                   std::to_string(p.top + 5 * p.height / 6 + 8) + " \"  6.3 C \""));
    // This is the place of channel 2's reading, one third of the height below the first. It stays
    // empty because the channel has no sensor, even though the state holds a value for it.
    EXPECT_EQ(CountPrefix(full, "text " + std::to_string(p.left + b / 2 - 10) + "," +
                                    std::to_string(p.top + p.height / 6 + p.height / 3 + 8)),
              0);
    // The values-only repaint leaves boxes, names and labels alone.
    const auto valuesOnly = PaintScopeOnly();
    // Names and labels do not change between readings, so finding one here would mean that the
    // quick repaint was redrawing the whole panel.
    for (const auto& c : valuesOnly) {
        EXPECT_EQ(c.find("Temperature"), std::string::npos) << c;
        EXPECT_EQ(c.find("[General]"), std::string::npos) << c;
    }
    EXPECT_TRUE(Contains(valuesOnly, "text " + std::to_string(p.left + b / 2 - 10) + "," +
                                         std::to_string(p.top + p.height / 6 + 8) + " \"  12.3 C  \""));
}

TEST_F(ViewPaintersTest, DigitalMetersOfMode31StandRightOfThePlotsLeftEdge) {
    m_state.display.displayMode = DisplayMode::DigitalMeters;
    m_state.acquisition.inputType = InputType::LineInput;
    ScopePainter painter(m_state, m_dc, m_fonts, m_data);
    painter.PaintMeterPanel3Ch(100, 50, 600, 300, false);
    // The column starts 160 pixels right of the left edge and is 280 pixels wide to its margin.
    EXPECT_TRUE(Contains(m_dc.Calls(), "fill 260,60,540,150 #005096"));
    // The label stands 10 pixels right of and 5 below the corner of its box at 260,60.
    EXPECT_TRUE(Contains(m_dc.Calls(), "text 270,65 \"CH1:   [General]\""));
    // The readings are centred at x + width: 100 + 300.
    EXPECT_TRUE(Contains(m_dc.Calls(), "text 400,108 \"  0 V  \""));  // the sensor shows no decimals
}

TEST_F(ViewPaintersTest, FourChannelNamesSitLowerOnALoggerOfKind99) {
    m_state.display.displayMode = DisplayMode::LoggerDigitalMeters;
    LoggerInput();
    m_state.painters.ch4Internal = 1;
    // Runs both kinds in one test, so the two-pixel shift of the names is checked against an
    // otherwise equal panel.
    for (int kind : {0, 1}) {
        m_data.loggerType99 = kind != 0;
        m_dc.Clear();
        // With a height of 320 the quarter is 80 and the sixteenth is 20. The name lands on row
        // 155 for kind 99 and on 153 otherwise.
        ScopePainter(m_state, m_dc, m_fonts, m_data).PaintMeterPanel4Ch(100, 50, 600, 320, false);
        // Row 1's name: T + H4 + H16 + 5, or + 3 on kind 0.
        EXPECT_TRUE(
            Contains(m_dc.Calls(), "text 400," + std::to_string(50 + 80 + 20 + (kind ? 5 : 3)) + " \"Temperature\""));
        // The fourth label is looked for on the same row for both kinds: the shift moves the
        // sensor names, not the labels.
        EXPECT_TRUE(Contains(m_dc.Calls(), "text 270,305 \"Internal:   [General]\""));
    }
}

// Two colours are kept for the observation screen: the one in use, which meter views and printing
// replace, and the one the user chose, which goes into the settings file. The test takes the first
// through black and white and checks that the second survives.
TEST_F(ViewPaintersTest, MeterColoursOnScreenAndOnPaperKeepTheUsersChoice) {
    testing_support::TempFolder folder;
    // The user chose a dark blue observation screen.
    m_state.display.scopeColors[kColorObservationScreen] = m_state.display.chosenObservationScreenColor =
        MakeRgb(0, 0, 90);
    LoggerInput();
    m_state.display.displayMode = DisplayMode::MultiScope;
    Paint();
    // Painting a meter view on screen turns the colour in use black, while the chosen dark blue
    // stays in its own field.
    EXPECT_EQ(m_state.display.scopeColors[kColorObservationScreen], MakeRgb(0, 0, 0));
    EXPECT_EQ(m_state.display.meterPanelColor, m_state.display.scopeColors[kColorBackground]);
    // A printed meter page leaves the screen colour white until a meter view paints the screen again.
    {
        m_dc.Clear();
        ScopePainter printer(m_state, m_dc, m_fonts, m_data);
        printer.SetPrinting(m_printFont, m_printSymbolFont);
        printer.PaintMeterPanel3Ch(300, 600, 400, 320, false);
        EXPECT_TRUE(Contains(m_dc.Calls(), "pen 0 5 #00ff00"));
        EXPECT_TRUE(Contains(m_dc.Calls(), "frame 300,610,480,706 #000000"));  // outlined, not filled
        EXPECT_EQ(CountPrefix(m_dc.Calls(), "fill "), 0);
        // A point is 1/72 of an inch, so 18 x 600 / 72 gives the height of 150.
        EXPECT_TRUE(Contains(m_dc.Calls(), "font Symbol 150 400 0"));  // 18 points at 600 dots an inch
        // The white reaches the state here. The printer only reports it, and without this call the
        // screen colours would stay as the meter view left them.
        KeepPaintResult(m_state, printer.Result());
    }
    EXPECT_EQ(m_state.display.scopeColors[kColorObservationScreen], MakeRgb(255, 255, 255));
    EXPECT_EQ(m_state.display.meterPanelColor, MakeRgb(255, 255, 255));
    // A single-channel view does not set the screen colour itself, so it shows the white that the
    // printed page left behind.
    m_state.display.displayMode = DisplayMode::Channel1;
    const PlotRect& p = m_state.display.plotRect;
    EXPECT_TRUE(Contains(Paint(), "fill " + std::to_string(p.left) + "," + std::to_string(p.top) + "," +
                                      std::to_string(p.left + p.width + 1) + "," +
                                      std::to_string(p.top + p.height + 1) + " #ffffff"));
    // A later colour change writes the user's colour, never the meter's white.
    m_state.display.scopeColors[kColorChannel1] = MakeRgb(1, 2, 3);
    ASSERT_TRUE(SaveColorSettings(m_state, folder.Path()));
    std::ifstream file(folder.Path() / "colorsettings");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // The lines are read by index below, so their number is asserted first. A failed open would
    // leave the list empty and stop here too.
    ASSERT_EQ(lines.size(), 12u);
    // Saving takes the chosen colour for this line: 0, 0, 90 is the user's blue, although the
    // colour in use is white at this moment.
    EXPECT_EQ(lines[1], "0\t0\t90");
    EXPECT_EQ(lines[4], "1\t2\t3");
    // While a capture runs the panels leave the colours as they are.
    m_state.display.scopeColors[kColorObservationScreen] = MakeRgb(0, 0, 90);
    // During a capture the same meter view that turned the colour black above must leave it alone.
    m_data.captureRunning = true;
    m_state.display.displayMode = DisplayMode::MultiScope;
    Paint();
    EXPECT_EQ(m_state.display.scopeColors[kColorObservationScreen], MakeRgb(0, 0, 90));
}

// --- Bad input -----------------------------------------------------------------------------------------

TEST_F(ViewPaintersTest, ShortEmptyAndPartlyFilledBuffersWithStatisticsOnReadOnlyWhatTheyHold) {
    // Describes buffers that hold less than the counts promise, or a start position outside them.
    // Each such state must end in a picture within the plot, not in a read past the end.
    struct DataState {
        int bufferSize, displayCount, acquired;
        float start;
    };
    // In turn: empty buffers, 500 samples where 2000 are announced, full buffers of which 300 are
    // acquired, a start far past the end, and a negative start.
    const DataState states[] = {
        {0, 2000, 2000, 0},       {500, 2000, 2000, 0},    {2000, 2000, 300, 0},
        {2000, 2000, 2000, 1e7f}, {2000, 2000, 2000, -50},
    };
    const int modes[] = {1, 2, 10, 11, 12, 21, 22, 30, 31, 32, 33, 55, 56, 57, 64, 65, 66, 67};
    // Five states, 18 modes and two variants make 180 combinations, each painted in full and then
    // by the quick repaint.
    for (const DataState& state : states) {
        for (int mode : modes) {
            for (int variant = 0; variant < 2; ++variant) {
                SetUp();
                LoggerInput();
                for (auto& buffer : m_buffers) buffer.resize(static_cast<size_t>(state.bufferSize), 1000);
                // Resizing can shorten the buffers or move their storage, so they have to be
                // attached after it, never before.
                Attach();
                m_data.displaySampleCount = state.displayCount;
                m_data.acquiredSampleCount = state.acquired;
                m_state.painters.channelStartSample.fill(state.start);
                m_state.display.displayMode = ToDisplayMode(mode);
                m_state.painters.autoStatistics = 1;
                // The variant switches three things together: logic scope, oscilloscope mode and,
                // further down, a span of 50 instead of 1000, so that interpolated traces are
                // covered as well as envelopes.
                m_state.painters.logicScopeOn = variant;
                m_state.acquisition.loggerOscMode = variant;
                // Five blocks at rate index 4 are a complete sweep. With fewer, mode 55 would draw
                // no traces and the check would prove nothing.
                m_data.sweepBlockCount = 5;
                m_state.acquisition.acqSettings[10] = 4;
                m_state.display.channelTimeSpan.fill(variant ? 50 : 1000);
                UpdateChannelScales(m_state);
                std::vector<std::string> calls = Paint();
                const std::vector<std::string> again = PaintScopeOnly();
                // Joins both logs into one, so that the quick repaint is held to the same limits
                // as the full one.
                calls.insert(calls.end(), again.begin(), again.end());
                // Whatever the buffers hold, every line stays within the plot and its frame.
                const PlotRect& p = m_state.display.plotRect;
                for (const Segment& line : Segments(calls)) {
                    // Two pixels of slack cover the frame. The wider of the two plot widths is
                    // allowed, because the X-Y views are painted with width16 and the time views
                    // with width.
                    EXPECT_TRUE(line.x2 >= p.left - 2 && line.x2 <= p.left + std::max(p.width, p.width16) + 2 &&
                                line.y2 >= p.top - 2 && line.y2 <= p.top + p.height + 2)
                        << "mode " << mode << " variant " << variant << ": " << line.x2 << "," << line.y2;
                }
            }
        }
    }
}
