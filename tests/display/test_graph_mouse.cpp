// The mouse on the plot without a window: two-click measuring, the strips of the two-strip views, the zoom
// clicks, the selection band, comment drags, the right click, "Clear Measurements", the cursor choice and
// the live coordinate lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "display/first_run_check.h"
#include "display/graph_comments.h"
#include "display/graph_mouse.h"
#include "display/move_to_point.h"
#include "painter_test_fixture.h"
#include "shell/view/paint_result.h"
#include "state/acquisition_setup.h"
#include "state/interaction_state.h"
#include "state/scale_state.h"
#include "state/text_state.h"
#include "state/program_state.h"

namespace {

using painter_testing::PainterTest;

// What the view does for the mouse, recorded.
class FakeHost : public GraphMouseHost {
public:
    // The host keeps references only, so the state, surface, fonts and data must outlive it. In
    // GraphMouseTest they are members of the base class and do.
    FakeHost(ProgramState& state, testing_support::RecordingDc& dc, const ScopeFonts& fonts, const ScopeData& data)
        : m_state(state), m_dc(dc), m_fonts(fonts), m_data(data) {}
    // Whatever the mouse code draws goes into the same call log that the painter fixture reads, so
    // a test that searches the log clears it first.
    gfx::Dc* BackBuffer() override { return &m_dc; }
    const ScopeFonts& Fonts() override { return m_fonts; }
    ScopeData Data() override { return m_data; }
    // The leading :: reaches the free function that writes the result into the state. Without it
    // the name would find this one-argument member and the call would not compile.
    void KeepPaintResult(const ScopePaintResult& result) override { ::KeepPaintResult(m_state, result); }
    void PaintScope(bool) override { ++paints; }
    void BlitToScreen() override { ++blits; }
    bool CaptureRunning() override { return false; }
    void ShowActiveChannel() override { ++activeShown; }
    // Tests set this value before a zoom click; it stands for the time base currently shown.
    double TimePerDivision() override { return timePerDivision; }
    void ShowTimeBaseStep(int k) override { shownStep = k; }
    void ShowPositionBar(int position) override { shownPosition = position; }
    // Only records the call. The new time span that a zoom leaves in the state therefore comes
    // from the mouse code itself, not from the host.
    void ApplyTimeBase(bool centre) override {
        applied = true;
        centred = centre;
    }
    void DrawMeasurementMark(int, int) override { ++marks; }
    void ReloadEnlargementBackup() override { ++reloads; }
    void RunFirstMoveCheck() override { ++firstMoveChecks; }
    // Forgets what was recorded.
    void Reset() {
        paints = blits = activeShown = marks = reloads = firstMoveChecks = 0;
        timePerDivision = 0;
        // Step 0 is a real step, so -1 is what tells that nothing was shown.
        shownStep = shownPosition = -1;
        applied = centred = false;
    }

    int paints = 0, blits = 0, activeShown = 0, marks = 0, reloads = 0, firstMoveChecks = 0;
    double timePerDivision = 0;
    int shownStep = -1, shownPosition = -1;
    bool applied = false, centred = false;

private:
    ProgramState& m_state;
    testing_support::RecordingDc& m_dc;
    const ScopeFonts& m_fonts;
    const ScopeData& m_data;
};

// Puts a real GraphMouse on the recording host over the painter fixture's state, so a test feeds
// in points and then reads both the state and the host's counters.
class GraphMouseTest : public PainterTest {
protected:
    void SetUp() override {
        PainterTest::SetUp();
        // Each entry is a twentieth of the time base step with the same index: 1000 / 20 = 50, 500
        // / 20 = 25, down to 1 / 20 = 0.05. The zoom tests rely on the two tables running in
        // parallel.
        m_state.document.timeBasePerDivision = {50, 25, 10, 5, 2.5f, 1, 0.5f, 0.25f, 0.1f, 0.05f};
        m_state.display.channelTimeSpan.fill(1000);
        m_state.acquisition.monitorDuration = 1;
        m_state.acquisition.timeBaseIndex = 0;
    }
    // Turns fractions of the plot, measured from its top left corner, into a pixel. The cast cuts
    // to whole pixels, so a point can lie almost one pixel short of the exact fraction; tests of
    // times and positions allow for that.
    gfx::Point At(double fx, double fy) const {
        const PlotRect& p = m_state.display.plotRect;
        return {p.left + static_cast<int>(fx * p.width), p.top + static_cast<int>(fy * p.height)};
    }
    // No move comes between press and release, so the click can never grow into a selection band.
    void Click(gfx::Point point) {
        m_mouse.OnLButtonDown(point);
        m_mouse.OnLButtonUp(point);
    }

    // The host must be declared before the mouse, because members are initialised in the order of
    // declaration and the mouse is built from the host.
    FakeHost m_host{m_state, m_dc, m_fonts, m_data};
    GraphMouse m_mouse{m_host, m_state};
};

// Two predicates tell the three stages apart: ready is cleared but not complete, pending is
// neither, and done is both.
TEST_F(GraphMouseTest, TwoClicksGoFromReadyThroughPendingToDone) {
    m_state.display.displayMode = DisplayMode::Channel1;
    ASSERT_TRUE(MeasurementCleared(m_state.interaction.mouseState));
    ASSERT_FALSE(MeasurementComplete(m_state.interaction.mouseState));

    const gfx::Point first = At(0.25, 0.5), second = At(0.75, 0.25);
    Click(first);
    EXPECT_FALSE(MeasurementCleared(m_state.interaction.mouseState)) << "one point placed: pending";
    EXPECT_FALSE(MeasurementComplete(m_state.interaction.mouseState));
    // The array holds the two points one after the other: x and y of the first, then x and y of
    // the second.
    EXPECT_EQ(m_state.painters.measurementPoints[0], first.x);
    EXPECT_EQ(m_state.painters.measurementPoints[1], first.y);

    Click(second);
    EXPECT_TRUE(MeasurementComplete(m_state.interaction.mouseState));
    // A finished measurement counts as cleared too, so this predicate alone cannot tell done from
    // ready; MeasurementComplete has to be asked as well.
    EXPECT_TRUE(MeasurementCleared(m_state.interaction.mouseState));
    EXPECT_EQ(m_state.painters.measurementPoints[2], second.x);
    EXPECT_EQ(m_state.painters.measurementPoints[3], second.y);
    // Half the plot of a 1000 ms screen.
    EXPECT_NEAR(m_state.interaction.lastReadouts.timeDifference,
                (second.x - first.x) * 1000.0 / m_state.display.plotRect.width, 1e-3);
    EXPECT_EQ(m_state.display.activeChannel, 0) << "mode 2 makes channel 1 active";
    EXPECT_GT(m_host.activeShown, 0);

    // Done: further clicks measure nothing until the marks are cleared.
    const float kept = m_state.interaction.lastReadouts.timeDifference;
    Click(At(0.1, 0.1));
    Click(At(0.9, 0.9));
    EXPECT_EQ(m_state.interaction.lastReadouts.timeDifference, kept);
    EXPECT_EQ(m_state.painters.measurementPoints[2], second.x);

    m_mouse.OnClearMeasurements();
    EXPECT_EQ(m_host.marks, 2) << "both crosses are wiped";
    Click(At(0.1, 0.5));
    EXPECT_FALSE(MeasurementCleared(m_state.interaction.mouseState)) << "cleared: a click places a first point again";
}

TEST_F(GraphMouseTest, ClicksOffThePlotPlaceNoPoint) {
    m_state.display.displayMode = DisplayMode::Channel1;
    // Each of the two clicks misses on one axis only: this one is 3 pixels left of the plot at a
    // valid height, the next 3 pixels below it at a valid column. So each limit is tested by
    // itself.
    Click({m_state.display.plotRect.left - 3, m_state.display.plotRect.top + 10});
    Click({m_state.display.plotRect.left + 10, m_state.display.plotRect.top + m_state.display.plotRect.height + 3});
    EXPECT_TRUE(MeasurementCleared(m_state.interaction.mouseState));
    EXPECT_FALSE(MeasurementComplete(m_state.interaction.mouseState));
}

TEST_F(GraphMouseTest, TwoStripViewsMeasureWithinTheFirstPointsStrip) {
    m_state.display.displayMode = DisplayMode::DualSeparate;
    Click(At(0.2, 0.2));  // upper strip
    ASSERT_EQ(m_state.interaction.mouseState.firstPointStrip, 1);
    Click(At(0.6, 0.8));  // the other strip: refused
    EXPECT_FALSE(MeasurementComplete(m_state.interaction.mouseState));
    // The refused click did not use up the pending first point. This one, at 0.3 of the height, is
    // back in the upper strip and completes the pair.
    Click(At(0.6, 0.3));
    EXPECT_TRUE(MeasurementComplete(m_state.interaction.mouseState));
    EXPECT_EQ(m_state.interaction.mouseState.lastStrip, 1);
}

TEST_F(GraphMouseTest, ZoomStepsAboutTheClickAndIsRefusedAtTheEnds) {
    m_state.display.displayMode = DisplayMode::Channel1;
    m_data.storedSampleRate = 2000;
    struct Case {
        bool in;
        double perDivision;
        int expectedStep;  // -1: refused
    };
    // The time per division is looked up among the presets, and the zoom moves one index: in from
    // 50 goes from 0 to 1, out from 10 goes from 2 to 1. There is nothing beyond either end, and 7
    // matches no entry. The f in 0.05f matters, because the double 0.05 is not exactly equal to
    // the float.
    const Case cases[] = {
        {true, 50, 1},
        {true, 0.05f, -1} /* preset 9 is the finest */,
        {false, 50, -1} /* preset 0 */,
        {false, 10, 1},
        {true, 7.0, -1} /* no preset */,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.in ? "in at " : "out at ") << c.perDivision);
        m_state.interaction.mouseState.zoomInTool = c.in;
        m_state.interaction.mouseState.zoomOutTool = !c.in;
        // An accepted zoom leaves a shorter or longer span in the state, so every case starts
        // again from 1000 ms at sample 0.
        m_state.display.channelTimeSpan.fill(1000);
        m_state.painters.channelStartSample.fill(0);
        // Reset also sets the time per division to 0, so it has to come before the case's value is
        // set.
        m_host.Reset();
        m_host.timePerDivision = c.perDivision;
        Click(At(0.5, 0.5));
        // A refused zoom must not reach the host at all: the step stays at the -1 from Reset and
        // the time base is not applied.
        EXPECT_EQ(m_host.shownStep, c.expectedStep);
        EXPECT_EQ(m_host.applied, c.expectedStep >= 0);
        EXPECT_FALSE(MeasurementComplete(m_state.interaction.mouseState)) << "a zoom click measures nothing";
    }
}

TEST_F(GraphMouseTest, ZoomInCentresTheWindowOnTheClick) {
    m_state.display.displayMode = DisplayMode::Channel1;
    m_state.interaction.mouseState.zoomInTool = 1;
    m_host.timePerDivision = 50;
    Click(At(0.25, 0.5));
    // A quarter of the way across a 1 s screen that starts at 0: 0.25 s of the 1 s record.
    EXPECT_NEAR(m_host.shownPosition, 2500, 30);
    EXPECT_TRUE(m_host.centred);
    // One step in from 1000 ms is the second entry, 500 ms.
    EXPECT_EQ(m_state.display.channelTimeSpan[0], m_state.display.timeBaseSteps[1]);
    EXPECT_EQ(m_state.display.channelScrollPos[1], m_state.display.channelScrollPos[0])
        << "one time base: every channel follows";

    // Off the plot: nothing.
    m_host.Reset();
    // Reset left 0 here, which is no preset and would be refused anyway. With 25, a valid preset,
    // the click's position is the only reason for the refusal. The value also serves the zero
    // duration check below.
    m_host.timePerDivision = 25;
    Click({m_state.display.plotRect.left - 5, m_state.display.plotRect.top + 5});
    EXPECT_FALSE(m_host.applied);

    // A zero duration leaves the zoom undone rather than dividing by it.
    m_state.acquisition.monitorDuration = 0;
    Click(At(0.5, 0.5));
    EXPECT_FALSE(m_host.applied);
}

TEST_F(GraphMouseTest, ADragBeyondTwoPixelsSelectsColumnsAndTwoPixelsDoesNot) {
    m_state.display.displayMode = DisplayMode::Channel1;
    const gfx::Point down = At(0.6, 0.5);
    m_mouse.OnLButtonDown(down);
    // Moving 2 pixels on both axes is about 2.8 pixels in a straight line, which would already
    // pass a limit of 2 on the distance. It must still count as a click.
    m_mouse.OnMouseMove({down.x + 2, down.y + 2});
    EXPECT_EQ(m_state.interaction.mouseState.rubberBand, 0) << "within 2 pixels: still a click";
    m_mouse.OnMouseMove({down.x - 3, down.y});
    EXPECT_EQ(m_state.interaction.mouseState.rubberBand, 1) << "3 pixels: a band";
    const gfx::Point up = At(0.2, 0.7);
    m_mouse.OnMouseMove(up);
    m_mouse.OnLButtonUp(up);
    EXPECT_EQ(m_state.interaction.mouseState.selectionSet, 1);
    EXPECT_EQ(m_state.interaction.mouseState.selectionLeft, up.x) << "left and right whatever the drag's direction";
    EXPECT_EQ(m_state.interaction.mouseState.selectionRight, down.x);
    EXPECT_TRUE(MeasurementCleared(m_state.interaction.mouseState)) << "a band places no measuring point";

    m_mouse.OnClearMeasurements();
    EXPECT_EQ(m_state.interaction.mouseState.selectionSet, 0);
    // With no selection the edges span the whole plot, so they do not tell whether a band exists;
    // selectionSet does.
    EXPECT_EQ(m_state.interaction.mouseState.selectionLeft, m_state.display.plotRect.left);
    EXPECT_EQ(m_state.interaction.mouseState.selectionRight,
              m_state.display.plotRect.left + m_state.display.plotRect.width);
}

TEST_F(GraphMouseTest, ABandReleasedOffThePlotSelectsNothing) {
    m_state.display.displayMode = DisplayMode::Channel1;
    const gfx::Point down = At(0.5, 0.5);
    m_mouse.OnLButtonDown(down);
    m_mouse.OnMouseMove(At(0.3, 0.5));
    ASSERT_EQ(m_state.interaction.mouseState.rubberBand, 1);
    // The band was valid until now. Releasing it outside drops it completely instead of cutting it
    // off at the plot's edge, and the drag itself ends as well.
    m_mouse.OnLButtonUp({m_state.display.plotRect.left - 10, down.y});
    EXPECT_EQ(m_state.interaction.mouseState.selectionSet, 0);
    EXPECT_EQ(m_state.interaction.mouseState.rubberBand, 0);
}

TEST_F(GraphMouseTest, ACommentsBoxDragsWithinThePlotAndNeverPastIt) {
    m_state.display.displayMode = DisplayMode::Channel1;
    // AddComment returns the index of the new comment, here 0. The last two arguments set the box
    // size: one line of 4 characters gives a box 4 * 6 = 24 wide and 10 + 1 = 11 high.
    ASSERT_EQ(AddComment(m_state, At(0.3, 0.6), "note", 10, 6), 0);
    const auto start = m_state.texts.graphComments[0].box;
    // The box is stored as left, top, right, bottom, so 2 pixels in from the first two values lies
    // inside it and the press takes hold of the box instead of starting a measurement.
    const gfx::Point inBox{start[0] + 2, start[1] + 2};
    m_mouse.OnLButtonDown(inBox);
    ASSERT_TRUE(m_mouse.Drag().boxDrag);
    m_mouse.OnMouseMove({inBox.x + 10, inBox.y + 5});
    // The left edge and the bottom edge are checked, one for each axis, to show that the box
    // follows the mouse by the same 10 and 5 pixels.
    EXPECT_EQ(m_state.texts.graphComments[0].box[0], start[0] + 10);
    EXPECT_EQ(m_state.texts.graphComments[0].box[3], start[3] + 5);
    // Dragged off the left edge: the box stays where it last fitted.
    m_mouse.OnMouseMove({m_state.display.plotRect.left - 50, inBox.y + 5});
    EXPECT_EQ(m_state.texts.graphComments[0].box[0], start[0] + 10);
    // The release is on the plot and more than 2 pixels from the press, so without the box drag it
    // would have ended a selection band.
    m_mouse.OnLButtonUp({inBox.x + 10, inBox.y + 5});
    EXPECT_TRUE(MeasurementCleared(m_state.interaction.mouseState)) << "a comment drag measures nothing";
    EXPECT_EQ(m_state.interaction.mouseState.selectionSet, 0);
}

TEST_F(GraphMouseTest, ARightClickIsKeptOnlyStrictlyInsideThePlot) {
    const PlotRect& p = m_state.display.plotRect;
    // A marker value: if it is still there after the next two clicks, neither was kept. The first
    // of them lies on the left border and the second on the bottom one.
    m_state.interaction.rightClickPoint = {7, 7};
    m_mouse.OnRButtonDown({p.left, p.top + 10});
    m_mouse.OnRButtonDown({p.left + 10, p.top + p.height});
    EXPECT_EQ(m_state.interaction.rightClickPoint.x, 7) << "the border is outside";
    // One pixel in from the corner is the first point that counts as inside.
    m_mouse.OnRButtonDown({p.left + 1, p.top + 1});
    EXPECT_EQ(m_state.interaction.rightClickPoint.x, p.left + 1);
    EXPECT_EQ(m_state.interaction.rightClickPoint.y, p.top + 1);
}

TEST_F(GraphMouseTest, ClearMeasurementsFirstTurnsAZoomToolOff) {
    m_state.display.displayMode = DisplayMode::Channel1;
    // Places a first point, so that there is a pending measurement which the next call could
    // wrongly clear.
    Click(At(0.2, 0.5));
    m_state.interaction.mouseState.zoomInTool = 1;
    // One call does one thing: while a zoom tool is on, the call only turns it off and wipes no
    // marks. Clearing the measurement takes a second call.
    m_mouse.OnClearMeasurements();
    EXPECT_EQ(m_state.interaction.mouseState.zoomInTool, 0);
    EXPECT_FALSE(MeasurementCleared(m_state.interaction.mouseState)) << "the pending point stays while a tool goes off";
    EXPECT_EQ(m_host.marks, 0);

    // The tool is off by now, so this call reaches the clearing itself. It also takes back the
    // enlargement by having the host reload its backup once.
    m_state.interaction.enlargement.enlarged = 1;
    m_mouse.OnClearMeasurements();
    EXPECT_TRUE(MeasurementCleared(m_state.interaction.mouseState));
    EXPECT_EQ(m_host.reloads, 1) << "an enlargement is undone";
    EXPECT_EQ(m_state.interaction.enlargement.enlarged, 0);
}

TEST_F(GraphMouseTest, CursorFollowsToolViewAndStrip) {
    const PlotRect& p = m_state.display.plotRect;
    const gfx::Point inside = At(0.5, 0.25), outside{p.left - 5, p.top + 5};
    struct Case {
        int mode, active, zoomIn, zoomOut;
        gfx::Point at;
        PlotCursor expected;
    };
    // The columns are mode, active channel, zoom in and zoom out. Inside the plot a zoom tool wins
    // over the view's cross, and outside it the cursor is the default even with a tool on. In
    // modes 1 and 11 the cross depends on the active channel, while mode 2 shows the plain one.
    // Mode 30 has no cross at all.
    const Case cases[] = {
        {2, 0, 1, 0, inside, PlotCursor::ZoomIn},   {2, 0, 1, 0, outside, PlotCursor::Default},
        {2, 0, 0, 1, inside, PlotCursor::ZoomOut},  {1, 0, 0, 0, inside, PlotCursor::CrossCh1},
        {1, 1, 0, 0, inside, PlotCursor::CrossCh2}, {11, 2, 0, 0, inside, PlotCursor::CrossCh3},
        {2, 0, 0, 0, inside, PlotCursor::Cross},    {21, 0, 0, 0, inside, PlotCursor::Cross},
        {2, 0, 0, 0, outside, PlotCursor::Default}, {30, 0, 0, 0, inside, PlotCursor::Default},
        {10, 0, 0, 0, inside, PlotCursor::Cross},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " active " << c.active);
        m_state.display.displayMode = ToDisplayMode(c.mode);
        m_state.display.activeChannel = c.active;
        m_state.interaction.mouseState.zoomInTool = c.zoomIn;
        m_state.interaction.mouseState.zoomOutTool = c.zoomOut;
        EXPECT_EQ(ChooseCursor(m_state, c.at), c.expected);
    }
    // A two-strip view after its first point: only the first point's strip takes the second.
    m_state.interaction.mouseState.zoomInTool = m_state.interaction.mouseState.zoomOutTool = 0;
    m_state.display.displayMode = DisplayMode::DualSeparate;
    // These two fields describe a pending measurement whose first point lies in strip 1, set
    // directly instead of by a click. The strips meet at half the height, so 0.2 is in strip 1 and
    // 0.8 is not.
    m_state.interaction.mouseState.nextIsFirst = 0;
    m_state.interaction.mouseState.firstPointStrip = 1;
    EXPECT_EQ(ChooseCursor(m_state, At(0.5, 0.2)), PlotCursor::Cross);
    EXPECT_EQ(ChooseCursor(m_state, At(0.5, 0.8)), PlotCursor::Default);
}

TEST_F(GraphMouseTest, CoordinateLinesPerView) {
    m_state.sensors.sensorUnit[0] = "V";
    m_state.acquisition.timeBaseIndex = 0;
    m_state.display.channelTimeSpan.fill(1000);
    const PlotRect& p = m_state.display.plotRect;
    const gfx::Point centre{p.left + p.width / 2, p.top + p.height / 2};

    m_state.display.displayMode = DisplayMode::Channel1;
    CoordinateLines lines = BuildCoordinateLines(m_state, centre, m_data);
    EXPECT_EQ(lines.lineOneChannel, 1);
    // The centre of a 1000 ms screen is 500 ms, and the tolerance is the time that one pixel
    // covers.
    EXPECT_NEAR(lines.lineOneTime, 500, 1000.0 / p.width);
    EXPECT_NE(lines.lines[0].find("ms , "), std::string::npos) << lines.lines[0];
    EXPECT_NE(lines.lines[0].find("V)"), std::string::npos) << lines.lines[0];

    // Off the plot: blank lines, nothing to read.
    lines = BuildCoordinateLines(m_state, {p.left - 4, centre.y}, m_data);
    // Channel 0 means that nothing was read, since real channels count from 1 here. The text is a
    // row of 51 spaces, not an empty string.
    EXPECT_EQ(lines.lineOneChannel, 0);
    EXPECT_EQ(lines.lines[0], std::string(51, ' '));

    // X-Y: the two readings in their units, no time.
    m_state.display.displayMode = DisplayMode::Channel1VsChannel2;
    // The X-Y views are width16 wide, not width, so their centre lies at half of that. With a
    // sensor range from -1 to 1 the centre reads 0.000 V.
    lines = BuildCoordinateLines(m_state, {p.left + p.width16 / 2, centre.y}, m_data);
    EXPECT_NE(lines.lines[0].find("(0.000 V , "), std::string::npos) << lines.lines[0];
    EXPECT_EQ(lines.lines[0].find("ms"), std::string::npos) << lines.lines[0];
}

TEST_F(GraphMouseTest, TheFirstMoveChecksTheInstallationOnce) {
    m_state.display.displayMode = DisplayMode::Channel1;
    m_mouse.OnMouseMove(At(0.5, 0.5));
    m_mouse.OnMouseMove(At(0.6, 0.5));
    EXPECT_EQ(m_host.firstMoveChecks, 1);
}

TEST_F(GraphMouseTest, EveryMoveOnThePlotWritesCoordinatesAndShowsThem) {
    m_state.display.displayMode = DisplayMode::Channel1;
    m_state.interaction.mouseState.showCoordinates = 1;
    // Empties the log, so that the text found below can only come from this move.
    m_dc.Clear();
    m_mouse.OnMouseMove(At(0.5, 0.5));
    // The coordinates are drawn on the back buffer, so they stay invisible until it is copied to
    // the screen; one move makes one copy.
    EXPECT_EQ(m_host.blits, 1);
    bool written = false;
    for (const std::string& call : m_dc.Calls()) written |= call.find(" ms , ") != std::string::npos;
    EXPECT_TRUE(written) << m_dc.Log();
}

// --- The first-move installation check on a temporary folder ---

class FirstRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so different tests do not share marker
        // files.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vantiro-first-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // TearDown does not run if a test process is aborted, so a folder left by an earlier run
        // is removed first; its markers would change the result.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // before the check reads it. Existing content is replaced.
    void Write(const char* name, const std::string& text) { std::ofstream(m_folder / name) << text; }
    // Runs the check once with a prepared answer and returns how often the question came up. The
    // actions capture local variables by reference, which works because they are used only while
    // this call runs; the path to open goes into a member so that the test can look at it
    // afterwards.
    int Run(bool answer) {
        int asked = 0;
        FirstRunActions actions;
        actions.askToViewReadme = [&] {
            ++asked;
            return answer;
        };
        actions.openReadme = [&](const std::filesystem::path& p) { opened = p; };
        RunFirstMoveCheck(m_state, m_folder, actions);
        return asked;
    }
    ProgramState m_state{};
    std::filesystem::path m_folder;
    std::filesystem::path opened;
};

TEST_F(FirstRunTest, TheReadmeIsOfferedOnceAndYesOpensIt) {
    // No recordread exists yet, and a missing marker counts as 0, so the question is asked.
    EXPECT_EQ(Run(true), 1);
    EXPECT_EQ(opened, m_folder / "readme.txt");
    EXPECT_EQ(ReadMarkerFile(m_folder / "recordread"), 1);
    // Forgets the path from the first run; otherwise it would hide whether the second run opened
    // anything.
    opened.clear();
    EXPECT_EQ(Run(true), 0) << "recordread 1: not asked again";
    EXPECT_TRUE(opened.empty());
}

TEST_F(FirstRunTest, NoOpensNothingAndIsNotAskedAgain) {
    Write("recordread", "0");
    EXPECT_EQ(Run(false), 1);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Run(false), 0);
}

TEST_F(FirstRunTest, ABackupFolderWithRecordbackZeroAsksForTheSystemFileAgain) {
    // With the readme question already settled, only the backup part of the check has anything to
    // do.
    Write("recordread", "1");
    Write("recordback", "0");
    Run(false);
    EXPECT_EQ(m_state.interaction.reloadSystemFilePending, 0) << "no Backup folder";
    std::filesystem::create_directory(m_folder / "Backup");
    Run(false);
    EXPECT_EQ(m_state.interaction.reloadSystemFilePending, 1);
    // Set back by hand, so that a 0 after the next run shows that recordback 1 did not raise the
    // request again.
    m_state.interaction.reloadSystemFilePending = 0;
    Write("recordback", "1");
    Run(false);
    EXPECT_EQ(m_state.interaction.reloadSystemFilePending, 0);
}

TEST_F(FirstRunTest, UnreadableMarkerFilesCountZero) {
    Write("recordread", "garbage");
    // Unreadable and missing markers both give 0, so a damaged file leads to one more question,
    // not to a question that is never asked.
    EXPECT_EQ(ReadMarkerFile(m_folder / "recordread"), 0);
    EXPECT_EQ(ReadMarkerFile(m_folder / "missing"), 0);
    EXPECT_EQ(Run(false), 1) << "an unreadable recordread asks";
}

// --- Graph comments ---

class GraphCommentsTest : public ::testing::Test {
protected:
    ProgramState m_state{};
};

TEST_F(GraphCommentsTest, ANewBoxStands25PixelsRightOfAndAboveTheClick) {
    m_state.display.displayMode = DisplayMode::Channel2;
    ASSERT_EQ(AddComment(m_state, {100, 200}, "hello", 12, 7), 0);
    const GraphComment& c = m_state.texts.graphComments[0];
    EXPECT_EQ(c.anchorX, 100);
    EXPECT_EQ(c.anchorY, 200);
    // Left is 100 + 25 = 125 and bottom is 200 - 25 = 175. One line takes 12 + 1 = 13 pixels, so
    // the top is 162, and five characters of 7 pixels put the right edge at 160.
    EXPECT_EQ(c.box, (std::array<int32_t, 4>{125, 175 - 13, 125 + 5 * 7, 175}));
    EXPECT_EQ(c.visible, 1);
    EXPECT_EQ(c.displayMode, DisplayMode::Channel2);
    EXPECT_EQ(m_state.texts.graphCommentCount, 1);
}

// CommentBox is given the left and bottom edges and grows the box up and to the right. For the
// two-line text the top is 100 - 26 = 74, and the 3 characters before the line feed, carriage
// return included, put the right edge at 10 + 21 = 31.
TEST_F(GraphCommentsTest, ABoxIsAsWideAsItsLongestLineBetweenLineFeeds) {
    // "ab\r\ncdef": one line break; the width counts up to the line feed, the text after it does not.
    EXPECT_EQ(CommentBox(10, 100, "ab\r\ncdef", 12, 7), (std::array<int32_t, 4>{10, 100 - 2 * 13, 10 + 3 * 7, 100}));
    // Empty text still takes the height of one line, 13 pixels, but has no width.
    EXPECT_EQ(CommentBox(10, 100, "", 12, 7), (std::array<int32_t, 4>{10, 87, 10, 100}));
}

TEST_F(GraphCommentsTest, EditNearTheAnchorShowHideTwiceAndDelete) {
    AddComment(m_state, {100, 200}, "first", 12, 7);
    AddComment(m_state, {300, 250}, "second", 12, 7);
    EXPECT_EQ(FindCommentToEdit(m_state, {103, 197}), 0) << "within 4 pixels of the anchor";
    EXPECT_EQ(FindCommentToEdit(m_state, {105, 200}), -1);
    // The second box runs from 325 to 325 + 6 * 7 = 367 across and from 212 to 225 down.
    const auto& box = m_state.texts.graphComments[1].box;
    EXPECT_EQ(FindCommentToEdit(m_state, {box[0], box[1]}), 1);
    EXPECT_EQ(FindCommentToEdit(m_state, {box[2], box[1]}), -1) << "the right edge is outside for editing";
    EXPECT_EQ(FindCommentToToggle(m_state, {box[2], box[1]}), 1) << "and inside for Show/Hide";

    // The new text has 14 characters, so the box is laid out again, 98 pixels wide where "first"
    // made it 35.
    EditComment(m_state, 0, "a longer first", 12, 7);
    EXPECT_EQ(m_state.texts.graphComments[0].box[2] - m_state.texts.graphComments[0].box[0], 14 * 7);
    EXPECT_EQ(m_state.texts.graphComments[0].box[3], 175) << "the bottom stays";

    ToggleComment(m_state, 1);
    EXPECT_EQ(m_state.texts.graphComments[1].visible, 0);
    ToggleComment(m_state, 1);
    EXPECT_EQ(m_state.texts.graphComments[1].visible, 1);

    // Deleting closes the gap, so the second comment now has index 0 and an index found before the
    // deletion no longer fits.
    DeleteComment(m_state, 0);
    EXPECT_EQ(m_state.texts.graphCommentCount, 1);
    EXPECT_EQ(m_state.texts.graphComments[0].text, "second") << "the later comments move down";
    EXPECT_EQ(FindCommentToEdit(m_state, {103, 197}), -1);
}

TEST_F(GraphCommentsTest, AnEleventhCommentIsRefused) {
    // Each comment gets the next free index, from 0 to 9, which fills the list.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(AddComment(m_state, {10 * i + 50, 300}, "c", 12, 7), i);
    EXPECT_EQ(AddComment(m_state, {500, 300}, "eleventh", 12, 7), -1);
    EXPECT_EQ(m_state.texts.graphCommentCount, 10);
    // The refused comment did not replace the last one.
    EXPECT_EQ(m_state.texts.graphComments[9].text, "c");
}

}  // namespace

// --- Move To: the plot point of a time or a reading ---

namespace {

class MoveToTest : public PainterTest {
protected:
    // Mode and span have to be set before the painting, because the tests measure against the axis
    // times that Paint keeps in the state.
    void SetUp() override {
        PainterTest::SetUp();
        m_state.display.displayMode = DisplayMode::Channel1;
        m_state.acquisition.timeBaseIndex = 0;
        m_state.display.channelTimeSpan.fill(static_cast<float>(m_state.display.timeBaseSteps[0]));
        Paint();  // the axes and the visible value windows
    }
    // The time of received sample i, in the duration's units.
    double TimeOf(double i) const {
        // The sample's share of the record times the record's duration gives seconds; 1000 turns
        // them into milliseconds and the last division into the axis unit. Sample 500 of 2000 lies
        // at a quarter of the duration. The index is a double, so the first division keeps its
        // fraction.
        return i / m_data.displaySampleCount * kMonitorDurations[0] * 1000 / DurationUnitMs(0);
    }
};

TEST_F(MoveToTest, ByTimePlacesThePointAtThatTime) {
    // The difference of these two times is the divisor in the expected column below, so it must
    // not be zero.
    ASSERT_GT(m_state.painters.axisRightTime, m_state.painters.axisLeftTime);
    const double t = TimeOf(500);
    const auto point = TimeViewPoint(m_state, 1, false, t, m_data);
    ASSERT_TRUE(point.has_value());
    const PlotRect& p = m_state.display.plotRect;
    // Time maps linearly onto the plot's width, and one pixel of tolerance covers the rounding to
    // a whole column.
    EXPECT_NEAR(point->x,
                p.left + (t - m_state.painters.axisLeftTime) /
                             (m_state.painters.axisRightTime - m_state.painters.axisLeftTime) * p.width,
                1.0);
    EXPECT_GE(point->y, p.top);
    EXPECT_LE(point->y, p.top + p.height);
}

TEST_F(MoveToTest, ATimeAtOrPastTheLastReceivedSampleMarksNothing) {
    // i = R would read one past the buffer.
    EXPECT_FALSE(TimeViewPoint(m_state, 1, false, TimeOf(m_data.acquiredSampleCount), m_data).has_value());
    EXPECT_FALSE(TimeViewPoint(m_state, 1, false, TimeOf(m_data.acquiredSampleCount + 10), m_data).has_value());
    EXPECT_FALSE(TimeViewPoint(m_state, 1, false, -1, m_data).has_value());
    // The last received sample, 1999, is still found, so the limit lies exactly at the count and
    // not before it.
    EXPECT_TRUE(TimeViewPoint(m_state, 1, false, TimeOf(m_data.acquiredSampleCount - 1), m_data).has_value());
}

TEST_F(MoveToTest, ByReadingTakesTheFirstSampleInViewThatReachesIt) {
    UpdateChannelScales(m_state);  // as the view does before its Move To dialogs
    const VisibleRange range = VisibleWindowRange(m_state, 1, m_data);
    ASSERT_LT(range.minimum, range.maximum);
    // Three quarters of the way up is a reading the sine passes while it first rises. The quarter
    // period ends near sample 79, where 0.02 * i reaches half of pi; with all 2000 samples in
    // view, the eighth of the width allowed below would be sample 250.
    const double value = range.minimum + 0.75 * (range.maximum - range.minimum);
    const auto point = TimeViewPoint(m_state, 1, true, value, m_data);
    ASSERT_TRUE(point.has_value());
    // The sine rises from 0 at sample 0: the first crossing lies in the first quarter period.
    EXPECT_LT(point->x, m_state.display.plotRect.left + m_state.display.plotRect.width / 8);
    // A reading no sample reaches: nothing happens.
    EXPECT_FALSE(TimeViewPoint(m_state, 1, true, range.maximum + 1, m_data).has_value());
}

TEST_F(MoveToTest, NoReceivedSamplesOrChannelsOutOfRangeMarkNothing) {
    // Channels count from 1 here, so both 0 and 5 are refused before a buffer is chosen.
    EXPECT_FALSE(TimeViewPoint(m_state, 0, false, 1, m_data).has_value());
    EXPECT_FALSE(TimeViewPoint(m_state, 5, false, 1, m_data).has_value());
    m_data.acquiredSampleCount = 0;
    // Time 0 is the first sample whenever there is one; with none received even that has no point.
    EXPECT_FALSE(TimeViewPoint(m_state, 1, false, 0, m_data).has_value());
}

TEST_F(MoveToTest, XYPointsComeFromThePlottedBufferAndStayOnThePlot) {
    m_state.display.displayMode = DisplayMode::Channel2VsChannel1;
    // SetUp painted the one-channel view. The X-Y view has to be painted before the lookup, which
    // takes its points from what was plotted.
    Paint();
    ComputeXYVisibleRanges(m_state);
    const auto point = XYViewPoint(m_state, 0, 0.0, m_data);
    ASSERT_TRUE(point.has_value()) << "channel 1 reads 0 at its first sample";
    const PlotRect& p = m_state.display.plotRect;
    EXPECT_GE(point->x, p.left);
    EXPECT_LE(point->x, p.left + p.width16);
    EXPECT_FALSE(XYViewPoint(m_state, 0, 1e6, m_data).has_value()) << "no sample reaches it";
    // Only the mode changes here. The same reading gave a point a moment ago, so the refusal comes
    // from the view and not from the data.
    m_state.display.displayMode = DisplayMode::Channel1;
    EXPECT_FALSE(XYViewPoint(m_state, 0, 0.0, m_data).has_value()) << "only the X-Y views";
}

}  // namespace
