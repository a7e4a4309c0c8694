// The X-Y views: channel A against channel B (mode 66), channel 1 against 2 (modes 21 and 22) and the
// titration view (mode 67), each point a pair of samples joined in time order.
#include <algorithm>
#include <string>

#include "display/scope_painter.h"
#include "display/xy_points.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

// Casting cuts the fraction toward zero, so 12.9 gives 12 and -3.7 gives -3.
int Trunc(double v) { return static_cast<int>(v); }
bool ValidChannel(int channel) { return channel >= 1 && channel <= 6; }
// Scale factor from sample codes to pixels for one axis that is `pixels` long. With a sensor range
// of 100, a step of 1 and 402 pixels it is 100 * 400 / 1048544, about 0.038. The channel must
// already be known to be 1 to 6, because channel - 1 indexes the sensor array unchecked; PaintXY
// tests it first. A sensor code outside the catalogue falls back to entry 0, and a step of 0 gives
// a gain of 0 instead of a division by zero.
double Gain(const ProgramState& state, int channel, int pixels) {
    const int code = state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
    const size_t s = static_cast<size_t>(code >= 0 && code < kSensorCodeCount ? code : 0);
    const double step = ChannelAmpStepValue(state, channel);
    return step != 0 ? (state.sensors.sensorMax[s] - state.sensors.sensorMin[s]) * (pixels - 2) / (step * 1048544.0)
                     : 0.0;
}

}  // namespace

void ScopePainter::PaintChannel1Vs2(int x0, int y0, int width, int height, int channelA, int channelB) {
    // With one captured channel the coordinate of channel 2 is 0: its buffer is not read.
    const std::span<const int16_t> one = m_data.channels[0];
    const std::span<const int16_t> two =
        m_data.capturedChannelCount >= 2 ? m_data.channels[1] : std::span<const int16_t>{};
    // A channelA of 1 puts channel 1's samples on the A side; any other value swaps the two
    // buffers. The channel numbers travel along unchanged, since PaintXY takes gain, offset and
    // label from them and not from the buffers.
    PaintXY(XYVariant::OneVsTwo, x0, y0, width, height, channelA, channelB, channelA == 1 ? one : two,
            channelA == 1 ? two : one, true);
}

void ScopePainter::PaintChannelAVsB(int x0, int y0, int width, int height, int channelA, int channelB) {
    // PaintXY makes the same test, but its arguments are evaluated before it runs, so the numbers
    // have to be checked here before ChannelBuffer gets them.
    if (!ValidChannel(channelA) || !ValidChannel(channelB)) return;
    PaintXY(XYVariant::AVsB, x0, y0, width, height, channelA, channelB, ChannelBuffer(channelA),
            ChannelBuffer(channelB), true);
}

void ScopePainter::PaintTitrationXY(int x0, int y0, int width, int height, int channelA, int channelB,
                                    bool measuredPass) {
    if (!ValidChannel(channelA) || !ValidChannel(channelB)) return;
    // The processed pass overlays the endpoint derivative (channel 3) on the measured pair's scales.
    const std::span<const int16_t> ordinate = measuredPass ? ChannelBuffer(channelB) : m_data.channels[2];
    // Both passes hand over the same channelA and channelB, so they share gains, offsets and
    // labels and their points line up. The flag also makes PaintXY take the processed pen and
    // leave out the grid.
    PaintXY(XYVariant::Titration, x0, y0, width, height, channelA, channelB, ChannelBuffer(channelA), ordinate,
            measuredPass);
}

// Common painter behind the three entry points above. It clears the plot if that is pending,
// chooses the pen, builds the scale, draws the grid, joins or marks the sample pairs, and then
// puts labels, measurement and fit overlays on top. The order matters because later drawing covers
// earlier drawing. The A buffer runs along the horizontal axis and the B buffer along the vertical
// one.
void ScopePainter::PaintXY(XYVariant variant, int x0, int y0, int width, int height, int channelA, int channelB,
                           std::span<const int16_t> bufferA, std::span<const int16_t> bufferB, bool measuredPass) {
    if (!ValidChannel(channelA) || !ValidChannel(channelB)) return;
    const PlotRect& plot = m_state.display.plotRect;
    // The request is used up by the first screen paint, so a later pass does not wipe the trace
    // just drawn. Printing leaves it pending for the next screen paint. The area cleared is the
    // screen's plot rectangle, not the rectangle passed in.
    if (m_clearXYPending && !m_printing) {
        ClearPlotArea(plot.left, plot.top, plot.width16, plot.height);
        m_clearXYPending = false;
        m_result.clearedXYPlot = true;
    }
    m_family = variant == XYVariant::OneVsTwo ? TraceFamily::XY1Vs2 : TraceFamily::XYAVsB;
    const int thick = m_state.painters.thickTraces ? 2 : 1;
    // Modes 21 and 22 have X-Y colours of their own (2 pixels in manual sampling); every other X-Y
    // trace takes the third X-Y colour.
    gfx::Pen tracePen{gfx::PenStyle::Solid, thick, Colour(kColorXYExtra)};
    if (m_state.display.displayMode == DisplayMode::Channel1VsChannel2 ||
        m_state.display.displayMode == DisplayMode::Channel2VsChannel1) {
        // Channel 1 against 2 ignores the thick trace setting and widens only for manual sampling.
        // The other variants follow that setting on screen and use width 1 in print.
        const int width21 =
            variant == XYVariant::OneVsTwo ? (m_state.document.manualSampling ? 2 : 1) : (m_printing ? 1 : thick);
        tracePen = {gfx::PenStyle::Solid, width21,
                    Colour(m_state.display.displayMode == DisplayMode::Channel1VsChannel2 ? kColorXY12 : kColorXY21)};
    } else if (variant == XYVariant::OneVsTwo) {
        tracePen.width = m_state.document.manualSampling ? 2 : 1;
    } else if (m_printing) {
        tracePen.width = 1;
    }
    // This replaces the whole pen, width included, so it has to come after the choices above.
    if (variant == XYVariant::Titration && !measuredPass) tracePen = ProcessedPen();

    // Points are computed relative to the centre of the plot. The halves are whole pixels, so a
    // width of 401 gives a halfWidth of 200.
    XYScale scale;
    scale.halfWidth = width / 2;
    scale.halfHeight = height / 2;
    scale.gainA = Gain(m_state, channelA, width);
    scale.gainB = Gain(m_state, channelB, height);
    // On screen the offsets scale with the plot rectangle held in the display state, in print with
    // the size passed in. For example, a width16 of 402 and a factor of 0.25 give an offsetA of
    // 400 * 0.25 = 100.
    const int offsetWidth = m_printing ? width : plot.width16, offsetHeight = m_printing ? height : plot.height;
    scale.offsetA = (offsetWidth - 2) * GetChannelOffsetFactor(m_state, channelA);
    scale.offsetB = (offsetHeight - 2) * GetChannelOffsetFactor(m_state, channelB);

    m_dc.SelectPen(GridPen());
    m_dc.SetBackgroundColour(Colour(kColorObservationScreen));
    // The processed titration pass is an overlay and leaves the grid to the measured pass.
    const bool gridPass = variant != XYVariant::Titration || measuredPass;
    if (m_state.painters.showGrid && gridPass)
        DrawDottedGrid(m_dc, GridPen(), x0, y0, width, height, width / 16, height / 16);

    // The whole buffer from its first place, about 600 points at most; never past what a buffer holds.
    const XYSampling sampling = XYSamplingFor(m_data.displaySampleCount, m_state.document.manualSampling != 0,
                                              m_state.document.manualPointCount);
    // Only channel 1 against 2 reads a missing channel 2 as 0; the other views need both buffers.
    int count = sampling.count;
    // The count shrinks to the shorter buffer, so 600 wanted points with buffers of 500 and 600
    // samples end at 500. An empty buffer brings it to 0, except in channel 1 against 2, where it
    // is passed over and its codes read as 0 below.
    for (std::span<const int16_t> buffer : {bufferA, bufferB})
        if (!buffer.empty() || variant != XYVariant::OneVsTwo)
            count = std::min<int>(count, static_cast<int>(buffer.size()));
    m_dc.SelectPen(tracePen);
    // Half the side of the cross that marks a point. In print it follows the width of an "x", with
    // at least 1 so that the mark cannot collapse to nothing.
    const int markHalf = m_printing                       ? std::max(1, m_dc.GetTextExtent("x").cx / 2)
                         : variant == XYVariant::OneVsTwo ? 4
                                                          : 2;
    XYPoint previous;
    // j is the place in the buffers and i the number of the point: with a stride of 3, j runs 0,
    // 3, 6 while i runs 0, 1, 2. The stride must be positive or the loop would not end.
    for (int j = 0, i = 0; j < count; j += sampling.stride, ++i) {
        const int codeA = bufferA.empty() ? 0 : bufferA[static_cast<size_t>(j)];
        const int codeB = bufferB.empty() ? 0 : bufferB[static_cast<size_t>(j)];
        const XYPoint point = MapXYPoint(codeA, codeB, scale, x0, y0);
        if (!m_state.document.manualSampling) {
            // The trace is one chain that relies on the device's current pen position. Moving
            // without drawing starts it, and also breaks it wherever MovesAlongEdge holds for the
            // step.
            if (i == 0 || MovesAlongEdge(previous, point))
                m_dc.MoveTo(point.x, point.y);
            else
                m_dc.LineTo(point.x, point.y);
        } else {
            // Each segment starts with its own MoveTo, because the crosses drawn below leave the
            // pen away from the last point.
            if (m_state.display.plotWithLines && i > 0) {
                if (TouchesEdge(previous, point)) {
                    // Clipping works on copies in centre-relative coordinates, so `point` stays
                    // unchanged for the next segment.
                    double ax = previous.a, ay = previous.b, bx = point.a, by = point.b;
                    if (ClipSegmentToPlot(ax, ay, bx, by, -scale.halfWidth, -scale.halfHeight, scale.halfWidth,
                                          scale.halfHeight)) {
                        // Back to pixels: b grows upward while y grows downward, hence the
                        // subtraction. With x0 = 10 and halfWidth = 200, an ax of -200 lands on x
                        // = 10, the left edge.
                        m_dc.MoveTo(Trunc(x0 + scale.halfWidth + ax), Trunc(y0 + scale.halfHeight - ay));
                        m_dc.LineTo(Trunc(x0 + scale.halfWidth + bx), Trunc(y0 + scale.halfHeight - by));
                    }
                } else {
                    m_dc.MoveTo(previous.x, previous.y);
                    m_dc.LineTo(point.x, point.y);
                }
            }
            if (m_state.display.plotWithPoints) {
                const int x = point.x, y = point.y, s = markHalf;
                // On screen a cross that does not fit whole is left out, not cut. With x0 = 10,
                // width = 400 and s = 4, x may run from 15 to 405. The bottom limit is one pixel
                // tighter than the right one.
                const bool inside = x - s > x0 && y - s > y0 && y + s < y0 + height - 1 && x + s < x0 + width;
                if (m_printing || inside) {
                    m_dc.MoveTo(x - s, y - s);
                    m_dc.LineTo(x + s, y + s);
                    m_dc.MoveTo(x - s, y + s);
                    m_dc.LineTo(x + s, y - s);
                }
            }
        }
        // Updated even when no mark was drawn, since the next segment starts from here.
        previous = point;
    }

    // Axis labels: channel B above the left edge, channel A below the right edge.
    m_dc.SetTextAlign(gfx::TA_CENTER);
    const std::string labelA = "CH" + std::to_string(channelA), labelB = "CH" + std::to_string(channelB);
    if (m_printing) {
        // Paper gets fixed black on white, independent of the screen colours.
        m_dc.SetBackgroundColour(gfx::Rgb(255, 255, 255));
        m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(0, 0, 0)});
        m_dc.SelectFont(m_printFont);
        m_dc.SetTextColour(gfx::Rgb(0, 0, 0));
        if (variant == XYVariant::OneVsTwo)
            m_dc.TextOut(x0 - 425, y0 - 400, labelB);
        else
            m_dc.TextOut(x0 - 125, y0 - 150, labelB);
        m_dc.TextOut(x0 + width + 125, y0 + height - 50, labelA);
    } else {
        m_dc.SetBackgroundColour(Colour(kColorBackground));
        m_dc.SelectFont(m_fonts[kFontText]);
        m_dc.SetTextColour(Colour(kColorText));
        m_dc.TextOut(x0 - 25, y0 - 30, labelB);
        m_dc.TextOut(x0 + width + 25, y0 + height - 10, labelA);
    }

    // A completed measurement is drawn for any variant. One still in progress shows only for
    // channel 1 against 2: a cross at the first stored point and a readout between the two stored
    // points.
    if (MeasurementComplete(m_state.interaction.mouseState)) {
        DrawMeasurementOverlay();
    } else if (variant == XYVariant::OneVsTwo && !MeasurementCleared(m_state.interaction.mouseState)) {
        const int x1 = m_state.painters.measurementPoints[0], y1 = m_state.painters.measurementPoints[1];
        DrawCrossMarker(m_dc, {gfx::PenStyle::Solid, 1, Colour(kColorText)}, x1, y1);
        DrawTwoPointReadout({m_state.painters.measurementPoints[2], m_state.painters.measurementPoints[3]}, {x1, y1},
                            m_state.display.drawingArea.menuHeight + 20 + m_state.display.drawingArea.height / 5, 1);
    }
    // Every overlay that is on, in this order.
    if (m_state.document.processedDataFlags[0]) DrawRegressionLine(x0, y0, width, height);
    if (m_state.document.processedDataFlags[1]) DrawNonlinearFit(x0, y0, width, height);
    if (m_state.document.processedDataFlags[2]) DrawLeastSquaresFit(x0, y0, width, height);
    // Unlike the three fits above, this one is drawn here only when printing.
    if (m_printing && m_state.interaction.mouseState.heatLinesOn)
        DrawTwoSegmentFit(x0, y0, width, height, m_state.interaction.mouseState.splitValue);
}
