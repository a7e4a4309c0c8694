// The mouse move over the form: the first-run check, comment drags, the selection band, the X-Y
// cross-hair and split line, and the live coordinates under the plot with the sampled values.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/graph_mouse.h"
#include "display/number_format.h"
#include "sensors/channel_codes.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

// Drops the fraction toward zero, so layout products such as 0.75 of a width become whole pixels,
// and a negative result moves up toward zero instead of down.
int Trunc(double v) { return static_cast<int>(v); }

// Lines start as this blank instead of empty because they are written with an opaque background:
// the spaces paint over the text of the last move.
const std::string kBlankLine(51, ' ');

// These modes plot value against value. Their plot is width16 wide instead of width, and their
// readout carries no time, so hit tests and line building branch on this.
bool IsXY(int mode) {
    return mode == DisplayMode::Channel1VsChannel2 || mode == DisplayMode::Channel2VsChannel1 ||
           mode == DisplayMode::ChannelAVsB || mode == DisplayMode::TitrationXY;
}

// Takes a channel number counted from 1. A bad channel and a code outside the catalogue both
// become 0, so callers can index the sensor tables with the result directly; 0 also means that no
// sensor is in use.
int SensorOf(const ProgramState& state, int channel) {
    if (channel < 1 || channel > 6) return 0;
    const int code = state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
    return code >= 0 && code < kSensorCodeCount ? code : 0;
}
// The reference points into the program's state. An invalid channel gets the unit of catalogue
// entry 0.
const std::string& UnitOf(const ProgramState& state, int channel) {
    return state.sensors.sensorUnit[static_cast<size_t>(SensorOf(state, channel))];
}

// Turns the output parameter of FormatToResolution into a return value, so it can stand inside a
// longer text expression.
std::string ToResolution(double resolution, double value) {
    std::string text;
    FormatToResolution(resolution, value, text);
    return text;
}

// The format must hold one floating-point conversion followed by one %s, in that order. Text
// beyond 255 characters is cut off.
std::string Printf(const char* format, double value, const std::string& unit) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, value, unit.c_str());
    return buffer;
}

// "%.<n>f %s" with n decimals.
std::string Fixed(int decimals, double value, const std::string& unit, const char* tail) {
    // The precision is built into the format: 2 decimals with the tail " , " give "%.2f %s , ".
    // The tail becomes part of the format too, so a percent sign in it would be read as a
    // conversion.
    const std::string format = "%." + std::to_string(std::clamp(decimals, 0, 20)) + "f %s" + tail;
    return Printf(format.c_str(), value, unit);
}

// Decimals needed to tell neighbouring pixels apart, from pixels per unit: 500 pixels over a span
// of 2 give 250, whose log10 is about 2.4, so 3 decimals. A ratio of 1 or less gives 0, and so
// does the infinity or NaN from a zero span.
int DecimalsFor(double ratio) {
    return ratio > 0 && std::isfinite(ratio) ? std::max(0, static_cast<int>(std::ceil(std::log10(ratio)))) : 0;
}

// The geometry and scale of one channel as the coordinate lines read it.
struct ChannelScale {
    // start counts samples, span is in the time unit on display, and the other two are in the
    // channel's physical unit. The plot's top edge stands for centre + halfSpan and its bottom
    // edge for centre - halfSpan.
    double start = 0, span = 0, halfSpan = 0, centre = 0;
};
// An invalid channel yields all zeros instead of failing, so callers that divide by a span must
// cope with zero.
ChannelScale ScaleOf(const ProgramState& state, int channel) {
    if (channel < 1 || channel > 6) return {};
    const size_t c = static_cast<size_t>(channel - 1);
    // The plot reaches 8 amplitude steps to each side of the centre: a step of 0.5 around a centre
    // of 1 covers -3 to 5.
    return {state.painters.channelStartSample[c], state.display.channelTimeSpan[c],
            8 * ChannelAmpStepValue(state, channel), ChannelCentreValue(state, channel)};
}

bool UsbLogger(const ProgramState& state) { return state.acquisition.inputType == InputType::UsbLogger; }
// Sensor code 0 stands for an unused channel, and SensorOf turns invalid codes into 0 as well.
bool InUse(const ProgramState& state, int channel) { return SensorOf(state, channel) > 0; }

// Takes the channel number counted from 1. The last colour serves channel 6 and also any number
// out of range, such as an unset channel A or B.
gfx::Colour TraceColour(const ProgramState& state, int channel) {
    switch (channel) {
        case 1: return state.display.scopeColors[kColorChannel1];
        case 2: return state.display.scopeColors[kColorChannel2];
        case 3: return state.display.scopeColors[kColorChannel3];
        case 4: return state.display.scopeColors[kColorExtraTrace];
        case 5: return gfx::Rgb(220, 200, 170);
        default: return gfx::Rgb(128, 128, 255);
    }
}

}  // namespace

// Only reads the state and draws nothing. Outside the plot, or in a view without a readout, it
// returns four blank lines and channel 0, which tells DrawSampledValues to write nothing.
CoordinateLines BuildCoordinateLines(const ProgramState& state, gfx::Point point, const ScopeData& data) {
    CoordinateLines out;
    out.lines.fill(kBlankLine);
    const PlotRect& p = state.display.plotRect;
    const int mode = state.display.displayMode;
    const int x = point.x, y = point.y;
    if (p.width <= 0 || p.height <= 0) return out;
    const std::string timeUnit = DurationUnitName(state.acquisition.timeBaseIndex);
    const double unitMs = DurationUnitMs(state.acquisition.timeBaseIndex);
    // Without a stored rate the sample offset can't be turned into time, so 0 makes timeOf count
    // from the plot's left edge.
    const double rate = data.storedSampleRate > 0 ? data.storedSampleRate : 0;
    const bool manual = state.document.manualSampling != 0;
    // Height as a fraction: 1 at the top edge, 0 in the middle, -1 at the bottom. With top 50 and
    // height 400, y = 150 gives (200 - 150 + 50) / 200 = 0.5. Every value below is derived from
    // this.
    const double r = (p.height / 2 - y + p.top) / (p.height * 0.5);
    // Time at the cursor in the display unit: the window's first sample as time, plus the share of
    // the span left of the cursor. Start sample 500 at 1000 samples a second is 500 ms; halfway
    // across a 20 ms span the result is 510 ms.
    auto timeOf = [&](const ChannelScale& s) {
        const double first = rate > 0 ? s.start / rate * 1000 / unitMs : 0;
        return first + (x - p.left) * s.span / p.width;
    };
    // The channel must be the one whose start and span gave t, because DrawSampledValues subtracts
    // that same channel's start again to find the sample.
    auto remember = [&](int channel, double t) {
        out.lineOneChannel = channel;
        out.lineOneTime = t;
    };

    // X-Y lines have no time, so nothing is remembered here and no sampled values follow. The
    // width16 test also keeps the division below from meeting zero.
    if (IsXY(mode)) {
        if (x < p.left || x > p.left + p.width16 || y < p.top || y > p.top + p.height || p.width16 <= 0) return out;
        // h is the channel on the horizontal axis and v the one on the vertical: "2 versus 1" puts
        // channel 1 across and channel 2 up. The remaining two modes take the chosen pair A and B.
        const int h = mode == DisplayMode::Channel2VsChannel1   ? 1
                      : mode == DisplayMode::Channel1VsChannel2 ? 2
                                                                : state.painters.channelA;
        const int v = mode == DisplayMode::Channel2VsChannel1   ? 2
                      : mode == DisplayMode::Channel1VsChannel2 ? 1
                                                                : state.painters.channelB;
        const ChannelScale sh = ScaleOf(state, h), sv = ScaleOf(state, v);
        // The same fraction as r, but across and growing to the right. With left 40 and width16
        // 320, x = 280 gives (280 - 160 - 40) / 160 = 0.5; a half span of 4 around 1 then reads 3.
        const double across = ((x - p.width16 / 2 - p.left) / (p.width16 * 0.5)) * sh.halfSpan + sh.centre;
        const double up = r * sv.halfSpan + sv.centre;
        out.lines[0] = Printf("         (%.3f %s , ", across, h >= 1 && h <= 6 ? UnitOf(state, h) : "") +
                       Printf("%.3f %s)          ", up, v >= 1 && v <= 6 ? UnitOf(state, v) : "");
        return out;
    }
    // The edges count as inside, so r can reach exactly 1 and -1.
    if (x < p.left || x > p.left + p.width || y < p.top || y > p.top + p.height) return out;

    // The standard line of channel k, its time written at the resolution of channel `resolutionOf`.
    auto standard = [&](int k, int resolutionOf) {
        // Time and value come from channel k itself; resolutionOf only sets how finely the time is
        // written, so that overlapping lines show matching digits.
        const ChannelScale s = ScaleOf(state, k), rs = ScaleOf(state, resolutionOf);
        const double t = timeOf(s);
        const double v = r * s.halfSpan + s.centre;
        // Manual sampling leaves out the whole time part, not just the number. t is still
        // returned, since the sampled values need it.
        const std::string time = manual ? " (" : "         (" + ToResolution(rs.span / p.width, t) + timeUnit + " , ";
        // Twice the half span over the height is the value of one pixel: 8 units over 400 pixels
        // resolve 0.02.
        return std::make_pair(time + ToResolution(2 * s.halfSpan / p.height, v) + UnitOf(state, k) + ")          ", t);
    };
    // Used for channels 4 and 5 in the digital and mixed views, where the decimals stay at three
    // whatever the scale.
    auto threeDecimals = [&](int k) {
        const ChannelScale s = ScaleOf(state, k);
        const double t = timeOf(s);
        const double v = r * s.halfSpan + s.centre;
        const std::string time = manual ? " (" : Printf("         (%.3f %s , ", t, timeUnit);
        return std::make_pair(time + Printf("%.3f %s)          ", v, UnitOf(state, k)), t);
    };
    // A line of a strip view: the value of the strip's channel with its own decimals.
    auto strip = [&](int k, double v, bool resolutionValue, const std::string& timePart) {
        // The caller passes v ready-made, because each strip view shifts and stretches r in its
        // own way; only the formatting is shared here.
        const ChannelScale s = ScaleOf(state, k);
        const std::string value =
            resolutionValue ? ToResolution(2 * s.halfSpan / p.height, v) + UnitOf(state, k) + ")          "
                            : Fixed(DecimalsFor(p.height / (2 * s.halfSpan)), v, UnitOf(state, k), ")          ");
        return (manual ? std::string(" (") : timePart) + value;
    };

    // A mode without a case keeps the blank lines and channel 0.
    switch (mode) {
        case DisplayMode::Channel1:
        case DisplayMode::AnalysisOriginalOnly:
        case DisplayMode::Channel2:
        case DisplayMode::AnalysisProcessed:
        case DisplayMode::Channel3:
        case DisplayMode::Channel4:
        case DisplayMode::Channel5:
        case DisplayMode::Channel6: {
            // From Channel3 to Channel6 the channel is the mode's number less one, so these
            // enumerators must stay consecutive. DrawCoordinates relies on the same arithmetic for
            // its colours.
            const int k = mode == DisplayMode::Channel1 || mode == DisplayMode::AnalysisOriginalOnly ? 1
                          : mode == DisplayMode::Channel2 || mode == DisplayMode::AnalysisProcessed  ? 2
                                                                                                     : mode - 1;
            const auto [line, t] = standard(k, k);
            out.lines[0] = line;
            remember(k, t);
            break;
        }
        case DisplayMode::DualOverlap:
        case DisplayMode::ThreeOverlap:
        case DisplayMode::OriginalAndProcessedOverlap:
        case DisplayMode::FourChannelsOverlap: {
            const auto [line1, t1] = standard(1, 1);
            out.lines[0] = line1;
            // Only channel 1's time is kept, so the sampled values of all overlapping channels are
            // looked up at that one moment.
            remember(1, t1);
            out.lines[1] = standard(2, 1).first;
            if (mode == DisplayMode::ThreeOverlap || mode == DisplayMode::FourChannelsOverlap)
                out.lines[2] = standard(3, 1).first;
            if (mode == DisplayMode::FourChannelsOverlap) out.lines[3] = standard(4, 1).first;
            break;
        }
        case DisplayMode::DigitalChannel1:
        case DisplayMode::DigitalChannel2:
        case DisplayMode::AnalogDigitalOverlap:
        case DisplayMode::FiveChannelsOverlap: {
            // activeChannel counts from 0, so 3 and 4 are channels 4 and 5. In the overlap views
            // another active channel gives 0, and the lines stay blank.
            const int k = mode == DisplayMode::DigitalChannel1                                           ? 4
                          : mode == DisplayMode::DigitalChannel2                                         ? 5
                          : state.display.activeChannel == 3 && mode == DisplayMode::FiveChannelsOverlap ? 4
                          : state.display.activeChannel == 4                                             ? 5
                                                                                                         : 0;
            if (k == 0) break;
            const auto [line, t] = threeDecimals(k);
            out.lines[0] = line;
            remember(k, t);
            break;
        }
        case DisplayMode::DualSeparate:
        case DisplayMode::OriginalAndProcessedSeparate: {
            // Both halves share channel 1's time axis, even when the cursor is over channel 2;
            // that is why channel 1 is remembered whichever strip is read.
            const ChannelScale s1 = ScaleOf(state, 1);
            const double t = timeOf(s1);
            const std::string time = Fixed(DecimalsFor(p.width / s1.span), t, timeUnit, " , ");
            const bool upper = r >= 0;
            const int k = upper ? 1 : 2;
            const ChannelScale s = ScaleOf(state, k);
            // Each strip fills half the height, with its middle at r = 0.5 or -0.5. Shifting to
            // that middle and doubling restores the -1 to 1 range: r = 0.75 becomes 0.5, half of
            // the half span above the centre.
            const double v = (upper ? r - 0.5 : r + 0.5) * 2 * s.halfSpan + s.centre;
            out.lines[0] = strip(k, v, false, "         (" + time);
            remember(1, t);
            break;
        }
        case DisplayMode::ThreeSeparate: {
            const double t = timeOf(ScaleOf(state, 1));
            // Three strips of equal height meet at r = 1/3 and -1/3, with middles at 2/3, 0 and
            // -2/3. A cursor at r = 0.5 is in strip 1, and (0.5 - 2/3) * 3 places it at -0.5 of
            // that channel's half span. DrawCoordinates repeats these limits to pick the colour.
            const int k = r >= 1.0 / 3 ? 1 : r >= -1.0 / 3 ? 2 : 3;
            const ChannelScale s = ScaleOf(state, k);
            const double shifted = k == 1 ? r - 2.0 / 3 : k == 2 ? r : r + 2.0 / 3;
            out.lines[0] =
                strip(k, shifted * 3 * s.halfSpan + s.centre, false, Printf("         (%.3f %s , ", t, timeUnit));
            remember(1, t);
            break;
        }
        case DisplayMode::ChannelsAAndBOverlap:
        case DisplayMode::ChannelsAAndBSeparate: {
            // Each channel of the pair uses its own time axis and resolution, unlike the overlap
            // views above, which borrow channel 1's resolution.
            auto pairLine = [&](int k, double v) {
                const ChannelScale s = ScaleOf(state, k);
                const double t = timeOf(s);
                const std::string time = "         (" + ToResolution(s.span / p.width, t) + " " + timeUnit + " , ";
                return std::make_pair(strip(k, v, true, time), t);
            };
            // The pair must name real channels: ScaleOf would return zeros for others, and a line
            // of meaningless numbers would be remembered as a valid one.
            if (state.painters.channelA < 1 || state.painters.channelA > 6 || state.painters.channelB < 1 ||
                state.painters.channelB > 6)
                break;
            if (mode == DisplayMode::ChannelsAAndBOverlap) {
                const ChannelScale a = ScaleOf(state, state.painters.channelA),
                                   b = ScaleOf(state, state.painters.channelB);
                const auto [line, t] = pairLine(state.painters.channelA, r * a.halfSpan + a.centre);
                out.lines[0] = line;
                remember(state.painters.channelA, t);
                out.lines[1] = pairLine(state.painters.channelB, r * b.halfSpan + b.centre).first;
            } else {
                const bool upper = r >= 0;
                const int k = upper ? state.painters.channelA : state.painters.channelB;
                const ChannelScale s = ScaleOf(state, k);
                const auto [line, t] = pairLine(k, (upper ? r - 0.5 : r + 0.5) * 2 * s.halfSpan + s.centre);
                out.lines[0] = line;
                // The strip under the cursor supplies the time, so its channel is remembered, not
                // always channel A.
                remember(k, t);
            }
            break;
        }
        default: break;
    }
    return out;
}

// Returns true when a drag is under way and has used up the move; OnMouseMove then stops, as the
// picture has already been painted and shown here.
bool GraphMouse::DragComment(gfx::Point point) {
    if (!m_drag.boxDrag && !m_drag.anchorDrag) return false;
    const PlotRect& p = m_state.display.plotRect;
    const MouseState& m = m_state.interaction.mouseState;
    // The offset is taken from the press, not from the last move, and added to the positions saved
    // at the press. Rejected moves therefore leave no drift between the cursor and the comment.
    const int dx = point.x - m.downPoint.x, dy = point.y - m.downPoint.y;
    // An index that no longer fits the list moves nothing, but the move still counts as a drag.
    if (m_drag.index >= 0 && m_drag.index < static_cast<int>(m_state.texts.graphComments.size())) {
        GraphComment& c = m_state.texts.graphComments[static_cast<size_t>(m_drag.index)];
        if (m_drag.boxDrag) {
            const std::array<int32_t, 4> box = {m_drag.boxStart[0] + dx, m_drag.boxStart[1] + dy,
                                                m_drag.boxStart[2] + dx, m_drag.boxStart[3] + dy};
            // The box must stay strictly inside the plot on all four sides. A move that breaks
            // this is ignored as a whole, not clipped, so the box waits at its last valid place.
            if (box[0] > p.left && box[2] < p.left + p.width && box[1] > p.top && box[3] < p.top + p.height)
                c.box = box;
        } else {
            const int nx = m_drag.anchorStart.x + dx, ny = m_drag.anchorStart.y + dy;
            // The anchor keeps more than 4 pixels from each edge: with the plot's left at 100, the
            // smallest accepted x is 105.
            if (p.left < nx - 4 && nx + 4 < p.left + p.width && p.top < ny - 4 && ny + 4 < p.top + p.height) {
                c.anchorX = nx;
                c.anchorY = ny;
            }
        }
    }
    m_host.PaintScope(true);
    return true;
}

// Until the band starts, each move with the button down drops the old selection and repaints the
// back buffer. Once it has started, only the outline is redrawn.
void GraphMouse::DrawBand(gfx::Point point) {
    MouseState& m = m_state.interaction.mouseState;
    const int mode = m_state.display.displayMode;
    if (!m.rubberBand) {
        m.selectionSet = 0;
        m_host.PaintScope(false);
        // The range tests depend on the numeric order of the display modes; a mode inserted inside
        // a range would join it.
        const bool redraw =
            (mode >= DisplayMode::DualOverlap && mode <= DisplayMode::Channel3) || mode == DisplayMode::DualSeparate ||
            mode == DisplayMode::ThreeOverlap ||
            (mode >= DisplayMode::OriginalAndProcessedOverlap && mode <= DisplayMode::AnalysisProcessed) ||
            (mode >= DisplayMode::DigitalChannel1 && mode <= DisplayMode::FourChannelsOverlap);
        // A first measuring point is waiting for its second, and the repaint above has just
        // redrawn the picture, so its cross is put back.
        if (!m.nextIsFirst && redraw)
            DrawCross({m_state.painters.measurementPoints[0], m_state.painters.measurementPoints[1]});
    }
    if (mode == DisplayMode::Channel1VsChannel2 || mode == DisplayMode::Channel2VsChannel1 ||
        mode == DisplayMode::DigitalMeters || mode == DisplayMode::LoggerMeterPanel)
        return;
    const PlotRect& p = m_state.display.plotRect;
    const bool inPlot =
        point.x >= p.left && point.x <= p.left + p.width && point.y >= p.top && point.y <= p.top + p.height;
    // The cursor has to move at least 3 pixels in one direction, so a slightly shaky click doesn't
    // open a band. The test also holds later: near the press point or outside the plot, the band
    // keeps its last shape.
    if (!inPlot || (std::abs(point.x - m.downPoint.x) <= 2 && std::abs(point.y - m.downPoint.y) <= 2)) return;
    m.rubberBand = 1;
    gfx::Dc* dc = m_host.BackBuffer();
    if (dc) {
        // The band covers the plot's full height, since it selects a stretch of the horizontal
        // axis. The far edge may lie to the left of the press.
        auto outline = [&](int right) {
            dc->MoveTo(m.downPoint.x, p.top);
            dc->LineTo(right, p.top);
            dc->LineTo(right, p.top + p.height);
            dc->LineTo(m.downPoint.x, p.top + p.height);
            dc->LineTo(m.downPoint.x, p.top);
        };
        dc->SetBackgroundColour(m_state.display.scopeColors[kColorObservationScreen]);
        dc->SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(0, 0, 0)});
        // pressPoint holds the far edge drawn last. That outline goes black first and the new one
        // is drawn after it, otherwise the sides they share would end up black.
        outline(m.pressPoint.x);
        dc->SelectPen({gfx::PenStyle::Solid, 1, kHighlightYellow});
        outline(point.x);
    }
    // Must follow the drawing: the next move needs this position to blacken the outline.
    m.pressPoint = point;
}

void GraphMouse::TrackXYLines(gfx::Point point) {
    MouseState& m = m_state.interaction.mouseState;
    const PlotRect& p = m_state.display.plotRect;
    const bool crossHair = m.crossHairOn != 0;
    // The cross-hair takes precedence, and the split line follows the mouse only until it has been
    // placed.
    const bool splitLine = !crossHair && m.heatLinesOn && !m.splitLinePlaced;
    if (!crossHair && !splitLine) return;
    gfx::Dc* dc = m_host.BackBuffer();
    if (!dc) return;
    // Blackens the lines at their last position. The vertical one belongs to both tools, the
    // horizontal one to the cross-hair alone.
    dc->SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(0, 0, 0)});
    dc->MoveTo(m.pressPoint.x, p.top);
    dc->LineTo(m.pressPoint.x, p.top + p.height);
    if (crossHair) {
        dc->MoveTo(p.left, m.pressPoint.y);
        dc->LineTo(p.left + p.width16, m.pressPoint.y);
    }
    // The black lines may have cut through the trace, so it is painted again over them, but only
    // while no capture is running.
    if (!m_host.CaptureRunning()) {
        const ScopeData data = m_host.Data();
        ScopePainter painter(m_state, *dc, m_host.Fonts(), data);
        const int mode = m_state.display.displayMode;
        // The channels go in as the horizontal one first and the vertical one second, the same
        // assignment BuildCoordinateLines makes for its readout.
        if (mode == DisplayMode::Channel2VsChannel1)
            painter.PaintChannel1Vs2(p.left, p.top, p.width16, p.height, 1, 2);
        else if (mode == DisplayMode::Channel1VsChannel2)
            painter.PaintChannel1Vs2(p.left, p.top, p.width16, p.height, 2, 1);
        else
            painter.PaintChannelAVsB(p.left, p.top, p.width16, p.height, m_state.painters.channelA,
                                     m_state.painters.channelB);
        m_host.KeepPaintResult(painter.Result());
    }
    // The new lines come after the trace so that they lie on top of it.
    dc->SelectPen({gfx::PenStyle::Solid, 1, kHighlightYellow});
    dc->MoveTo(point.x, p.top);
    dc->LineTo(point.x, p.top + p.height);
    if (crossHair) {
        dc->MoveTo(p.left, point.y);
        dc->LineTo(p.left + p.width16, point.y);
    }
    m.pressPoint = point;
}

void GraphMouse::OnMouseMove(gfx::Point point) {
    if (m_firstMoveCheckPending) {
        // Cleared before the call, so a move arriving while the check is still running doesn't
        // start it again.
        m_firstMoveCheckPending = false;
        m_host.RunFirstMoveCheck();
    }
    const int mode = m_state.display.displayMode;
    if (m_state.interaction.mouseState.buttonDown) {
        // A comment drag comes before everything else: while one is active, no band, lines or
        // coordinates are drawn.
        if (DragComment(point)) return;
        if (mode == DisplayMode::MultiScope) {
            if (!m_state.interaction.mouseState.rubberBand) {
                m_state.interaction.mouseState.selectionSet = 0;
                m_host.PaintScope(false);
            }
            return;
        }
        DrawBand(point);
    }
    // These views have no single plot from which one pair of coordinates could be read.
    if (mode == DisplayMode::MultiScope || mode == DisplayMode::DigitalMeters ||
        mode == DisplayMode::LoggerMultiScope || mode == DisplayMode::LoggerDigitalMeters ||
        mode == DisplayMode::AnalogDigitalSeparate || mode == DisplayMode::LoggerMeterPanel)
        return;
    const PlotRect& p = m_state.display.plotRect;
    if (IsXY(mode) && point.x >= p.left && point.x <= p.left + p.width16 && point.y >= p.top &&
        point.y <= p.top + p.height)
        TrackXYLines(point);
    // Everything above only changes the back buffer; one blit at the end shows the finished
    // picture.
    DrawCoordinates(point);
    m_host.BlitToScreen();
}

// The readout's first row: at 0.85 of the area's height, but never on the time axis's labels (as the
// legend block below them).
static int ReadoutTop(const ProgramState& state, const ScopeFonts& fonts) {
    const DrawingArea& a = state.display.drawingArea;
    // With an area height of 600, a menu of 20, a plot height of 450 and a text height of 16, the
    // labels end at 90 + 450 + 7 + 16 = 563, while the 0.85 row is 530. The larger wins, so the
    // readout starts at 564.
    const int labelsBottom =
        Trunc(0.15f * static_cast<float>(a.height) + state.display.plotRect.height) + 7 + fonts[kFontText].height;
    return std::max(Trunc(a.menuHeight + 0.85 * a.height), labelsBottom + 1);
}

// The flag showCoordinates chooses between two layouts: when it is off, a block of coloured lines
// under the plot; when it is on, the active channel's line beside the cursor together with the
// sampled values.
void GraphMouse::DrawCoordinates(gfx::Point point) {
    gfx::Dc* dc = m_host.BackBuffer();
    if (!dc) return;
    const ScopeData data = m_host.Data();
    const CoordinateLines readout = BuildCoordinateLines(m_state, point, data);
    const auto& lines = readout.lines;
    const DrawingArea& a = m_state.display.drawingArea;
    const PlotRect& p = m_state.display.plotRect;
    const int mode = m_state.display.displayMode;
    const ScopeFonts& fonts = m_host.Fonts();
    // Rows are spaced by the caption font's height although the text uses the text font;
    // DrawSampledValues does the same.
    const int S = fonts[kFontCaption].height;
    const int x = Trunc(a.left + 0.75 * a.width), y = ReadoutTop(m_state, fonts);
    const bool leftAligned = m_state.document.manualSampling && !IsXY(mode);
    const gfx::Colour background = m_state.display.scopeColors[kColorBackground],
                      text = m_state.display.scopeColors[kColorText];
    // The opaque background lets each line replace what stood there, without a separate erase.
    auto write = [&](int row, const std::string& line, gfx::Colour colour, bool alignLeft) {
        dc->SetBackgroundMode(gfx::BackgroundMode::Opaque);
        dc->SetBackgroundColour(background);
        dc->SelectFont(fonts[kFontText]);
        dc->SetTextColour(colour);
        dc->SetTextAlign((alignLeft ? gfx::TA_LEFT : gfx::TA_CENTER) | gfx::TA_TOP);
        dc->TextOut(x, y + row * S, line);
    };
    // From here on active counts from 1, matching the channel numbers that TraceColour expects.
    const int active = m_state.display.activeChannel + 1;
    gfx::Colour first = text;
    if ((mode == DisplayMode::DualOverlap || mode == DisplayMode::ThreeOverlap ||
         mode == DisplayMode::FiveChannelsOverlap || mode == DisplayMode::FourChannelsOverlap) &&
        active >= 1 && active <= 3)
        first = TraceColour(m_state, active);
    if (mode == DisplayMode::DigitalChannel1 || (mode == DisplayMode::FiveChannelsOverlap && active == 4))
        first = TraceColour(m_state, 4);
    if (mode == DisplayMode::DigitalChannel2 ||
        ((mode == DisplayMode::AnalogDigitalOverlap || mode == DisplayMode::FiveChannelsOverlap) && active == 5))
        first = TraceColour(m_state, 5);
    write(0, lines[0], first, leftAligned);

    if (!m_state.interaction.mouseState.showCoordinates) {
        // Wider than the standard 51 blanks, so that remains of longer lines at both ends are
        // covered before the new text goes in.
        const std::string blank(57, ' ');
        for (int row = 0; row < 3; ++row) write(row, blank, text, false);
        // The same split as r >= 0 in BuildCoordinateLines; the two must agree, or a strip's value
        // would appear in the other channel's colour.
        const bool upper = (p.height / 2 - point.y + p.top) >= 0;
        const double r = p.height > 0 ? (p.height / 2 - point.y + p.top) / (p.height * 0.5) : 0;
        gfx::Colour one = TraceColour(m_state, 1);
        switch (mode) {
            case DisplayMode::Channel2: one = TraceColour(m_state, 2); break;
            case DisplayMode::Channel3: one = TraceColour(m_state, 3); break;
            case DisplayMode::Channel4:
            case DisplayMode::Channel5:
            case DisplayMode::Channel6: one = TraceColour(m_state, mode - 1); break;
            case DisplayMode::DualSeparate: one = TraceColour(m_state, upper ? 1 : 2); break;
            case DisplayMode::ThreeSeparate:
                one = TraceColour(m_state, r >= 1.0 / 3 ? 1 : r >= -1.0 / 3 ? 2 : 3);
                break;
            case DisplayMode::AnalysisProcessed: one = kHighlightYellow; break;
            case DisplayMode::OriginalAndProcessedSeparate:
                one = upper ? TraceColour(m_state, 1) : kHighlightYellow;
                break;
            case DisplayMode::ChannelsAAndBOverlap: one = TraceColour(m_state, m_state.painters.channelA); break;
            case DisplayMode::ChannelsAAndBSeparate:
                one = TraceColour(m_state, upper ? m_state.painters.channelA : m_state.painters.channelB);
                break;
            default: break;
        }
        write(0, lines[0], one, leftAligned);
        // Each mode that fills the second line has its own branch. In the others the line is
        // blank, so the fallback colour isn't seen.
        const gfx::Colour two = mode == DisplayMode::DualOverlap || mode == DisplayMode::ThreeOverlap ||
                                        mode == DisplayMode::FourChannelsOverlap
                                    ? TraceColour(m_state, 2)
                                : mode == DisplayMode::OriginalAndProcessedOverlap ? kHighlightYellow
                                : mode == DisplayMode::ChannelsAAndBOverlap
                                    ? TraceColour(m_state, m_state.painters.channelB)
                                    : one;
        write(1, lines[1], two, leftAligned);
        if (mode == DisplayMode::ThreeOverlap || mode == DisplayMode::FourChannelsOverlap)
            write(2, lines[2], TraceColour(m_state, 3), leftAligned);
        if (mode == DisplayMode::FourChannelsOverlap) write(3, lines[3], TraceColour(m_state, 4), leftAligned);
        // The sampled values belong to the cursor layout only, so this one ends here.
        return;
    }

    // The active channel's line beside the cursor, over a fresh picture.
    const int left = Trunc(a.left + 0.15 * a.width), top = Trunc(a.menuHeight + 0.1875 * a.height);
    if (point.x >= left && point.x <= left + p.width + 6 && point.y >= top && point.y <= top + p.height + 11) {
        // The label by the cursor is drawn with a transparent background and can't erase its
        // predecessor, so the picture is renewed first.
        m_host.PaintScope(false);
        // There are four readout lines, so channels 5 and 6 get no label; this also keeps the
        // index below in range.
        if (active >= 1 && active <= 4) {
            dc->SelectFont(fonts[kFontText]);
            const gfx::Size size = dc->GetTextExtent(lines[0]);
            // The label goes right of the cursor in the left half and left of it in the right
            // half, to keep it over the plot. At x = 500 with a width of 200 it starts at 260 and
            // ends 40 pixels before the cursor.
            const int lx =
                point.x < left + p.width / 2 ? Trunc(point.x + 0.05 * size.cx) : Trunc(point.x - 1.2 * size.cx);
            const int ly = point.y < Trunc(a.menuHeight + 0.15 * a.height) + (p.height + 6) / 2 ? point.y - 2 * size.cy
                                                                                                : point.y - 5 * size.cy;
            const bool traceColour = (mode == DisplayMode::DualOverlap || mode == DisplayMode::ThreeOverlap ||
                                      mode == DisplayMode::FourChannelsOverlap ||
                                      (mode == DisplayMode::OriginalAndProcessedOverlap && active != 3)) &&
                                     active <= 3;
            dc->SetBackgroundMode(gfx::BackgroundMode::Transparent);
            dc->SetTextColour(traceColour ? TraceColour(m_state, active) : text);
            dc->SetTextAlign(gfx::TA_LEFT | gfx::TA_TOP);
            dc->TextOut(lx, ly, lines[static_cast<size_t>(active - 1)]);
            dc->SetBackgroundMode(gfx::BackgroundMode::Opaque);
        }
    }
    // Comes last because the repaint above redraws the buffer that these rows are written to.
    DrawSampledValues(readout, data);
}

// Where the readout gives the value at the cursor's height, this shows what was recorded: it
// converts the remembered time into a sample position for each channel on view.
void GraphMouse::DrawSampledValues(const CoordinateLines& readout, const ScopeData& data) {
    if (readout.lineOneChannel == 0) return;
    gfx::Dc* dc = m_host.BackBuffer();
    if (!dc) return;
    const int mode = m_state.display.displayMode;
    const PlotRect& p = m_state.display.plotRect;
    const DrawingArea& a = m_state.display.drawingArea;
    const ScopeFonts& fonts = m_host.Fonts();
    const int S = fonts[kFontCaption].height;
    const double unitMs = DurationUnitMs(m_state.acquisition.timeBaseIndex);
    const double rate = data.storedSampleRate;
    const std::string timeUnit = DurationUnitName(m_state.acquisition.timeBaseIndex);
    const ChannelScale lineOne = ScaleOf(m_state, readout.lineOneChannel);
    // Repeats the start time that timeOf added, so lineOneTime - t0 is the pure distance from the
    // plot's left edge.
    const double t0 = rate > 0 ? lineOne.start / rate * 1000 / unitMs : 0;
    // Limited to the display length, so a larger or negative acquired count can't distort the
    // positions below.
    const int received = std::clamp(data.acquiredSampleCount, 0, std::max(0, data.displaySampleCount));
    const int top = ReadoutTop(m_state, fonts);
    // n counts channels from 1 and rowIndex is a fixed row, so a channel left out leaves a gap and
    // the others don't move up. With plain, the channel label gives way to blanks and the text is
    // white.
    auto row = [&](int n, int rowIndex, bool plain) {
        const size_t c = static_cast<size_t>(n - 1);
        const std::span<const int16_t> buffer = data.channels[c];
        if (p.width <= 0) return;
        // Distance from the left edge in samples, added to this channel's own start: start 1000, 5
        // ms and 2000 samples a second give 1000 + 10 = 1010.
        const double index = m_state.painters.channelStartSample[c] + (readout.lineOneTime - t0) * unitMs * rate / 1000;
        // A position beyond the received samples writes no row. The finite test comes first
        // because converting NaN or infinity to an integer is undefined.
        if (!std::isfinite(index) || index < 0 || index >= received) return;
        long long place = static_cast<long long>(index);
        // Until the window is full, the received samples sit at the end of the buffer: with 300 of
        // 1000 received, index 10 is found at 710.
        if (received < data.displaySampleCount) place += data.displaySampleCount - received;
        // The buffer may be empty or shorter than the display length, so the shifted position is
        // checked again.
        if (place < 0 || place >= static_cast<long long>(buffer.size())) return;
        const double value = RawToPhysical(m_state.acquisition, buffer[static_cast<size_t>(place)], n);
        const double span = m_state.display.channelTimeSpan[c];
        const std::string prefix = plain ? std::string(14, ' ') : "        CH " + std::to_string(n) + ": ";
        // The time is the remembered one for every channel, but its decimals follow this channel's
        // own span. The value's decimals come from the sensor catalogue, and Fixed limits them to
        // 0 to 20.
        const std::string text =
            prefix + Fixed(DecimalsFor(p.width / span), readout.lineOneTime, timeUnit, " , ").insert(0, " (") +
            Fixed(m_state.sensors.sensorDecimals[static_cast<size_t>(SensorOf(m_state, n))], value, UnitOf(m_state, n),
                  ")          ");
        dc->SetBackgroundMode(gfx::BackgroundMode::Opaque);
        dc->SetBackgroundColour(m_state.display.scopeColors[kColorBackground]);
        dc->SelectFont(fonts[kFontText]);
        dc->SetTextColour(plain ? gfx::Rgb(255, 255, 255) : m_state.display.scopeColors[kColorText]);
        dc->SetTextAlign(gfx::TA_LEFT | gfx::TA_TOP);
        dc->TextOut(Trunc(a.left + 0.6 * a.width), top + rowIndex * S, text);
    };
    const bool plain1 = mode == DisplayMode::OriginalAndProcessedOverlap || mode == DisplayMode::AnalysisOriginalOnly ||
                        mode == DisplayMode::OriginalAndProcessedSeparate;
    const bool shows1 = mode == DisplayMode::DualOverlap || mode == DisplayMode::Channel1 ||
                        mode == DisplayMode::DualSeparate || mode == DisplayMode::ThreeOverlap ||
                        mode == DisplayMode::ThreeSeparate || mode == DisplayMode::FourChannelsOverlap;
    // On the logger, channel 1 needs a sensor to get a row, except in the plain views of original
    // and processed data, which skip that test.
    if (plain1 || (shows1 && !(UsbLogger(m_state) && !InUse(m_state, 1)))) row(1, 0, plain1);
    const bool plain2 = mode == DisplayMode::OriginalAndProcessedOverlap || mode == DisplayMode::AnalysisProcessed ||
                        mode == DisplayMode::OriginalAndProcessedSeparate;
    const bool views2 = mode == DisplayMode::DualOverlap || mode == DisplayMode::Channel2 ||
                        mode == DisplayMode::DualSeparate || mode == DisplayMode::ThreeOverlap ||
                        mode == DisplayMode::ThreeSeparate || plain2 || mode == DisplayMode::FourChannelsOverlap;
    // A second channel has data only with certain inputs, or when the view shows a processed
    // signal in its place; a matching view alone isn't enough.
    const bool input2 = m_state.acquisition.inputType == InputType::LineInput ||
                        m_state.acquisition.inputType == InputType::GeneratorDirect ||
                        (UsbLogger(m_state) && InUse(m_state, 2)) ||
                        (mode == DisplayMode::OriginalAndProcessedOverlap && UsbLogger(m_state)) ||
                        mode == DisplayMode::AnalysisProcessed || mode == DisplayMode::OriginalAndProcessedSeparate;
    if (views2 && input2) row(2, 1, plain2);
    // Channels 3 and 4 get a row only on the logger, and only with a sensor in use.
    if (UsbLogger(m_state) && InUse(m_state, 3) &&
        (mode == DisplayMode::Channel3 || mode == DisplayMode::ThreeOverlap || mode == DisplayMode::ThreeSeparate ||
         mode == DisplayMode::FourChannelsOverlap))
        row(3, 2, false);
    if (UsbLogger(m_state) && InUse(m_state, 4) &&
        (mode == DisplayMode::Channel4 || mode == DisplayMode::FourChannelsOverlap))
        row(4, 3, false);
}
