// The mouse on the scope's plot: the press, the release with its measuring, selection, split-line and zoom
// steps, the double-click, "Clear Measurements", the right click and the cursor choice.
#include "display/graph_mouse.h"

#include <algorithm>
#include <cmath>

#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "state/scale_state.h"
#include "display/scale_controls.h"
#include "display/xy_points.h"
#include "state/program_state.h"

namespace {

int Trunc(double v) { return static_cast<int>(v); }

// All four edges count as inside, so a plot of width w takes w + 1 pixel columns.
bool InPlot(const ProgramState& state, gfx::Point p) {
    const PlotRect& r = state.display.plotRect;
    return p.x >= r.left && p.x <= r.left + r.width && p.y >= r.top && p.y <= r.top + r.height;
}

// The two strips share no pixel. With a height of 301 the upper one ends at top + 150 and the
// lower one starts at top + 151.
bool InUpperStrip(const ProgramState& state, gfx::Point p) {
    const PlotRect& r = state.display.plotRect;
    return p.x >= r.left && p.x <= r.left + r.width && p.y >= r.top && p.y <= r.top + r.height / 2;
}
bool InLowerStrip(const ProgramState& state, gfx::Point p) {
    const PlotRect& r = state.display.plotRect;
    return p.x >= r.left && p.x <= r.left + r.width && p.y >= r.top + r.height / 2 + 1 && p.y <= r.top + r.height;
}

// Right and bottom edges lie outside, the same test as FindCommentToEdit makes.
bool InBox(const GraphComment& c, gfx::Point p) {
    return p.x >= c.box[0] && p.x < c.box[2] && p.y >= c.box[1] && p.y < c.box[3];
}
bool NearAnchor(const GraphComment& c, gfx::Point p) {
    return std::fabs(c.anchorX - p.x) <= 4 && std::fabs(c.anchorY - p.y) <= 4;
}
int CommentCount(const ProgramState& state) {
    return std::clamp(state.texts.graphCommentCount, 0, static_cast<int>(state.texts.graphComments.size()));
}

// In these views a dragged band is not kept as a selection, and the release goes on to the later
// steps.
bool IsXYView(int mode) {
    return mode == DisplayMode::Channel1VsChannel2 || mode == DisplayMode::Channel2VsChannel1 ||
           mode == DisplayMode::ChannelAVsB;
}

// Views whose pending first point is drawn again after a band's repaint.
bool RedrawsFirstPointAfterBand(int mode) {
    // The ranges compare enumerator values, so a mode inserted between two ends joins the set
    // without a change here.
    return (mode >= DisplayMode::DualOverlap && mode <= DisplayMode::Channel6) || mode == DisplayMode::DualSeparate ||
           mode == DisplayMode::ThreeOverlap ||
           (mode >= DisplayMode::OriginalAndProcessedOverlap && mode <= DisplayMode::AnalysisProcessed) ||
           (mode >= DisplayMode::DigitalChannel1 && mode <= DisplayMode::FourChannelsOverlap) ||
           mode == DisplayMode::ChannelsAAndBOverlap || mode == DisplayMode::ChannelsAAndBSeparate;
}

// Groups the views by how a measurement is hit-tested and which readouts the second point gets. A
// mode that FamilyOf does not list is None and takes no measurement.
enum class Family { None, Overlap, Single, TwoStrip, Logger, XY };
Family FamilyOf(int mode) {
    switch (mode) {
        case DisplayMode::DualOverlap:
        case DisplayMode::ThreeOverlap:
        case DisplayMode::OriginalAndProcessedOverlap:
        case DisplayMode::FourChannelsOverlap:
        case DisplayMode::ChannelsAAndBOverlap: return Family::Overlap;
        case DisplayMode::Channel1:
        case DisplayMode::Channel2:
        case DisplayMode::Channel3:
        case DisplayMode::Channel4:
        case DisplayMode::Channel5:
        case DisplayMode::Channel6:
        case DisplayMode::AnalysisOriginalOnly:
        case DisplayMode::AnalysisProcessed:
        case DisplayMode::DigitalChannel1:
        case DisplayMode::DigitalChannel2: return Family::Single;
        case DisplayMode::DualSeparate:
        case DisplayMode::AnalogDigitalSeparate:
        case DisplayMode::ChannelsAAndBSeparate: return Family::TwoStrip;
        case DisplayMode::AnalogDigitalOverlap:
        case DisplayMode::FiveChannelsOverlap: return Family::Logger;
        case DisplayMode::Channel1VsChannel2:
        case DisplayMode::Channel2VsChannel1:
        case DisplayMode::ChannelAVsB: return Family::XY;
        default: return Family::None;
    }
}

// Half of a channel's full span of 16 amplitude steps: a step of 0.5 gives 4.
double HalfSpan(const ProgramState& state, int channel) { return 8 * ChannelAmpStepValue(state, channel); }
// Channels are counted from 1 here and in Unit, while the arrays start at 0; a channel outside 1
// to 6 gives 0.
float Span(const ProgramState& state, int channel) {
    return channel >= 1 && channel <= 6 ? state.display.channelTimeSpan[static_cast<size_t>(channel - 1)] : 0;
}
std::string Unit(const ProgramState& state, int channel) {
    if (channel < 1 || channel > 6) return "";
    const int code = state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
    // A sensor code out of range falls back to the unit of entry 0.
    return state.sensors.sensorUnit[static_cast<size_t>(code >= 0 && code < kSensorCodeCount ? code : 0)];
}

}  // namespace

// The first rule that applies decides: a zoom tool, then a comment under the mouse, then the
// display mode. With a zoom tool on, comments do not change the cursor.
PlotCursor ChooseCursor(const ProgramState& state, gfx::Point p) {
    const PlotRect& r = state.display.plotRect;
    // The upper limits are exclusive, hence the + 1 in each call: the areas are the same as those
    // of InPlot and the two strip tests.
    auto inside = [&](int top, int bottom) {
        return p.x >= r.left && p.x < r.left + r.width + 1 && p.y >= top && p.y < bottom;
    };
    const bool whole = inside(r.top, r.top + r.height + 1);
    const bool upper = inside(r.top, r.top + r.height / 2 + 1);
    const bool lower = inside(r.top + r.height / 2 + 1, r.top + r.height + 1);
    if (state.interaction.mouseState.zoomInTool) return whole ? PlotCursor::ZoomIn : PlotCursor::Default;
    if (state.interaction.mouseState.zoomOutTool) return whole ? PlotCursor::ZoomOut : PlotCursor::Default;
    for (int i = 0; i < CommentCount(state); ++i) {
        const GraphComment& c = state.texts.graphComments[static_cast<size_t>(i)];
        if (InBox(c, p) || NearAnchor(c, p)) return PlotCursor::Default;
    }
    const MouseState& m = state.interaction.mouseState;
    switch (state.display.displayMode) {
        case DisplayMode::DualOverlap:
        case DisplayMode::ThreeOverlap:
            if (!whole) return PlotCursor::Default;
            // An active channel other than 0 or 1 gets the cursor of channel 3.
            return state.display.activeChannel == 0   ? PlotCursor::CrossCh1
                   : state.display.activeChannel == 1 ? PlotCursor::CrossCh2
                                                      : PlotCursor::CrossCh3;
        case DisplayMode::AnalogDigitalOverlap:
        case DisplayMode::FiveChannelsOverlap:
        case DisplayMode::Channel1:
        case DisplayMode::Channel2:
        case DisplayMode::Channel3:
        case DisplayMode::Channel1VsChannel2:
        case DisplayMode::Channel2VsChannel1:
        case DisplayMode::OriginalAndProcessedOverlap:
        case DisplayMode::AnalysisOriginalOnly:
        case DisplayMode::AnalysisProcessed:
        case DisplayMode::DigitalChannel1:
        case DisplayMode::DigitalChannel2: return whole ? PlotCursor::Cross : PlotCursor::Default;
        case DisplayMode::DualSeparate:
        case DisplayMode::AnalogDigitalSeparate: {
            // The cross appears only where the next click can count. The second point must go to
            // the strip of the first, and after a finished pair firstPointStrip still holds 1 or
            // 2, so the cursor stays plain until that is back at 0.
            const bool first = m.nextIsFirst && m.firstPointStrip == 0 && whole;
            const bool secondUpper = !m.nextIsFirst && m.firstPointStrip == 1 && upper;
            const bool secondLower = !m.nextIsFirst && m.firstPointStrip == 2 && lower;
            return first || secondUpper || secondLower ? PlotCursor::Cross : PlotCursor::Default;
        }
        default: return PlotCursor::Default;
    }
}

// Draws into the back buffer only; the marker reaches the window with a later blit, and a repaint
// of the scope loses it.
void GraphMouse::DrawCross(gfx::Point point) {
    if (gfx::Dc* dc = m_host.BackBuffer())
        DrawCrossMarker(*dc, {gfx::PenStyle::Solid, 1, m_state.display.scopeColors[kColorText]}, point.x, point.y);
}

void GraphMouse::DrawHint(const std::string& text) {
    gfx::Dc* dc = m_host.BackBuffer();
    if (!dc) return;
    const DrawingArea& a = m_state.display.drawingArea;
    // An opaque background lets a new hint cover the text drawn at the same place before.
    dc->SetBackgroundMode(gfx::BackgroundMode::Opaque);
    dc->SetBackgroundColour(m_state.display.scopeColors[kColorObservationScreen]);
    dc->SelectFont(m_host.Fonts()[kFontText]);
    dc->SetTextColour(gfx::Rgb(188, 188, 188));
    dc->SetTextAlign(gfx::TA_CENTER | gfx::TA_TOP);
    dc->TextOut(a.left + a.width / 2, a.menuHeight + 15 + (3 * a.height) / 4, text);
}

// Records where a press starts and whether it takes hold of a comment. OnLButtonUp relies on both,
// so the drag flags are cleared before the plot test: a press outside the plot then starts no
// drag, and the old press points stay.
void GraphMouse::OnLButtonDown(gfx::Point point) {
    MouseState& m = m_state.interaction.mouseState;
    m.buttonDown = 1;
    m_drag.boxDrag = m_drag.anchorDrag = false;
    if (!InPlot(m_state, point)) return;
    m.downPoint = m.pressPoint = point;
    // The last comment that matches wins, with only its own kind of drag.
    for (int i = 0; i < CommentCount(m_state); ++i) {
        const GraphComment& c = m_state.texts.graphComments[static_cast<size_t>(i)];
        if (InBox(c, point)) {
            // The box test comes first, so a point in both the box and the anchor's reach drags
            // the box. The start value of the other kind is carried over as it was.
            m_drag = {true, false, i, m_drag.anchorStart, c.box};
        } else if (NearAnchor(c, point)) {
            m_drag = {false, true, i, {Trunc(c.anchorX), Trunc(c.anchorY)}, m_drag.boxStart};
        }
    }
}

// Tries the meanings of a release in a fixed order: the end of a comment drag, a selection band,
// the split line, a zoom, and last a measuring click. A step that uses the release up returns; the
// others let it fall through.
void GraphMouse::OnLButtonUp(gfx::Point point) {
    MouseState& m = m_state.interaction.mouseState;
    const int mode = m_state.display.displayMode;
    const PlotRect& p = m_state.display.plotRect;
    m.buttonDown = 0;
    // Dropping a comment must not also place a cross. The flags stay set until the next press
    // clears them.
    if (m_drag.boxDrag || m_drag.anchorDrag) return;

    if (m.rubberBand) {
        m.rubberBand = 0;
        if (!m_host.CaptureRunning()) {
            // Painting anew takes the band off the buffer and with it the first cross of an open
            // pair, which is therefore drawn again.
            m_host.PaintScope(false);
            if (!m.nextIsFirst && RedrawsFirstPointAfterBand(mode))
                DrawCross({m_state.painters.measurementPoints[0], m_state.painters.measurementPoints[1]});
        }
        if (!IsXYView(mode) && InPlot(m_state, point)) {
            if (gfx::Dc* dc = m_host.BackBuffer()) {
                dc->SelectPen({gfx::PenStyle::Solid, 1, kHighlightYellow});
                dc->SetBackgroundColour(m_state.display.scopeColors[kColorObservationScreen]);
                // The frame runs from the press to the release over the full plot height, whatever
                // the vertical movement was.
                dc->MoveTo(m.downPoint.x, p.top);
                dc->LineTo(point.x, p.top);
                dc->LineTo(point.x, p.top + p.height);
                dc->LineTo(m.downPoint.x, p.top + p.height);
                dc->LineTo(m.downPoint.x, p.top);
            }
            // A drag may go either way: pressed at 300 and released at 120 it selects 120 to 300.
            m.selectionLeft = std::min(m.downPoint.x, point.x);
            m.selectionRight = std::max(m.downPoint.x, point.x);
            m.selectionSet = 1;
            return;
        }
    }

    if (m.heatLinesOn) {
        if (m.splitLinePlaced) {
            // There is no return after this hint, so the release still goes on to the zoom and
            // measuring steps.
            DrawHint("Please RIGHT-CLICK to clear the lines...");
        } else if (mode == DisplayMode::Channel1VsChannel2 || mode == DisplayMode::Channel2VsChannel1) {
            m.splitLinePlaced = 1;
            if (gfx::Dc* dc = m_host.BackBuffer()) {
                dc->SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(0, 0, 0)});
                dc->MoveTo(m.pressPoint.x, p.top);
                dc->LineTo(m.pressPoint.x, p.top + p.height);
            }
            // The channel on the horizontal axis: 2 when channel 1 is drawn against channel 2,
            // otherwise 1.
            const int h = mode == DisplayMode::Channel1VsChannel2 ? 2 : 1;
            const double a = ChannelAmpStepValue(m_state, h);
            const int code =
                std::clamp(m_state.acquisition.channelSensor[static_cast<size_t>(h - 1)], 0, kSensorCodeCount - 1);
            const double mid = (m_state.sensors.sensorMin[static_cast<size_t>(code)] +
                                m_state.sensors.sensorMax[static_cast<size_t>(code)]) *
                               0.5;
            // Turns a pixel into a value of the horizontal channel. The plot spans 16 steps around
            // the middle of the sensor's range, moved by the offset. With mid 10, a step of 0.5
            // and offset 0, the left edge is 6, the centre 10 and the right edge 14; an offset of
            // 0.25 moves the left edge to 4. Without a width the old split value stays.
            if (p.width16 > 0)
                m.splitValue = mid + (-1 - 2 * GetChannelOffsetFactor(m_state, h)) * 8 * a +
                               (static_cast<double>(point.x - p.left) / p.width16) * 16 * a;
            if (gfx::Dc* dc = m_host.BackBuffer()) {
                const ScopeData data = m_host.Data();
                ScopePainter painter(m_state, *dc, m_host.Fonts(), data);
                painter.DrawTwoSegmentFit(p.left, p.top, p.width16, p.height, m.splitValue);
                // Hands the fit's outcome to the host, since the painter ends with this block.
                m_host.KeepPaintResult(painter.Result());
            }
            return;
        }
    }

    // With a zoom tool on, a click zooms and places no cross.
    if (m.zoomInTool || m.zoomOutTool) {
        Zoom(point);
        return;
    }
    // Not armed means that a pair is finished. Measure is still called, because it also makes a
    // single view's channel the active one.
    if (!m.armed) DrawHint("Please RIGHT-CLICK to clear the crosses...");
    Measure(point);
    m_host.BlitToScreen();
}

// Takes the clicks in pairs. The first stores its cross in measurementPoints 0 and 1, the second
// in 2 and 3, draws the readouts and disarms, so that further clicks place nothing until `armed`
// is set again.
void GraphMouse::Measure(gfx::Point point) {
    MouseState& m = m_state.interaction.mouseState;
    const int mode = m_state.display.displayMode;
    const Family family = FamilyOf(mode);
    if (family == Family::None) return;
    // Done before the armed test, so a click in a single view selects its channel even when it
    // measures nothing, wherever it falls.
    if (family == Family::Single) {
        m_state.display.activeChannel = SingleViewChannel(mode) - 1;
        m_host.ShowActiveChannel();
    }
    if (!m.armed) return;
    const bool upper = InUpperStrip(m_state, point), lower = InLowerStrip(m_state, point);
    const bool hit = family == Family::TwoStrip ? (upper || lower) : InPlot(m_state, point);
    if (!hit) return;
    const DrawingArea& a = m_state.display.drawingArea;
    if (m.nextIsFirst) {
        DrawCross(point);
        m.nextIsFirst = 0;
        m_state.painters.measurementPoints[0] = point.x;
        m_state.painters.measurementPoints[1] = point.y;
        // Remembered for the second click and for ChooseCursor: 1 is the upper strip, 2 the lower
        // one.
        if (family == Family::TwoStrip) m.firstPointStrip = upper ? 1 : 2;
        if (mode == DisplayMode::Channel1VsChannel2 || mode == DisplayMode::Channel2VsChannel1) {
            if (gfx::Dc* dc = m_host.BackBuffer()) {
                const ScopeData data = m_host.Data();
                ScopePainter painter(m_state, *dc, m_host.Fonts(), data);
                // Only one point exists yet, so it is passed twice, with 1 as the last argument;
                // the finished pair passes 2.
                painter.DrawTwoPointReadout(point, point, a.menuHeight + 20 + a.height / 5, 1);
                m_host.KeepPaintResult(painter.Result());
            }
        }
        return;
    }
    // A second click in the other strip is ignored and the pair stays open, as the strips show
    // different channels.
    if (family == Family::TwoStrip && (m.firstPointStrip == 1) != upper) return;
    const gfx::Point first{m_state.painters.measurementPoints[0], m_state.painters.measurementPoints[1]};
    // Saved because the flag goes to 0 for the repaint below; it is put back after the readouts
    // are drawn.
    const int statisticsBefore = m_state.painters.statisticsShown;
    const bool statisticsRepaint = family == Family::Overlap || family == Family::Logger || family == Family::XY;
    if (statisticsRepaint && m_state.painters.statisticsShown) {
        m_state.painters.statisticsShown = 0;
        m_host.PaintScope(false);
        // The repaint has removed the first cross, and the pair needs both.
        DrawCross(first);
    }
    DrawCross(point);
    m_state.painters.measurementPoints[2] = point.x;
    m_state.painters.measurementPoints[3] = point.y;
    m.nextIsFirst = 1;
    DrawSecondPointReadouts(mode, point, first, upper);
    // Counted differently from firstPointStrip: here the upper strip is 1 and the lower one 0.
    if (family == Family::TwoStrip) m.lastStrip = upper ? 1 : 0;
    m_state.painters.statisticsShown = statisticsBefore;
    m.measurementDone = 1;
    m.armed = 0;
}

// Writes the time and value differences of a finished pair, in rows set by the view's family. The
// second point comes before the first in the parameters, and the painter calls take the same
// order; swapping them would exchange the two ends of each difference.
void GraphMouse::DrawSecondPointReadouts(int mode, gfx::Point second, gfx::Point first, bool upper) {
    gfx::Dc* dc = m_host.BackBuffer();
    if (!dc) return;
    const ScopeData data = m_host.Data();
    ScopePainter painter(m_state, *dc, m_host.Fonts(), data);
    const DrawingArea& a = m_state.display.drawingArea;
    const int at = a.menuHeight, y5 = at + a.height / 5, y6 = at + a.height / 6;
    // Draws one channel's value difference. The channel counts from 1 and the painter's index from
    // 0, and a channel outside 1 to 6 draws nothing, which covers an active channel or an A/B
    // choice that names none.
    auto value = [&](int channel, int y, int factor, bool unit) {
        if (channel < 1 || channel > 6) return;
        painter.DrawValueDifferenceReadout2(HalfSpan(m_state, channel), unit ? Unit(m_state, channel) : "", second,
                                            first, y, factor, painter.ChannelColour(channel - 1), channel - 1);
    };
    switch (FamilyOf(mode)) {
        case Family::Overlap:
            painter.DrawPeriodReadout(Span(m_state, 1), second, first, y5 + 20, m_state.display.activeChannel);
            value(m_state.display.activeChannel + 1, y5 + 50, 1, true);
            break;
        case Family::Single: {
            const int k = SingleViewChannel(mode);
            painter.DrawPeriodReadout(Span(m_state, k), second, first, y5, k - 1);
            value(k, y5 + 30, 1, true);
            break;
        }
        case Family::TwoStrip: {
            // The lower strip's rows sit half a plot height below those of the upper one: with a
            // plot 300 high they are 150 pixels further down.
            const int row = upper ? y6 : y6 + m_state.display.plotRect.height / 2;
            // The lower strip shows channel 5 beside the digital data, and channel 2 in the other
            // separate views.
            const int lowerChannel = mode == DisplayMode::AnalogDigitalSeparate ? 5 : 2;
            painter.DrawPeriodReadout(Span(m_state, upper ? 1 : lowerChannel), second, first, row, 0);
            // Channels A and B are the user's choice, so they come from the painter state instead
            // of fixed numbers.
            if (mode == DisplayMode::ChannelsAAndBSeparate)
                value(upper ? m_state.painters.channelA : m_state.painters.channelB, row + 30, 2, false);
            else
                value(upper ? 1 : lowerChannel, row + 30, 2, false);
            break;
        }
        case Family::Logger:
            painter.DrawPeriodReadout(Span(m_state, 1), second, first, y5 + 20, 0);
            // This family shows five channels, so a sixth active channel gets the period but no
            // value.
            if (m_state.display.activeChannel >= 0 && m_state.display.activeChannel <= 4)
                value(m_state.display.activeChannel + 1, y5 + 50, 1, true);
            break;
        case Family::XY: {
            const XYChannels xy = XYChannelsOf(mode, m_state.painters.channelA, m_state.painters.channelB);
            const int h = xy.across, v = xy.up;
            // Both axes carry a channel here, so each gets its own value difference and no period
            // is shown.
            value(v, y5 + 50, 1, true);
            if (h >= 1 && h <= 6)
                painter.DrawValueDifferenceReadout3(HalfSpan(m_state, h), Unit(m_state, h), second, first, y5 + 20, 1,
                                                    painter.ChannelColour(h - 1), h - 1);
            if (mode != DisplayMode::ChannelAVsB) painter.DrawTwoPointReadout(second, first, y5 + 20, 2);
            break;
        }
        case Family::None: break;
    }
    // Kept once, after all readouts, since one painter has drawn them all.
    m_host.KeepPaintResult(painter.Result());
}

// Moves the time base one preset up or down and the scroll position to the clicked moment. Every
// check comes before the first change, so a refused zoom leaves the state as it was. Only x is
// tested, as the height of the click does not matter.
void GraphMouse::Zoom(gfx::Point point) {
    const PlotRect& p = m_state.display.plotRect;
    if (point.x < p.left || point.x > p.left + p.width || p.width <= 0) return;
    const bool in = m_state.interaction.mouseState.zoomInTool != 0;
    // A time per division that is none of the presets (a stale edit) has no place to zoom from.
    const int k = FindScaleStep(m_host.TimePerDivision(), m_state.document.timeBasePerDivision.data(), 10);
    if (k < 0) return;
    // The ten presets have the indices 0 to 9 and zooming in raises the index, so from 9 there is
    // no step in and from 0 none out.
    if (in && (k > 8 || TimeBaseStepRefused(m_state, k + 1))) return;
    if (!in && k < 1) return;
    const ScopeData data = m_host.Data();
    const double rate = data.storedSampleRate;
    const double unit = DurationUnitMs(m_state.acquisition.timeBaseIndex);
    const double duration = m_state.acquisition.monitorDuration;
    // Written as a negation so that NaN is refused along with zero and negative values; both
    // numbers are divisors below.
    if (!(rate > 0) || !(duration > 0)) return;
    auto scrollOf = [&](int channel) {
        const size_t c = static_cast<size_t>(channel - 1);
        // The clicked moment in display units: the start of the view plus the share of the span
        // left of the click. It is then scaled to 0 to 10000 over the recording. Sample 2000 at
        // 1000 per second is 2000 ms; a click halfway into a span of 1000 with a unit of 1 gives
        // 2500, and with a duration of 10 the position is 2500.
        const double t = m_state.painters.channelStartSample[c] / rate * 1000 / unit +
                         static_cast<double>(point.x - p.left) / p.width * m_state.display.channelTimeSpan[0];
        return std::clamp(Trunc(t * 10000 * unit / (duration * 1000)), 0, 10000);
    };
    // With separate time bases each channel has its own start sample and so its own position, and
    // the bar shows that of the active channel. Otherwise channel 1 decides for all.
    if (m_state.painters.separateTimeBase) {
        for (int channel = 1; channel <= 6; ++channel)
            m_state.display.channelScrollPos[static_cast<size_t>(channel - 1)] = scrollOf(channel);
        m_host.ShowPositionBar(
            m_state.display.channelScrollPos[static_cast<size_t>(std::clamp(m_state.display.activeChannel, 0, 5))]);
    } else {
        const int position = scrollOf(1);
        m_state.display.channelScrollPos.fill(position);
        m_host.ShowPositionBar(position);
    }
    const int next = in ? k + 1 : k - 1;
    m_host.ShowTimeBaseStep(next);
    // Set after the positions are worked out, because scrollOf reads the old span, and before
    // ApplyTimeBase, which is to find the new one.
    m_state.display.channelTimeSpan[0] = static_cast<float>(m_state.display.timeBaseSteps[static_cast<size_t>(next)]);
    m_host.ApplyTimeBase(true);
}

void GraphMouse::OnLButtonDblClk() {
    // The cross-hair is not switched while the heat lines are on.
    if (m_state.interaction.mouseState.heatLinesOn) return;
    m_state.interaction.mouseState.crossHairOn = !m_state.interaction.mouseState.crossHairOn;
}

void GraphMouse::OnRButtonDown(gfx::Point point) {
    const PlotRect& p = m_state.display.plotRect;
    // The edges do not count here, unlike in InPlot. A click on or outside them leaves the
    // previous point in place.
    if (point.x > p.left && point.x < p.left + p.width && point.y > p.top && point.y < p.top + p.height)
        m_state.interaction.rightClickPoint = point;
}

// Clears in two stages. Selection, split line and cross-hair go at once, but while a zoom tool is
// on, the call only puts that tool away and keeps the crosses; the next call then resets the
// measurement.
void GraphMouse::OnClearMeasurements() {
    MouseState& m = m_state.interaction.mouseState;
    ClearSelection(m_state);
    m.splitLinePlaced = 0;
    m.crossHairOn = 0;
    m_state.painters.viewChanged = 1;
    if (m.zoomInTool) {
        m.zoomInTool = 0;
        return;
    }
    if (m.zoomOutTool) {
        m.zoomOutTool = 0;
        return;
    }
    ResetMeasurementState(m_state.interaction.mouseState);
    // The reset is given the mouse state only, so the painter state still holds the coordinates of
    // the last crosses, and the marks are drawn there.
    m_host.DrawMeasurementMark(m_state.painters.measurementPoints[0], m_state.painters.measurementPoints[1]);
    m_host.DrawMeasurementMark(m_state.painters.measurementPoints[2], m_state.painters.measurementPoints[3]);
    // Clearing also ends an enlargement. The flag then drops to 0, so a second clear does not
    // reload the backup again.
    if (m_state.interaction.enlargement.enlarged) {
        m_host.ReloadEnlargementBackup();
        m_state.interaction.enlargement.enlarged = 0;
    }
}
