// The scope painter: composes the whole scope picture (strip, legend, titles, axes, captions, traces,
// alarms and overlays) on a gfx::Dc, window-free, from the shared state and the channel buffers.
#include "display/scope_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/logger_service_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "state/scale_state.h"
#include "state/view_geometry.h"
#include "state/program_state.h"

namespace {

// Builds the text in a fixed buffer of 512 bytes. vsnprintf cuts longer text to 511 characters and
// a terminator, so a long sensor name is shortened and never overruns. The arguments must match
// the conversions, and a std::string has to go in through c_str().
std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// A negative count gives an empty string. Without the clamp, the cast to size_t would turn it into
// an enormous length.
std::string Spaces(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), ' '); }

// Cuts toward zero, so 12.9 becomes 12 and -0.5 becomes 0. The layout sums go through it after the
// additions, so fractions of a pixel are dropped once, from the finished coordinate.
int Trunc(double v) { return static_cast<int>(v); }

// Maps channel 1 to 6 to its sensor code. A channel out of range or a code outside the catalogue
// falls back to 0, so the result can index a table of kSensorCodeCount entries without another
// check.
int SensorOf(const ProgramState& state, int channel) {
    if (channel < 1 || channel > 6) return 0;
    const int code = state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
    return code >= 0 && code < kSensorCodeCount ? code : 0;
}
// An unknown channel or code yields the unit of code 0 rather than an error.
const std::string& SensorUnit(const ProgramState& state, int channel) {
    return state.sensors.sensorUnit[static_cast<size_t>(SensorOf(state, channel))];
}


}  // namespace

// Joins two sources by position: the heights come from the screen width, while weight, face and
// escapement come from the fixed table. Entry i of both must describe the font that ScopeFontIndex
// numbers i.
ScopeFonts MakeScopeFonts(int screenWidth) {
    const std::array<int, 13> heights = ScreenFontHeights(screenWidth);
    struct FontRow {
        int weight;
        const char* face;
        int escapement;
    };
    // The rows follow the order of ScopeFontIndex, so a new font needs its row at the same place
    // as its enumerator. The escapement counts tenths of a degree: 900 in rows 10 and 11 turns the
    // two vertical caption fonts to read upwards.
    static constexpr FontRow kFontRows[kScopeFontCount] = {
        {800, "Arial", 0},         {600, "Arial", 0},    {600, "Symbol", 0}, {600, "Arial", 0}, {600, "Symbol", 0},
        {400, "MS Sans Serif", 0}, {400, "Symbol", 0},   {600, "Arial", 0},  {600, "Arial", 0}, {600, "Arial", 0},
        {600, "Arial", 900},       {600, "Symbol", 900}, {600, "Arial", 0}};
    ScopeFonts fonts;
    for (size_t i = 0; i < fonts.size(); ++i)
        fonts[i] = gfx::Font{heights[i], kFontRows[i].weight, kFontRows[i].face, kFontRows[i].escapement};
    return fonts;
}

// The state, device context, fonts and data are kept as references and must outlive the painter,
// so a temporary font set must not be passed here. What a paint may change, such as unit text,
// group indexes and panel colours, is copied into members; the new values go back through m_result
// because the state is const.
ScopePainter::ScopePainter(const ProgramState& state, gfx::Dc& dc, const ScopeFonts& fonts, const ScopeData& data)
    : m_state(state), m_dc(dc), m_fonts(fonts), m_data(data), m_text(m_state.painters.textMetrics),
      m_unitText(m_state.painters.unitDisplayText), m_averagedChannel(m_state.painters.averagedChannel),
      m_triggerTrace(m_state.painters.triggerTrace != 0),
      m_screenColour(m_state.display.scopeColors[kColorObservationScreen]),
      m_meterPanelColour(m_state.display.meterPanelColor), m_groupIndex(m_state.painters.channelGroupIndex),
      m_clearXYPending(m_state.painters.clearXYPending != 0) {}

// The observation screen colour comes from this painter's own copy, because a meter panel may
// replace it during the paint. The other colours are read straight from the state.
gfx::Colour ScopePainter::Colour(ScopeColorIndex index) const {
    return index == kColorObservationScreen ? m_screenColour : m_state.display.scopeColors[static_cast<size_t>(index)];
}

// Clamps twice: the channel to 1 to 5, so that 6 reads the entry of channel 5, and the stored
// group to the valid range, so that the legend can index the group names with the result.
int ScopePainter::GroupIndex(int channel) const {
    return std::clamp(m_groupIndex[static_cast<size_t>(std::clamp(channel, 1, 5) - 1)], 0, kSensorGroupCount - 1);
}

// --- Pens, buffers and text -------------------------------------------------------------------------

void ScopePainter::SetPrinting(const gfx::Font& printFont, const gfx::Font& printSymbolFont, int printerDpiY) {
    m_printing = true;
    m_printFont = printFont;
    m_printSymbolFont = printSymbolFont;
    // A resolution of zero or less is replaced by 600, which keeps font sizes worked out from it
    // positive.
    m_printerDpiY = printerDpiY > 0 ? printerDpiY : 600;
}

// Picks the colour by channel first, then lets the trace family set the printed width and, for
// some families, replace the colour. A painter must therefore set m_family before it asks for a
// pen on paper.
gfx::Pen ScopePainter::ChannelPen(int channel) const {
    gfx::Colour colour;
    switch (channel) {
        case 1: colour = Colour(kColorChannel1); break;
        case 2: colour = Colour(kColorChannel2); break;
        case 3: colour = Colour(kColorChannel3); break;
        case 4: colour = Colour(kColorExtraTrace); break;
        case 5: colour = gfx::Rgb(220, 200, 170); break;
        default: colour = gfx::Rgb(128, 128, 255); break;
    }
    // On screen the family plays no part: the user's colours are used, one pixel wide, or two with
    // thick traces.
    if (!m_printing) return {gfx::PenStyle::Solid, m_state.painters.thickTraces ? 2 : 1, colour};
    switch (m_family) {
        case TraceFamily::ThreeTraces:
        case TraceFamily::FourTraces: {
            // Paper gets colours that print well, and channel 4 the extra-trace colour of a fresh start.
            static constexpr gfx::Colour kPrinted[4] = {gfx::Rgb(0, 255, 0), gfx::Rgb(252, 44, 44), gfx::Rgb(0, 0, 255),
                                                        gfx::Rgb(255, 150, 60)};
            // The range check guards the table of four. Channels 5 and 6 keep the colour chosen in
            // the first switch.
            if (channel >= 1 && channel <= 4) colour = kPrinted[channel - 1];
            return {gfx::PenStyle::Solid, 5, colour};
        }
        case TraceFamily::Meter: {
            // Channels 4 and 5 print in the extra and the fourth further trace colour of a fresh start
            // (g_MeterTraceColors).
            static constexpr gfx::Colour kPrinted[5] = {gfx::Rgb(0, 255, 0), gfx::Rgb(252, 44, 44), gfx::Rgb(0, 0, 255),
                                                        kScopeColorsAtLoad[kColorExtraTrace],
                                                        kFurtherTraceColorsAtLoad[3]};
            if (channel >= 1 && channel <= 5) colour = kPrinted[channel - 1];
            return {gfx::PenStyle::Solid, 5, colour};
        }
        // These families keep the screen colours on paper and change just the width.
        case TraceFamily::TwoTraces:
        case TraceFamily::LoggerOsc:
        case TraceFamily::AAndBOverlap: return {gfx::PenStyle::Solid, 4, colour};
        case TraceFamily::XYAVsB: return {gfx::PenStyle::Solid, 1, colour};
        default: return {gfx::PenStyle::Solid, 5, colour};
    }
}

// Follows ChannelPen on screen, with the same one or two pixels but in yellow. On paper the yellow
// is darkened, since a bright one hardly shows on white, and in the first three families it is 8
// wide against 4 for a channel, so the processed trace stands out from the measured one.
gfx::Pen ScopePainter::ProcessedPen() const {
    if (!m_printing) return {gfx::PenStyle::Solid, m_state.painters.thickTraces ? 2 : 1, kHighlightYellow};
    switch (m_family) {
        case TraceFamily::TwoTraces:
        case TraceFamily::LoggerOsc:
        case TraceFamily::AAndBOverlap: return {gfx::PenStyle::Solid, 8, gfx::Rgb(188, 188, 0)};
        case TraceFamily::Meter: return {gfx::PenStyle::Solid, 5, gfx::Rgb(208, 208, 0)};
        case TraceFamily::XYAVsB: return {gfx::PenStyle::Solid, 1, gfx::Rgb(188, 188, 0)};
        default: return {gfx::PenStyle::Solid, 5, gfx::Rgb(188, 188, 0)};
    }
}

// The grid is grey on paper in every family, and solid rather than dotted in the A against B view.
// On screen it is dotted.
gfx::Pen ScopePainter::GridPen() const {
    if (m_printing) {
        switch (m_family) {
            case TraceFamily::TwoTraces:
            case TraceFamily::LoggerOsc:
            case TraceFamily::AAndBOverlap: return {gfx::PenStyle::Dot, 2, gfx::Rgb(128, 128, 128)};
            case TraceFamily::XYAVsB: return {gfx::PenStyle::Solid, 1, gfx::Rgb(128, 128, 128)};
            default: return {gfx::PenStyle::Dot, 3, gfx::Rgb(128, 128, 128)};
        }
    }
    // In these three families the grid stays at a fixed grey, so the user's grid colour shows only
    // in the others.
    const bool fixedGrey =
        m_family == TraceFamily::TwoTraces || m_family == TraceFamily::TwoStrips || m_family == TraceFamily::Meter;
    return {gfx::PenStyle::Dot, 1, fixedGrey ? gfx::Rgb(108, 108, 108) : Colour(kColorGrid)};
}

// Returns a view into the buffers of m_data, not a copy. Channels 4 and 5 name either a logger
// channel or a processed one, depending on the display mode, so a caller should come through here
// rather than index the buffers itself.
std::span<const int16_t> ScopePainter::ChannelBuffer(int channel) const {
    // The A and B views take channels 4 to 6 from the processed channels CH4 to CH6.
    const bool pairView = m_state.display.displayMode >= DisplayMode::ChannelsAAndBOverlap &&
                          m_state.display.displayMode <= DisplayMode::TitrationXY;
    // The range test relies on the A and B modes being numbered without a gap between its two
    // ends. Channel 5 gives processed[1] here, whatever the switch below would choose.
    if (pairView && channel >= 4 && channel <= 6) return m_data.processed[static_cast<size_t>(channel - 4)];
    switch (channel) {
        case 1:
        case 2:
        case 3: return m_data.channels[static_cast<size_t>(channel - 1)];
        case 4:
            // The single-channel view of channel 4 shows the processed CH4, except with logger
            // variant 5, where channel 4 is read from the measured buffers.
            return m_state.display.displayMode == DisplayMode::Channel4 && m_state.acquisition.loggerVariant != 5
                       ? m_data.processed[0]
                       : m_data.channels[3];
        case 5: return m_state.display.displayMode == DisplayMode::Channel5 ? m_data.processed[1] : m_data.channels[4];
        case 6: return m_data.processed[2];
        // An unknown channel gives an empty buffer, which Source turns into a trace of size 0.
        default: return {};
    }
}

TraceSource ScopePainter::Source(std::span<const int16_t> buffer) const {
    TraceSource source;
    source.buffer = buffer;
    // Never read past what the buffer holds, whatever the counts say.
    source.size = std::min<int>(m_data.displaySampleCount, static_cast<int>(buffer.size()));
    // The size has to be settled first because it is the upper limit here. With 10000 samples to
    // display, a buffer of 8000 and 9000 acquired, size and acquired both become 8000. The display
    // count must not be negative, as clamp needs its lower limit to be no greater than its upper
    // one.
    source.acquired = std::clamp(m_data.acquiredSampleCount, 0, source.size);
    return source;
}

// Sets every text attribute before drawing, so the result does not depend on what was drawn
// earlier. The settings stay selected afterwards, and the caption methods rely on that: they
// change just the font and the alignment before adding a unit.
void ScopePainter::WriteText(int x, int y, const std::string& text, gfx::Colour colour, unsigned align,
                             ScopeFontIndex font, gfx::Colour background) {
    // Opaque mode fills the cells behind the characters, so text redrawn at the same place covers
    // what was under it.
    m_dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    m_dc.SetBackgroundColour(background);
    m_dc.SelectFont(m_fonts[font]);
    m_dc.SetTextColour(colour);
    m_dc.SetTextAlign(align);
    m_dc.TextOut(x, y, text);
}

// Measures whichever font is selected at the time, so it has to follow the SelectFont it is meant
// for. The metrics are also copied to the result, from which the next paint starts.
void ScopePainter::MeasureText() {
    const gfx::Size size = m_dc.GetTextExtent("x");
    m_text.height = m_dc.GetTextExtent("Ag").cy;
    m_text.averageWidth = size.cx;
    m_result.textMetrics = m_text;
}

// A unit that begins with "<" is meant for the Symbol font: "<mW" becomes "mW" and the method
// returns true. It draws nothing; the caller writes m_unitText while the font chosen here is still
// selected.
bool ScopePainter::SelectUnitFont(const std::string& unit, bool rotated) {
    if (!unit.empty() && unit[0] == '<') {
        // Drops the marker and keeps at most 11 characters. A unit of "<" alone gives an empty
        // text without an error, as a start position equal to the length is allowed.
        m_unitText = unit.substr(1, 11);
        m_result.unitText = m_unitText;
        // On paper the given print font is used for both directions, so the rotated flag matters
        // on screen only.
        m_dc.SelectFont(m_printing ? m_printSymbolFont
                                   : m_fonts[rotated ? kFontCaptionVerticalSymbol : kFontTextSymbol]);
        return true;
    }
    m_unitText = unit;
    m_result.unitText = m_unitText;
    m_dc.SelectFont(m_printing ? m_printFont : m_fonts[rotated ? kFontCaptionVertical : kFontText]);
    return false;
}

// Both ends must be extreme, or the step small. From 20000 down to 0 in steps of 2000 the small
// font is needed; from 20000 down to 500 in the same steps it is not; from 1 down to -1 in steps
// of 0.005 the step alone decides.
bool AxisNeedsSmallFont(double top, double bottom, double step) {
    const bool topExtreme = top <= -10000 || top >= 10000 || (top > -0.001 && top < 0.001);
    const bool bottomExtreme = bottom < -10000 || bottom > 10000 || (bottom > -0.001 && bottom < 0.001);
    return (topExtreme && bottomExtreme) || step < 0.0099;
}

// When it returns false the font is left as it was, so the caller must already have selected the
// normal axis font.
bool ScopePainter::PickAxisFont(double top, double bottom, double step) {
    if (AxisNeedsSmallFont(top, bottom, step)) {
        m_dc.SelectFont(m_fonts[kFontAxisSmall]);
        return true;
    }
    return false;
}

// The text takes its colour from WriteText; the pen has no effect on it and simply stays selected
// for lines drawn later.
void ScopePainter::DrawCaptionText(int x, int y, const std::string& text) {
    m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(255, 255, 255)});
    WriteText(x, y, text, Colour(kColorText), gfx::TA_CENTER, kFontBanner, Colour(kColorBackground));
}
void ScopePainter::DrawHighlightText(int x, int y, const std::string& text) {
    m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(255, 255, 255)});
    WriteText(x, y, text, kHighlightYellow, gfx::TA_CENTER, kFontBanner, Colour(kColorBackground));
}
void ScopePainter::DrawBlueText(int x, int y, const std::string& text) {
    m_dc.SelectPen({gfx::PenStyle::Solid, 1, Colour(kColorChannel1)});
    WriteText(x, y, text, kCaptionBlue, gfx::TA_CENTER, kFontBanner, Colour(kColorBackground));
}
// Uses kFontText, unlike the three methods above with their banner font. DrawLinkBanner sizes the
// band it clears by that font, so the two must change together.
void ScopePainter::DrawRedText(int x, int y, const std::string& text) {
    m_dc.SelectPen({gfx::PenStyle::Solid, 1, Colour(kColorChannel1)});
    WriteText(x, y, text, kAlarmRed, gfx::TA_CENTER, kFontText, Colour(kColorBackground));
}

void ScopePainter::DrawXCaption(int x, int y, const std::string& caption) {
    m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(255, 255, 255)});
    const gfx::Colour background = Colour(kColorBackground);
    // The X-Y views' abscissa is a channel: its unit follows the caption.
    const int mode = m_state.display.displayMode;
    // Finds the channel along x: in the view of channel 1 against 2 that is channel 2, and the
    // other way round in its counterpart. Zero means that the axis is not a channel and the
    // caption stands alone.
    const int abscissa = mode == DisplayMode::Channel1VsChannel2   ? 2
                         : mode == DisplayMode::Channel2VsChannel1 ? 1
                         : mode == DisplayMode::ChannelAVsB || mode == DisplayMode::TitrationXY
                             ? m_state.painters.channelA
                             : 0;
    if (abscissa != 0) {
        // The caption ends at x and the unit starts there, so the two join without either being
        // measured. They are separate calls because the unit may need the Symbol font.
        WriteText(x, y, caption, Colour(kColorText), gfx::TA_RIGHT, kFontCaption, background);
        SelectUnitFont(SensorUnit(m_state, abscissa));
        m_dc.SetTextAlign(gfx::TA_LEFT);
        m_dc.TextOut(x, y, "( " + m_unitText + " )");
        return;
    }
    WriteText(x, y, caption, Colour(kColorText), gfx::TA_CENTER, kFontCaption, background);
}

// Works like the X caption turned by 90 degrees: the label runs upwards and ends at y, and the
// unit carries on above it from the same point.
void ScopePainter::DrawYCaption(int channel, int x, int y, const std::string& label) {
    m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(255, 255, 255)});
    WriteText(x, y, label, Colour(kColorText), gfx::TA_RIGHT, kFontCaptionVertical, Colour(kColorBackground));
    SelectUnitFont(SensorUnit(m_state, channel), true);
    m_dc.SetTextAlign(gfx::TA_LEFT);
    m_dc.TextOut(x, y, "(" + m_unitText + ")");
}

void ScopePainter::ClearPlotArea(int left, int top, int width, int height) {
    // The extra pixel takes in the column at left + width and the row at top + height, since a
    // filled rectangle leaves out its right and bottom edges.
    m_dc.FillSolidRect({left, top, left + width + 1, top + height + 1}, Colour(kColorObservationScreen));
    // The frame lies two pixels outside the plot, so it does not cover traces at the border.
    // Logger oscilloscope mode goes without it.
    if (!m_state.acquisition.loggerOscMode)
        DrawBevelFrame(m_dc, m_state.painters.threeDEffect != 0, Colour(kColorInnerRect), left - 2, top - 2,
                       left + width + 2, top + height + 2, true);
}

// Draws a cross with arms of 5 pixels, shortened where they would cross the plot's edge.
void ScopePainter::DrawMeasurementMark(int x, int y) {
    m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(0, 0, 0)});
    const int W = m_state.display.drawingArea.width, H = m_state.display.drawingArea.height,
              L = m_state.display.drawingArea.left;
    const int left = Trunc(L + 0.15 * W), right = Trunc(L + 0.15 * W + m_state.display.plotRect.width);
    const int top = Trunc(0.15 * H), bottom = Trunc(0.15 * H + m_state.display.plotRect.height);
    const bool inside = x >= left && x <= right && y >= top && y <= bottom;
    int x1 = x - 5, x2 = x + 5, y1 = y - 5, y2 = y + 5;
    // Arms are shortened only for a point inside the plot; one outside gets the full cross. With
    // the left edge at 100 and x at 103, the left arm starts at 100 instead of 98.
    if (inside) {
        if (x - left < 6) x1 = left;
        if (right - x < 5) x2 = right;
        if (y - top < 6) y1 = top;
        if (bottom - y < 5) y2 = bottom;
    }
    m_dc.MoveTo(x1, y);
    m_dc.LineTo(x2, y);
    m_dc.MoveTo(x, y1);
    m_dc.LineTo(x, y2);
}

// --- Banner and legend ------------------------------------------------------------------------------

void ScopePainter::ShowSettingsFileBanner(const std::string& fileName, bool saved) {
    // The whole picture is painted first, because painting it later would cover the banner.
    PaintBackground();
    PaintScope();
    const int H = m_state.display.drawingArea.height, W = m_state.display.drawingArea.width,
              L = m_state.display.drawingArea.left;
    const PlotRect& p = m_state.display.plotRect;
    const std::string name = "< " + fileName + " >";
    const std::string first = saved ? "All current settings saved in" : "Quick settings loaded from";
    m_dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    m_dc.SelectFont(m_fonts[kFontBanner]);
    m_dc.SetTextColour(kBannerBlue);
    m_dc.SetTextAlign(gfx::TA_CENTER);
    m_dc.SetBackgroundColour(Colour(kColorObservationScreen));
    const int mode = m_state.display.displayMode;
    // With several plots on the screen the banner goes to the lower right part, centred at three
    // quarters of the width, in the smaller text font.
    if (mode == DisplayMode::MultiScope) {
        m_dc.SelectFont(m_fonts[kFontText]);
        m_dc.TextOut(Trunc(p.left + 0.75 * p.width), Trunc(p.top + 0.55 * p.height), first);
        m_dc.TextOut(Trunc(p.left + 0.75 * p.width), Trunc(p.top + 0.6 * p.height), name);
    } else if (mode == DisplayMode::DigitalMeters) {
        m_dc.SelectFont(m_fonts[kFontText]);
        m_dc.TextOut(p.left + p.width / 2, Trunc(0.14 * H), first + "  " + name);
    } else if (mode == DisplayMode::LoggerMeterPanel && saved) {
        m_dc.SelectFont(m_fonts[kFontText]);
    } else {
        const int x = saved ? p.left + p.width / 2 : Trunc(L + 0.15 * W + p.width / 2);
        m_dc.TextOut(x, Trunc(0.2 * H), first);
        m_dc.TextOut(x, Trunc(0.25 * H), name);
    }
}

void ScopePainter::DrawLegendLine() {
    const int W = m_state.display.drawingArea.width, H = m_state.display.drawingArea.height,
              L = m_state.display.drawingArea.left, M = m_state.display.drawingArea.menuHeight;
    // Inputs other than the USB logger have fixed groups. They must be set before the rows are
    // built, since GroupIndex reads them, and they are reported in the result for the view to
    // keep.
    if (m_state.acquisition.inputType != InputType::UsbLogger) {
        for (size_t c = 0; c < 3; ++c) m_groupIndex[c] = 1;
        m_groupIndex[3] = m_groupIndex[4] = m_state.acquisition.loggerVariant == 5 ? 1 : 11;
        m_result.channelGroupIndex = m_groupIndex;
    }
    // The trailing blanks are part of the row and count in the width that LegendBlockTop measures.
    auto line = [this](const char* tag, int channel) {
        const int group = GroupIndex(channel);
        return Format("%s: [%s] - %s", tag, m_state.sensors.sensorGroupName[static_cast<size_t>(group)].c_str(),
                      GetChannelName(m_state, channel).c_str()) +
               Spaces(17);
    };
    // Rows not filled below stay empty strings and draw nothing, so the drawing code need not know
    // how many channels there are.
    std::array<std::string, 5> lines;
    if (m_state.acquisition.analysisMode != 0) {
        lines = {"Data Analysis Mode              ", Spaces(32), Spaces(32), Spaces(32), Spaces(32)};
    } else {
        lines[0] = line("CH1", 1);
        if (m_state.acquisition.inputType == InputType::LineInput ||
            m_state.acquisition.inputType == InputType::GeneratorDirect ||
            m_state.acquisition.inputType == InputType::UsbLogger)
            lines[1] = line("CH2", 2);
        if (m_state.acquisition.inputType == InputType::UsbLogger) {
            // Variant 5 has four rows, variant 4 stops after CH2, and the other variants show
            // three.
            if (m_state.acquisition.loggerVariant == 5) {
                lines[2] = line("CH3", 3);
                lines[3] = line(m_state.painters.ch4Internal == 1 ? "Internal" : "CH4", 4);
            } else if (m_state.acquisition.loggerVariant != 4) {
                lines[2] = line("CH3", 3);
            }
        }
    }
    // The top depends on the widest row, so the texts must be complete before this call.
    const int x0 = Trunc(L + 0.01 * W), y0 = LegendBlockTop(lines);
    // Clearing comes before the early return below, so the display modes without a legend still
    // lose the rows of an earlier one.
    m_dc.FillSolidRect({x0, y0, x0 + 340, y0 + 85}, Colour(kColorBackground));
    m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(255, 255, 255)});
    m_dc.SetTextColour(m_state.acquisition.analysisMode != 0 ? kHighlightYellow : Colour(kColorText));
    m_dc.SetTextAlign(gfx::TA_LEFT);
    const int mode = m_state.display.displayMode;
    if (mode == DisplayMode::MultiScope || mode == DisplayMode::DigitalMeters ||
        mode == DisplayMode::LoggerMultiScope || mode == DisplayMode::LoggerDigitalMeters ||
        mode == DisplayMode::LoggerMeterPanel)
        return;
    const int K = m_fonts[kFontCaption].height;
    m_dc.SetBackgroundColour(Colour(kColorBackground));
    // With separate time bases the first three rows are joined into one line of small text near
    // the bottom edge.
    if (m_state.painters.separateTimeBase) {
        m_dc.SelectFont(m_fonts[kFontAxisSmall]);
        m_dc.TextOut(Trunc(L + 0.001 * W) + 2 * K, Trunc(M + 0.94 * H), lines[0] + " " + lines[1] + " " + lines[2]);
        return;
    }
    m_dc.SelectFont(m_fonts[kFontText]);
    const bool analysis = m_state.acquisition.analysisMode != 0;
    auto colourOf = [&](gfx::Colour c) { return analysis ? kHighlightYellow : c; };
    // Loggers of kind 99 get tighter rows. With K at 16, rows two to four start 14, 28 and 43
    // pixels below the first instead of 16, 32 and 48.
    const double spacing = m_data.loggerType99 ? 0.9 : 1.0;
    m_dc.SetTextColour(colourOf(Colour(kColorChannel1)));
    m_dc.TextOut(x0, y0, lines[0]);
    m_dc.SetTextColour(colourOf(Colour(kColorChannel2)));
    m_dc.TextOut(x0, Trunc(y0 + spacing * K), lines[1]);
    m_dc.SetTextColour(colourOf(Colour(kColorChannel3)));
    m_dc.TextOut(x0, Trunc(y0 + 2 * spacing * K), lines[2]);
    if (m_state.acquisition.usbInput != 0) {
        m_dc.SetTextColour(colourOf(Colour(kColorExtraTrace)));
        m_dc.TextOut(x0, Trunc(y0 + 3 * spacing * K), lines[3]);
        if (m_state.acquisition.loggerVariant != 5) {
            // The same fixed colour as ChannelPen gives channel 5 on screen; keep the two equal so
            // that legend and trace match.
            m_dc.SetTextColour(colourOf(gfx::Rgb(220, 200, 170)));
            m_dc.TextOut(x0, y0 + 4 * K, lines[4]);
        }
    }
}

// Takes the lower of two places, then moves the block below the X caption if they would collide.
// With H 600, M 20, a plot 420 high and S 16, the first place is 530 and the labels end at 533, so
// the top becomes 534.
int ScopePainter::LegendBlockTop(const std::array<std::string, 5>& lines) {
    const int W = m_state.display.drawingArea.width, H = m_state.display.drawingArea.height,
              L = m_state.display.drawingArea.left, M = m_state.display.drawingArea.menuHeight;
    const int S = m_fonts[kFontText].height, K = m_fonts[kFontCaption].height;
    // At 0.85 H below the menu height, but never on the time axis's labels: with a small menu height
    // (0 where the system gives none) 0.85 H lies on them.
    const int labelsBottom = TimeAxisY() + 7 + S;
    int top = std::max(Trunc(M + 0.85 * H), labelsBottom + 1);
    // Rows that would reach the X caption under the plot's middle (1.5 S or 1.8 S under the plot) go
    // below it, where the block still fits in the drawing area.
    m_dc.SelectFont(m_fonts[kFontText]);
    // Text widths depend on the selected font, hence the change of font before each measurement.
    // The caption font is still selected on return, so callers must select their own.
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, m_dc.GetTextExtent(line).cx);
    // The fifth row starts 4 K below the top and is S high, so room is kept for five rows even
    // when fewer are filled.
    const int rowsBottom = top + 4 * K + S;
    m_dc.SelectFont(m_fonts[kFontCaption]);
    const int captionLeft =
        Trunc(L + 0.15 * W) + m_state.display.plotRect.width / 2 - m_dc.GetTextExtent("Time (min)").cx / 2;
    const int captionTop = M + TimeAxisY() + Trunc(1.5 * S), captionBottom = M + TimeAxisY() + Trunc(1.8 * S) + K;
    // The two overlap only if the widest row reaches past the caption's left end and their
    // vertical ranges cross as well.
    const bool meets = Trunc(L + 0.01 * W) + widest > captionLeft && top < captionBottom && rowsBottom > captionTop;
    // With the numbers above and K at 18 the caption ends at 576. A block starting at 577 would
    // end at 665, past the area's end at 620, so the top stays at 534.
    if (meets && captionBottom + 1 + 4 * K + S <= M + H) top = captionBottom + 1;
    return top;
}

// Adds before truncating: a height of 601 with a plot of 420 gives 90.15 + 420, hence 510. The
// legend block and the status line both take their place from this value.
int ScopePainter::TimeAxisY() const {
    return Trunc(static_cast<float>(0.15f * m_state.display.drawingArea.height) + m_state.display.plotRect.height);
}

void ScopePainter::DrawLinkBanner(const std::string& text) {
    // Between the device title (0.03 H) and the mode title (0.1 H), over the plot's middle. The band is
    // cleared first: a shorter text of blanks, centred, would leave the ends of a longer one.
    const PlotRect& p = m_state.display.plotRect;
    const int y = Trunc(0.065 * m_state.display.drawingArea.height);
    m_dc.FillSolidRect({p.left, y, p.left + p.width, y + m_fonts[kFontText].height + 1}, Colour(kColorBackground));
    DrawRedText(p.left + p.width / 2, y, text);
}

void ScopePainter::DrawLinkStatusLine(const std::string& text) {
    // Under the plot, below the lowest place of the X caption (3.2 S, with stacked time axes), ending at
    // the plot's right edge: clear of the time labels, the caption and the legend block on the left.
    const PlotRect& p = m_state.display.plotRect;
    const int S = m_fonts[kFontText].height;
    // The second limit keeps the full text height inside the drawing area. With M 20, H 600, S 16,
    // K 18 and the axis at 510, the first gives 601 and the second 603, so 601 is used; a plot 10
    // pixels taller would give 611 and be held at 603.
    const int y = std::min(m_state.display.drawingArea.menuHeight + TimeAxisY() + Trunc(3.2 * S) +
                               m_fonts[kFontCaption].height + 2,
                           m_state.display.drawingArea.menuHeight + m_state.display.drawingArea.height - S - 1);
    m_dc.SelectPen({gfx::PenStyle::Solid, 1, Colour(kColorChannel1)});
    WriteText(p.left + p.width, y, text, kHighlightYellow, gfx::TA_RIGHT, kFontText, Colour(kColorBackground));
}
