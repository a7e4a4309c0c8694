// The photogate tools: edges, capture check, rows, the two table files and the picket fence's kinematics.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state/acquisition_state.h"
#include "tools/photogate.h"

namespace {

// Channel 1 to 3 codes: channel 1 is volts x 1000, channel 2 metres x 30000, channel 3 m/s x 3000.
class PhotogateTest : public ::testing::Test {
protected:
    AcquisitionState acquisition{.channelScale = {1000, 1000, 3000, 1, 1, 1}, .channelOffset = {0, 0, 0, 0, 0, 0}};
};

// Each pair is a run length in samples and a voltage, stored as 1000 codes per volt: {3, 2.5}
// appends three codes of 2500.
std::vector<int16_t> Levels(std::initializer_list<std::pair<int, double>> runs) {
    std::vector<int16_t> codes;
    for (auto [length, volts] : runs)
        codes.insert(codes.end(), static_cast<size_t>(length), static_cast<int16_t>(volts * 1000));
    return codes;
}

// Each blocking fills two slots from slot 1 on: its first sample below the limit, then the first
// one above it. With samples 10 to 14 blocked these are 10 and 15; slot 0 stays 0.
TEST_F(PhotogateTest, EdgesAreTheBlockedIntervalsBelowTwoAndAHalfVolts) {
    struct Case {
        const char* name;
        std::vector<int16_t> codes;
        int count;
        std::array<int, 7> edges;
    };
    // A blocking still open at the end stores its start, 20, but is not counted and leaves its end
    // at 0. Three pairs fill slots 1 to 6, so the fourth blocking of the last case, at sample 14,
    // leaves no trace.
    const std::vector<Case> cases = {
        {"one blocking", Levels({{10, 5}, {5, 0}, {10, 5}}), 1, {0, 10, 15, 0, 0, 0, 0}},
        // Exactly 2.5 neither starts nor ends a blocking.
        {"exactly 2.5", Levels({{10, 5}, {3, 2.5}, {5, 0}, {2, 2.5}, {4, 5}}), 1, {0, 13, 20, 0, 0, 0, 0}},
        {"open at the end", Levels({{10, 5}, {5, 0}, {5, 5}, {4, 0}}), 1, {0, 10, 15, 20, 0, 0, 0}},
        {"stops at three",
         Levels({{2, 5}, {2, 0}, {2, 5}, {2, 0}, {2, 5}, {2, 0}, {2, 5}, {2, 0}, {2, 5}}),
         3,
         {0, 2, 4, 6, 8, 10, 12}},
    };
    for (const Case& c : cases) {
        int count = 0;
        std::array<int, 7> edges{};
        FindPhotogateEdges(acquisition, c.codes, static_cast<int>(c.codes.size()), count, 1, edges);
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(edges, c.edges) << c.name;
    }
}

// State 1 means one blocking at each gate in use, 2 that a gate saw two. The gate count is also an
// output: asked for two gates with none on channel 2, the check sets it to 1.
TEST_F(PhotogateTest, TheCaptureCheckScansChannelOneThenChannelTwoWithTwoGates) {
    const std::vector<int16_t> one = Levels({{100, 5}, {20, 0}, {100, 5}});
    const std::vector<int16_t> two = Levels({{100, 5}, {20, 0}, {20, 5}, {20, 0}, {60, 5}});
    const std::vector<int16_t> later = Levels({{150, 5}, {30, 0}, {40, 5}});
    struct Case {
        const std::vector<int16_t>* ch1;
        const std::vector<int16_t>* ch2;
        bool ch2Gate;
        int gates, state, gatesAfter;
    };
    const std::vector<Case> cases = {
        {&one, &one, false, 1, 1, 1},  {&two, &one, false, 1, 2, 1},  // two blockings at one gate
        {&one, &later, true, 2, 1, 2}, {&one, &two, true, 2, 2, 2},   // gate 2 blocked twice
        {&one, &one, false, 2, 1, 1},                                 // no gate on channel 2: one gate
        {&two, &later, true, 2, 2, 2},                                // gate 1 is checked first
    };
    for (const Case& c : cases) {
        int gates = c.gates;
        std::array<int, 7> edges{};
        EXPECT_EQ(EvaluatePhotogateCapture(acquisition, *c.ch1, *c.ch2, c.ch2Gate, 240, gates, edges), c.state);
        EXPECT_EQ(gates, c.gatesAfter);
    }
    int gates = 2;
    std::array<int, 7> edges{};
    EvaluatePhotogateCapture(acquisition, one, later, true, 240, gates, edges);
    // Channel 1's pair takes slots 1 and 2 (100 and 100 + 20), channel 2's slots 3 and 4 (150 and
    // 150 + 30), the layout that two-gate rows are computed from.
    EXPECT_EQ(edges, (std::array<int, 7>{0, 100, 120, 150, 180, 0, 0}));
}

TEST_F(PhotogateTest, RunRowsFollowTheWorkedExamples) {
    const PhotogateRow single = ComputePhotogateRunRow(0.1, 5, 50000, {0, 1000, 3000, 0, 0, 0, 0}, 1);
    EXPECT_EQ(single.cells, (std::array<std::string, 6>{"0.5000", "0.2000", "", "", "", ""}));
    const PhotogateRow both = ComputePhotogateRunRow(0.1, 5, 50000, {0, 1000, 1500, 3000, 3400, 0, 0}, 2);
    EXPECT_EQ(both.cells, (std::array<std::string, 6>{"2.0000", "0.0500", "2.5000", "0.0400", "2.5000", "0.2000"}));

    PhotogateList list;
    list.rows = {single, both};
    // The marker tells one-gate rows (@@@) from two-gate rows (***) when the text is read back;
    // the comma form has none. Both leave out empty cells.
    EXPECT_EQ(FormatPhotogateList(list, false),
              "v1 t1 v2 t2 a t\n@@@ 0.5000 0.2000\n*** 2.0000 0.0500 2.5000 0.0400 2.5000 0.2000\n");
    EXPECT_EQ(FormatPhotogateList(list, true),
              "v1,t1,v2,t2,a,t\n0.5000,0.2000\n2.0000,0.0500,2.5000,0.0400,2.5000,0.2000\n");
}

TEST_F(PhotogateTest, TheListFileReadsBackAndSkipsBadRowsByName) {
    PhotogateList list;
    list.titles = {"speed", "t1", "v2", "t2", "acc", "t"};
    list.rows.push_back(ComputePhotogateRunRow(0.1, 5, 50000, {0, 1000, 1500, 3000, 3400, 0, 0}, 2));
    list.rows.push_back(ComputePhotogateRunRow(0.1, 5, 50000, {0, 1000, 3000, 0, 0, 0, 0}, 1));
    const std::string text = FormatPhotogateList(list, false);
    TableReadReport report;
    const PhotogateList back = ParsePhotogateList(text, &report);
    EXPECT_EQ(back.titles, list.titles);
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0].cells, list.rows[0].cells);
    EXPECT_EQ(back.rows[1].cells, list.rows[1].cells);
    EXPECT_TRUE(report.Message("zt_id_66.tmp").empty());

    const std::string damaged = std::string(60, 'x') +
                                " t1\n"
                                "*** 1 2 3\n"    // too few words for its marker
                                "@@@ 0.5 abc\n"  // not a number
                                "### 1 2\n"      // no marker
                                "@@@ 0.5000 0.2000\n";
    TableReadReport bad;
    const PhotogateList read = ParsePhotogateList(damaged, &bad);
    EXPECT_EQ(read.titles[0], std::string(49, 'x'));
    EXPECT_EQ(read.titles[2], "v2");  // missing titles take their defaults
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_FALSE(read.rows[0].TwoGates());
    EXPECT_EQ(bad.skippedLines, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(bad.Message("zt_id_66.tmp"),
              "Some rows of zt_id_66.tmp could not be read and were left out (lines 2, 3, 4).");
}

TEST_F(PhotogateTest, TitlesLoseBlanksAndHeadersCarryUnits) {
    EXPECT_EQ(CleanPhotogateTitle(" fast\tcar "), "fastcar");
    EXPECT_EQ(CleanPhotogateTitle("   "), "");
    // Columns count from 1: in v1 t1 v2 t2 a t, 5 is a and 2 is t1.
    EXPECT_EQ(PhotogateColumnHeader(kPhotogateDefaultTitles, 5), "a (m/s2)");
    EXPECT_EQ(PhotogateColumnHeader(kPhotogateDefaultTitles, 2), "t1 (s)");
}

TEST_F(PhotogateTest, VelocityRowsNeedOneBlockingAtEachGate) {
    // Pairs (1000, 1500) and (3000, 3400) of 50000 samples over 5 s.
    std::vector<int16_t> gate1 = Levels({{1000, 5}, {500, 0}, {48500, 5}});
    std::vector<int16_t> gate2 = Levels({{3000, 5}, {400, 0}, {46600, 5}});
    std::array<int, 7> edges{};
    // The blockings last 0.05 and 0.04 s and start 0.2 s apart. The row puts the given 0.5 in
    // front of the six values that a two-gate run row has.
    const PhotogateTimes times = ComputePhotogateVelocities(acquisition, gate1, true, gate2, true, 50000, 5, edges);
    ASSERT_TRUE(times.valid);
    EXPECT_EQ(ComputeVelocityRow(0.1, 0.5, times).cells,
              (std::array<std::string, 7>{"0.5000", "2.0000", "0.0500", "2.5000", "0.0400", "2.5000", "0.2000"}));

    // Gate 1 blocked twice, gate 2 never: no reading of gate 2 is taken from gate 1.
    std::vector<int16_t> twice = Levels({{1000, 5}, {500, 0}, {1000, 5}, {400, 0}, {47100, 5}});
    std::vector<int16_t> free(50000, 5000);
    EXPECT_FALSE(ComputePhotogateVelocities(acquisition, twice, true, free, true, 50000, 5, edges).valid);
    EXPECT_FALSE(ComputePhotogateVelocities(acquisition, gate1, true, gate2, false, 50000, 5, edges).valid);
}

TEST_F(PhotogateTest, TheVelocityTableReadsBackAndThePlotSaysWhatItDropped) {
    std::vector<VelocityRow> rows(3);
    for (size_t r = 0; r < rows.size(); ++r) {
        PhotogateTimes t{0.05, 0.04, 0.2 + 0.1 * r, true};
        rows[r] = ComputeVelocityRow(0.1, 0.5 * (r + 1), t);
    }
    const std::string text = FormatVelocityTable(rows);
    EXPECT_EQ(text.substr(0, 3), "3 \n");
    TableReadReport report;
    const std::vector<VelocityRow> back = ParseVelocityTable(text + "*** 1 2\n", &report);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].cells, rows[2].cells);
    EXPECT_EQ(report.skippedLines, (std::vector<int>{5}));

    const VelocityPlot plot = VelocityPlotOf(back, 2);
    EXPECT_EQ(plot.dropped, 1);
    EXPECT_EQ(plot.deltaX, (std::vector<double>{0.5, 1.0}));
    EXPECT_NEAR(plot.time[1], 0.3, 1e-6);
}

// A picket fence: channel 1 free (5 V) except after each edge position, blocked for 300 samples or half
// the way to the next edge.
std::vector<int16_t> Fence(int n, const std::vector<int>& edges) {
    std::vector<int16_t> codes(static_cast<size_t>(n), 5000);
    for (size_t j = 0; j < edges.size(); ++j) {
        const int e = edges[j];
        // Half the gap leaves free samples before the next edge. A gap of 36 samples blocks 18; a
        // fixed 300 would run over the next edge and merge the two.
        const int blocked = j + 1 < edges.size() ? std::min(300, (edges[j + 1] - e) / 2) : 300;
        // An edge position is the last free sample: blocking starts at e + 1 and is cut off at the
        // end of the signal.
        for (int k = e + 1; k <= e + blocked && k < n; ++k) codes[static_cast<size_t>(k)] = 0;
    }
    return codes;
}

// The state outlives each block, so an interval that began in an earlier block can be finished in
// a later one.
struct MotionRun {
    std::vector<int16_t> distance, velocity;
    PhotogateMotionState state;
};

// Feeds the fence to a scrolling buffer of n samples in blocks, as the logger's buffer cycle does.
MotionRun RunMotion(const AcquisitionState& acquisition, const std::vector<int16_t>& signal, int n, int block,
                    double spacing, double rate) {
    std::vector<int16_t> ch1(static_cast<size_t>(n), 5000);
    MotionRun run{std::vector<int16_t>(static_cast<size_t>(n), 0), std::vector<int16_t>(static_cast<size_t>(n), 0), {}};
    for (size_t at = 0; at < signal.size(); at += static_cast<size_t>(block)) {
        // The last block may be short: 4857 samples in blocks of 1000 end with 857. A block must
        // not exceed n, or the rotation would start past the buffer's end.
        const size_t fill = std::min(static_cast<size_t>(block), signal.size() - at);
        // All three buffers scroll by the same amount, which keeps each distance and velocity at
        // the index of its sample.
        for (auto* buffer : {&ch1, &run.distance, &run.velocity}) {
            std::rotate(buffer->begin(), buffer->begin() + static_cast<long>(fill), buffer->end());
        }
        std::copy(signal.begin() + static_cast<long>(at), signal.begin() + static_cast<long>(at + fill),
                  ch1.end() - static_cast<long>(fill));
        ComputePhotogateMotion(acquisition, ch1, run.distance, run.velocity, n, static_cast<int>(fill), spacing, rate,
                               run.state);
    }
    return run;
}

TEST_F(PhotogateTest, EdgeVelocitiesAreTheSpacingOverTheSamplesBetweenEdges) {
    acquisition.channelScale = {1000, 30000, 3000, 1, 1, 1};
    const std::vector<int16_t> signal = Fence(4000, {500, 1500, 2500});
    const MotionRun run = RunMotion(acquisition, signal, 4000, 4000, 0.01, 10000);
    // Two edges 1000 samples apart: 0.01 m over 1001 samples at 10000/s.
    EXPECT_NEAR(run.state.velocity, 0.01 / (1001.0 / 10000), 1e-6);
    EXPECT_NEAR(run.velocity[2499] / 3000.0, 0.01 / (1001.0 / 10000), 1e-3);
    EXPECT_NEAR(run.distance[2499] / 30000.0, 0.02, 1e-3);  // the sample before the third edge
    // After the newest edge: the distance so far and velocity 0 until another edge comes.
    EXPECT_EQ(run.velocity[3000], 0);
    EXPECT_NEAR(run.distance[3000] / 30000.0, 0.02, 1e-4);
    // The newest edge is at 2500 of 4000 samples, and 4000 - 2500 = 1500.
    EXPECT_EQ(run.state.samplesSinceEdge, 1500);
}

TEST_F(PhotogateTest, AFallingFenceGivesGFromItsEdgeVelocitiesInAnyBlockSplit) {
    acquisition.channelScale = {1000, 3000, 3000, 1, 1, 1};
    const double g = 9.8, spacing = 0.01, rate = 10000;
    // The fence starts falling from rest; edge k passes the gate at t = sqrt(2 k s / g).
    std::vector<int> edges;
    // The cast cuts each time down to a whole sample: the edges run from 451 and 638 to 2821 and
    // 2857, so the gaps shrink from 187 samples to 36.
    for (int k = 1; k <= 40; ++k) edges.push_back(static_cast<int>(std::sqrt(2 * k * spacing / g) * rate));
    const int n = edges.back() + 2000;
    const std::vector<int16_t> signal = Fence(n, edges);

    const MotionRun whole = RunMotion(acquisition, signal, n, n, spacing, rate);
    // None of these sizes divides the 4857 samples, so intervals straddle block ends and the last
    // block is short. Each run scrolls in exactly n samples, so the results can be compared index
    // by index.
    for (int block : {1000, 1237, 333}) {
        const MotionRun split = RunMotion(acquisition, signal, n, block, spacing, rate);
        EXPECT_EQ(split.distance, whole.distance) << block;
        EXPECT_EQ(split.velocity, whole.velocity) << block;
    }
    // Each edge's velocity against its time: the least-squares slope is g.
    double st = 0, sv = 0, stt = 0, stv = 0;
    int m = 0;
    // Each edge's sample carries its velocity once the next edge has come (the last edge's waits).
    for (size_t k = 1; k + 1 < edges.size(); ++k) {
        const double t = (edges[k] + 1) / rate;
        // The interval needs an edge before it, so the loop starts at the second edge and 38 of
        // the 40 edges give a point.
        const double v = spacing / ((edges[k] + 1 - edges[k - 1]) / rate);
        EXPECT_NEAR(whole.velocity[static_cast<size_t>(edges[k])] / 3000.0, v, 1e-3);
        st += t;
        sv += v;
        stt += t * t;
        stv += t * v;
        ++m;
    }
    const double slope = (m * stv - st * sv) / (m * stt - st * st);
    // Each v is the mean over a gap but is paired with the gap's end, and edges are cut to whole
    // samples, so the slope comes close to g without matching it.
    EXPECT_NEAR(slope, g, 0.05 * g);
    // Forty edges bound 39 spacings, 0.39 m in all.
    EXPECT_NEAR(whole.state.distance, spacing * 39, 1e-9);  // the first edge starts the count
}

TEST_F(PhotogateTest, AStoppedFenceShowsNoVelocity) {
    acquisition.channelScale = {1000, 30000, 3000, 1, 1, 1};
    // Two edges, then the fence stands still for longer than the screen.
    std::vector<int16_t> signal = Fence(3000, {500, 1500});
    // Free samples extend the signal to 12000. The final buffer holds samples 8000 to 11999, so
    // the edges at 500 and 1500 have both scrolled out.
    signal.resize(12000, 5000);
    const MotionRun run = RunMotion(acquisition, signal, 4000, 1000, 0.01, 10000);
    for (int16_t code : run.velocity) EXPECT_EQ(code, 0);
    // The distance holds at the one spacing between the two edges, 0.01 m, with neither edge left
    // in the buffer.
    EXPECT_NEAR(run.distance.back() / 30000.0, 0.01, 1e-4);
}

}  // namespace
