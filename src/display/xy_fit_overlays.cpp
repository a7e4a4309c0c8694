// The fit overlays of the X-Y views: the regression line, the non-linear curve and the least-squares
// curve are drawn from FitResult (the commands fit them once); the two-segment construction is fitted on
// every call.
#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/curve_fit.h"
#include "analysis/curve_fit_commands.h"
#include "display/enlarged_trace.h"
#include "display/scope_painter.h"
#include "sensors/channel_codes.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

// The visible value range of a channel in the X-Y views: 16 amp/div steps about its centre.
struct AxisRange {
    // A default range has a span of 0, which XYMap::Usable rejects.
    double low = 0, high = 0;
    double Centre() const { return (high + low) / 2; }
    double Span() const { return high - low; }
};

// The channel's offset factor f shifts the window and its amp/div step v sizes it: the span is 16
// v and the centre is mid - 16 f v. With a sensor range of 0 to 10, v = 1 and f = 0.25, mid is 5,
// so the range is 5 - 12 = -7 to 5 + 4 = 9, centred on 1.
AxisRange VisibleRange(const ProgramState& state, int channel) {
    const int code =
        channel >= 1 && channel <= 6 ? state.acquisition.channelSensor[static_cast<size_t>(channel - 1)] : 0;
    // A channel outside 1 to 6 and a sensor code outside the catalogue both end up at entry 0, so
    // the two lookups below stay within their arrays.
    const size_t s = static_cast<size_t>(code >= 0 && code < kSensorCodeCount ? code : 0);
    const double v = ChannelAmpStepValue(state, channel), f = GetChannelOffsetFactor(state, channel);
    const double mid = (state.sensors.sensorMin[s] + state.sensors.sensorMax[s]) / 2;
    return {mid + (-1 - 2 * f) * 8 * v, mid + (1 - 2 * f) * 8 * v};
}

// Turns physical values into pixels for the fits. The plot's centre stands for the centre of both
// visible ranges.
struct XYMap {
    AxisRange x, y;
    int left, top, width, height;
    // Px and Py divide by the spans, so MapOfView hands out a map only when this holds. An amp/div
    // step of 0 fails here.
    bool Usable() const { return x.Span() > 0 && y.Span() > 0; }
    // With left = 10, width = 400 and a visible range of -3 to 13, the value 9 lies 4 of 16 units
    // right of the centre: 10 + 200 + 100 = 310.
    int Px(double value) const { return static_cast<int>(left + width / 2 + (value - x.Centre()) / x.Span() * width); }
    // Pixel rows grow downwards, so the value's distance from the centre is subtracted here and
    // added in Px.
    int Py(double value) const { return static_cast<int>(top + height / 2 - (value - y.Centre()) / y.Span() * height); }
};

// Gives nothing when the mode has no X-Y channels or a visible range is empty; the fit methods
// then return before they touch the device context or m_result. The first channel of the pair is
// the x axis, the second the y axis.
std::optional<XYMap> MapOfView(const ProgramState& state, int left, int top, int width, int height) {
    const auto channels = XYChannelsOfMode(state, state.display.displayMode);
    if (!channels) return std::nullopt;
    XYMap map{VisibleRange(state, channels->first), VisibleRange(state, channels->second), left, top, width, height};
    if (!map.Usable()) return std::nullopt;
    return map;
}

// Pixels far outside the plot are held where the drawing layer can take them.
int Hold(int v) { return std::clamp(v, -30000, 30000); }

}  // namespace

// y = a + b x across the visible x range, cut where it leaves the visible y range; a slope of 0 is a
// horizontal line, drawn while it lies in the visible range.
static void DrawClippedLine(gfx::Dc& dc, const XYMap& map, double a, double b) {
    // Both ends start at the borders of the visible x range, which is already right for a
    // horizontal line. A sloped line has them replaced below.
    double x1 = map.x.low, x2 = map.x.high;
    if (b != 0) {
        // Each call gets the line's y at one x border together with the visible y range, and its
        // result is used as the x of that end. The y of the end is worked out again from that x,
        // so both ends stay on the line.
        x1 = *NormalizeToAxis(a, b, a + b * map.x.low, map.y.low, map.y.high);
        x2 = *NormalizeToAxis(a, b, a + b * map.x.high, map.y.low, map.y.high);
    } else if (a < map.y.low || a > map.y.high) {
        return;
    }
    // Converting an infinity or NaN to int is undefined in C++, so this test has to come before Px
    // and Py.
    if (!std::isfinite(x1) || !std::isfinite(x2)) return;
    dc.MoveTo(Hold(map.Px(x1)), Hold(map.Py(a + b * x1)));
    dc.LineTo(Hold(map.Px(x2)), Hold(map.Py(a + b * x2)));
}

// Paper gets black and the screen the highlight yellow. The equation text of DrawTwoSegmentFit
// makes the same choice and should change together with this.
gfx::Pen ScopePainter::FitPen() const {
    return {gfx::PenStyle::Solid, 1, m_printing ? gfx::Rgb(0, 0, 0) : kHighlightYellow};
}

void ScopePainter::DrawRegressionLine(int x0, int y0, int width, int height) {
    const auto map = MapOfView(m_state, x0, y0, width, height);
    if (!map) return;
    m_dc.SelectPen(FitPen());
    // The intercept goes first: DrawClippedLine takes a and b of y = a + b x.
    DrawClippedLine(m_dc, *map, m_state.painters.fitResult.regressionIntercept,
                    m_state.painters.fitResult.regressionSlope);
}

// Walks 501 points over the sensor's whole range, not the visible one, and joins those that fall
// inside the plot. For a sensor of 0 to 10 the step is 0.02 however far the view is zoomed in, so
// a narrow view shows fewer and longer segments.
void ScopePainter::DrawNonlinearFit(int x0, int y0, int width, int height) {
    const auto map = MapOfView(m_state, x0, y0, width, height);
    const auto channels = XYChannelsOfMode(m_state, m_state.display.displayMode);
    if (!map || !channels) return;
    // The clamp to 1 to 6 keeps the index within the sensor array whatever channel the mode gives.
    const int code = m_state.acquisition.channelSensor[static_cast<size_t>(std::clamp(channels->first, 1, 6) - 1)];
    const size_t s = static_cast<size_t>(code >= 0 && code < kSensorCodeCount ? code : 0);
    const double low = m_state.sensors.sensorMin[s], high = m_state.sensors.sensorMax[s];
    // Written as a negation so that a NaN limit is turned away along with an empty or reversed
    // range.
    if (!(high > low)) return;
    const int model = m_state.painters.fitResult.overlayModel;
    const std::span<const double> a(m_state.painters.fitResult.overlayParameters);
    // A model without parameters draws nothing. The count must also match the model, since
    // parameters left from another model would give a wrong curve or be too few for ModelValue.
    if (ModelParameterCount(model) == 0 || a.size() != static_cast<size_t>(ModelParameterCount(model))) return;
    const double step = (high - low) / 500;
    m_dc.SelectPen(FitPen());
    // Tells whether the previous point was inside the plot. The first point after a gap is reached
    // with a move, so no line bridges a part that was left out.
    bool drawing = false;
    for (int i = 0; i <= 500; ++i) {
        const double x = low + i * step;
        const double y = ModelValue(model, a, x) + m_state.painters.fitResult.overlayKnownC;
        // The curve is drawn where it lies in the plot, as the least-squares curve is.
        if (!std::isfinite(y) || x < map->x.low || x > map->x.high || y < map->y.low || y > map->y.high) {
            drawing = false;
            continue;
        }
        const int px = Hold(map->Px(x)), py = Hold(map->Py(y));
        if (drawing)
            m_dc.LineTo(px, py);
        else
            m_dc.MoveTo(px, py);
        drawing = true;
    }
}

// Unlike the non-linear curve, this one spreads its 500 steps over the visible x range, so its
// resolution follows the zoom. Each step is a segment of its own with its own move, so a skipped
// step leaves a gap without any flag.
void ScopePainter::DrawLeastSquaresFit(int x0, int y0, int width, int height) {
    const auto map = MapOfView(m_state, x0, y0, width, height);
    if (!map || m_state.painters.fitResult.coefficients.empty()) return;
    const int type = m_state.painters.fitResult.linearType;
    const std::span<const double> a(m_state.painters.fitResult.coefficients);
    const double low = map->x.low, high = map->x.high, step = (high - low) / 500;
    m_dc.SelectPen(FitPen());
    for (int i = 0; i < 500; ++i) {
        const double x = low + i * step, x2 = x + step;
        // The inverse types have no value at x = 0.
        if (IsInverseFit(type) && (x == 0 || x2 == 0)) continue;
        const double y = LinearModelValue(a, type, x), y2 = LinearModelValue(a, type, x2);
        if (!std::isfinite(y) || !std::isfinite(y2)) continue;
        // A segment with either end outside the visible y range is dropped whole, not cut, so the
        // curve can stop up to one step short of the border. The pixels therefore need no Hold.
        if (y < map->y.low || y2 > map->y.high || y > map->y.high || y2 < map->y.low) continue;
        m_dc.MoveTo(map->Px(x), map->Py(y));
        m_dc.LineTo(map->Px(x2), map->Py(y2));
    }
}

// Splits the samples at an x value, fits a straight line to each side, and leaves the equations in
// m_result as well as on the plot.
void ScopePainter::DrawTwoSegmentFit(int x0, int y0, int width, int height, double splitAbscissa) {
    const auto map = MapOfView(m_state, x0, y0, width, height);
    const auto channels = XYChannelsOfMode(m_state, m_state.display.displayMode);
    if (!map || !channels ||
        (m_state.display.displayMode != DisplayMode::Channel1VsChannel2 &&
         m_state.display.displayMode != DisplayMode::Channel2VsChannel1))
        return;
    // Stored only after the checks above, so a call in another view leaves the earlier split as it
    // was.
    m_result.fitSplitX = splitAbscissa;
    const int count = m_data.displaySampleCount;
    // Only the last sampleCount samples of a capture are fitted: with 1200 displayed and a
    // sampleCount of 1000 the first 200 are skipped, with 800 displayed none are. Manual sampling
    // uses all of them.
    const int skip =
        m_state.document.manualSampling ? 0 : std::clamp(count - m_state.acquisition.sampleCount, 0, count);
    const std::span<const int16_t> bx = ChannelBuffer(channels->first), by = ChannelBuffer(channels->second);
    std::vector<double> lx, ly, rx, ry;
    for (int i = skip; i < count && i < static_cast<int>(std::min(bx.size(), by.size())); ++i) {
        const double x = RawToPhysical(m_state.acquisition, bx[static_cast<size_t>(i)], channels->first);
        const double y = RawToPhysical(m_state.acquisition, by[static_cast<size_t>(i)], channels->second);
        (splitAbscissa > x ? lx : rx).push_back(x);
        (splitAbscissa > x ? ly : ry).push_back(y);
    }
    const auto left = FitStraightLine(lx, ly), right = FitStraightLine(rx, ry);
    // A side without two points or spread in x draws no line and writes no equation.
    std::string text;
    if (left && right)
        text = TwoSegmentResultLine(*left, *right);
    else if (left)
        text = FormatText("y1 = (%g) x1 + (%g)", left->slope, left->intercept);
    else if (right)
        text = FormatText("y2 = (%g) x2 + (%g)", right->slope, right->intercept);
    // Written even when empty, so that no equation of an earlier fit remains.
    m_result.fitEquationLine1 = text;
    m_dc.SelectPen(FitPen());
    // Each line runs across the whole visible x range, past the split, so the two cross in view if
    // their intersection lies there.
    if (left) DrawClippedLine(m_dc, *map, left->intercept, left->slope);
    if (right) DrawClippedLine(m_dc, *map, right->intercept, right->slope);
    if (text.empty()) return;
    if (m_printing) {
        m_dc.SelectFont(m_printFont);
        m_dc.SetTextColour(gfx::Rgb(0, 0, 0));
        m_dc.SetBackgroundColour(gfx::Rgb(255, 255, 255));
    } else {
        m_dc.SelectFont(m_fonts[kFontText]);
        m_dc.SetTextColour(kHighlightYellow);
        m_dc.SetBackgroundColour(Colour(kColorObservationScreen));
    }
    // "Ag" has both an ascender and a descender, so its height stands for a full text line. The
    // equation starts three such lines above the plot's bottom edge.
    const int h = m_dc.GetTextExtent("Ag").cy;
    m_dc.SetTextAlign(gfx::TA_CENTER);
    m_dc.TextOut(x0 + width / 2, y0 + height - 3 * h, text);
}

// Draws a cross and then the trace, both as offsets from the plot's centre.
void DrawEnlargedXYTrace(const ProgramState& state, gfx::Dc& dc, const EnlargedTrace& t, const gfx::Pen& pen) {
    const PlotRect& p = state.display.plotRect;
    const int hx = p.width16 / 2, hy = p.height / 2;
    const int cx = p.left + hx, cy = p.top + hy;
    auto scale = [&state](int channel, int pixels) {
        const int code =
            channel >= 1 && channel <= 6 ? state.acquisition.channelSensor[static_cast<size_t>(channel - 1)] : 0;
        const size_t s = static_cast<size_t>(code >= 0 && code < kSensorCodeCount ? code : 0);
        const double step = ChannelAmpStepValue(state, channel);
        // Pixels per unit of the trace. With a sensor span of 10, a step of 1 and 402 pixels the
        // factor is 10 * 400 / 1048544, so a value of 32767 lands about 125 pixels from the
        // centre. A step of 0 gives the factor 0, which puts everything on the centre line instead
        // of dividing by zero.
        return step != 0 ? (state.sensors.sensorMax[s] - state.sensors.sensorMin[s]) * (pixels - 2) / (step * 1048544.0)
                         : 0.0;
    };
    const double sx = scale(t.xChannel, p.width16), sy = scale(t.yChannel, p.height);
    dc.SelectPen(pen);
    const int X = cx + static_cast<int>(t.crossX * sx), Y = cy - static_cast<int>(t.crossY * sy);
    dc.MoveTo(X - 3, Y - 3);
    dc.LineTo(X + 3, Y + 3);
    dc.MoveTo(X + 3, Y - 3);
    dc.LineTo(X - 3, Y + 3);
    // The shortest of the count and the two arrays ends the loop, so unequal lengths are not read
    // past their end.
    const int end = std::min({t.count, static_cast<int>(t.x.size()), static_cast<int>(t.y.size())});
    for (int i = std::max(t.first, 0); i < end; ++i) {
        // Points beyond the plot are held at its border, so the trace runs along the edge there
        // instead of leaving the plot.
        const int px = std::clamp(static_cast<int>(t.x[static_cast<size_t>(i)] * sx), -hx, hx);
        const int py = std::clamp(static_cast<int>(t.y[static_cast<size_t>(i)] * sy), -hy, hy);
        if (i == t.first)
            dc.MoveTo(cx + px, cy - py);
        else
            dc.LineTo(cx + px, cy - py);
    }
}
