// The automatic statistics readouts of a drawn trace, and the sweep display state the traces read.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "display/scope_painter.h"
#include "display/trace_statistics.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

// Cuts toward zero, so 2.9 becomes 2 and -2.9 becomes -2.
int Trunc(double v) { return static_cast<int>(v); }

// Yields an index that fits the sensor arrays whatever the input: a channel outside 1-6, or a
// stored code outside the catalogue, falls back to entry 0. Callers can therefore index sensorMin,
// sensorUnit and the like without a check of their own.
int SensorOf(const ProgramState& state, int channel) {
    if (channel < 1 || channel > 6) return 0;
    const int code = state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
    return code >= 0 && code < kSensorCodeCount ? code : 0;
}

// The clamp keeps the precision between 0 and 15, and snprintf cuts a text that would pass the
// buffer. With 3.14159, 2 decimals and unit "V" the result is "3.14 V" followed by two spaces.
std::string ValueText(double value, int decimals, const std::string& unit) {
    char text[128];
    std::snprintf(text, sizeof text, "%.*f %s  ", std::clamp(decimals, 0, 15), value, unit.c_str());
    return text;
}

}  // namespace

// A sweep is complete only while the block count equals the table's length for the current rate,
// not once it has passed it. A rate index outside the table counts as five blocks.
bool ScopePainter::SweepComplete() const {
    const int rate = static_cast<int>(m_state.acquisition.acqSettings[10]);
    const int length = rate >= 0 && rate < kRateIndexCount ? kSweepBlocks[static_cast<size_t>(rate)] : 5;
    return m_data.sweepBlockCount == length;
}

// Gathers what a trace needs to know about the running sweep. The history pointers are set only
// when histories exist, m_averagedChannel is 1-5 and count is not negative; otherwise they keep
// their defaults. m_triggerTrace and m_averagedChannel have to be set for the channel beforehand,
// as PaintLoggerOsc does.
SweepDisplay ScopePainter::SweepFor(int count) const {
    SweepDisplay sweep;
    sweep.complete = SweepComplete();
    sweep.triggerTrace = m_triggerTrace;
    sweep.averaging = m_data.sweepHistories != nullptr;
    if (sweep.averaging && m_averagedChannel >= 1 && m_averagedChannel <= 5 && count >= 0) {
        const size_t size = 5 * (static_cast<size_t>(count) + 1);
        const size_t c = static_cast<size_t>(m_averagedChannel - 1);
        SweepHistories& h = *m_data.sweepHistories;
        // A changed size resets that channel's history to zeros, while an unchanged size keeps the
        // values of earlier paints. For a count of 600 the size is 3005. The pointers taken below
        // refer to these vectors, so a later reassignment with another size can leave them
        // dangling.
        if (h.maxima[c].size() != size) h.maxima[c].assign(size, 0.0f);
        if (h.minima[c].size() != size) h.minima[c].assign(size, 0.0f);
        sweep.history = h.maxima[c].data();
        sweep.minimumHistory = h.minima[c].data();
    }
    return sweep;
}

// Chooses the readout by how the trace was drawn. It reads the column values held in m_values,
// m_minimum and m_maximum, so the painters call it directly after DrawChannelTrace, before the
// next channel is drawn.
void ScopePainter::DrawTraceStatistics(const DrawnTrace& trace, int channel, int x, int y, int width, float span) {
    if (width <= 0 || trace.lastColumn < 0) return;
    const size_t sensor = static_cast<size_t>(SensorOf(m_state, channel));
    const double minimum = m_state.sensors.sensorMin[sensor], maximum = m_state.sensors.sensorMax[sensor];
    // Only the columns that hold data take part; the positions per screen stay the strip's width.
    const size_t columns = static_cast<size_t>(std::min(width, trace.lastColumn + 1));
    // A full strip passes one value more than it has columns, hence the strict comparison. With
    // width 600 and lastColumn 599 there are 600 columns and 601 values; with lastColumn 299 there
    // are 300 of both.
    if (trace.path == TracePath::Interpolated && m_values.size() > columns) {
        const size_t count = columns == static_cast<size_t>(width) ? columns + 1 : columns;
        const std::span<const float> values(m_values.data(), std::min(m_values.size(), count));
        DrawAmplitudeStats(x, y, width, values, minimum, maximum, channel, span);
    } else if (trace.path == TracePath::Envelope && m_minimum.size() >= columns && m_maximum.size() >= columns) {
        m_dc.SetBackgroundColour(Colour(kColorObservationScreen));
        // The spans end at the last column with data, yet the full width is passed on, because the
        // text positions are worked out from it.
        DrawMaxMinStats(trace.samplesInView, x, y, width, minimum, maximum, channel,
                        std::span<const float>(m_minimum.data(), columns),
                        std::span<const float>(m_maximum.data(), columns), trace.source, span, trace.first);
    }
}

namespace {

// The two x positions are the seams between label and value: the label is right-aligned and ends
// there, the value is left-aligned and starts there.
struct StatsTexts {
    int x1, x2, yt;
};
// For x 100, y 50 and n 600 the peak-to-peak seam is at 600, the average seam at 400 and the row
// at 53.
StatsTexts Places(int x, int y, int n) { return {Trunc(x + 5.0 * n / 6), x + n / 2, y + 3}; }

// The time span of the whole screen in seconds: a unit of 1000 ms and a span of 5 give 5 s.
double ScreenSeconds(const ProgramState& state, float span) {
    return DurationUnitMs(state.acquisition.timeBaseIndex) * static_cast<double>(span) / 1000;
}

// Only the USB logger takes its decimals from the sensor entry; other inputs show two.
int ValueDecimals(const ProgramState& state, int channel) {
    return state.acquisition.inputType == InputType::UsbLogger
               ? state.sensors.sensorDecimals[static_cast<size_t>(SensorOf(state, channel))]
               : 2;
}

}  // namespace

// Works in codes first, then converts to the sensor's units for display. The peak-to-peak value
// goes to m_result even when no frequency follows.
void ScopePainter::DrawAmplitudeStats(int x, int y, int n, std::span<const float> values, double physicalMinimum,
                                      double physicalMaximum, int channel, float span) {
    if (n <= 0 || values.empty()) return;
    // Extremes and mean over the first n values (fewer when the trace holds fewer), crossings over all.
    const TraceExtremes e = ColumnExtremes(values.first(std::min(values.size(), static_cast<size_t>(n))));
    // The difference of the extremes goes through Span and the mean, which is a level, through
    // Value.
    const CodeScale scale(physicalMinimum, physicalMaximum);
    const float peakToPeak = static_cast<float>(scale.Span(e.maximum - e.minimum));
    const float average = static_cast<float>(scale.Value(e.mean));
    m_result.peakToPeak = peakToPeak;
    const StatsTexts at = Places(x, y, n);
    m_dc.SetBackgroundColour(gfx::Rgb(0, 0, 0));
    m_dc.SelectFont(m_printing ? m_printFont : m_fonts[kFontText]);
    m_dc.SetTextColour(kHighlightYellow);
    m_dc.SetTextAlign(gfx::TA_RIGHT);
    m_dc.TextOut(at.x1, at.yt, "Max-Min= ");
    m_dc.TextOut(at.x2, at.yt, "Ave Amp= ");
    // Has to come before the two values, which print m_unitText. The frequency text further down
    // selects its own font again for the same reason.
    SelectUnitFont(m_state.sensors.sensorUnit[static_cast<size_t>(SensorOf(m_state, channel))]);
    m_dc.SetTextAlign(gfx::TA_LEFT);
    const int d = ValueDecimals(m_state, channel);
    m_dc.TextOut(at.x1, at.yt, ValueText(peakToPeak, d, m_unitText));
    m_dc.TextOut(at.x2, at.yt, ValueText(average, d, m_unitText));
    const MeanCrossings crossings = FindMeanCrossings(values, e.mean);
    // The crossings are counted in columns here, so n columns correspond to the screen's seconds.
    const double frequency = CrossingFrequency(crossings, n, ScreenSeconds(m_state, span));
    // Without a usable frequency nothing more is drawn, and m_result.frequency keeps the value it
    // had.
    if (frequency <= 0) return;
    m_result.frequency = static_cast<float>(frequency);
    char text[64];
    std::snprintf(text, sizeof text, "%.0f %s", frequency, "Hz");
    m_dc.SelectFont(m_printing ? m_printFont : m_fonts[kFontText]);
    m_dc.SetTextColour(kHighlightYellow);
    m_dc.SetTextAlign(gfx::TA_LEFT);
    m_dc.TextOut(x + 65, at.yt, text);
}

// The counterpart of DrawAmplitudeStats for a trace drawn as a minimum and maximum per column.
// Extremes and mean come from those envelopes, but the frequency comes from the raw samples, since
// one column can cover many of them.
void ScopePainter::DrawMaxMinStats(double samplesBehindStrip, int x, int y, int n, double physicalMinimum,
                                   double physicalMaximum, int channel, std::span<const float> minima,
                                   std::span<const float> maxima, const TraceSource& raw, float span, int firstSample) {
    if (n <= 0) return;
    const TraceExtremes e = EnvelopeExtremes(minima, maxima);
    // An envelope without valid extremes leaves both the screen and m_result untouched.
    if (!e.valid) return;
    const CodeScale scale(physicalMinimum, physicalMaximum);
    const float peakToPeak = static_cast<float>(scale.Span(e.maximum - e.minimum));
    const float average = static_cast<float>(scale.Value(e.mean));
    m_result.peakToPeak = peakToPeak;
    const StatsTexts at = Places(x, y, n);
    m_dc.SelectFont(m_printing ? m_printFont : m_fonts[kFontText]);
    m_dc.SetTextColour(kHighlightYellow);
    m_dc.SetTextAlign(gfx::TA_RIGHT);
    m_dc.TextOut(at.x1, at.yt, "Max-Min= ");
    // The extremes convert like the mean, so a range that is not symmetric about zero reads right.
    char text[64];
    const double maximum = scale.Value(e.maximum), minimum = scale.Value(e.minimum);
    // Traces overlapped in one plot have their readouts 20 or 27 pixels apart, where two lines below a
    // readout would cover the next one: their extremes go on their own row, left of "Ave Amp=".
    const bool stacked = m_family == TraceFamily::TwoTraces || m_family == TraceFamily::ThreeTraces ||
                         m_family == TraceFamily::FourTraces || m_family == TraceFamily::LoggerOsc ||
                         m_family == TraceFamily::AAndBOverlap;
    std::snprintf(text, sizeof text, "Max=%.2f  Min=%.2f", maximum, minimum);
    // The free stretch of the row lies between the frequency, given room for four digits from x +
    // 65, and the "Ave Amp= " label, with a gap of 10 pixels before the label.
    const int rowRight = at.x2 - m_dc.GetTextExtent("Ave Amp= ").cx - 10;
    const int rowLeft = x + 65 + m_dc.GetTextExtent("0000 Hz ").cx;
    // The text is right-aligned, so its left edge is rowRight less its width. With rowRight 330
    // and rowLeft 215, a text up to 115 pixels wide fits; a wider one goes on two lines below,
    // even in an overlapped plot.
    if (stacked && rowRight - m_dc.GetTextExtent(text).cx >= rowLeft) {
        m_dc.TextOut(rowRight, at.yt, text);
    } else {
        std::snprintf(text, sizeof text, "  Max=%.2f", maximum);
        m_dc.TextOut(at.x1, y + 20, text);
        std::snprintf(text, sizeof text, "  Min=%.2f", minimum);
        m_dc.TextOut(at.x1, y + 40, text);
    }
    m_dc.TextOut(at.x2, at.yt, "  Ave Amp=");
    m_dc.TextOut(at.x2, at.yt, "Ave Amp= ");
    SelectUnitFont(m_state.sensors.sensorUnit[static_cast<size_t>(SensorOf(m_state, channel))]);
    m_dc.SetTextAlign(gfx::TA_LEFT);
    const int d = ValueDecimals(m_state, channel);
    m_dc.TextOut(at.x1, at.yt, ValueText(peakToPeak, d, m_unitText));
    m_dc.TextOut(at.x2, at.yt, ValueText(average, d, m_unitText));
    // The window starts at the trace's first sample, and the envelope's mean serves as the
    // crossing level.
    const std::vector<float> window = RawCrossingWindow(raw, firstSample, samplesBehindStrip);
    const MeanCrossings crossings = FindMeanCrossings(window, e.mean);
    // Crossing positions are raw sample positions here, so the screen's length is given in samples
    // and not in columns.
    const double frequency = CrossingFrequency(crossings, samplesBehindStrip, ScreenSeconds(m_state, span));
    if (frequency <= 0) return;
    m_result.frequency = static_cast<float>(frequency);
    std::snprintf(text, sizeof text, "%.0f %s", frequency, "Hz");
    m_dc.SelectFont(m_printing ? m_printFont : m_fonts[kFontText]);
    m_dc.SetTextColour(kHighlightYellow);
    m_dc.SetTextAlign(gfx::TA_LEFT);
    m_dc.TextOut(x + 65, at.yt, text);
}
