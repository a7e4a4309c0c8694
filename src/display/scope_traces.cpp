// The time-axis trace painters: two, three, four and one overlapped traces, the two-strip painter and
// the manually sampled points.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/scope_painter.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

// Rounds toward zero, not down: 2.7 becomes 2 and -2.7 becomes -2.
int Trunc(double v) { return static_cast<int>(v); }
int SensorOf(const ProgramState& state, int channel) {
    // Channels are numbered from 1 while the array starts at 0. A channel outside 1 to 6, or a
    // code outside the catalogue, gives 0, so the result can always index the sensor arrays. The
    // logger checks in the painters read that same 0 as "no sensor".
    if (channel < 1 || channel > 6) return 0;
    const int code = state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
    return code >= 0 && code < kSensorCodeCount ? code : 0;
}
// A channel without a valid sensor gets the range of catalogue entry 0, because SensorOf falls
// back to it.
double SensorRange(const ProgramState& state, int channel) {
    const size_t s = static_cast<size_t>(SensorOf(state, channel));
    return state.sensors.sensorMax[s] - state.sensors.sensorMin[s];
}
std::string Labelled(const char* what, const std::string& name) { return std::string(what) + " - " + name; }

// Whether trace k of a painter is drawn for the captured channel count n.
bool TraceAllowed(int k, int n, int maxK) {
    // The count is not compared as a plain total here: 5 admits every trace, even a k above maxK.
    if (n == 5) return true;
    if (k == 1) return n >= 1;
    if (k == 2) return n >= 2;
    // The third trace needs exactly 3 (or the 5 handled above). With n = 4 traces 1 and 2 pass and
    // trace 3 does not.
    if (k == 3) return maxK >= 3 && n == 3;
    return false;
}

}  // namespace

// Draws a short line sample in the trace's pen with the label to its right. Screen rows are 27
// pixels apart; printed rows are 135 apart, five times as much. On screen, twice thickens the
// sample to two lines; in print it moves the sample and label to fixed heights near the top and
// ignores the row.
void ScopePainter::LegendRow(int x0, int y0, int row, const gfx::Pen& pen, const std::string& label, bool twice) {
    static constexpr int kRowOffsets[4] = {3, 30, 57, 84};
    static constexpr int kPrintedLabelRows[4] = {15, 150, 285, 420};
    // The clamp keeps the table lookup in bounds; a row above 3 lands on the last row.
    const int r = kRowOffsets[std::clamp(row, 0, 3)];
    m_dc.SelectPen(pen);
    if (m_printing) {
        // Row 0 has its printed sample at y0 + (3 + 5) * 5 = y0 + 40, row 1 at y0 + (30 + 5) * 5 =
        // y0 + 175.
        const int lineY = twice ? y0 + 24 : y0 + (r + 5) * 5;
        m_dc.MoveTo(x0 + 25, lineY);
        m_dc.LineTo(x0 + 75, lineY);
        m_dc.SetBackgroundColour(gfx::Rgb(255, 255, 255));
        // The sample line must be finished before this point, since black replaces the trace's pen
        // and stays selected on return.
        m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(0, 0, 0)});
        m_dc.SelectFont(m_printFont);
        m_dc.SetTextColour(gfx::Rgb(0, 0, 0));
        m_dc.SetTextAlign(gfx::TA_LEFT);
        m_dc.TextOut(x0 + 150, twice ? y0 + 9 : y0 + kPrintedLabelRows[std::clamp(row, 0, 3)], label);
        return;
    }
    m_dc.MoveTo(x0 + 5, y0 + r + 5);
    m_dc.LineTo(x0 + 15, y0 + r + 5);
    if (twice) {
        m_dc.MoveTo(x0 + 5, y0 + r + 6);
        m_dc.LineTo(x0 + 15, y0 + r + 6);
    }
    m_dc.SelectFont(m_fonts[kFontText]);
    m_dc.SetTextColour(Colour(kColorText));
    m_dc.SetTextAlign(gfx::TA_LEFT);
    m_dc.TextOut(x0 + 20, y0 + r, label);
}

// Stacks two lines above y0: the caption at the full offset and the unit in parentheses at two
// thirds of it. With the screen offset of 60 they start 60 and 40 pixels above y0.
void ScopePainter::CaptionWithUnit(int x, int y0, unsigned align, const std::string& caption, int channel) {
    int offset = 60;
    if (m_printing) {
        m_dc.SetBackgroundColour(gfx::Rgb(255, 255, 255));
        m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(0, 0, 0)});
        m_dc.SelectFont(m_printFont);
        m_dc.SetTextColour(gfx::Rgb(0, 0, 0));
        // The print font has to be selected first, because the offset is four times the height of
        // the text as measured in the current font.
        offset = 4 * m_dc.GetTextExtent("Ag").cy;
    } else {
        m_dc.SetBackgroundColour(Colour(kColorBackground));
        m_dc.SelectPen({gfx::PenStyle::Solid, 1, Colour(kColorText)});
        m_dc.SelectFont(m_fonts[kFontText]);
        m_dc.SetTextColour(Colour(kColorText));
    }
    m_dc.SetTextAlign(align);
    m_dc.TextOut(x, y0 - offset, caption);
    // SensorOf turns an unusable channel into 0, so this lookup stays in range and takes the unit
    // of catalogue entry 0.
    SelectUnitFont(m_state.sensors.sensorUnit[static_cast<size_t>(SensorOf(m_state, channel))]);
    m_dc.TextOut(x, y0 - Trunc(offset / 1.5), "(" + m_unitText + ")");
}

// Draws one trace by one of three routes: separate manual points, a curve interpolated between
// samples, or a minimum/maximum envelope when several samples share a column. The returned
// DrawnTrace records the route and the visible window, which the callers hand on to
// DrawTraceStatistics.
ScopePainter::DrawnTrace ScopePainter::DrawChannelTrace(int channel, std::span<const int16_t> buffer,
                                                        const gfx::Pen& pen, int x0, int y0, int width, int halfHeight,
                                                        double gain, float start, float span) {
    DrawnTrace drawn;
    m_dc.SelectPen(pen);
    // Manual points are spaced by their count, so start and span play no part, and the result
    // carries only the path, with the other fields at their defaults.
    if (m_state.document.manualSampling) {
        PlotManualSamples(channel, buffer, gain, x0, y0, width, halfHeight);
        drawn.path = TracePath::Manual;
        return drawn;
    }
    const TraceSource source = Source(buffer);
    // Nothing to plot or no room: the caller gets a default DrawnTrace. This also keeps the width
    // from reaching the divisions and buffer sizes below as zero or negative.
    if (source.size <= 0 || width <= 0) return drawn;
    TraceStrip strip{x0, y0, halfHeight, gain, GetChannelOffsetFactor(m_state, channel)};
    // Stored samples covered by the visible span. With a unit of 1 ms, a span of 200 and 10000
    // samples per second this is 200 / 1000 * 10000 = 2000.
    const double inView =
        DurationUnitMs(m_state.acquisition.timeBaseIndex) * static_cast<double>(span) / 1000 * m_data.storedSampleRate;
    // Samples per pixel column. Both edge columns are counted, so a width of 999 gives 1000
    // columns and 2000 samples make a step of 2. The buffers below are sized by the same width +
    // 1.
    const double step = inView / (width + 1);
    const int first = Trunc(start);
    const size_t columns = static_cast<size_t>(width) + 1;
    // In the logger oscilloscope's sweep display a trace is drawn whole, and only once its sweep is complete.
    const SweepDisplay sweep = SweepFor(width);
    // A null pointer stands for the ordinary display; the plot functions and lastColumn below both
    // depend on it.
    const SweepDisplay* sweepDisplay = m_state.acquisition.loggerOscMode ? &sweep : nullptr;
    drawn.source = source;
    drawn.samplesInView = inView;
    drawn.first = first;
    drawn.lastColumn = sweepDisplay ? width : VisibleColumnLimit(source, width, first, step);
    // Fewer samples than columns means values must be filled in between them. A step of exactly 1
    // already takes the envelope route.
    if (step < 1) {
        // The work buffers are members reused by successive traces, so their contents belong only
        // to the trace being drawn.
        m_values.resize(columns);
        const double whole = m_state.display.timeBaseSteps[0];
        VisibleWindow window;
        window.samplesInView = inView;
        window.position = first;
        window.bufferSamples = source.size;
        window.dataSamples = source.acquired;
        window.bandLimited = m_state.painters.nonLinearInterpolation == 1 && span < whole;
        // The furthest start, in samples, at which the window still fits in the whole time base.
        // With whole = 100, span = 25 and 4000 samples it is 75 * 4000 / 100 = 3000. The guard
        // avoids dividing by a zero time base.
        window.wholeWindowLimit = whole > 0 ? Trunc((whole - span) * source.size / whole) : 0;
        CopyVisibleWindow(m_values.data(), buffer, width, window);
        PlotChannelTrace(m_dc, strip, width, m_values.data(), source, first, step, sweepDisplay);
        drawn.path = TracePath::Interpolated;
    } else {
        m_minimum.resize(columns);
        m_maximum.resize(columns);
        DecimateForDisplay(step, width, m_minimum.data(), m_maximum.data(), source, first);
        PlotEnvelopeTrace(m_dc, strip, width, m_minimum.data(), m_maximum.data(), source, first, step, sweepDisplay);
        drawn.path = TracePath::Envelope;
    }
    // Has to follow both branches, since it overrides the path they set. The window fields stay
    // filled in even though the path reports None.
    if (sweepDisplay && !sweep.complete) drawn.path = TracePath::None;
    return drawn;
}

// Plots the points at equal distances and joins or marks them as the display options ask. Values
// are kept as heights above the centre line, positive upwards, and turned into screen rows only
// when drawn. Joining lines are cut where they leave the strip.
void ScopePainter::PlotManualSamples(int channel, std::span<const int16_t> codes, double scale, int left, int top,
                                     int width, int half) {
    // The offset factor is a fraction of the full strip height: 0.25 with a half height of 100
    // shifts the trace up by 50 pixels.
    const int off = Trunc(2.0 * half * GetChannelOffsetFactor(m_state, channel));
    const int yc = top + half;
    // With a half height of 100, heights run from -100 to 99, which places rows between top + 1
    // and top + 200.
    const double hi = half - 1, lo = -half;
    const int k = m_state.document.manualPointCount;
    // The smallest of the three limits wins, so a point count larger than the buffer cannot cause
    // a read past its end.
    const int n = std::min({width, k, static_cast<int>(codes.size())});
    if (n <= 0) return;
    // Spacing shrinks each time the count reaches another multiple of ten. At a width of 600, 7
    // points stand 60 apart and 25 points stand 600 / 30 = 20 apart. The divisor always exceeds
    // the count, so the last point stays within the width.
    const int step = std::min(width, k) < 10 ? width / 10 : width / (10 * (k / 10 + 1));
    double previousV = 0, previousY = 0;
    // The comparison can be exact because clamp returns the limit itself for a value beyond it.
    auto onEdge = [&](double y) { return y <= lo || y >= hi; };
    for (int i = 0; i < n; ++i) {
        const int x = left + i * step;
        const double v = codes[static_cast<size_t>(i)] * scale + off;
        const double y = std::clamp(v, lo, hi);
        // The first point has no predecessor to join. In analysis mode channel 2 is joined by
        // lines whatever the option says.
        if (i > 0 && (m_state.display.plotWithLines || (m_state.acquisition.analysisMode != 0 && channel == 2))) {
            const bool a = onEdge(previousY), b = onEdge(y);
            // Both ends lie inside, so the segment needs no cutting. If both lie on the same edge,
            // nothing is drawn; the remaining cases are cut below.
            if (!a && !b) {
                m_dc.MoveTo(x - step, Trunc(yc - previousY));
                m_dc.LineTo(x, Trunc(yc - y));
            } else if (!(a && b && previousY == y)) {
                // Finds the column where the unclamped line meets an edge. Going from 50 at x =
                // 100 to 150 at x = 120 with the edge at 99 gives 100 + 49 * 20 / 100 = 109.8, so
                // column 109. Using clamped heights here would bend the line.
                auto crossing = [&](double edgeValue) {
                    return Trunc(x - step + (edgeValue - previousV) * step / (v - previousV));
                };
                int xa = x - step, ya = Trunc(yc - previousY), xb = x, yb = Trunc(yc - y);
                // Equal values would divide by zero in crossing; the end then keeps its own
                // column.
                if (a && v != previousV) xa = crossing(previousY);
                if (b && v != previousV) xb = crossing(y);
                m_dc.MoveTo(xa, ya);
                m_dc.LineTo(xb, yb);
            }
        }
        // Points on or beyond an edge get no cross, and neither does channel 2 in analysis mode,
        // which shows lines only.
        if (m_state.display.plotWithPoints && !(m_state.acquisition.analysisMode != 0 && channel == 2) && lo < y &&
            y < hi) {
            const double Y = yc - y;
            m_dc.MoveTo(x - 2, Trunc(Y - 4));
            m_dc.LineTo(x + 3, Trunc(Y + 1));
            m_dc.MoveTo(x - 2, Trunc(Y + 1));
            m_dc.LineTo(x + 3, Trunc(Y - 4));
        }
        // Both forms are carried over: the raw value for finding crossings, the clamped one for
        // the edge tests and end rows.
        previousV = v;
        previousY = y;
    }
}

// A complete measurement gets the full overlay, one that is begun but not complete only a cross at
// its first point, and a cleared one nothing. The painters call this last so the marks lie over
// the traces.
void ScopePainter::DrawMeasurementMarks() {
    if (MeasurementComplete(m_state.interaction.mouseState))
        DrawMeasurementOverlay();
    else if (!MeasurementCleared(m_state.interaction.mouseState))
        DrawCrossMarker(m_dc, {gfx::PenStyle::Solid, 1, Colour(kColorText)}, m_state.painters.measurementPoints[0],
                        m_state.painters.measurementPoints[1]);
}

namespace {
// Pixels per sample code for a trace using the full height. With a range of 10, an amplitude step
// of 1 and a height of 202 the gain is 2000 / 1048544, so code 16000 rises about 30 pixels. A zero
// step gives gain 0 instead of a division by zero, which leaves manual points flat at the
// channel's offset.
double GainOf(const ProgramState& state, int channel, int height) {
    const double step = ChannelAmpStepValue(state, channel);
    return step != 0 ? SensorRange(state, channel) * (height - 2) / (step * 1048544.0) : 0.0;
}
}  // namespace

// Overlays channel 1 and channel2 on one grid. Legends and captions are drawn whether or not their
// trace is; the capture count and sensor checks apply only to the traces.
void ScopePainter::PaintOriginalAndProcessed(int x0, int y0, int width, int height, float span, int channel2,
                                             float start) {
    m_family = TraceFamily::TwoTraces;
    const bool analysis = m_state.acquisition.analysisMode != 0;
    if (m_state.painters.showGrid) DrawDottedGrid(m_dc, GridPen(), x0, y0, width, height, width / 20, height / 16);
    const gfx::Pen pen1 = analysis ? ChannelPen(m_state.acquisition.analysisMode) : ChannelPen(1);
    const gfx::Pen pen2 = analysis ? ProcessedPen() : ChannelPen(channel2);
    LegendRow(x0, y0, 0, pen1, analysis ? Labelled("Original Data", GetChannelName(m_state, 1)) : "CH1");
    LegendRow(x0, y0, 1, pen2,
              analysis        ? Labelled("Processed Data", GetChannelName(m_state, channel2))
              : channel2 == 5 ? "DCH2"
                              : "CH2");
    MeasureText();
    const int a = m_text.averageWidth;
    // The captions flank the plot. With an average character width of 8 and a plot width of 800,
    // the first ends at x0 - 8 and the second starts at x0 + 820.
    CaptionWithUnit(x0 - a, y0, gfx::TA_RIGHT, analysis ? "Original" : "CH1", 1);
    CaptionWithUnit(Trunc(x0 + width + 2.5 * a), y0, gfx::TA_LEFT,
                    analysis        ? "Processed"
                    : channel2 == 5 ? "DCH2"
                                    : "CH2",
                    channel2);
    const int n = m_data.capturedChannelCount;
    const int channels[2] = {1, channel2};
    const gfx::Pen pens[2] = {pen1, pen2};
    for (int k = 1; k <= 2; ++k) {
        const int channel = channels[k - 1];
        // The test uses the trace's position, not its channel number, so channel 5 as second trace
        // needs only a count of 2.
        if (!TraceAllowed(k, n, 2)) continue;
        if (m_state.acquisition.inputType == InputType::UsbLogger && SensorOf(m_state, channel) == 0) continue;
        // With separate time bases each channel scrolls by its own start sample and the common
        // start is ignored.
        const float first = m_state.painters.separateTimeBase
                                ? m_state.painters.channelStartSample[static_cast<size_t>(channel - 1)]
                                : start;
        const DrawnTrace drawn = DrawChannelTrace(channel, ChannelBuffer(channel), pens[k - 1], x0, y0, width,
                                                  height / 2, GainOf(m_state, channel, height), first, span);
        // Statistics step down 27 pixels per trace, the same spacing as the legend rows on screen.
        if (m_state.painters.autoStatistics) DrawTraceStatistics(drawn, channel, x0, y0 + 27 * (k - 1), width, span);
    }
    DrawMeasurementMarks();
}

// One channel of the overlapped views, with its statistics; a sensor-box channel without a sensor is skipped.
void ScopePainter::DrawOverlapTrace(int channel, int x0, int y0, int width, int height, float span, float start) {
    if (m_state.acquisition.inputType == InputType::UsbLogger && SensorOf(m_state, channel) == 0) return;
    const float first = m_state.painters.separateTimeBase
                            ? m_state.painters.channelStartSample[static_cast<size_t>(channel - 1)]
                            : start;
    const DrawnTrace drawn = DrawChannelTrace(channel, ChannelBuffer(channel), ChannelPen(channel), x0, y0, width,
                                              height / 2, GainOf(m_state, channel, height), first, span);
    // The row follows the channel number, so channel 3 stays at y0 + 54 even if an earlier channel
    // is skipped.
    if (m_state.painters.autoStatistics) DrawTraceStatistics(drawn, channel, x0, y0 + 27 * (channel - 1), width, span);
}

// Traces come first and legends after them, so the legend text is not crossed by a trace.
void ScopePainter::PaintFirst3Overlap(int x0, int y0, int width, int height, float span, float start) {
    m_family = TraceFamily::ThreeTraces;
    if (m_state.painters.showGrid) DrawDottedGrid(m_dc, GridPen(), x0, y0, width, height, width / 20, height / 16);
    const int n = m_data.capturedChannelCount;
    for (int channel = 1; channel <= 3; ++channel) {
        if (!TraceAllowed(channel, n, 3)) continue;
        DrawOverlapTrace(channel, x0, y0, width, height, span, start);
    }
    // LegendRow sets a background only when printing. On screen it uses whatever is current, so
    // the plot's colour has to be set before the legends; CaptionWithUnit later changes it again.
    if (!m_printing) m_dc.SetBackgroundColour(Colour(kColorObservationScreen));
    static const char* kLabels[3] = {"CH1", "CH2", "CH3"};
    for (int channel = 1; channel <= 3; ++channel)
        LegendRow(x0, y0, channel - 1, ChannelPen(channel), kLabels[channel - 1]);
    MeasureText();
    const int a = m_text.averageWidth;
    CaptionWithUnit(x0 - a, y0, gfx::TA_RIGHT, "CH1", 1);
    CaptionWithUnit(Trunc(x0 + width + 2.5 * a), y0, gfx::TA_LEFT, "CH2", 2);
    // The third caption stands outside the second on the right: with a character width of 8 and a
    // plot width of 800, they start at x0 + 896 and x0 + 820.
    CaptionWithUnit(x0 + width + 12 * a, y0, gfx::TA_LEFT, "CH3", 3);
    DrawMeasurementMarks();
}

// Works like the three-trace painter with a fourth row, and places two captions on each side of
// the plot.
void ScopePainter::PaintAll4Overlap(int x0, int y0, int width, int height, float span, float start) {
    m_family = TraceFamily::FourTraces;
    if (m_state.painters.showGrid) DrawDottedGrid(m_dc, GridPen(), x0, y0, width, height, width / 20, height / 16);
    const int n = m_data.capturedChannelCount;
    for (int channel = 1; channel <= 4; ++channel) {
        // Channel 4 appears only for a count of 5. A count of 3 draws three traces, a count of 4
        // only the first two.
        const bool allowed = channel == 4 ? n == 5 : TraceAllowed(channel, n, 3);
        if (!allowed) continue;
        DrawOverlapTrace(channel, x0, y0, width, height, span, start);
    }
    if (!m_printing) m_dc.SetBackgroundColour(Colour(kColorObservationScreen));
    const std::string fourth = m_state.painters.ch4Internal == 1 ? "Internal" : "CH4";
    const std::string labels[4] = {"CH1", "CH2", "CH3", fourth};
    for (int channel = 1; channel <= 4; ++channel)
        LegendRow(x0, y0, channel - 1, ChannelPen(channel), labels[channel - 1]);
    MeasureText();
    const int a = m_text.averageWidth;
    // The first caption is the outer one: at a character width of 8 it ends at x0 - 84, leaving
    // room for the second, which ends at x0 - 8.
    CaptionWithUnit(Trunc(x0 - 10.5 * a), y0, gfx::TA_RIGHT, "CH1", 1);
    CaptionWithUnit(x0 - a, y0, gfx::TA_RIGHT, "CH2", 2);
    CaptionWithUnit(Trunc(x0 + width + 2.5 * a), y0, gfx::TA_LEFT, "CH3", 3);
    CaptionWithUnit(x0 + width + 12 * a, y0, gfx::TA_LEFT, fourth, 4);
    DrawMeasurementMarks();
}

void ScopePainter::PaintSingleChannel(int x0, int y0, int width, int height, float span, int channel, float start) {
    // These two exits come before m_family is set or anything is drawn, so a rejected channel
    // leaves the previous family in place. The range check also protects the channelStartSample
    // lookup below.
    if (channel < 1 || channel > 6) return;
    if (m_state.acquisition.inputType == InputType::UsbLogger && SensorOf(m_state, channel) == 0) return;
    m_family = TraceFamily::OneTrace;
    const bool analysis = m_state.acquisition.analysisMode != 0;
    if (m_state.painters.showGrid) DrawDottedGrid(m_dc, GridPen(), x0, y0, width, height, width / 20, height / 16);
    gfx::Pen pen = ChannelPen(channel);
    std::string label = channel == 4 && m_state.painters.ch4Internal == 1 ? "Internal" : "CH" + std::to_string(channel);
    // Analysis mode replaces pen and label for channels 1 and 2. Other channels keep their pen but
    // lose the label, so their legend shows just the line sample.
    if (analysis) {
        if (channel == 1) {
            pen = ChannelPen(m_state.acquisition.analysisMode);
            label = Labelled("Original Data", GetChannelName(m_state, 1));
        } else if (channel == 2) {
            pen = ProcessedPen();
            label = Labelled("Processed Data", m_state.sensors.sensorName[static_cast<size_t>(SensorOf(m_state, 2))]);
        } else {
            label.clear();
        }
    }
    LegendRow(x0, y0, 0, pen, label, true);
    const int n = m_data.capturedChannelCount;
    // The same count rules as in the overlaid views, tested by channel number: channel 3 needs
    // exactly 3 or 5, and channels 4 to 6 need 5.
    const bool allowed = n == 5 || (channel == 1 && n >= 1) || (channel == 2 && n >= 2) || (channel == 3 && n == 3);
    if (allowed) {
        const float first = m_state.painters.separateTimeBase
                                ? m_state.painters.channelStartSample[static_cast<size_t>(channel - 1)]
                                : start;
        const DrawnTrace drawn = DrawChannelTrace(channel, ChannelBuffer(channel), pen, x0, y0, width, height / 2,
                                                  GainOf(m_state, channel, height), first, span);
        if (m_state.painters.autoStatistics) DrawTraceStatistics(drawn, channel, x0, y0, width, span);
    }
    DrawMeasurementMarks();
}

// Stacks two half-height strips with a dividing line between them. Strip 1 shows channel 1; strip
// 2 shows channel 2, or channel 5 in the separate analog/digital display. Legends are laid out
// here instead of through LegendRow.
void ScopePainter::PaintTwoStrips(int left, int top, int width, int height, float span, float start) {
    m_family = TraceFamily::TwoStrips;
    const bool analysis = m_state.acquisition.analysisMode != 0;
    const bool mode53 = m_state.display.displayMode == DisplayMode::AnalogDigitalSeparate;
    m_dc.SelectPen(m_printing ? gfx::Pen{gfx::PenStyle::Solid, 5, Colour(kColorObservationScreen)}
                              : gfx::Pen{gfx::PenStyle::Solid, 3, Colour(kColorBackground)});
    m_dc.SetBackgroundColour(Colour(kColorObservationScreen));
    const int middle = top + height / 2;
    m_dc.MoveTo(left, middle);
    m_dc.LineTo(left + width + 1, middle);
    m_dc.SetTextAlign(gfx::TA_LEFT);
    m_dc.SelectFont(m_fonts[kFontText]);
    m_dc.SetTextColour(Colour(kColorText));
    // Vertical legend distances triple in print: with a label height of 14 the sample line lies 10
    // below the strip's top on screen and 30 below it on paper.
    const int k = m_printing ? 3 : 1;
    const int lineLeft = m_printing ? left + 25 : left + 5, lineRight = m_printing ? left + 75 : left + 15;
    const int labelX = m_printing ? left + 150 : left + 20, labelDown = m_printing ? 9 : 3;
    // Must run after each line sample, because it swaps the trace's pen for black. On screen it
    // does nothing, so the font and colours set above stay in force.
    auto printedText = [&] {
        if (!m_printing) return;
        m_dc.SetBackgroundColour(gfx::Rgb(255, 255, 255));
        m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(0, 0, 0)});
        m_dc.SelectFont(m_printFont);
        m_dc.SetTextColour(gfx::Rgb(0, 0, 0));
    };
    const int labelHeight = m_state.display.labelFontHeight;
    // Strip 1's legend.
    gfx::Pen legend1 = ChannelPen(1);
    if (analysis && m_state.acquisition.analysisMode >= 1 && m_state.acquisition.analysisMode <= 6)
        legend1 = ChannelPen(m_state.acquisition.analysisMode);
    m_dc.SelectPen(legend1);
    m_dc.MoveTo(lineLeft, top + k * (labelHeight / 2 + 3));
    m_dc.LineTo(lineRight, top + k * (labelHeight / 2 + 3));
    printedText();
    m_dc.TextOut(labelX, top + labelDown, analysis ? Labelled("Original Data", GetChannelName(m_state, 1)) : "CH1");
    // Strip 2's legend.
    const gfx::Pen legend2 = analysis ? ProcessedPen() : ChannelPen(mode53 ? 5 : 2);
    m_dc.SelectPen(legend2);
    const int legendY = Trunc(top + height * 0.5 + k * (labelHeight / 2 + 3));
    m_dc.MoveTo(lineLeft, legendY);
    m_dc.LineTo(lineRight, legendY);
    printedText();
    m_dc.TextOut(labelX, Trunc(top + height * 0.5 + labelDown),
                 analysis ? Labelled("Processed Data", GetChannelName(m_state, mode53 ? 5 : 2))
                 : mode53 ? "DCH2"
                          : "CH2");
    gfx::Pen selected = legend2;
    for (int s = 1; s <= 2; ++s) {
        const int channel = s == 2 && mode53 ? 5 : s;
        float position = start;
        if (m_state.painters.separateTimeBase)
            position = m_state.painters.channelStartSample[static_cast<size_t>(channel - 1)];
        // Compares the strip number, not the channel, so strip 2 can show channel 5 with a count
        // of 2.
        if (m_data.capturedChannelCount < s) continue;
        if (m_state.acquisition.inputType == InputType::UsbLogger && SensorOf(m_state, channel) == 0) continue;
        // A quarter of the height less one pixel is half a strip. For a height of 402, q is 99.5
        // and strip 2 starts at top + 2 * 99.5 + 2 = top + 201, exactly on the dividing line.
        const double q = height * 0.25 - 1;
        const int y0 = s == 1 ? top : Trunc(top + 2 * q + 2);
        gfx::Pen pen = selected;
        if (s == 1) {
            if (!analysis)
                pen = ChannelPen(1);
            else if (mode53 || (m_state.acquisition.analysisMode >= 1 && m_state.acquisition.analysisMode <= 3))
                pen = ChannelPen(m_state.acquisition.analysisMode);
        } else {
            pen = analysis ? ProcessedPen() : ChannelPen(mode53 ? 5 : 2);
        }
        selected = pen;
        const double step = ChannelAmpStepValue(m_state, channel);
        // Half of what GainOf would give, because each strip has half the height. A zero amplitude
        // step again gives a scale of 0.
        const double scale = step != 0 ? SensorRange(m_state, channel) * (height - 2) * 0.5 / (step * 1048544.0) : 0.0;
        const std::span<const int16_t> buffer = ChannelBuffer(channel);
        if (m_state.document.manualSampling) {
            // Manually sampled strips take the strip number as their channel.
            m_dc.SelectPen(pen);
            // In the separate display strip 2 therefore reads channel 5's samples but takes
            // channel 2's offset and, in analysis mode, its lines-only drawing. No statistics
            // follow on this route.
            PlotManualSamples(s, buffer, scale, left, y0, width, Trunc(q));
            continue;
        }
        const DrawnTrace drawn =
            DrawChannelTrace(channel, buffer, pen, left, y0, width, Trunc(q), scale, position, span);
        if (m_state.painters.autoStatistics) DrawTraceStatistics(drawn, channel, left, y0, width, span);
    }
    DrawMeasurementMarks();
}
