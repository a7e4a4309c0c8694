// The three-strip painter with the logic scope (mode 12), the logger oscilloscope (mode 55) and the
// channel A and B views (modes 64 and 65).
#include <algorithm>
#include <cstdio>
#include <string>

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

int Trunc(double v) { return static_cast<int>(v); }
bool ValidChannel(int channel) { return channel >= 1 && channel <= 6; }
// The fallback to 0 keeps each lookup inside the sensor arrays. The painters also read 0 as "no
// sensor" when the input is the USB logger, and skip that channel.
int SensorOf(const ProgramState& state, int channel) {
    if (!ValidChannel(channel)) return 0;
    const int code = state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
    return code >= 0 && code < kSensorCodeCount ? code : 0;
}
double SensorRange(const ProgramState& state, int channel) {
    const size_t s = static_cast<size_t>(SensorOf(state, channel));
    return state.sensors.sensorMax[s] - state.sensors.sensorMin[s];
}
// Pixels per code of a channel whose 16 divisions fill `pixels` (the strip's height less 2).
double StripGain(const ProgramState& state, int channel, double pixels) {
    // 1048544 is 16 times 65534, so 65534 codes stand for the sensor's whole range. With a range
    // of 20, a step of 1.25 and 400 pixels the gain is about 0.0061, and 65534 codes fill the 400
    // pixels. A step of zero gives gain 0 instead of a division by zero.
    const double step = ChannelAmpStepValue(state, channel);
    return step != 0 ? SensorRange(state, channel) * pixels / (step * 1048544.0) : 0.0;
}
// Each channel has its own first sample only with separate time bases; otherwise, or for an
// invalid channel, the shared start applies.
float OwnStart(const ProgramState& state, int channel, float start) {
    return state.painters.separateTimeBase && ValidChannel(channel)
               ? state.painters.channelStartSample[static_cast<size_t>(channel - 1)]
               : start;
}
std::string Labelled(const char* what, const std::string& name) { return std::string(what) + " - " + name; }
std::string ChannelTag(int channel) { return "CH" + std::to_string(channel); }
// Returns a reference into the program state, so it holds only as long as the sensor's unit entry
// does.
const std::string& UnitOf(const ProgramState& state, int channel) {
    return state.sensors.sensorUnit[static_cast<size_t>(SensorOf(state, channel))];
}

}  // namespace

// --- Mode 12: three strips, or the logic scope ---------------------------------------------------------

void ScopePainter::PaintFirst3Separate(int x0, int y0, int width, int height, float span, float start) {
    // Set before any trace is drawn, because DrawMaxMinStats reads the family to decide where the
    // extremes go. The painter then draws separators, legends and traces in that order.
    m_family = TraceFamily::ThreeTraces;
    // Rounds a third of the height up. For a height of 400 the strips start 0, 134 and 268 pixels
    // down, and the separators at 132 and 265 lie just above the second and third.
    const int hs = 1 + (height - 1) / 3;
    m_dc.SelectPen(GridPen());
    m_dc.SetBackgroundColour(Colour(kColorObservationScreen));
    m_dc.SelectPen(m_printing ? gfx::Pen{gfx::PenStyle::Solid, 5, Colour(kColorObservationScreen)}
                              : gfx::Pen{gfx::PenStyle::Solid, 3, Colour(kColorBackground)});
    for (int s = 1; s <= 2; ++s) {
        const int y = y0 - 1 + s * (height / 3);
        m_dc.MoveTo(x0, y);
        m_dc.LineTo(x0 + width + 1, y);
    }
    // Legends before the traces; the printed page places them by its own plot height.
    const double fractions[3] = {0, 0.334, 0.67};
    const int screenHeight = m_state.display.plotRect.height;
    for (int k = 1; k <= 3; ++k) {
        // The fractions put each legend near the top of its strip: with a screen height of 400 the
        // second label is 136 pixels below y0, in the strip that starts at 134.
        const double f = fractions[k - 1];
        m_dc.SetTextAlign(gfx::TA_LEFT);
        if (m_printing) {
            m_dc.SetBackgroundColour(gfx::Rgb(255, 255, 255));
            m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(0, 0, 0)});
            m_dc.SelectFont(m_printFont);
            m_dc.SetTextColour(gfx::Rgb(0, 0, 0));
            m_dc.TextOut(x0 + 150, Trunc(f * height + y0 + 9), ChannelTag(k));
            // The sample line needs the channel's pen, so it replaces the thin black one before
            // the line is drawn.
            m_dc.SelectPen(ChannelPen(k));
            const int lineY = Trunc(y0 + f * height) + 24;
            m_dc.MoveTo(x0 + 25, lineY);
            m_dc.LineTo(x0 + 75, lineY);
        } else {
            m_dc.SelectFont(m_fonts[kFontText]);
            m_dc.SetTextColour(Colour(kColorText));
            const int labelY = Trunc(f * screenHeight + y0 + 3);
            m_dc.TextOut(x0 + 20, labelY, ChannelTag(k));
            m_dc.SelectPen(ChannelPen(k));
            m_dc.MoveTo(x0 + 5, labelY + 5);
            m_dc.LineTo(x0 + 15, labelY + 5);
        }
        // Taken once, while the legend font is still selected, so the metrics belong to that font.
        if (k == 1) MeasureText();
    }
    const int n = m_data.capturedChannelCount;
    for (int k = 1; k <= 3; ++k) {
        // A count of 1, 2 or 3 opens that many strips, and 5 opens all three.
        const bool allowed = n == 5 || (k == 1 && n >= 1) || (k == 2 && n >= 2) || (k == 3 && n == 3);
        if (!allowed) continue;
        // Code 0 hides a channel only for the USB logger; other inputs are drawn without a sensor
        // code.
        if (m_state.acquisition.inputType == InputType::UsbLogger && SensorOf(m_state, k) == 0) continue;
        const float first = OwnStart(m_state, k, start);
        const int top = y0 + (k - 1) * hs, half = hs / 2;
        // Each strip gets a third of the usable height for its 16 divisions, with the zero line at
        // half the strip.
        const double gain = StripGain(m_state, k, (height - 2) / 3.0);
        const std::span<const int16_t> buffer = ChannelBuffer(k);
        // Manual sampling is tested before the logic scope, so it wins when both are on. Both
        // branches leave the pass early, and their traces get no statistics.
        if (m_state.document.manualSampling) {
            m_dc.SelectPen(ChannelPen(k));
            PlotManualSamples(k, buffer, gain, x0, top, width, half);
            continue;
        }
        if (m_state.painters.logicScopeOn) {
            // The number of samples on the screen, from its seconds and the stored rate. A unit of
            // 1000 ms, a span of 5 and 100 samples per second give 500; with a width of 499 that
            // is one sample per pixel position.
            const double inView = DurationUnitMs(m_state.acquisition.timeBaseIndex) * static_cast<double>(span) / 1000 *
                                  m_data.storedSampleRate;
            m_dc.SelectPen(ChannelPen(k));
            PlotLogicTrace(m_dc, m_state, k, x0, top, width, half, Source(buffer), Trunc(first), inView / (width + 1),
                           m_state.painters.logicThreshold[static_cast<size_t>(k - 1)]);
            continue;
        }
        const DrawnTrace drawn = DrawChannelTrace(k, buffer, ChannelPen(k), x0, top, width, half, gain, first, span);
        // Follows the draw at once, while the column values of this channel are still held by the
        // painter.
        if (m_state.painters.autoStatistics) DrawTraceStatistics(drawn, k, x0, top, width, span);
    }
    if (MeasurementComplete(m_state.interaction.mouseState)) DrawMeasurementOverlay();
}

// --- Mode 55: the logger oscilloscope ------------------------------------------------------------------

void ScopePainter::PaintLoggerOsc(int x0, int y0, int width, int height, float span, float start) {
    // Up to five traces share one plot here. Grid, legends and captions come first, then the
    // traces, whose statistics are stacked in rows.
    m_family = TraceFamily::LoggerOsc;
    const bool analysis = m_state.acquisition.analysisMode != 0;
    // Outside the logger oscilloscope mode a paint counts as ready at once. In that mode the grid
    // and the statistics wait for the complete sweep, while the traces are drawn in either case.
    const bool ready = !m_state.acquisition.loggerOscMode || SweepComplete();
    if (m_state.painters.showGrid && ready)
        DrawDottedGrid(m_dc, GridPen(), x0, y0, width, height, width / 20, height / 16);
    static const char* kTags[5] = {"CH1", "CH2", "CH3", "DCH1", "DCH2"};
    // Legends, caption and traces all take their pen from here, so their colours agree. During
    // analysis, row 1 has the colour of the analysed channel and the other rows share the
    // processed pen.
    auto tracePen = [&](int k) {
        if (k == 1) return analysis ? ChannelPen(std::clamp(m_state.acquisition.analysisMode, 1, 5)) : ChannelPen(1);
        return analysis ? ProcessedPen() : ChannelPen(k);
    };
    // Between sweeps a paint during a running stream draws neither legend nor captions.
    const bool betweenSweeps =
        m_state.acquisition.loggerOscMode && !SweepComplete() && m_state.acquisition.loggingRuns != 0;
    if (!betweenSweeps) {
        // All five legend rows are drawn, whether or not a channel was captured.
        for (int r = 0; r < 5; ++r) {
            const int k = r + 1;
            std::string label = kTags[r];
            if (analysis) label = Labelled(k == 1 ? "Original Data" : "Processed Data", GetChannelName(m_state, k));
            m_dc.SelectPen(tracePen(k));
            m_dc.SetTextAlign(gfx::TA_LEFT);
            if (m_printing) {
                // The line is drawn while the trace's pen is selected, before the thin black pen
                // replaces it. Printed rows are 100 units apart, screen rows 20.
                m_dc.MoveTo(x0 + 50, y0 + 50 + 100 * r);
                m_dc.LineTo(x0 + 140, y0 + 50 + 100 * r);
                m_dc.SetBackgroundColour(gfx::Rgb(255, 255, 255));
                m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(0, 0, 0)});
                m_dc.SelectFont(m_printFont);
                m_dc.SetTextColour(gfx::Rgb(0, 0, 0));
                m_dc.TextOut(x0 + 150, y0 + 15 + 100 * r, label);
            } else {
                m_dc.MoveTo(x0 + 5, y0 + 8 + 20 * r);
                m_dc.LineTo(x0 + 15, y0 + 8 + 20 * r);
                m_dc.SelectFont(m_fonts[kFontText]);
                m_dc.SetTextColour(Colour(kColorText));
                m_dc.TextOut(x0 + 20, y0 + 3 + 20 * r, label);
            }
        }
        if (m_printing) {
            // The first three enabled logger channels, left of the plot and twice right of it.
            m_dc.SetBackgroundColour(gfx::Rgb(255, 255, 255));
            m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(0, 0, 0)});
            m_dc.SelectFont(m_printFont);
            m_dc.SetTextColour(gfx::Rgb(0, 0, 0));
            m_dc.SetTextAlign(gfx::TA_LEFT);
            MeasureText();
            // The name stands four text heights above the plot and the unit at two thirds of that.
            // A text height of 15 gives 60 and 40, the same distances the screen branch uses.
            const int lift = 4 * m_text.height, a = m_text.averageWidth;
            // With x0 100, width 600 and an average character width of 8 the places are 52, 720
            // and 800.
            const int xs[3] = {x0 - 6 * a, Trunc(x0 + width + 2.5 * a), Trunc(x0 + width + 12.5 * a)};
            int place = 0;
            // Only enabled channels use up a place: with 2, 4 and 5 enabled, channel 2 goes left
            // of the plot and the other two right of it.
            for (int channel = 1; channel <= 5 && place < 3; ++channel) {
                if (!m_data.loggerChannelEnabled[static_cast<size_t>(channel - 1)]) continue;
                // Selected anew on each pass, because SelectUnitFont may have left another font
                // behind for the unit.
                m_dc.SelectFont(m_printFont);
                m_dc.TextOut(xs[place], y0 - lift, kTags[channel - 1]);
                SelectUnitFont(UnitOf(m_state, channel));
                m_dc.TextOut(xs[place], y0 - Trunc(lift / 1.5), "(" + m_unitText + ")");
                ++place;
            }
        } else {
            // activeChannel counts from 0 while tags, pens and sensors count from 1. The clamp
            // keeps the tag lookup inside its five entries.
            const int active = std::clamp(m_state.display.activeChannel, 0, 4) + 1;
            std::string caption = kTags[active - 1];
            // Analysis names only the first two traces; with a later channel active the caption is
            // empty and just the unit shows.
            if (analysis) caption = active == 1 ? "Original" : active == 2 ? "Processed" : "";
            // Relies on text metrics taken earlier, since this branch does not call MeasureText
            // itself.
            const int x = x0 - 12 * m_text.averageWidth;
            m_dc.SetBackgroundColour(Colour(kColorBackground));
            m_dc.SelectPen({gfx::PenStyle::Solid, 1, Colour(kColorText)});
            m_dc.SelectFont(m_fonts[kFontText]);
            m_dc.SetTextColour(tracePen(active).colour);
            m_dc.SetTextAlign(gfx::TA_LEFT);
            m_dc.TextOut(x, y0 - 60, caption);
            SelectUnitFont(UnitOf(m_state, active));
            m_dc.TextOut(x, y0 - 40, "(" + m_unitText + ")");
        }
    }
    const int n = m_data.capturedChannelCount;
    for (int k = 1; k <= 5; ++k) {
        // The trigger source counts from 0. This flag and m_averagedChannel must be set before the
        // trace is drawn, because SweepFor builds the sweep state from them.
        m_triggerTrace = k == m_data.triggerSource + 1;
        m_result.triggerTrace = m_triggerTrace;
        // Counts from 2 to 4 open the first two traces, and only 5 opens the rest.
        const bool allowed = (n >= 1 && k == 1) || (n >= 2 && k == 2) || n == 5;
        if (!allowed) continue;
        if (m_state.acquisition.inputType == InputType::UsbLogger && SensorOf(m_state, k) == 0) continue;
        // Channel 1 has its own start, and channels 2 to 5 all follow that of channel 2.
        const float first = OwnStart(m_state, k == 1 ? 1 : 2, start);
        // Selects which channel's maxima and minima SweepFor hands out, so a stale value would mix
        // two channels' histories.
        m_averagedChannel = k;
        m_result.averagedChannel = k;
        const DrawnTrace drawn = DrawChannelTrace(k, ChannelBuffer(k), tracePen(k), x0, y0, width, height / 2,
                                                  StripGain(m_state, k, height - 2), first, span);
        // Rows 20 pixels apart keep the readouts of overlapping traces from covering each other,
        // in step with the legend rows on the screen.
        if (m_state.painters.autoStatistics && ready) DrawTraceStatistics(drawn, k, x0, y0 + 20 * (k - 1), width, span);
    }
}

// --- Modes 64 and 65: channels A and B ------------------------------------------------------------------

namespace {

// The pen a channel's trace takes in the A and B views; `selected` stands for the pen left selected.
gfx::Pen PairTracePen(const ProgramState& state, const ScopePainter& painter, int channel, const gfx::Pen& selected) {
    // During analysis channel 1 takes the pen of the analysed channel, but only for modes 1 to 3;
    // for other modes the caller's pen stays in force.
    const bool analysis = state.acquisition.analysisMode != 0;
    if (channel == 1) {
        if (!analysis) return painter.ChannelPen(1);
        return state.acquisition.analysisMode >= 1 && state.acquisition.analysisMode <= 3
                   ? painter.ChannelPen(state.acquisition.analysisMode)
                   : selected;
    }
    // Channels 2 and 3 turn into processed traces during analysis, while 4 to 6 keep their own
    // pens.
    if (channel == 2 || channel == 3) return analysis ? painter.ProcessedPen() : painter.ChannelPen(channel);
    return painter.ChannelPen(channel);
}

}  // namespace

// Draws channels A and B over one plot, with A's scale titles on the left and B's on the right.
// Either may be an invalid number: its tag and unit are then left out and its trace is skipped,
// while the other is drawn as usual.
void ScopePainter::PaintChannelsAAndBOverlap(int x0, int y0, int width, int height, float span, float start) {
    m_family = TraceFamily::AAndBOverlap;
    const int A = m_state.painters.channelA, B = m_state.painters.channelB;
    const bool analysis = m_state.acquisition.analysisMode != 0;
    // Carries the pen from step to step. Where no case below picks a new one, the last choice
    // stays, starting with the grid pen.
    gfx::Pen selected = GridPen();
    if (m_state.painters.showGrid) DrawDottedGrid(m_dc, selected, x0, y0, width, height, width / 20, height / 16);
    // Legends, both at the top.
    const int h = m_state.display.labelFontHeight / 2;
    // Captures by reference, so the pen it picks is still in `selected` when the traces are drawn.
    // Outside analysis an invalid channel leaves the text empty, but its line is drawn with the
    // pen in force.
    auto legend = [&](int channel, bool first) {
        std::string text;
        if (analysis) {
            text = Labelled(first ? "Original Data" : "Processed Data", GetChannelName(m_state, channel));
            if (!first)
                selected = ProcessedPen();
            else if (m_state.acquisition.analysisMode >= 1 && m_state.acquisition.analysisMode <= 3)
                selected = ChannelPen(m_state.acquisition.analysisMode);
        } else if (ValidChannel(channel)) {
            text = ChannelTag(channel);
            selected = ChannelPen(channel);
        }
        m_dc.SelectPen(selected);
        m_dc.SetTextAlign(gfx::TA_LEFT);
        if (m_printing) {
            // With h at 7 the two printed lines lie 50 and 185 below y0.
            const int lineY = y0 + 5 * (first ? h + 3 : h + 30);
            m_dc.MoveTo(x0 + 25, lineY);
            m_dc.LineTo(x0 + 75, lineY);
            m_dc.SetBackgroundColour(gfx::Rgb(255, 255, 255));
            m_dc.SelectFont(m_printFont);
            m_dc.SetTextColour(gfx::Rgb(0, 0, 0));
            m_dc.TextOut(x0 + 150, y0 + (first ? 15 : 150), text);
        } else {
            // With h at 7 the lines lie 10 and 37 below y0, level with texts that start at 3 and
            // 30.
            const int lineY = first ? y0 + 3 + h : y0 + h + 30;
            m_dc.MoveTo(x0 + 5, lineY);
            m_dc.LineTo(x0 + 15, lineY);
            m_dc.SelectFont(m_fonts[kFontText]);
            m_dc.SetTextColour(Colour(kColorText));
            m_dc.TextOut(x0 + 20, first ? y0 + 3 : y0 + 30, text);
        }
    };
    legend(A, true);
    legend(B, false);
    // Axis titles and units above the plot.
    int s = 60;
    if (m_printing) {
        m_dc.SetBackgroundColour(gfx::Rgb(255, 255, 255));
        m_dc.SelectFont(m_printFont);
        m_dc.SetTextColour(gfx::Rgb(0, 0, 0));
        // Measures the print font just selected. On the screen the metrics of an earlier
        // measurement are used, and the distance stays at 60.
        MeasureText();
        s = 4 * m_text.height;
    } else {
        m_dc.SelectFont(m_fonts[kFontText]);
        m_dc.SetTextColour(Colour(kColorText));
    }
    const int cw = m_text.averageWidth;
    // The left titles are right-aligned and end one character before the plot; the right ones
    // start two and a half characters after it. For a character width of 8 that is 8 and 20
    // pixels.
    const int leftX = x0 - cw, rightX = x0 + width + Trunc(2.5 * cw);
    m_dc.SetTextAlign(gfx::TA_RIGHT);
    m_dc.TextOut(leftX, y0 - s, analysis ? "Original" : ValidChannel(A) ? ChannelTag(A) : "");
    m_dc.SetTextAlign(gfx::TA_LEFT);
    m_dc.TextOut(rightX, y0 - s, analysis ? "Processed" : ValidChannel(B) ? ChannelTag(B) : "");
    // Without this test an invalid channel would show the unit of sensor entry 0.
    if (ValidChannel(A)) {
        SelectUnitFont(UnitOf(m_state, A));
        m_dc.SetTextAlign(gfx::TA_RIGHT);
        m_dc.TextOut(leftX, y0 - Trunc(s / 1.5), "(" + m_unitText + ")");
    }
    if (ValidChannel(B)) {
        SelectUnitFont(UnitOf(m_state, B));
        m_dc.SetTextAlign(gfx::TA_LEFT);
        m_dc.TextOut(rightX, y0 - Trunc(s / 1.5), "(" + m_unitText + ")");
    }
    // Both channels over the whole plot; B's statistics one row below A's.
    const int channels[2] = {A, B};
    for (int i = 0; i < 2; ++i) {
        const int channel = channels[i];
        if (!ValidChannel(channel)) continue;
        if (m_state.acquisition.inputType == InputType::UsbLogger && SensorOf(m_state, channel) == 0) continue;
        // Passes the last pen in and takes the result back, so B inherits A's pen in the case
        // where PairTracePen keeps the selected one.
        selected = PairTracePen(m_state, *this, channel, selected);
        const DrawnTrace drawn =
            DrawChannelTrace(channel, ChannelBuffer(channel), selected, x0, y0, width, height / 2,
                             StripGain(m_state, channel, height - 2), OwnStart(m_state, channel, start), span);
        // The offset of 27 matches the distance between the two legends on the screen. B is drawn
        // second and therefore lies over A.
        if (m_state.painters.autoStatistics) DrawTraceStatistics(drawn, channel, x0, y0 + 27 * i, width, span);
    }
    DrawMeasurementMarks();
}

// Gives channels A and B half the plot each. The separator and both legends come first, then each
// trace with its own scale and zero line. The family set here is not one DrawMaxMinStats treats as
// stacked, so the extremes of an envelope trace go on two lines below its readout.
void ScopePainter::PaintChannelsAAndBSeparate(int x0, int y0, int width, int height, float span, float start) {
    m_family = TraceFamily::TwoStrips;
    const int A = m_state.painters.channelA, B = m_state.painters.channelB;
    const bool analysis = m_state.acquisition.analysisMode != 0;
    m_dc.SelectPen(m_printing ? gfx::Pen{gfx::PenStyle::Solid, 5, Colour(kColorObservationScreen)}
                              : gfx::Pen{gfx::PenStyle::Solid, 3, Colour(kColorBackground)});
    m_dc.SetBackgroundColour(Colour(kColorObservationScreen));
    m_dc.MoveTo(x0, y0 + height / 2);
    m_dc.LineTo(x0 + width + 1, y0 + height / 2);
    m_dc.SetTextAlign(gfx::TA_LEFT);
    m_dc.SelectFont(m_fonts[kFontText]);
    m_dc.SetTextColour(Colour(kColorText));
    // Scales the distance of the legend line from the top of its strip: a label height of 14 gives
    // 10 on the screen and 30 in print.
    const int k = m_printing ? 3 : 1;
    const int lineLeft = m_printing ? x0 + 25 : x0 + 5, lineRight = m_printing ? x0 + 75 : x0 + 15;
    const int labelX = m_printing ? x0 + 150 : x0 + 20, labelDown = m_printing ? 9 : 3;
    // Repeats the separator's pen as the starting value, so a legend for which no case picks a pen
    // is drawn with that one.
    gfx::Pen selected = m_printing ? gfx::Pen{gfx::PenStyle::Solid, 5, Colour(kColorObservationScreen)}
                                   : gfx::Pen{gfx::PenStyle::Solid, 3, Colour(kColorBackground)};
    for (int s = 1; s <= 2; ++s) {
        const int channel = s == 1 ? A : B;
        std::string text;
        if (analysis) {
            text = Labelled(s == 1 ? "Original Data" : "Processed Data", GetChannelName(m_state, channel));
            if (s == 2)
                selected = ProcessedPen();
            else if (m_state.acquisition.analysisMode >= 1 && m_state.acquisition.analysisMode <= 3)
                selected = ChannelPen(m_state.acquisition.analysisMode);
        } else if (ValidChannel(channel)) {
            text = ChannelTag(channel);
            selected = ChannelPen(channel);
        }
        m_dc.SelectPen(selected);
        // Kept as a double, so an odd height is cut only once, after the offset has been added.
        const double stripTop = s == 1 ? y0 : y0 + height * 0.5;
        const int lineY = Trunc(stripTop + k * (m_state.display.labelFontHeight / 2 + 3));
        m_dc.MoveTo(lineLeft, lineY);
        m_dc.LineTo(lineRight, lineY);
        if (m_printing) {
            m_dc.SetBackgroundColour(gfx::Rgb(255, 255, 255));
            m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(0, 0, 0)});
            m_dc.SelectFont(m_printFont);
            m_dc.SetTextColour(gfx::Rgb(0, 0, 0));
        }
        m_dc.TextOut(labelX, Trunc(stripTop + labelDown), text);
    }
    // Half of a strip's usable height, which is also the distance from its top to its zero line.
    // For a height of 400 it is 99, the second strip starts 200 below y0, and the 16 divisions
    // fill 199 pixels.
    const double q = height * 0.25 - 1;
    for (int s = 1; s <= 2; ++s) {
        const int channel = s == 1 ? A : B;
        if (!ValidChannel(channel)) continue;
        if (m_state.acquisition.inputType == InputType::UsbLogger && SensorOf(m_state, channel) == 0) continue;
        const int top = s == 1 ? y0 : Trunc(y0 + 2 * q + 2);
        // The legend loop has already changed `selected`, so a trace that keeps the pen gets the
        // last one chosen there or for the trace before it.
        selected = PairTracePen(m_state, *this, channel, selected);
        const double scale = StripGain(m_state, channel, (height - 2) * 0.5);
        const std::span<const int16_t> buffer = ChannelBuffer(channel);
        if (m_state.document.manualSampling) {
            // Manually sampled points of channel A or B itself, not of the strip's number.
            m_dc.SelectPen(selected);
            // Takes no pen argument, which is why the channel's pen is selected just before.
            // Manual points get no statistics.
            PlotManualSamples(channel, buffer, scale, x0, top, width, Trunc(q));
            continue;
        }
        const DrawnTrace drawn = DrawChannelTrace(channel, buffer, selected, x0, top, width, Trunc(q), scale,
                                                  OwnStart(m_state, channel, start), span);
        if (m_state.painters.autoStatistics) DrawTraceStatistics(drawn, channel, x0, top, width, span);
    }
    if (MeasurementComplete(m_state.interaction.mouseState)) DrawMeasurementOverlay();
}
