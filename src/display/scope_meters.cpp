// The meter panels of modes 30 to 33 and 57: boxes, names and labels, the small trace window, the dial
// with its needles, the digital readings and the meter scales.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "display/meter_layout.h"
#include "display/scope_painter.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/logger_service_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/view_geometry.h"
#include "state/program_state.h"

namespace {

// Truncation goes toward zero, so 7.9 becomes 7 and -2.7 becomes -2. The fractional layout factors
// below pass through here to become whole pixels.
int Trunc(double v) { return static_cast<int>(v); }
// Channels count from 1. A channel outside 1 to 6, or a stored code outside the catalogue, yields
// 0, so the result can index the sensor tables without a further check. Callers also read 0 as "no
// sensor on this channel".
int SensorOf(const ProgramState& state, int channel) {
    if (channel < 1 || channel > 6) return 0;
    const int code = state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
    return code >= 0 && code < kSensorCodeCount ? code : 0;
}
// The reference points into the sensor table of the given state, so it must not outlive that
// state. A channel without a usable sensor code gets the unit of entry 0.
const std::string& UnitOf(const ProgramState& state, int channel) {
    return state.sensors.sensorUnit[static_cast<size_t>(SensorOf(state, channel))];
}
// The fixed colours of the names and digits.
constexpr gfx::Colour kNameGreen = gfx::Rgb(0, 255, 0), kNameRed = gfx::Rgb(255, 0, 0),
                      kNameCyan = gfx::Rgb(0, 255, 255);
constexpr gfx::Colour kOrange = gfx::Rgb(255, 150, 60);
constexpr gfx::Colour kChannel5Name = gfx::Rgb(220, 200, 170), kChannel5Digits = gfx::Rgb(220, 220, 170);
constexpr double kDegree = std::numbers::pi / 180;

}  // namespace

// The tag comes from the caller because a row may be called CH1, DCH1 or Internal while the group
// name still follows the channel number. snprintf cuts the result at 159 characters, so a long
// group name is shortened and cannot overrun the buffer.
std::string ScopePainter::RowLabel(const std::string& tag, int channel) const {
    char text[160];
    std::snprintf(text, sizeof text, "%s:   [%s]", tag.c_str(),
                  m_state.sensors.sensorGroupName[static_cast<size_t>(GroupIndex(channel))].c_str());
    return text;
}

// The colours of the dials and meter scales: the user's channel colours, channel 4 the extra trace.
gfx::Colour ScopePainter::DialColour(int channel) const {
    switch (channel) {
        case 1: return Colour(kColorChannel1);
        case 2: return Colour(kColorChannel2);
        case 3: return Colour(kColorChannel3);
        case 4: return Colour(kColorExtraTrace);
        // Channel 5 ends up here. The values equal kChannel5Name, so its name and its row label
        // share one colour in the logger panel.
        default: return gfx::Rgb(220, 200, 170);
    }
}

// The index selects a role: 0 for names, 1 for values, 2 for values whose unit needs the symbol
// font, 3 for labels. On screen the fonts are ready-made members; on paper a description is built
// from the printer's resolution.
gfx::Font ScopePainter::MeterFont(int which) const {
    if (m_printing) {
        // Points at the printer's vertical resolution: name 12, value 18, label 8.
        static constexpr int kPoints[4] = {12, 18, 18, 8};
        // Multiplying before dividing keeps the integer precision. At 600 dpi, 12 points give 12 *
        // 600 / 72 = 100 pixels, and 8 points give 66 after truncation.
        const int height = kPoints[std::clamp(which, 0, 3)] * m_printerDpiY / 72;
        return {height, 400, which == 2 ? "Symbol" : "Arial", 0};
    }
    switch (which) {
        case 0: return m_fonts[kFontWarning];
        case 1: return m_fonts[kFontLarge];
        case 2: return m_fonts[kFontLargeSymbol];
        default: return m_fonts[kFontText];
    }
}

// Decides whether a channel gets a reading and a needle. Channel 1 counts even without a sensor
// unless the input is the USB logger, channel 2 also counts for line input and the direct
// generator, and channels 3 to 5 need a sensor. Other numbers give false.
bool ScopePainter::ChannelPresent(int channel) const {
    const bool sensor = SensorOf(m_state, channel) > 0;
    if (channel == 1) return sensor || m_state.acquisition.inputType != InputType::UsbLogger;
    if (channel == 2)
        return sensor || m_state.acquisition.inputType == InputType::LineInput ||
               m_state.acquisition.inputType == InputType::GeneratorDirect;
    return channel >= 3 && channel <= 5 && sensor;
}

std::array<float, 5> ScopePainter::MeterValues() const {
    // The readings the buffer cycle writes: the live reading in logger input, else the sixth sub-reading.
    std::array<float, 5> values{};
    // Slot c belongs to channel c + 1. The five slots are filled whatever the panel shows; the
    // drawing methods decide through ChannelPresent which of them appear.
    for (size_t c = 0; c < 5; ++c)
        values[c] = static_cast<float>(m_state.acquisition.inputType == InputType::UsbLogger
                                           ? m_state.bufferCycle.channelReading[c]
                                           : m_state.bufferCycle.channelSubReadings[c][5]);
    return values;
}

void ScopePainter::MeterFrame(int left, int top, int right, int bottom, gfx::Colour fill, bool sunken) {
    // On paper a box is a plain black outline: the fill colour and the sunken flag have no effect
    // there.
    if (m_printing) {
        m_dc.FrameRect({left, top, right, bottom}, gfx::Rgb(0, 0, 0));
        return;
    }
    // The fill must come before the bevel, which would otherwise be painted over along the edges.
    m_dc.FillSolidRect({left, top, right, bottom}, fill);
    DrawBevelFrame(m_dc, m_state.painters.threeDEffect != 0, Colour(kColorInnerRect), left, top, right, bottom, sunken);
}

// Both panel painters call this before drawing any box, because the rows take their fill and text
// background from m_meterPanelColour, which is settled here.
void ScopePainter::BeginMeterPanel(int left, int top, int width, bool digitalOnlyBand) {
    m_family = TraceFamily::Meter;
    // While a capture runs, both colours keep the values they had, and the copies in m_result are
    // not written.
    if (!m_data.captureRunning) {
        // The panels paint the observation screen black (white on paper) and the view keeps it so
        // afterwards; the colour the user chose stays in g_ChosenObservationScreenColor.
        m_screenColour = m_printing ? gfx::Rgb(255, 255, 255) : gfx::Rgb(0, 0, 0);
        m_meterPanelColour = m_printing ? gfx::Rgb(255, 255, 255) : Colour(kColorBackground);
        m_result.observationScreenColour = m_screenColour;
        m_result.meterPanelColour = m_meterPanelColour;
    }
    if (!digitalOnlyBand) return;
    // Halving and doubling drops an odd pixel, so the band matches two columns of b: a width of
    // 401 gives b = 200 and a band 400 wide. The band is 16 pixels high, centred on the panel's
    // top edge.
    const int b = width / 2;
    const gfx::Rect band{left, top - 8, left + 2 * b, top + 8};
    if (m_printing)
        m_dc.FrameRect(band, gfx::Rgb(0, 0, 0));
    else
        m_dc.FillSolidRect(band, Colour(kColorBackground));
}

// Fills the lower right quarter of the panel with a sunken window and draws the captured traces
// into it. The time span is that of channel 1 for every trace, even with separate time bases.
void ScopePainter::DrawMeterTraceWindow(int left, int top, int width, int height, int channels) {
    const int b = width / 2;
    MeterFrame(left + b, top + height / 2, left + 2 * b, top + height, Colour(kColorObservationScreen), true);
    const float span = m_state.display.channelTimeSpan[0];
    const int n = m_data.capturedChannelCount;
    // Traces start one pixel left of the window. For a width of 400 and a height of 300, x0 is
    // left + 199, y0 is top + 150, and half is 75, half the window's height.
    const int x0 = left + b - 1, y0 = top + Trunc(height * 0.5), half = Trunc(Trunc(height * 0.5) * 0.5);
    for (int i = 1; i <= channels; ++i) {
        // Depends on how many channels were captured: trace 3 needs a count of exactly 3 or 5, and
        // trace 4 needs 5. A count of 4 therefore shows just traces 1 and 2.
        const bool allowed = i == 1 ? n >= 1 : i == 2 ? n >= 2 : i == 3 ? (n == 3 || n == 5) : n == 5;
        if (!allowed) continue;
        if (m_state.acquisition.inputType == InputType::UsbLogger && SensorOf(m_state, i) == 0) continue;
        // With a shared time base the traces all start at channel 1's sample; with separate ones
        // each uses its own entry.
        const float position =
            m_state.painters.channelStartSample[static_cast<size_t>(m_state.painters.separateTimeBase ? i - 1 : 0)];
        const size_t s = static_cast<size_t>(SensorOf(m_state, i));
        const double step = ChannelAmpStepValue(m_state, i);
        // Converts buffer units to pixels from the sensor's range and the amplitude step. Halving
        // the step doubles the trace height, and a step of 0 gives a scale of 0 instead of a
        // division by zero.
        const double scale = step != 0 ? (m_state.sensors.sensorMax[s] - m_state.sensors.sensorMin[s]) * (height - 2) *
                                             0.5 / (step * 1048544.0)
                                       : 0;
        DrawChannelTrace(i, ChannelBuffer(i), ChannelPen(i), x0, y0, b, half, scale, position, span);
    }
}

void ScopePainter::DrawMeterRow(const MeterRow& row, const std::string& name, gfx::Colour nameColour,
                                const std::string& label, gfx::Colour labelColour) {
    // The outer box goes first because its fill covers the whole row, including the place of the
    // inner window. The texts follow, since either fill would wipe them out.
    MeterFrame(row.left, row.top, row.right, row.bottom, m_meterPanelColour, false);
    MeterFrame(row.left + row.inset, row.windowTop, row.right - row.inset, row.windowBottom,
               Colour(kColorObservationScreen), true);
    // Opaque text paints its own background, so that colour has to match the panel fill or the
    // name and label would stand in visible blocks.
    m_dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    m_dc.SetBackgroundColour(m_meterPanelColour);
    m_dc.SelectFont(MeterFont(0));
    m_dc.SetTextColour(nameColour);
    m_dc.SetTextAlign(gfx::TA_CENTER);
    m_dc.TextOut((row.left + row.right) / 2, row.nameY, name);
    m_dc.SelectFont(MeterFont(3));
    m_dc.SetTextColour(labelColour);
    m_dc.SetTextAlign(gfx::TA_LEFT);
    m_dc.TextOut(row.left + 10, row.labelY, label);
}

void ScopePainter::PaintMeterPanel3Ch(int left, int top, int width, int height, bool valuesOnly) {
    PaintChannelMeterPanel(3, left, top, width, height, valuesOnly);
}

void ScopePainter::PaintMeterPanel4Ch(int left, int top, int width, int height, bool valuesOnly) {
    PaintChannelMeterPanel(4, left, top, width, height, valuesOnly);
}

// Shared painter for the three and four channel panels. With valuesOnly set, the row boxes, names
// and labels are left as they are, but the trace window, dial and readings are still redrawn.
void ScopePainter::PaintChannelMeterPanel(int channels, int left, int top, int width, int height, bool valuesOnly) {
    const bool four = channels == 4;
    // Modes 30 and 32 show the trace window and the dial, 31 and 33 the digits alone.
    const int traceMode = four ? 32 : 30;
    const bool withTrace = m_state.display.displayMode == traceMode,
               digitalOnly = m_state.display.displayMode == traceMode + 1;
    BeginMeterPanel(left, top, width, digitalOnly);
    if (withTrace) DrawMeterTraceWindow(left, top, width, height, channels);
    const std::array<float, 5> values = MeterValues();
    const int b = width / 2;
    // Without a dial the column moves to the middle. For a width of 400, b is 200 and the boxes
    // run from left + 110 to left + 290, centred on left + 200. The readings methods repeat this
    // shift, so the two must change together.
    const int columnLeft = digitalOnly ? left + b / 2 + 10 : left;
    const int right = columnLeft + b;
    const int rowHeight = height / channels, quarter = rowHeight / 4;
    const int nameDown = four && m_data.loggerType99 ? 5 : 3;
    if (!valuesOnly) {
        static const gfx::Colour kNames[4] = {kNameGreen, kNameRed, kNameCyan, kOrange};
        for (int k = 0; k < channels; ++k) {
            MeterRow row;
            row.left = columnLeft;
            row.right = right - 20;
            row.top = top + k * rowHeight + 10;
            // The last row ends at the panel's bottom edge and takes up the remainder of the
            // division. With a height of 302 and four rows of 75, it ends at 302 rather than 300.
            row.bottom = k == channels - 1 ? top + height : top + (k + 1) * rowHeight;
            row.inset = Trunc(0.1 * b);
            // The window starts halfway down the row and ends a fifth of the row, less 10 pixels,
            // above its bottom. In a row 100 high it spans 50 to 90.
            row.windowTop = top + k * rowHeight + rowHeight / 2;
            row.windowBottom = row.bottom - Trunc(0.2 * rowHeight) + 10;
            row.nameY = top + k * rowHeight + quarter + nameDown;
            row.labelY = top + k * rowHeight + 15;
            const std::string tag =
                k == 3 && m_state.painters.ch4Internal == 1 ? "Internal" : "CH" + std::to_string(k + 1);
            DrawMeterRow(row, GetChannelName(m_state, k + 1), kNames[k], RowLabel(tag, k + 1), DialColour(k + 1));
        }
    }
    // The dial takes the right half above the trace window. With top 0 and height 400 it gets y =
    // 30 and h = 182, so on screen its frame runs from 15 to 198, just clear of the window at 200.
    if (withTrace) DrawMeterDials(values, channels, right, top + 30, b, height / 2 - 18);
    // Readings come after the rows because the window fills would cover them, and the measurement
    // overlay comes last to stay on top.
    if (four)
        DrawMeterReadings4Ch(values, left, top, b, height);
    else
        DrawMeterReadings3Ch(values, left, top, b, height);
    if (MeasurementComplete(m_state.interaction.mouseState)) DrawMeasurementOverlay();
}

// Lays out two columns, channels 1 to 3 on the left and channels 4 and 5 on the right, under a
// heading band that is always requested. With valuesOnly set, the headings and readings are still
// redrawn but the rows are not.
void ScopePainter::PaintLoggerMeterPanel(int left, int top, int width, int height, bool valuesOnly) {
    BeginMeterPanel(left, top, width, true);
    const int b = width / 2;
    if (m_printing) {
        m_dc.SelectFont(m_printFont);
        m_dc.SetTextColour(gfx::Rgb(0, 0, 0));
        m_dc.SetBackgroundColour(gfx::Rgb(255, 255, 255));
        m_dc.SetTextAlign(gfx::TA_CENTER);
        m_dc.TextOut(left + width / 4, top - height / 12, " Analog ");
        m_dc.TextOut(left + width / 4 + b, top - height / 12, " Digital ");
    } else {
        const DrawingArea& area = m_state.display.drawingArea;
        // On screen the headings are placed from the drawing area and plot rectangle, not from
        // this method's left and top, so moving the panel through its arguments does not move
        // them. The printed headings do follow the arguments.
        const int plotLeft = Trunc(0.15 * area.width + area.left);
        DrawBlueText(plotLeft + m_state.display.plotRect.width / 4, Trunc(0.12 * area.height), " Analog ");
        DrawBlueText(plotLeft + 3 * m_state.display.plotRect.width / 4, Trunc(0.12 * area.height), " Digital ");
    }
    const std::array<float, 5> values = MeterValues();
    if (!valuesOnly) {
        const int u = left + 10 + b / 20;
        const int h3 = height / 3, h12 = h3 / 4;
        static const gfx::Colour kNames[3] = {kNameGreen, kNameRed, kNameCyan};
        for (int c = 1; c <= 5; ++c) {
            const bool digital = c >= 4;
            // Row within the column: channels 1 to 3 give 0 to 2, while 4 and 5 restart at 0 and
            // 1. The right column therefore leaves its third row empty.
            const int k = digital ? c - 4 : c - 1;
            const int columnLeft = digital ? u + b : u;
            MeterRow row;
            row.left = columnLeft;
            row.right = columnLeft + b - 20;
            row.top = top + k * h3 + 10;
            row.bottom = k == 2 ? top + height : top + (k + 1) * h3;
            row.inset = Trunc(0.1 * b);
            row.windowTop = top + k * h3 + h3 / 2;
            row.windowBottom = (k == 2 ? top + height : top + (k + 1) * h3) - Trunc(0.2 * h3) + 10;
            row.nameY = top + k * h3 + h12 + 3;
            row.labelY = top + k * h3 + 15;
            const gfx::Colour nameColour = c == 4 ? Colour(kColorExtraTrace) : c == 5 ? kChannel5Name : kNames[c - 1];
            const std::string tag = c == 4 ? "DCH1" : c == 5 ? "DCH2" : "CH" + std::to_string(c);
            DrawMeterRow(row, GetChannelName(m_state, c), nameColour, RowLabel(tag, c), DialColour(c));
        }
    }
    DrawMeterReadingsLogger(values, left, top, b, height);
    if (MeasurementComplete(m_state.interaction.mouseState)) DrawMeasurementOverlay();
}

// --- Digital readings ---------------------------------------------------------------------------------

void ScopePainter::DrawMeterReadingsAt(const std::array<float, 5>& values, int channels, const int* columnX,
                                       const int* rowY, const gfx::Colour* colours) {
    // The three arrays need at least as many entries as channels. Opaque mode matters in a
    // values-only pass, where the windows are not refilled and new digits have to paint over the
    // old ones.
    m_dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    for (int c = 1; c <= channels; ++c) {
        if (!ChannelPresent(c)) continue;
        const size_t i = static_cast<size_t>(c - 1);
        m_dc.SetTextAlign(gfx::TA_CENTER);
        m_dc.SetBackgroundColour(Colour(kColorObservationScreen));
        // This call must precede the output: its result picks the symbol or the normal value font,
        // and m_unitText is read just below.
        const bool symbol = SelectUnitFont(UnitOf(m_state, c));
        m_dc.SelectFont(MeterFont(symbol ? 2 : 1));
        m_dc.SetTextColour(colours[i]);
        const int decimals = m_state.sensors.sensorDecimals[static_cast<size_t>(SensorOf(m_state, c))];
        m_dc.TextOut(columnX[i], rowY[i] + 8, MeterReadingText(values[i], decimals, m_unitText, c == 1));
    }
}

// The width is that of one column, half the panel. The centre lies 10 pixels left of the column's
// middle because the boxes end 20 pixels short of it on the right.
void ScopePainter::DrawMeterReadings3Ch(const std::array<float, 5>& values, int x, int y, int width, int height) {
    if (m_state.display.displayMode == DisplayMode::DigitalMeters) x += 10 + width / 2;
    const int cx = x + width / 2 - 10;
    const int xs[3] = {cx, cx, cx};
    const int ys[3] = {y + height / 6, y + height / 6 + height / 3, y + 5 * height / 6};
    const gfx::Colour colours[3] = {kNameGreen, kNameRed, kNameCyan};
    DrawMeterReadingsAt(values, 3, xs, ys, colours);
}

void ScopePainter::DrawMeterReadings4Ch(const std::array<float, 5>& values, int x, int y, int width, int height) {
    if (m_state.display.displayMode == DisplayMode::LoggerDigitalMeters) x += 10 + width / 2;
    const int cx = x + width / 2 - 10;
    const int xs[4] = {cx, cx, cx, cx};
    int ys[4];
    // Odd eighths of the height are the middles of four equal rows: a height of 400 gives 50, 150,
    // 250 and 350, which is where the value windows begin.
    for (int k = 1; k <= 4; ++k) ys[k - 1] = y + (2 * k - 1) * height / 8;
    const gfx::Colour colours[4] = {kNameGreen, kNameRed, kNameCyan, kOrange};
    DrawMeterReadingsAt(values, 4, xs, ys, colours);
}

void ScopePainter::DrawMeterReadingsLogger(const std::array<float, 5>& values, int x, int y, int width, int height) {
    // Equals the centre of the boxes in PaintLoggerMeterPanel: their left offset of 10 + b / 20
    // plus half of b - 20 leaves b / 20 + b / 2. The right column lies one full width further on.
    const int analog = x + width / 20 + width / 2, digital = analog + width;
    const int xs[5] = {analog, analog, analog, digital, digital};
    const int ys[5] = {y + height / 6, y + height / 2, y + 5 * height / 6, y + height / 6, y + height / 2};
    const gfx::Colour colours[5] = {kNameGreen, kNameRed, kNameCyan, Colour(kColorExtraTrace), kChannel5Digits};
    DrawMeterReadingsAt(values, 5, xs, ys, colours);
}

// --- Dials --------------------------------------------------------------------------------------------

void ScopePainter::DrawMeterDials3Ch(const std::array<float, 5>& values, int x, int y, int width, int height) {
    DrawMeterDials(values, 3, x, y, width, height);
}

void ScopePainter::DrawMeterDials4Ch(const std::array<float, 5>& values, int x, int y, int width, int height) {
    DrawMeterDials(values, 4, x, y, width, height);
}

// Draws one dial shared by several channels: frame, tick marks, value labels, then needles with
// legends. Later steps rely on the frame's fill being down already. An empty or negative size
// draws nothing.
void ScopePainter::DrawMeterDials(const std::array<float, 5>& values, int channels, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    // The pivot sits three quarters down and the radius is half the height. For h = 200 the pivot
    // is at y + 150 and the arc peaks at y + 50, leaving room above it for the labels.
    const int cx = x + w / 2, cy = y + h / 2 + h / 4;
    const int radius = h / 2;
    const int frameBottom = Trunc(y + h - h / 13.05);
    if (m_printing) {
        m_dc.FrameRect({x, y - 10, x + w, y + h}, gfx::Rgb(0, 0, 0));
    } else {
        const int frameTop = Trunc(y - h / 12.4);
        m_dc.FillSolidRect({x, frameTop, x + w, frameBottom}, Colour(kColorObservationScreen));
        DrawBevelFrame(m_dc, m_state.painters.threeDEffect != 0, Colour(kColorInnerRect), x, frameTop, x + w,
                       frameBottom, true);
    }
    // Angles are in degrees, counted anticlockwise from the right, so 90 points straight up. The
    // sine is subtracted because y grows downwards on the device.
    auto at = [&](double angle, double r) {
        return gfx::Point{Trunc(cx + std::cos(angle * kDegree) * r), Trunc(cy - std::sin(angle * kDegree) * r)};
    };
    m_dc.SelectPen({gfx::PenStyle::Solid, 1, m_printing ? gfx::Rgb(0, 0, 0) : Colour(kColorText)});
    for (int t = 0; t <= 8; ++t) {
        // Nine ticks cover 40 to 140 degrees in steps of 12.5, with the fifth at 90. They point
        // inwards from the arc and are 5 pixels long when h is 248.
        const double angle = 40 + 12.5 * t;
        const gfx::Point outer = at(angle, radius), inner = at(angle, radius - h / 49.6);
        m_dc.MoveTo(outer.x, outer.y);
        m_dc.LineTo(inner.x, inner.y);
    }
    std::array<bool, 4> present{};
    for (int c = 1; c <= channels; ++c) present[static_cast<size_t>(c - 1)] = ChannelPresent(c);
    // Value labels: one row per present channel, the highest-numbered innermost.
    const std::array<int, 4> rows = DialLabelRows(present, channels);
    // Labels sit outside the ticks. With h = 248 the radius is 124, row 0 lies at 149, and each
    // further row adds 248 / 16 = 15 pixels.
    const double r0 = h / 9.92 + radius;
    m_dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    m_dc.SetBackgroundColour(Colour(kColorObservationScreen));
    for (int c = 1; c <= channels; ++c) {
        // A negative row marks a channel that gets no labels.
        const int row = rows[static_cast<size_t>(c - 1)];
        if (row < 0) continue;
        // The scale reaches 8 amplitude steps to either side of the centre: a centre of 2 and a
        // step of 0.5 give -2 to 6. The needles and DrawMeterYAxis use the same formula, so a
        // change here must be made there too.
        const double bottom = ChannelCentreValue(m_state, c) - 8 * ChannelAmpStepValue(m_state, c);
        const double top = ChannelCentreValue(m_state, c) + 8 * ChannelAmpStepValue(m_state, c);
        m_dc.SelectFont(m_printing ? m_printFont : m_fonts[kFontText]);
        m_dc.SetTextColour(DialColour(c));
        for (double angle : {40.0, 90.0, 140.0}) {
            gfx::Point p = at(angle, r0 + row * (h / 16));
            unsigned align = gfx::TA_CENTER;
            // The exact comparison works because angle holds one of the three listed values
            // unchanged. The 40 degree label is on the right and the 140 degree one on the left;
            // each is moved 20 pixels towards the middle and its text then runs outwards.
            if (angle == 40) {
                align = gfx::TA_LEFT;
                p.x -= 20;
            } else if (angle == 140) {
                align = gfx::TA_RIGHT;
                p.x += 20;
            }
            m_dc.SetTextAlign(align);
            m_dc.TextOut(p.x, p.y, DialLabelText(DialLabelValue(angle, bottom, top)));
        }
    }
    // Needles, each followed by its legend and unit.
    const std::array<int, 4> lengths = NeedleLengths(radius, present, channels);
    // Divisors of the dial height, giving each legend's distance above the frame bottom; a smaller
    // one puts the line higher. With h = 248 the three lines stand 55, 40 and 25 pixels up, and
    // the four channel table adds one at about 70 for channel 1.
    static const double kLegend3[3] = {4.5, 6.2, 9.92};
    static const double kLegend4[4] = {3.5, 4.5, 6.2, 9.92};
    for (int c = 1; c <= channels; ++c) {
        if (!present[static_cast<size_t>(c - 1)]) continue;
        const double bottom = ChannelCentreValue(m_state, c) - 8 * ChannelAmpStepValue(m_state, c);
        const double top = ChannelCentreValue(m_state, c) + 8 * ChannelAmpStepValue(m_state, c);
        // The needle uses the same bottom and top as the labels, so its direction can be read
        // against them. Channels are drawn in rising order, and a later needle covers an earlier
        // one where they cross.
        const double angle = NeedleAngle(values[static_cast<size_t>(c - 1)], bottom, top);
        const gfx::Point tip = at(angle, lengths[static_cast<size_t>(c - 1)]);
        m_dc.SelectPen({gfx::PenStyle::Solid, 2, DialColour(c)});
        m_dc.MoveTo(cx, cy);
        m_dc.LineTo(tip.x, tip.y);
        const int legendY = Trunc(frameBottom - h / (channels == 4 ? kLegend4[c - 1] : kLegend3[c - 1]));
        std::string tag = "CH" + std::to_string(c);
        if (channels == 4 && c == 4 && m_state.painters.ch4Internal) tag = "Internal";
        m_dc.SelectFont(m_printing ? m_printFont : m_fonts[kFontText]);
        m_dc.SetTextColour(DialColour(c));
        m_dc.SetTextAlign(gfx::TA_LEFT);
        m_dc.TextOut(x + w / 58, legendY, tag);
        // Called here for m_unitText, which the right-hand legend prints; the returned font choice
        // is not used.
        SelectUnitFont(UnitOf(m_state, c));
        m_dc.SetTextAlign(gfx::TA_RIGHT);
        m_dc.TextOut(x + w - w / 58, legendY, m_unitText);
    }
}

// --- Meter scales -------------------------------------------------------------------------------------

void ScopePainter::DrawMeterYAxis3Ch(int x, int y) { DrawMeterYAxis(x, y, 3); }
void ScopePainter::DrawMeterYAxis4Ch(int x, int y) { DrawMeterYAxis(x, y, 4); }

// Writes the bottom, middle and top values of each shown channel as columns of text in the left
// half of the plot. MeasureText follows the font selection because its line height and average
// width position the text.
void ScopePainter::DrawMeterYAxis(int x, int y, int channels) {
    m_dc.SelectFont(m_fonts[kFontText]);
    MeasureText();
    const int lineHeight = m_text.height, a = m_text.averageWidth;
    const int plotWidth = m_state.display.plotRect.width, plotHeight = m_state.display.plotRect.height;
    const bool raisedTop = channels == 4 && m_data.loggerType99;
    m_dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    m_dc.SetBackgroundColour(Colour(kColorObservationScreen));
    for (int c = 1; c <= channels; ++c) {
        // In logger input a channel without a sensor has no scale. In other inputs channel 2 is
        // also left out when a single channel was captured.
        if (m_state.acquisition.inputType == InputType::UsbLogger && SensorOf(m_state, c) == 0) continue;
        if (c == 2 && m_data.capturedChannelCount <= 1) continue;
        int px;
        unsigned align;
        if (c == 1) {
            // One average character width keeps the text off the edge. For a plot 400 wide, three
            // channels stand at x + a, x + 100 and x + 200 - a; with four, channels 2 and 3 move
            // to x + 66 and x + 133 - a.
            px = x + a;
            align = gfx::TA_LEFT;
        } else if (channels == 3) {
            px = c == 2 ? x + plotWidth / 4 : x - a + plotWidth / 2;
            align = c == 2 ? gfx::TA_CENTER : gfx::TA_RIGHT;
        } else {
            px = c == 2 ? x + plotWidth / 6 : c == 3 ? x - a + plotWidth / 3 : x - a + plotWidth / 2;
            align = c == 2 ? gfx::TA_CENTER : gfx::TA_RIGHT;
        }
        const double bottom = ChannelCentreValue(m_state, c) - 8 * ChannelAmpStepValue(m_state, c);
        const double top = ChannelCentreValue(m_state, c) + 8 * ChannelAmpStepValue(m_state, c);
        m_dc.SetTextColour(DialColour(c));
        m_dc.SetTextAlign(align);
        // Fractions of the range from bottom to top: limits of -2 and 6 print -2, 2 and 6. The
        // index k goes to MeterScaleY along with the fraction.
        const double ts[3] = {0, 0.5, 1};
        for (int k = 0; k < 3; ++k)
            m_dc.TextOut(px, MeterScaleY(ts[k], k, y, plotHeight, lineHeight, raisedTop),
                         MeterScaleText(bottom + ts[k] * (top - bottom)));
    }
}
