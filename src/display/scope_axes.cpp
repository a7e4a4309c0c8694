// The axis labels of the scope: time axes, value axes of one plot, of two and of three strips, X-Y axis.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "display/number_format.h"
#include "display/scope_painter.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

// snprintf cuts a result longer than the buffer instead of overrunning it, as "%.2f" of a very
// large double would be.
std::string Format(const char* format, double value) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}
std::string FormatInt(const char* format, int value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}
int Trunc(double v) { return static_cast<int>(v); }
// Sums such as z - 8 * s + i * 2 * s can miss zero by a rounding residue, which "%g" would print
// as something like 1e-17; values that small are shown as 0.
std::string AxisNumber(double value) { return Format("%g", std::fabs(value) < 1e-8 ? 0.0 : value); }

}  // namespace

// `start` is a sample index and `span` the time across the whole axis in the current duration
// unit. Callers draw this before the value axis, because the fill below also wipes the column
// where that axis writes its labels.
void ScopePainter::DrawTimeAxis(float start, int x, int y, int width, int height, float span) {
    m_dc.SelectFont(m_fonts[kFontText]);
    MeasureText();
    const int a = m_text.averageWidth, t = m_text.height;
    const gfx::Colour background = Colour(kColorBackground);
    m_dc.FillSolidRect({x - 10 * a, Trunc(y - height - 0.05 * m_state.display.drawingArea.height), x, y + t / 2},
                       background);
    // With an opaque background the blanks around a label erase what stood there before, so the
    // padding in the formats and the two blank strings below are part of the clearing.
    m_dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    m_dc.SetBackgroundColour(background);
    m_dc.SetTextColour(Colour(kColorText));
    m_dc.SetTextAlign(gfx::TA_CENTER);
    m_dc.TextOut(x, y + 7, std::string(19, ' '));
    m_dc.TextOut(x + width, y + 7, std::string(25, ' '));
    const double labelStep = width / 10.0;
    if (m_state.document.manualSampling) {
        // The step between labels is rounded up past a tenth of the points: 25 points give 3, so
        // the labels run 0, 3, 6 up to 30.
        const int advance = m_state.document.manualPointCount / 10 + 1;
        for (int i = 0; i * labelStep <= width + 10; ++i)
            m_dc.TextOut(Trunc(x + i * labelStep), y + 7, FormatInt("   %d   ", i * advance));
        m_result.axisLeftTime = 0.0f;
        return;
    }
    // The rate is a divisor in the next statement, so a missing one counts as 1.
    const double rate = m_data.storedSampleRate > 0 ? m_data.storedSampleRate : 1.0;
    // Sample index to time units: sample 500 at 100 samples per second is 5 with a unit of 1000
    // ms, and 5000 with a unit of 1 ms.
    const double first = start * (1000.0 / DurationUnitMs(m_state.acquisition.timeBaseIndex)) / rate;
    const double valueStep = span / 10.0;
    // Large values with a small step need many digits, so the labels with an odd index are left
    // out to keep the rest from running into each other.
    const bool crowded = valueStep < 0.9 && first > 1000;
    for (int i = 0; i * labelStep <= width + 10; ++i) {
        const double value = first + i * valueStep;
        // The edge times are stored before the crowded test, so a label that is not written still
        // counts. The right time is overwritten on each turn and ends as the value of the last
        // label; a later axis of the same picture replaces both.
        if (i == 0)
            m_result.axisLeftTime = static_cast<float>(value);
        else
            m_result.axisRightTime = static_cast<float>(value);
        if (crowded && i % 2 == 1) continue;
        m_dc.TextOut(Trunc(x + i * labelStep), y + 7, Format(crowded ? "   %g   " : " %g ", value));
    }
}

// The caller passes the left edge and width of the half it wants labelled. Unlike DrawTimeAxis
// this neither clears the column beside the axis nor stores the edge times, so it leaves the
// neighbouring half alone.
void ScopePainter::DrawHalfTimeAxis(float start, int x, int y, int width, int, float span) {
    m_dc.SelectFont(m_fonts[kFontText]);
    m_dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    m_dc.SetBackgroundColour(Colour(kColorBackground));
    m_dc.SetTextColour(Colour(kColorText));
    m_dc.SetTextAlign(gfx::TA_CENTER);
    m_dc.TextOut(x, y + 7, std::string(19, ' '));
    m_dc.TextOut(x + width, y + 7, std::string(25, ' '));
    const double labelStep = width / 5.0;
    if (m_state.document.manualSampling) {
        const int advance = m_state.document.manualPointCount / 10 + 1;
        for (int i = 0; i <= 5; ++i) m_dc.TextOut(Trunc(x + i * labelStep), y + 7, FormatInt("   %d   ", i * advance));
        return;
    }
    const double rate = m_data.storedSampleRate > 0 ? m_data.storedSampleRate : 1.0;
    const double first = start * (1000.0 / DurationUnitMs(m_state.acquisition.timeBaseIndex)) / rate;
    const double valueStep = span / 5.0;
    const bool crowded = valueStep < 0.9 && first > 1000;
    for (int i = 0; i <= 5; ++i) {
        if (crowded && i % 2 == 1) continue;
        const double value = first + i * valueStep;
        // The fewest decimals that show the value are used: 3 is written without any, 2.5 with one
        // because 25 is whole, and 0.25 with two. A crowded axis takes three throughout, so its
        // labels have equal precision.
        const char* format = crowded                     ? "   %.3f   "
                             : IsWholeNumber(value)      ? " %.0f "
                             : IsWholeNumber(value * 10) ? " %.1f "
                                                         : " %.2f ";
        m_dc.TextOut(Trunc(x + i * labelStep), y + 7, Format(format, value));
    }
}

// The axis spans 16 amplitude steps around the channel's centre, labelled at each second one:
// centre 50 and step 5 give 10, 20 and so on to 90. It clears the column left of the plot too, so
// the vertical axis has to be drawn after it.
void ScopePainter::DrawXYAxis(int channel, int x, int y) {
    m_dc.SelectFont(m_fonts[kFontText]);
    MeasureText();
    const int a = m_text.averageWidth, t = m_text.height;
    const int width = m_state.display.plotRect.width16, height = m_state.display.plotRect.height;
    const gfx::Colour background = Colour(kColorBackground);
    m_dc.FillSolidRect({x - 10 * a, Trunc(y - height - 0.05 * m_state.display.drawingArea.height), x, y + t / 2},
                       background);
    m_dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    m_dc.SetBackgroundColour(background);
    m_dc.SetTextColour(Colour(kColorText));
    m_dc.SetTextAlign(gfx::TA_CENTER);
    const double s = ChannelAmpStepValue(m_state, channel);
    const double left = ChannelCentreValue(m_state, channel) - 8 * s;
    const bool crowded = s < 0.9 && left > 1000;
    for (int i = 0; i <= 8; ++i) {
        if (crowded && i % 2 == 1) continue;
        const double value = left + i * 2 * s;
        const char* format = crowded                     ? "   %.2f   "
                             : IsWholeNumber(value)      ? "   %.0f   "
                             : IsWholeNumber(value * 10) ? "   %.1f   "
                                                         : "   %.2f   ";
        m_dc.TextOut(Trunc(x + i * width / 8.0), y + 7, Format(format, value));
    }
}

// The text alignment is not set here: the caller chooses it first, according to the side of the
// plot the axis stands on.
void ScopePainter::DrawYAxis(int x, int bottom, int channel) {
    if (channel < 1 || channel > 6) return;
    const size_t c = static_cast<size_t>(channel - 1);
    gfx::Colour colour = Colour(kColorText);
    if (m_state.display.displayMode == DisplayMode::FiveChannelsOverlap) {
        static constexpr ScopeColorIndex kChannelColours[4] = {kColorChannel1, kColorChannel2, kColorChannel3,
                                                               kColorExtraTrace};
        // The colour follows the active channel and not the `channel` argument, so a caller has to
        // pass the active channel for the two to agree. An index outside the four-entry table
        // takes the fixed colour.
        colour = m_state.display.activeChannel >= 0 && m_state.display.activeChannel < 4
                     ? Colour(kChannelColours[m_state.display.activeChannel])
                     : gfx::Rgb(220, 200, 170);
    }
    m_dc.SelectFont(m_fonts[kFontText]);
    MeasureText();
    const int a = m_text.averageWidth, t = m_text.height;
    const int height = m_state.display.plotRect.height;
    const int plotLeft = m_state.display.plotRect.left,
              plotRight = m_state.display.plotRect.left + m_state.display.plotRect.width;
    int columnLeft = x - 6 * a, columnRight = x + 6 * a;
    // The cleared column reaches six average characters to each side of x; it is cut at the plot's
    // edge so that an axis beside the plot does not erase the plot itself.
    if (x <= plotLeft) columnRight = std::min(columnRight, plotLeft);
    if (x >= plotRight) columnLeft = std::max(columnLeft, plotRight);
    const gfx::Colour background = Colour(kColorBackground);
    m_dc.FillSolidRect(
        {columnLeft, Trunc(bottom - height - 0.05 * m_state.display.drawingArea.height), columnRight, bottom + t / 2},
        background);
    const double s = ChannelAmpStepValue(m_state, channel);
    const double z = ChannelCentreValue(m_state, channel);
    const double low = z - 8 * s, high = z + 8 * s;
    // Reports the range this axis shows, so the entry is refreshed only for channels whose axis is
    // drawn here.
    m_result.visibleRange[c] = std::pair{static_cast<float>(low), static_cast<float>(high)};
    PickAxisFont(high, low, 2 * s);
    m_dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    m_dc.SetBackgroundColour(background);
    m_dc.SetTextColour(colour);
    // Labels climb from the bottom: with a height of 400 the fifth one (i = 4) stands 200 above it
    // and reads the centre value z. The 8 pixels taken off raise the text to sit level with its
    // grid line.
    for (int i = 0; i <= 8; ++i) m_dc.TextOut(x, Trunc(bottom - i * height / 8.0) - 8, AxisNumber(low + i * 2 * s));
}

// Clears the column left of the plot and sets the text colours the strip axes write with.
void ScopePainter::PrepareStripAxisColumn() {
    // The alignment is left as the caller set it; the strip axes expect right alignment, since
    // they write their labels to end at x - 25.
    m_dc.SelectFont(m_fonts[kFontText]);
    MeasureText();
    const int a = m_text.averageWidth;
    const int height = m_state.display.plotRect.height, top = m_state.display.plotRect.top;
    const gfx::Colour background = Colour(kColorBackground);
    m_dc.FillSolidRect({m_state.display.plotRect.left - 10 * a, top, m_state.display.plotRect.left, top + height},
                       background);
    m_dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    m_dc.SetBackgroundColour(background);
    m_dc.SetTextColour(Colour(kColorText));
}

// `border` is the bottom of the upper strip. The channel pair is worked out again from the display
// mode, so it has to match the pair whose captions and traces the dispatch draws.
void ScopePainter::DrawStripYAxis(int x, int border) {
    int upper = 1, lower = 2;
    if (m_state.display.displayMode == DisplayMode::ChannelsAAndBSeparate) {
        upper = m_state.painters.channelA;
        lower = m_state.painters.channelB;
    } else if (m_state.display.displayMode == DisplayMode::AnalogDigitalSeparate) {
        lower = 5;
    }
    PrepareStripAxisColumn();
    const int height = m_state.display.plotRect.height, top = m_state.display.plotRect.top;
    const int strips[2][2] = {{upper, border}, {lower, top + height}};
    for (const auto& [channel, stripBottom] : strips) {
        // Selected again for each strip, so that the font picked for one strip's numbers does not
        // carry over to the next.
        m_dc.SelectFont(m_fonts[kFontText]);
        const double s = ChannelAmpStepValue(m_state, channel), z = ChannelCentreValue(m_state, channel);
        // z - 6s and z + 6s are the outermost labels written below. The strip's own edges, z - 8s
        // and z + 8s, get none, so the numbers of two strips do not meet at their border.
        PickAxisFont(z + 6 * s, z - 6 * s, 2 * s);
        // Two strips of eight intervals make 16: with a plot height of 320 the labels are 20
        // pixels apart.
        for (int i = 1; i <= 7; ++i)
            m_dc.TextOut(x - 25, Trunc(stripBottom - i * height / 16.0) - 8, AxisNumber(z - 8 * s + i * 2 * s));
    }
}

void ScopePainter::DrawStripYAxis3(int x, int border) {
    PrepareStripAxisColumn();
    const int height = m_state.display.plotRect.height;
    const double third = height / 3.0;
    for (int channel = 1; channel <= 3; ++channel) {
        m_dc.SelectFont(m_fonts[kFontText]);
        // `border` is the bottom of the first strip: with 130 and a height of 300 the three strips
        // end at 130, 230 and 330. Eight intervals in each make the 24 used below.
        const double stripBottom = border + (channel - 1) * third;
        const double s = ChannelAmpStepValue(m_state, channel), z = ChannelCentreValue(m_state, channel);
        PickAxisFont(z + 6 * s, z - 6 * s, 2 * s);
        for (int i = 1; i <= 7; ++i)
            m_dc.TextOut(x - 25, Trunc(stripBottom - i * height / 24.0) - 8, AxisNumber(z - 8 * s + i * 2 * s));
    }
}
