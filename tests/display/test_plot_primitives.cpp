// Plot primitives: decimation, fill limit, edge rule, clipping, grid, and the resampling of a zoomed-in
// window checked against numpy's interp and sinc on the same samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/plot_primitives.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/sensor_catalogue.h"
#include "support/python_reference.h"
#include "support/recording_dc.h"
#include "support/temp_folder.h"
#include "state/program_state.h"

namespace {

// Each code equals its own index, so a value read back tells which place of the ring it came from.
// Keep n at 32768 or less, or the cast to int16_t no longer preserves the index.
std::vector<int16_t> Ramp(int n) {
    std::vector<int16_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    return v;
}

int CountCalls(const testing_support::RecordingDc& dc, const std::string& prefix) {
    int n = 0;
    // rfind with position 0 can match only at the start of the call's text; the comparison adds 1
    // or 0.
    for (const auto& call : dc.Calls()) n += call.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace

TEST(DecimateForDisplay, FractionalStepVisitsOneMorePlace) {
    const std::vector<int16_t> codes = Ramp(100);
    const TraceSource source{codes, 100, 100};
    // A count of 4 fills columns 0 to 4, hence five floats in each array.
    std::vector<float> lo(5), hi(5);
    DecimateForDisplay(2.5, 4, lo.data(), hi.data(), source, 10);
    // Column i starts at 10 + floor(2.5 i) and covers three places.
    const float firsts[5] = {10, 12, 15, 17, 20};
    // On a ramp the low is the first place visited and the high the last. Column 1 starts at 10 +
    // floor(2.5) = 12 and reads 12 to 14, column 2 starts at 15. Columns 0 and 1 therefore share
    // place 12: a fractional step may read a sample twice but leaves none out.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lo[static_cast<size_t>(i)], firsts[i]);
        EXPECT_EQ(hi[static_cast<size_t>(i)], firsts[i] + 2);
    }
}

TEST(DecimateForDisplay, PartlyFilledRingStartsAtTheOldestSampleAndWraps) {
    const std::vector<int16_t> codes = Ramp(10);
    const TraceSource source{codes, 10, 4};  // places 6..9 hold data
    std::vector<float> lo(4), hi(4);
    // The start counts from the oldest sample, place 10 - 4 = 6, so column 0 reads 6 + 2 = 8.
    // Column 2 reaches 10, which wraps to place 0, outside the filled places: decimation itself
    // does not stop at the last received sample, the plotting functions do that.
    DecimateForDisplay(1, 3, lo.data(), hi.data(), source, 2);
    EXPECT_EQ(lo[0], 8);
    EXPECT_EQ(lo[1], 9);
    EXPECT_EQ(lo[2], 0);  // wrapped once
}

TEST(DecimateForDisplay, LongColumnsAcrossTheRingsEndMatchAPlainScan) {
    // Columns of hundreds of samples, the extremes anywhere in them, and a window wrapping the ring.
    std::vector<int16_t> codes(20011);
    // A fixed seed gives the same codes on each run. The upper 16 bits are taken because the low
    // bits of such a generator repeat after short periods.
    uint32_t state = 12345;
    for (auto& c : codes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<int16_t>(state >> 16);
    }
    const int n = static_cast<int>(codes.size());
    const TraceSource source{codes, n, n};
    const double step = 317.7;
    // The last column starts at 3000 + floor(62 * 317.7) = 22697, past the ring's 20011 places.
    // Column 53 starts at 19838 and straddles the end: it reads up to place 20010 and goes on from
    // 0 to 144.
    const int count = 62, start = 3000;
    std::vector<float> lo(count + 1), hi(count + 1);
    DecimateForDisplay(step, count, lo.data(), hi.data(), source, start);
    for (int i = 0; i <= count; ++i) {
        const int q = start + static_cast<int>(std::floor(i * step));
        int low = 32767, high = -32768;
        // The bound is inclusive: floor(317.7) + 1 = 318 places per column, the one more place of
        // a fractional step. The modulo wraps each place separately, which makes this scan slow
        // but plain enough to serve as the reference.
        for (int k = 0; k <= 317; ++k) {
            const int16_t v = codes[static_cast<size_t>((q + k) % n)];
            low = std::min<int>(low, v);
            high = std::max<int>(high, v);
        }
        EXPECT_EQ(lo[static_cast<size_t>(i)], low) << i;
        EXPECT_EQ(hi[static_cast<size_t>(i)], high) << i;
    }
}

TEST(PlotChannelTrace, StopsAtTheLastReceivedSampleAndMovesAlongTheBorder) {
    std::vector<int16_t> codes(1000, 0);
    const TraceSource half{codes, 1000, 500};
    std::vector<float> values(101, 0.0f);
    testing_support::RecordingDc dc;
    // Left edge 10, top 20, half height 50: a zero value lies at y = 70, and the strip ends at 20
    // and 120.
    const TraceStrip strip{10, 20, 50, 1.0, 0};
    PlotChannelTrace(dc, strip, 100, values.data(), half, 0, 0.5);
    // trunc((500 - 0 - 1) / 0.5) - 1 = 997 is capped at the width: full trace of 1 move and 100 lines.
    EXPECT_EQ(CountCalls(dc, "lineto"), 100);
    dc.Clear();
    PlotChannelTrace(dc, strip, 100, values.data(), TraceSource{codes, 1000, 20}, 0, 0.5);
    // Twenty samples at half a sample per column: trunc((20 - 0 - 1) / 0.5) - 1 = 37, below the
    // width of 100.
    EXPECT_EQ(CountCalls(dc, "lineto"), 37);  // columns 1..37
    dc.Clear();
    PlotChannelTrace(dc, strip, 100, values.data(), TraceSource{codes, 1000, 20}, 30, 0.5);
    // Starting at sample 30 with 20 received leaves nothing to draw, not even a move.
    EXPECT_TRUE(dc.Calls().empty());

    // A trace held at the top: only column 1 is joined along the border; later columns are moved to.
    std::vector<float> high(6, 1e6f);
    dc.Clear();
    // 1e6 lies far above the strip, so each point is held at its top, y = 20. The tiny step keeps
    // the fill limit far beyond column 5, so the moves come from the edge rule alone.
    PlotChannelTrace(dc, strip, 5, high.data(), TraceSource{codes, 1000, 1000}, 0, 0.01);
    const std::vector<std::string> expected = {"moveto 10,20", "lineto 11,20", "moveto 12,20",
                                               "moveto 13,20", "moveto 14,20", "moveto 15,20"};
    EXPECT_EQ(dc.Calls(), expected);
}

TEST(PlotEnvelopeTrace, RisesToEachColumnsHighAndFallsToItsLow) {
    std::vector<int16_t> codes(100, 0);
    const std::vector<float> lo = {-10, -5, -100, -100}, hi = {10, 5, -2, -1};
    testing_support::RecordingDc dc;
    // With top 0 and half height 20, a value v is drawn at y = 20 - v, held within 0..40: 10 gives
    // 10, -5 gives 25 and -100 gives 40.
    PlotEnvelopeTrace(dc, TraceStrip{0, 0, 20, 1.0, 0}, 3, lo.data(), hi.data(), TraceSource{codes, 100, 100}, 0, 2);
    // Columns 0 to 2 go to the high first and then to the low. Column 3 follows a point held on
    // the lower border and has its own low there too, so the pen is moved to 3,40 instead of
    // drawing along the border, and the column is drawn upwards to its high at 21.
    const std::vector<std::string> expected = {"moveto 0,10", "lineto 0,30", "lineto 1,15", "lineto 1,25",
                                               "lineto 2,22", "lineto 2,40", "moveto 3,40", "lineto 3,21"};
    EXPECT_EQ(dc.Calls(), expected);
}

TEST(ClipSegmentToPlot, Cases) {
    struct Case {
        double x1, y1, x2, y2;
        bool inside;
        double cx1, cy1, cx2, cy2;
    };
    const Case cases[] = {
        {-50, 50, 150, 50, true, 0, 50, 100, 50},  // horizontal through the plot
        {30, -20, 30, 200, true, 30, 0, 30, 100},  // vertical: cut at ymin and ymax
        {200, 200, 300, 250, false, 0, 0, 0, 0},   // entirely outside
        {10, 10, 20, 20, true, 10, 10, 20, 20},    // entirely inside
        {-10, -10, 50, 50, true, 0, 0, 50, 50},    // diagonal from outside
    };
    for (const Case& c : cases) {
        // The function cuts the end points in place, so it works on copies and the table row stays
        // intact for the messages and comparisons.
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(ClipSegmentToPlot(x1, y1, x2, y2, 0, 0, 100, 100), c.inside) << c.x1 << "," << c.y1;
        // For a segment outside the plot only the return value is checked; the zeros in its row
        // are fillers.
        if (!c.inside) continue;
        EXPECT_DOUBLE_EQ(x1, c.cx1);
        EXPECT_DOUBLE_EQ(y1, c.cy1);
        EXPECT_DOUBLE_EQ(x2, c.cx2);
        EXPECT_DOUBLE_EQ(y2, c.cy2);
    }
}

TEST(DrawDottedGrid, NineteenVerticalAndFifteenHorizontalLines) {
    testing_support::RecordingDc dc;
    DrawDottedGrid(dc, gfx::Pen{gfx::PenStyle::Dot, 1, 0}, 100, 50, 700, 400, 35, 25);
    // 700 / 35 makes 20 columns and 400 / 25 makes 16 rows. Lines are drawn between them but not
    // on the frame: 19 + 15 = 34.
    EXPECT_EQ(CountCalls(dc, "lineto"), 34);
    EXPECT_EQ(dc.Calls()[1], "moveto 135,50");
    // The last horizontal line lies at 50 + 15 * 25 = 425 and ends at the right edge, 100 + 700 =
    // 800.
    EXPECT_EQ(dc.Calls().back(), "lineto 800,425");
}

TEST(SincTable, EntriesAtTheCentreAndTheZeros) {
    const std::vector<double>& table = SincTable();
    // A hundred entries per sample spacing on both sides of entry 5000, so the table covers 50
    // spacings each way.
    ASSERT_EQ(table.size(), 10001u);
    EXPECT_EQ(table[5000], 1.0);
    // One spacing from the centre the entry has to be exactly 0. A computed sin(pi) leaves a tiny
    // remainder, and then a sum at a whole sample position would pick up traces of its neighbours.
    EXPECT_EQ(table[5100], 0.0);
    // Half a spacing out: sin(pi/2) / (pi/2) = 2/pi.
    EXPECT_NEAR(table[5050], 2 / M_PI, 1e-9);
}

TEST(CopyVisibleWindow, ReadsOnlyInsideTheBufferAcrossItsEnd) {
    std::vector<int16_t> codes = Ramp(100);
    std::vector<float> out(11);
    VisibleWindow window;
    // Column i reads position 95 + (i + 1) * 10.5 / 11, so column 0 is already 0.9545 past the
    // window's start and the last column lies at 105.5. The samples copied are places 95 to 99
    // and, after the wrap, 0 to 5.
    window.samplesInView = 10.5;  // the last column lies past the last copied sample
    window.position = 95;
    window.bufferSamples = 100;
    window.dataSamples = 100;
    CopyVisibleWindow(out.data(), codes, 10, window);
    // Positions 95.95 .. 105.5 of the ring: 99, then 0, 1, ... from the buffer's start.
    EXPECT_NEAR(out[0], 95.9545, 1e-3);
    EXPECT_NEAR(out[3], 4 * 10.5 / 11 + 95, 1e-3);
    // Position 99.77 lies 0.77 of the way from code 99 to the wrapped code 0, which gives 22.5.
    EXPECT_NEAR(out[4], 99 * (1 - (5 * 10.5 / 11 - 4)), 1e-3);  // between 99 and the wrapped 0
    EXPECT_NEAR(out[5], 6 * 10.5 / 11 - 5, 1e-3);
    EXPECT_EQ(out[10], 5.0f);  // held at the last copied sample, not a zero past it
}

namespace {

// Runs numpy on the samples and returns its values, one per column.
std::vector<double> NumpyReference(const std::string& script, const std::vector<float>& samples) {
    // Removed with its files when this function returns, so the reference has to run before that,
    // as it does in the return statement.
    testing_support::TempFolder folder;
    const std::string input = (folder.Path() / "samples.txt").string();
    const std::string program = (folder.Path() / "reference.py").string();
    {
        // The inner block closes both files, and so flushes them, before Python opens them.
        std::ofstream file(input);
        // The stream's default of six significant digits is enough for whole 16-bit codes; samples
        // with fractions could lose digits here.
        for (float v : samples) file << v << "\n";
        std::ofstream code(program);
        // The prelude loads the samples into `temp`; a script builds on that name and prints one
        // number per line.
        code << "import numpy as np, sys\ntemp = np.loadtxt(sys.argv[1], dtype=np.float64)\n" << script;
    }
    return testing_support::RunPythonReference(program, input);
}

}  // namespace

TEST(CopyVisibleWindow, LinearPathMatchesNumpyInterp) {
    std::vector<int16_t> codes(2000);
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = static_cast<int16_t>(20000 * std::sin(i * 0.05) + 37 * (i % 7));
    const int width = 700;
    VisibleWindow window;
    window.samplesInView = 350;
    window.position = 400;
    window.bufferSamples = 2000;
    window.dataSamples = 2000;
    std::vector<float> out(width + 1);
    CopyVisibleWindow(out.data(), codes, width, window);
    std::vector<float> copied;
    // The last column's position is 701 * 350 / 701 = 350, so interpolation needs samples 0 to 350
    // of the window: 351 values.
    for (int i = 0; i < 351; ++i) copied.push_back(codes[static_cast<size_t>(400 + i)]);
    const std::vector<double> expected = NumpyReference(
        "t = 350 / 701\nx = (np.arange(701) + 1) * t\n"
        "print('\\n'.join('%.6f' % v for v in np.interp(x, np.arange(len(temp)), temp)))\n",
        copied);
    ASSERT_EQ(expected.size(), out.size());
    // A float near 20000 has steps of about 0.002, so the tolerance allows for rounding in single
    // precision but not for a column taken at the wrong position.
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 0.02) << i;
}

TEST(CopyVisibleWindow, BandLimitedPathMatchesNumpySinc) {
    std::vector<int16_t> codes(4000);
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = static_cast<int16_t>(15000 * std::sin(i * 0.3) + 5000 * std::cos(i * 0.11));
    const int width = 300;
    VisibleWindow window;
    window.samplesInView = 120;
    window.position = 20;  // raised to the guard band of 50
    window.bufferSamples = 4000;
    window.dataSamples = 4000;
    window.bandLimited = true;
    window.wholeWindowLimit = 3880;
    std::vector<float> out(width + 1);
    CopyVisibleWindow(out.data(), codes, width, window);
    std::vector<float> copied;
    // The window raised to position 50 needs 50 more samples on both sides for the sum: 121 + 100
    // codes, starting at place 50 - 50 = 0. For column 0 the script has u = 1 and reads temp[1] to
    // temp[99] with the centre tap on temp[50], which is code 50. It cuts the fraction to
    // hundredths, as the table's spacing does.
    for (int i = 0; i < 121 + 100; ++i) copied.push_back(codes[static_cast<size_t>(i)]);
    const std::vector<double> expected = NumpyReference(
        "M, K = 121, 301\nt = (M - 1) / (K - 1)\nout = []\n"
        "for i in range(K):\n"
        "    u = i * t + 1\n    j0 = int(np.floor(u))\n    f = int(np.floor((u - j0) * 100))\n"
        "    m = np.arange(99)\n"
        "    out.append(np.sum(temp[j0 + m] * np.round(np.sinc(49 - m + f / 100.0), 9)))\n"
        "print('\\n'.join('%.6f' % v for v in out))\n",
        copied);
    ASSERT_EQ(expected.size(), out.size());
    // The sum runs in single precision over 99 taps of codes up to 20000.
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 0.5) << i;
    // At a whole sample position the sum gives that sample back.
    EXPECT_NEAR(out[0], codes[50], 0.5);
}

namespace {
// Puts a sensor with a range of 0..5 V on channel 1, so the tests can state their samples in volts
// and convert them to codes.
struct PhysicalScales : ::testing::Test {
    void SetUp() override {
        m_state.acquisition.inputType = InputType::UsbLogger;
        m_state.acquisition.channelSensor[0] = 40;
        m_state.sensors.sensorMin[40] = 0;
        m_state.sensors.sensorMax[40] = 5;  // 0..5 V over the code span
    }
    ProgramState m_state{};
};
}  // namespace

TEST_F(PhysicalScales, LogicTraceStartsAtTheFirstReceivedPlaceAndSwitchesAtTheThreshold) {
    // Has to run before the first ValueToSampleCode, which takes its scaling from the acquisition
    // state; the sensor's range set in SetUp has no effect on the codes until then.
    UpdateChannelScales(m_state);
    std::vector<int16_t> codes(20, static_cast<int16_t>(ValueToSampleCode(m_state.acquisition, 1.0, 1)));
    // Places 0 to 13 hold 1 V and 14 to 19 hold 4 V, on either side of the 2.5 V threshold.
    for (size_t i = 14; i < 20; ++i) codes[i] = static_cast<int16_t>(ValueToSampleCode(m_state.acquisition, 4.0, 1));
    testing_support::RecordingDc dc;
    // Half filled: places 10..19 hold data; with step 1 the trace starts at column 10.
    PlotLogicTrace(dc, m_state, 1, 100, 0, 19, 10, TraceSource{codes, 20, 10}, 0, 1, 2.5);
    ASSERT_FALSE(dc.Calls().empty());
    // The strip is 20 high around y = 10: low is 10 + 0.7 * 10 = 17 and high is 10 - 7 = 3. Call 0
    // is column 10, so call 4 is column 14.
    EXPECT_EQ(dc.Calls()[0], "moveto 110,17");  // low level 0.7 h below the centre line
    EXPECT_EQ(dc.Calls()[4], "lineto 114,3");   // place 14 reaches the threshold
    EXPECT_EQ(dc.Calls().back(), "lineto 119,3");
    dc.Clear();
    PlotLogicTrace(dc, m_state, 1, 100, 0, 5, 10, TraceSource{codes, 20, 10}, 0, 1, 2.5);
    EXPECT_TRUE(dc.Calls().empty());  // the first received place lies beyond the last column
}

TEST_F(PhysicalScales, WindowStatsSkipPlacesWithoutData) {
    std::vector<int16_t> codes(100, 0);
    UpdateChannelScales(m_state);
    codes[5] =
        static_cast<int16_t>(ValueToSampleCode(m_state.acquisition, 5.0, 1));  // before the received data: ignored
    // Places 50 to 99 are the received ones. Those left at code 0 must read between 1 and 4 V, or
    // they would become an extreme themselves.
    codes[60] = static_cast<int16_t>(ValueToSampleCode(m_state.acquisition, 4.0, 1));
    codes[70] = static_cast<int16_t>(ValueToSampleCode(m_state.acquisition, 1.0, 1));
    const WindowStats stats = ComputeWindowStats(m_state, 1, TraceSource{codes, 100, 50}, 0, 1000, 1000);
    EXPECT_NEAR(stats.maximum, 4.0, 1e-3);
    EXPECT_NEAR(stats.minimum, 1.0, 1e-3);
    // This shorter window ends before place 50 and so contains no received sample; both extremes
    // then come back as 0.
    const WindowStats empty = ComputeWindowStats(m_state, 1, TraceSource{codes, 100, 50}, 0, 400, 1000);
    EXPECT_EQ(empty.minimum, 0);
    EXPECT_EQ(empty.maximum, 0);
}

TEST(SweepDisplay, NothingBeforeTheSweepIsCompleteThenTheWholeTrace) {
    std::vector<int16_t> codes(100, 0);
    const TraceSource partial{codes, 100, 10};  // the fill limit does not apply to sweeps
    std::vector<float> values(6, 0.0f);
    testing_support::RecordingDc dc;
    SweepDisplay sweep;
    PlotChannelTrace(dc, TraceStrip{0, 0, 20, 1.0, 0}, 5, values.data(), partial, 0, 0.5, &sweep);
    EXPECT_TRUE(dc.Calls().empty());
    // The same call with nothing but this flag changed now draws the full width: five lines for
    // columns 1 to 5.
    sweep.complete = true;
    PlotChannelTrace(dc, TraceStrip{0, 0, 20, 1.0, 0}, 5, values.data(), partial, 0, 0.5, &sweep);
    EXPECT_EQ(CountCalls(dc, "lineto"), 5);
}

TEST(SweepDisplay, TriggerChannelEnvelopeSkipsTheEdgeRule) {
    std::vector<int16_t> codes(10, 0);
    const std::vector<float> lo = {100, 100, 100, 100}, hi = {100, 100, 100, 100};  // held at the top
    testing_support::RecordingDc dc;
    SweepDisplay sweep;
    sweep.complete = true;
    sweep.triggerTrace = true;
    PlotEnvelopeTrace(dc, TraceStrip{0, 0, 20, 1.0, 0}, 3, lo.data(), hi.data(), TraceSource{codes, 10, 10}, 0, 2,
                      &sweep);
    // All points are held at the top, where the edge rule would turn lines into moves. The trigger
    // trace instead begins with a move to column 1 and from column 2 on draws two lines per
    // column, to its high and to its low, both here at y = 0.
    const std::vector<std::string> expected = {"moveto 0,0", "moveto 1,0", "lineto 2,0",
                                               "lineto 2,0", "lineto 3,0", "lineto 3,0"};
    EXPECT_EQ(dc.Calls(), expected);
}

TEST(SweepDisplay, AveragingDrawsTheMeanOfTheLastFiveSweeps) {
    std::vector<int16_t> codes(10, 0);
    // Five rows, one per sweep with the oldest first, of width + 1 = 3 columns: column 1 of row r
    // is at index r * 3 + 1.
    std::vector<float> history(5 * 3, 0.0f);
    for (int r = 0; r < 5; ++r) history[static_cast<size_t>(r * 3 + 1)] = 10.0f * (r + 1);  // column 1: 10..50
    SweepDisplay sweep;
    sweep.complete = true;
    sweep.averaging = true;
    // The sweep holds a bare pointer, so the array must outlive the plotting call and have room
    // for five rows of the drawn width.
    sweep.history = history.data();
    const std::vector<float> values = {0, 7, 0};
    testing_support::RecordingDc dc;
    PlotChannelTrace(dc, TraceStrip{0, 0, 100, 1.0, 0}, 2, values.data(), TraceSource{codes, 10, 10}, 0, 0.5, &sweep);
    // (10 + 20 + 30 + 40 + 50) / 5 = 30 is drawn at 100 - 30 = 70; the new value 7 does not count
    // yet. Drawing also changes the history, so a second call with the same values would push
    // another sweep and show (20 + 30 + 40 + 50 + 7) / 5 = 29.4.
    EXPECT_EQ(dc.Calls()[1], "lineto 1,70");  // the mean 30 before the update
    EXPECT_EQ(history[1], 20.0f);             // rows moved down by one sweep
    EXPECT_EQ(history[13], 7.0f);             // and the new value in row 4
}
