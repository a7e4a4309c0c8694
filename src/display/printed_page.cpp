// The one printed page: its geometry and printer fonts, the print routines (frame, marks, captions, axis
// numbers, readouts, comments) and the page itself, drawn through the scope painters on a gfx::Dc.
#include "display/printed_page.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "display/number_format.h"
#include "sensors/channel_quantity.h"
#include "state/acquisition_setup.h"
#include "state/display_mode.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

constexpr gfx::Colour kBlack = gfx::Rgb(0, 0, 0);
constexpr gfx::Pen kBlackPen{gfx::PenStyle::Solid, 1, kBlack};

// Text beyond 511 characters is cut off. The arguments go through a C argument list, so strings
// have to be passed as c_str().
std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Drops the fraction toward zero, so paper positions are cut, not rounded.
int Trunc(double v) { return static_cast<int>(v); }

// Channels count from 1. A channel outside 1 to 6 or an unknown sensor code gives code 0, so the
// catalogue lookups of unit and decimals stay in range.
int SensorOf(const ProgramState& state, int channel) {
    if (channel < 1 || channel > 6) return 0;
    const int code = state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
    return code >= 0 && code < kSensorCodeCount ? code : 0;
}
// The reference points into the state's catalogue, so it holds as long as that entry is left
// alone.
const std::string& UnitOf(const ProgramState& state, int channel) {
    return state.sensors.sensorUnit[static_cast<size_t>(SensorOf(state, channel))];
}
// Gives 0 for a channel outside 1 to 6, which lets callers pass a channel number from the state
// without checking it first.
float Span(const ProgramState& state, int channel) {
    return channel >= 1 && channel <= 6 ? state.display.channelTimeSpan[static_cast<size_t>(channel - 1)] : 0;
}
float Start(const ProgramState& state, int channel) {
    return channel >= 1 && channel <= 6 ? state.painters.channelStartSample[static_cast<size_t>(channel - 1)] : 0;
}
double Step(const ProgramState& state, int channel) { return ChannelAmpStepValue(state, channel); }
// The axis reaches eight steps to both sides of the centre: centre 0 and step 0.5 give -4 to 4.
// The number routines divide these 16 steps into eight parts of two.
double Bottom(const ProgramState& state, int channel) {
    return ChannelCentreValue(state, channel) - 8 * Step(state, channel);
}
double Top(const ProgramState& state, int channel) {
    return ChannelCentreValue(state, channel) + 8 * Step(state, channel);
}

bool TwoStripView(int mode) {
    return mode == DisplayMode::DualSeparate || mode == DisplayMode::OriginalAndProcessedSeparate;
}

// A value in the format the axis numbers use for it: whole, halves or tenths, else two decimals.
const char* AxisNumberFormat(double value) {
    return IsWholeNumber(value) ? "   %.0f   " : IsWholeNumber(value * 10) ? "   %.1f   " : "   %.2f   ";
}

// Sensor codes whose readout has a second line (a frequency or heart rate).
bool HasRateLine(int code) {
    static constexpr int kCodes[] = {51, 52, 53, 55, 56, 61, 62, 65, 66, 67, 68,  69,  70, 71,
                                     82, 83, 89, 90, 91, 92, 93, 94, 97, 98, 572, 573, 575};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

}  // namespace

PrintFonts MakePrintFonts(int logPixelsY) {
    auto font = [&](int points, const char* face, int weight, int escapement) {
        gfx::Font f;
        // A point is 1/72 inch, so 10 points at 600 dots per inch become 83 units and 18 points
        // become 150.
        f.height = points * logPixelsY / 72;
        f.weight = weight;
        f.face = face;
        f.escapement = escapement;
        f.characterHeight = true;
        return f;
    };
    // The order has to match the members of PrintFonts. An escapement of 900 is in tenths of a
    // degree and turns the text upright for the captions beside the plot.
    return {font(18, "Arial", 400, 0), font(10, "Arial", 400, 0), font(10, "Symbol", 400, 0),
            font(10, "Arial", 300, 900), font(10, "Symbol", 300, 900)};
}

// Lays out the page in device units, with margins as shares of the paper. For 4960 by 7016 this
// gives PW 3470, PH 5608, PL 740 and PT 2104.
PageGeometry ComputePageGeometry(int width, int height) {
    PageGeometry g;
    g.W = width;
    g.H = height;
    const int pw = Trunc(width - 2 * (0.15 * width));
    const int ph = Trunc(height - 2 * (0.1 * height));
    // The width is cut to a multiple of 10 because the time axis has ten divisions, which then
    // fall on whole units.
    g.PW = pw - pw % 10;
    // The plot uses half of PH, so a multiple of 8 keeps that half and its two equal strips whole.
    g.PH = ph - ph % 8;
    g.PL = Trunc(0.15 * width / 10) * 10;
    g.PT = Trunc(0.3 * height / 8) * 8;
    return g;
}

// The X-Y modes measure their width by width16. Using the other width there would shift marks and
// selections against the printed plot.
ScreenPlot CurrentScreenPlot(const ProgramState& state) {
    const int mode = state.display.displayMode;
    const bool xy = mode == DisplayMode::Channel1VsChannel2 || mode == DisplayMode::Channel2VsChannel1 ||
                    mode == DisplayMode::ChannelAVsB || mode == DisplayMode::TitrationXY;
    return {state.display.plotRect.left, state.display.plotRect.top,
            xy ? state.display.plotRect.width16 : state.display.plotRect.width, state.display.plotRect.height};
}

gfx::Point MapScreenToPaper(const ScreenPlot& screen, const PageGeometry& page, double x, double y) {
    // Without a screen plot there is no scale to divide by, so points fall on the upper left
    // corner.
    if (screen.width <= 0 || screen.height <= 0) return {page.PL, page.PT};
    // Screen x 400 in a plot at 100 that is 600 wide, with PW 3470 and PL 740, gives 300 x 3470 /
    // 600 + 740 = 2475. The product is formed in 64 bits so that a large page cannot overflow it.
    const long long px = (static_cast<long long>(x) - screen.left) * page.PW / screen.width + page.PL;
    // The factor 0.5 belongs to the plot height of PH / 2: screen y 250 in a plot at 50 that is
    // 400 high gives 1402 + PT.
    const int py = Trunc((y - screen.top) * page.PH * 0.5 / screen.height + page.PT);
    return {static_cast<int>(px), py};
}

// The scope painter that draws the screen also draws the plot here, on the printer's drawing
// context. It is created with screen fonts and then told the page's fonts and resolution.
PagePrinter::PagePrinter(const ProgramState& state, gfx::Dc& dc, const PrintFonts& fonts, const ScopeData& data,
                         int logPixelsY)
    : m_state(state), m_dc(dc), m_fonts(fonts), m_data(data), m_screenFonts(MakeScopeFonts(1024)),
      m_painter(state, dc, m_screenFonts, data) {
    m_painter.SetPrinting(fonts.text, fonts.symbol, logPixelsY);
}

// Selects the font and renews m_text together. Row spacing and mark sizes come from m_text, so
// this has to run before a routine that reads it.
void PagePrinter::SelectTextFont() {
    m_dc.SelectFont(m_fonts.text);
    m_text = m_dc.GetTextMetrics();
}

void PagePrinter::SelectUnitFont(const std::string& unit, bool rotated) {
    // A leading '<' marks a unit meant for the symbol font: "<W" is written as W, which that font
    // shows as an omega. At most 11 characters follow the mark.
    const bool symbol = !unit.empty() && unit[0] == '<';
    // The text stays in m_unitText for the caller to write, because this method selects the font
    // but draws nothing.
    m_unitText = symbol ? unit.substr(1, 11) : unit;
    if (symbol)
        m_dc.SelectFont(rotated ? m_fonts.rotatedSymbol : m_fonts.symbol);
    else
        m_dc.SelectFont(rotated ? m_fonts.rotated : m_fonts.text);
}

// The alignment stays set after the call, so a direct TextOut that follows is placed by it too.
void PagePrinter::WriteLine(int x, int y, unsigned align, const std::string& text) {
    m_dc.SetTextAlign(align);
    m_dc.TextOut(x, y, text);
}

// --- Print routines ---------------------------------------------------------------------------------

void PagePrinter::PrintFrameBox(float x, float y, float width, float height) {
    m_dc.SelectPen(kBlackPen);
    m_dc.MoveTo(Trunc(x), Trunc(y));
    // Position and size are added before the fraction is dropped, so the far edges do not lose a
    // unit twice.
    m_dc.LineTo(Trunc(x), Trunc(y + height));
    m_dc.LineTo(Trunc(x + width), Trunc(y + height));
    m_dc.LineTo(Trunc(x + width), Trunc(y));
    m_dc.LineTo(Trunc(x), Trunc(y));
}

void PagePrinter::PrintPointMark(int x, int y) {
    // The arm length comes from m_text, so SelectTextFont must have run before.
    const int w = m_text.averageWidth;
    m_dc.SelectPen(kBlackPen);
    // The twelve corners of a hollow plus, 14 units thick; the last point repeats the first to
    // close the outline.
    m_dc.Polyline({{x - w, y - 7},
                   {x - 7, y - 7},
                   {x - 7, y - w},
                   {x + 7, y - w},
                   {x + 7, y - 7},
                   {x + w, y - 7},
                   {x + w, y + 7},
                   {x + 7, y + 7},
                   {x + 7, y + w},
                   {x - 7, y + w},
                   {x - 7, y + 7},
                   {x - w, y + 7},
                   {x - w, y - 7}});
}

void PagePrinter::PrintHeaderLine(float x, float y, const std::string& text) {
    m_dc.SelectPen(kBlackPen);
    SelectTextFont();
    // Two text heights below the given y leaves room for the row of axis numbers between the frame
    // and this line.
    WriteLine(Trunc(x), Trunc(y) + 2 * m_text.height, gfx::TA_CENTER, text);
}

void PagePrinter::PrintChannelLabels(int channel, float x, float y, const std::string& caption) {
    m_dc.SelectPen(kBlackPen);
    const int w = m_dc.GetTextMetrics().averageWidth;
    m_dc.SelectFont(m_fonts.rotated);
    // Rotated text runs upward, so right alignment makes the caption end at y. The unit then
    // starts a little above it, which lets the two use different fonts.
    WriteLine(Trunc(x - 11 * w), Trunc(y), gfx::TA_RIGHT, caption + " ");
    SelectUnitFont(UnitOf(m_state, channel), true);
    WriteLine(Trunc(x - 11 * w), Trunc(y - 2 * w), gfx::TA_LEFT, "(" + m_unitText + ")");
    // The centred alignment and the upright font remain selected afterwards, so routines that
    // write next choose their own.
    m_dc.SelectFont(m_fonts.rotated);
    m_dc.SetTextAlign(gfx::TA_CENTER);
}

void PagePrinter::PrintGraphComments(const std::vector<PrintComment>& comments, int screenLeft, int screenTop,
                                     int pageLeft, int pageTop, int pageWidth, int pageHeight) {
    SelectTextFont();
    // The scale comes from the screen plot; at least 1 avoids a division by zero before a plot has
    // been laid out.
    const int screenWidth = std::max(1, m_state.display.plotRect.width),
              screenHeight = std::max(1, m_state.display.plotRect.height);
    for (const PrintComment& comment : comments) {
        // A comment belongs to the display mode it was made in, since its position would mean
        // nothing on another plot.
        if (comment.displayMode != m_state.display.displayMode) continue;
        const int ax = Trunc((comment.anchorX - screenLeft) * pageWidth / screenWidth + pageLeft);
        const int ay = Trunc((comment.anchorY - screenTop) * pageHeight * 0.5 / screenHeight + pageTop);
        const int bl =
            pageLeft + static_cast<int>(static_cast<long long>(comment.boxLeft - screenLeft) * pageWidth / screenWidth);
        // The width is estimated, not measured: 20 characters with an average width of 40 give 1.1
        // x 20 x 40 = 880. It serves to place the connecting line.
        const int br = Trunc(bl + 1.1 * static_cast<double>(comment.text.size()) * m_text.averageWidth);
        const int bb = Trunc((comment.boxBottom - screenTop) * pageHeight * 0.5 / screenHeight + pageTop);
        const int bt = bb - m_text.height;
        m_dc.SelectPen(kBlackPen);
        // The dot is drawn before the test below, so a comment with hidden text still shows where
        // it is anchored.
        m_dc.Ellipse({ax - 40, ay - 40, ax + 40, ay + 40}, kBlack);
        if (!comment.showText) continue;
        m_dc.MoveTo(ax, ay);
        // The line goes to the corner facing the anchor: to the left side when the middle of the
        // box lies at or right of the anchor, and to the bottom when the middle lies at or above
        // it.
        m_dc.LineTo(bl >= ax - (br - bl) / 2 ? bl : br, bb <= ay + (bb - bt) / 2 ? bb : bt);
        // Transparent text leaves the traces behind it visible; the mode is put back to opaque
        // after the lines.
        m_dc.SetBackgroundMode(gfx::BackgroundMode::Transparent);
        m_dc.SetTextAlign(gfx::TA_LEFT);
        // A comment of several lines prints them one under the other, as the screen shows it.
        const auto lines = gfx::WrapTextLines(comment.text, 1 << 30, [](std::string_view) { return 0; });
        for (size_t k = 0; k < lines.size(); ++k)
            m_dc.TextOut(bl + 10, bt + static_cast<int>(k) * m_text.height, lines[k]);
        m_dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    }
}

void PagePrinter::PrintTimeAxisNumbers(float firstSample, float x0, float y, float width, float span) {
    m_dc.SelectPen(kBlackPen);
    SelectTextFont();
    m_dc.SetTextAlign(gfx::TA_CENTER);
    const int row = Trunc(y) + 32;
    const double dx = width * 0.1;
    if (m_state.document.manualSampling) {
        // The numbers are point indexes in steps that grow with the count: 25 points give step 3
        // and the row 0, 3, 6 up to 30.
        const int s = 1 + m_state.document.manualPointCount / 10;
        // The extra 10 units keep the number at the right edge when the sum of the tenths comes
        // out slightly above the width.
        for (int k = 0; k * dx <= width + 10; ++k) m_dc.TextOut(Trunc(x0 + k * dx), row, Format("   %d   ", k * s));
        return;
    }
    // A rate of 0 would divide by zero; 1 makes a sample count as one second.
    const double rate = m_data.storedSampleRate > 0 ? m_data.storedSampleRate : 1.0;
    // Samples become seconds, then milliseconds, then the unit of the time base: sample 500 at
    // 1000 per second is 0.5 where the unit is 1000 ms.
    const double v0 = firstSample / rate * 1000 / DurationUnitMs(m_state.acquisition.timeBaseIndex);
    const double dv = span * 0.1;
    // Large start values with small steps need many characters. From 1200 with a tenth of 0.5,
    // every second number is printed: 1200.00, 1201.00 and so on.
    const bool crowded = dv < 0.9 && v0 > 1000;
    for (int k = 0; k * dx <= width + 10; ++k) {
        if (crowded && k % 2 == 1) continue;
        const double value = v0 + k * dv;
        m_dc.TextOut(Trunc(x0 + k * dx), row, Format(crowded ? "   %.2f   " : AxisNumberFormat(value), value));
    }
}

void PagePrinter::PrintXYAxisNumbers(int channel, float x0, float y, float width) {
    m_dc.SelectPen(kBlackPen);
    SelectTextFont();
    m_dc.SetTextAlign(gfx::TA_CENTER);
    const int row = Trunc(y) + 13 + 7;
    // The axis starts at the lower limit of the channel's range and moves two steps per eighth of
    // the width, which gives nine numbers.
    const double v0 = Bottom(m_state, channel), step = Step(m_state, channel);
    // The same rule as on the time axis: long numbers with small steps print at every second
    // division.
    const bool crowded = step < 0.9 && v0 > 1000;
    for (int k = 0; k * width / 8 <= width + 10; ++k) {
        if (crowded && k % 2 == 1) continue;
        const double value = v0 + k * 2 * step;
        m_dc.TextOut(Trunc(x0 + k * width / 8), row, Format(crowded ? "   %.2f   " : AxisNumberFormat(value), value));
    }
}

void PagePrinter::PrintYAxisNumbers(int channel, float x, float y, float height, gfx::Colour colour) {
    m_dc.SelectPen(kBlackPen);
    SelectTextFont();
    m_dc.SetTextAlign(gfx::TA_CENTER);
    // In this mode several number columns stand side by side, and the colour ties each to its
    // trace. Black is restored at the end, because the colour stays set for later text.
    const bool coloured = m_state.display.displayMode == DisplayMode::FiveChannelsOverlap;
    if (coloured) m_dc.SetTextColour(colour);
    const double bottom = Bottom(m_state, channel), step = Step(m_state, channel);
    for (int k = 0; k <= 8; ++k) {
        double value = bottom + 2 * k * step;
        // Adding steps to a negative bottom can leave a remainder such as 1e-17 at the zero line,
        // which %g would print in full.
        if (value > -1e-8 && value < 1e-8) value = 0;
        // The given y is the lower edge, so numbers climb by an eighth of the height; half a text
        // height centres them on their division.
        m_dc.TextOut(Trunc(x - 4 * m_text.averageWidth), Trunc(y - m_text.height / 2 - k * height / 8),
                     Format("%g", value));
    }
    if (coloured) m_dc.SetTextColour(kBlack);
}

void PagePrinter::PrintStripYAxisNumbers(int channel, float x, float y, float height) {
    m_dc.SelectPen(kBlackPen);
    SelectTextFont();
    m_dc.SetTextAlign(gfx::TA_CENTER);
    const double bottom = Bottom(m_state, channel), step = Step(m_state, channel);
    // Ranges that AxisNeedsSmallFont reports get three significant digits; the others use the
    // sensor's own decimals.
    const bool extreme = AxisNeedsSmallFont(Top(m_state, channel), bottom, 2 * step);
    // Builds a format at run time: two decimals give "%.2f". The limit of 0 to 9 keeps the
    // precision to a single digit.
    const std::string fixed = Format(
        "%%.%df", std::clamp(m_state.sensors.sensorDecimals[static_cast<size_t>(SensorOf(m_state, channel))], 0, 9));
    // The numbers at both ends are left out, since the lower end of one strip is the upper end of
    // the next and they would overprint.
    for (int k = 1; k < 8; ++k) {
        const double value = bottom + 2 * k * step;
        std::string text = Format(extreme ? "%.3g" : fixed.c_str(), value);
        // A negative value that rounds to zero prints without its sign.
        if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
        m_dc.TextOut(Trunc(x - 4 * m_text.averageWidth), Trunc(y - m_text.height / 2 - k * height / 8), text);
    }
}

void PagePrinter::PrintPeriodReadout(const PrintMeasurement& m, int pageHeight, int plotWidth, int plotHeight,
                                     int plotLeft, int baseY, int x1, int y1, int x2, int y2) {
    SelectTextFont();
    m_dc.SetTextAlign(gfx::TA_CENTER);
    const int x = plotLeft + plotWidth / 2;
    const int w = m_text.averageWidth;
    // The same height as the top of the plot, before that was cut to a multiple of 8; the text
    // rows hang from it in average character widths.
    const int h3 = Trunc(0.3 * pageHeight);
    // With one point set there is no difference to report yet, so its mark is the whole output.
    if (m.FirstPointOnly()) {
        PrintPointMark(x1, y1);
        return;
    }
    const bool strips = TwoStripView(m_state.display.displayMode);
    // activeChannel counts from 0 while the helpers count channels from 1, hence the 1 added after
    // the limit.
    const int channel = strips ? (m.lastStrip == 1 ? 1 : 2) : std::clamp(m_state.display.activeChannel, 0, 5) + 1;
    const int lower = strips && m.lastStrip != 1 ? plotHeight / 4 : 0;
    const int unitMs = DurationUnitMs(m_state.acquisition.timeBaseIndex);
    std::string value;
    // One screen pixel is the finest step the pointer could measure: a span of 10 over 640 pixels
    // is 0.0156, so 1.234 prints as "1.23". A difference of 0 prints as "0.000", which is why the
    // returned status is not tested.
    FormatToResolution(Span(m_state, 1) / std::max(1, m_state.display.plotRect.width), m.timeDifference, value);
    const int timeY = strips ? h3 + 3 * w + lower : h3 + 9 * w;
    const int rateY = strips ? h3 + 6 * w + lower : h3 + 12 * w;
    m_dc.SelectPen(kBlackPen);
    SelectTextFont();
    WriteLine(x, timeY, gfx::TA_CENTER,
              "Time Difference (t) = " + value + DurationUnitName(m_state.acquisition.timeBaseIndex));
    const int code = SensorOf(m_state, channel);
    // The test for 0 comes first because the reciprocal below divides by the difference. The line
    // also needs a sound card input or one of the listed sensor codes.
    if (m.timeDifference != 0 && (IsSoundcardInput(m_state.acquisition.inputType) || HasRateLine(code))) {
        // unitMs turns the difference into milliseconds: 0.8 at 1000 ms per unit gives 1.25 Hz, or
        // 75 per minute.
        const double r = 1000.0 / (unitMs * m.timeDifference);
        const std::string line = m_state.acquisition.inputType == InputType::Stethoscope || code == 53 || code == 98
                                     ? "Heart Rate = " + Format("%.0f", 60 * r) + " per minute"
                                     : "Time Reciprocal (1/t) = " + Format("%.3f", r) + "Hz";
        WriteLine(x, rateY, gfx::TA_CENTER, line);
    }
    PrintPointMark(x1, y1);
    PrintPointMark(x2, y2);
    std::string difference;
    // The whole axis is 16 steps, so this is the value of one pixel: step 0.5 on 400 pixels gives
    // 0.02 and two decimals.
    FormatToResolution(16 * Step(m_state, channel) / std::max(1, m_state.display.plotRect.height), m.valueDifference,
                       difference);
    const int valueY = strips ? h3 + 9 * w + lower : baseY + 15 * w;
    SelectTextFont();
    WriteLine(x, valueY, gfx::TA_CENTER,
              ::GetChannelQuantityName(m_state, channel) + " Difference = " + difference + UnitOf(m_state, channel));
}

// --- The page ---------------------------------------------------------------------------------------

std::string PagePrinter::YCaption(int channel) const {
    // Channels 1 to 4 are captioned by their quantity, or by the channel's name when samples were
    // taken by hand. Channel 6 gets an empty text, so callers with a fixed label put it in
    // themselves.
    if (channel >= 1 && channel <= 4)
        return m_state.document.manualSampling ? GetChannelName(m_state, channel) + " "
                                               : ::GetChannelQuantityName(m_state, channel);
    // Channel 5 has a caption if a sensor is set and the input is no sound card; otherwise the
    // caption is empty.
    if (channel == 5)
        return !IsSoundcardInput(m_state.acquisition.inputType) && m_state.acquisition.channelSensor[4] != 0
                   ? "Amplitude (" + UnitOf(m_state, 5) + ")"
                   : "";
    return {};
}

void PagePrinter::PrintPage(int width, int height, const PrintMeasurement& m,
                            const std::vector<PrintComment>& comments) {
    const int W = width, H = height;
    // Sets the text metrics before the first routine that needs them, and the lines below reset
    // pen and colours, so the page does not depend on what was drawn before.
    SelectTextFont();
    m_dc.SelectPen(kBlackPen);
    m_dc.SetTextColour(kBlack);
    m_dc.SetBackgroundColour(gfx::Rgb(255, 255, 255));
    // The particulars.
    m_dc.SelectFont(m_fonts.heading);
    WriteLine(W / 2, Trunc(0.22 * H), gfx::TA_CENTER, m_state.files.printTexts[0]);
    // Goes back from the heading font to the text font; the three particulars and the channel list
    // rely on it.
    SelectTextFont();
    WriteLine(Trunc(0.1 * W), Trunc(0.1 * H), gfx::TA_LEFT, "Name: " + m_state.files.printTexts[1]);
    WriteLine(Trunc(0.1 * W), Trunc(0.12 * H), gfx::TA_LEFT, "Class: " + m_state.files.printTexts[2]);
    m_dc.DrawWrappedText({Trunc(0.1 * W), Trunc(0.8 * H), Trunc(0.95 * W), H},
                         "Comments: " + m_state.files.printTexts[3]);
    // The connected channels.
    const int listed = m_state.acquisition.loggerVariant == 5 ? 4 : 3;
    // Counted apart from n, so a channel without a sensor leaves no gap: with channel 2
    // unselected, channel 3 moves up to the second row.
    int line = 0;
    for (int n = 1; n <= listed; ++n) {
        const std::string name = GetChannelName(m_state, n);
        if (name == "None Selected") continue;
        // Channel 4 drops its CH number when it is the internal one. name is passed as c_str()
        // because Format takes C arguments.
        const std::string text =
            n == 4 && m_state.painters.ch4Internal ? "Internal: " + name : Format("CH%d: %s", n, name.c_str());
        WriteLine(Trunc(0.55 * W), Trunc((0.1 + 0.02 * line) * H), gfx::TA_LEFT, text);
        ++line;
    }
    const PageGeometry g = ComputePageGeometry(W, H);
    const ScreenPlot screen = CurrentScreenPlot(m_state);
    // Both points are mapped even if no measurement exists; the readout routines decide from m
    // whether they are used.
    const gfx::Point p1 = MapScreenToPaper(screen, g, m.points[0], m.points[1]);
    const gfx::Point p2 = MapScreenToPaper(screen, g, m.points[2], m.points[3]);
    const std::array<int, 4> paper{p1.x, p1.y, p2.x, p2.y};
    // Fit results.
    if (m_state.painters.fitResult.equationShown) {
        SelectTextFont();
        m_dc.SetTextColour(kBlack);
        // One average character inside the right edge of the frame; the lines count upward from
        // the bottom of the plot, so they sit in its lower right corner.
        const int x = g.PL + g.PW - m_text.averageWidth;
        const int y = Trunc(0.3 * H) + g.PH / 2;
        WriteLine(x, y - 3 * m_text.height, gfx::TA_RIGHT, m_state.painters.fitResult.equationLine1);
        // Hand-taken samples print the first equation line alone.
        if (!m_state.document.manualSampling)
            WriteLine(x, y - 2 * m_text.height, gfx::TA_RIGHT, m_state.painters.fitResult.equationLine2);
    }
    // Draws frame, axes and traces. The statistics, selection and comments follow, so they lie on
    // top of the traces.
    PrintDisplayMode(g, m, paper);
    // Statistics.
    if (m_state.painters.statisticsShown) {
        SelectTextFont();
        m_dc.SetTextColour(kBlack);
        for (int k = 4; k <= 10; ++k)
            WriteLine(W / 2, Trunc(0.3 * H) + k * m_text.height, gfx::TA_CENTER, PrintedStatisticsLine(m_state, k - 3));
    }
    // The time selection.
    if (m.selectionShown) {
        m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(188, 188, 0)});
        // The x of the mapped point is all that counts here; the vertical extent is the full plot,
        // set below.
        const int left = MapScreenToPaper(screen, g, m.selectionLeft, 0).x;
        const int right = MapScreenToPaper(screen, g, m.selectionRight, 0).x;
        const int top = Trunc(0.3 * H), bottom = Trunc(0.3 * H) + g.PH / 2;
        // An outline only: a filled rectangle would hide the selected part of the traces.
        m_dc.MoveTo(left, top);
        m_dc.LineTo(right, top);
        m_dc.LineTo(right, bottom);
        m_dc.LineTo(left, bottom);
        m_dc.LineTo(left, top);
    }
    PrintGraphComments(comments, screen.left, screen.top, g.PL, g.PT, g.PW, g.PH);
}

void PagePrinter::PrintDisplayMode(const PageGeometry& g, const PrintMeasurement& m, const std::array<int, 4>& paper) {
    // The mode decides which axes, captions and painter are used. Most plots set up frame, numbers
    // and captions first and the readout last. The painter gets the same rectangle as the frame,
    // which keeps traces and numbers in line.
    const int mode = m_state.display.displayMode;
    const float left = static_cast<float>(g.PL), top = static_cast<float>(g.PT);
    // The plot takes the upper half of PH; the positions below and the mapping of points both rely
    // on this half.
    const int plotHeight = g.PH / 2;
    const float bottom = top + static_cast<float>(plotHeight);
    const float middle = top + static_cast<float>(plotHeight) / 2;
    const std::string xCaption = m_state.document.manualSampling
                                     ? "     Index      "
                                     : "Time(" + DurationUnitName(m_state.acquisition.timeBaseIndex) + ")";
    // Extra number columns stand 9 and 18 percent of the plot width outside the frame: with PL 740
    // and PW 3470 they lie at 4522 and 4834, and the one on the left at 427.
    const float placeL0 = left, placeR1 = Trunc(g.PL + g.PW + 0.09 * g.PW), placeR2 = Trunc(g.PL + g.PW + 0.18 * g.PW);
    const float placeL1 = Trunc(g.PL - 0.09 * g.PW);
    auto frame = [&] { PrintFrameBox(left, top, static_cast<float>(g.PW), static_cast<float>(plotHeight)); };
    auto timeNumbers = [&](int channel) {
        PrintTimeAxisNumbers(Start(m_state, channel), left, bottom, g.PW, Span(m_state, channel));
    };
    auto yNumbers = [&](int channel, float x) { PrintYAxisNumbers(channel, x, bottom, plotHeight, kBlack); };
    auto xCaptionLine = [&] { PrintHeaderLine(left + g.PW / 2.0f, bottom, xCaption); };
    auto period = [&] {
        // Also runs when the first point is set and the second still awaited; PrintPeriodReadout
        // then handles the single point.
        if (m.readoutShown || (!m.nextIsFirst && m.armed))
            PrintPeriodReadout(m, g.H, g.PW, g.PH, g.PL, g.PT, paper[0], paper[1], paper[2], paper[3]);
    };
    auto strips2 = [&](int upper, int lower) {
        // The number routine takes the lower edge of a strip, so the upper strip passes the middle
        // of the plot and the lower one its bottom.
        PrintStripYAxisNumbers(upper, left, top + plotHeight / 2.0f, plotHeight / 2.0f);
        PrintStripYAxisNumbers(lower, left, bottom, plotHeight / 2.0f);
    };
    auto pairCaption = [&](int channel) {
        // From channel 4 on the caption is the bare channel number, "CH4 " for example.
        return channel <= 3 ? YCaption(channel) : "CH" + std::to_string(channel) + " ";
    };
    const int w = g.PW;
    switch (mode) {
        case DisplayMode::DualOverlap:
        case DisplayMode::OriginalAndProcessedOverlap:
        case DisplayMode::AnalogDigitalOverlap: {
            // The digital trace is channel 5, so it supplies the right-hand numbers in that mode
            // and channel 2 does in the others.
            const int second = mode == DisplayMode::AnalogDigitalOverlap ? 5 : 2;
            frame();
            timeNumbers(1);
            yNumbers(1, placeL0);
            yNumbers(second, placeR1);
            xCaptionLine();
            m_painter.PaintOriginalAndProcessed(g.PL, g.PT, w, plotHeight, Span(m_state, 1), second, Start(m_state, 1));
            if (mode == DisplayMode::AnalogDigitalOverlap)
                PrintDifferenceReadout(g, m, paper, 1, false);
            else
                period();
            break;
        }
        case DisplayMode::Channel1:
        case DisplayMode::Channel2:
        case DisplayMode::Channel3:
        case DisplayMode::Channel4:
        case DisplayMode::Channel5:
        case DisplayMode::Channel6:
        case DisplayMode::AnalysisOriginalOnly:
        case DisplayMode::AnalysisProcessed: {
            // All single views share this case; the mode is turned into the channel whose axis,
            // span and start are used throughout.
            const int channel = SingleViewChannel(mode);
            std::string label = YCaption(channel);
            // Channel 4 has a quantity caption with logger variant 5 and a fixed one otherwise.
            // Channels 5 and 6 take fixed captions in these views.
            if (mode == DisplayMode::Channel4 && m_state.acquisition.loggerVariant != 5) label = "CH4";
            if (mode == DisplayMode::Channel5) label = "CH5";
            if (mode == DisplayMode::Channel6) label = "CH6";
            PrintChannelLabels(channel, left, middle, label);
            frame();
            timeNumbers(channel);
            yNumbers(channel, placeL0);
            xCaptionLine();
            m_painter.PaintSingleChannel(g.PL, g.PT, w, plotHeight, Span(m_state, channel), channel,
                                         Start(m_state, channel));
            period();
            break;
        }
        case DisplayMode::DualSeparate:
        case DisplayMode::OriginalAndProcessedSeparate:
        case DisplayMode::AnalogDigitalSeparate: {
            const int second = mode == DisplayMode::AnalogDigitalSeparate ? 5 : 2;
            // The captions sit at one and three quarters of the height, the middles of the two
            // strips.
            PrintChannelLabels(1, left, top + plotHeight / 4.0f, YCaption(1));
            PrintChannelLabels(second, left, top + 3 * plotHeight / 4.0f, YCaption(second));
            frame();
            timeNumbers(1);
            strips2(1, second);
            xCaptionLine();
            m_painter.PaintTwoStrips(g.PL, g.PT, w, plotHeight, Span(m_state, 1), Start(m_state, 1));
            // The value difference carries the unit of the strip that was last measured in, so
            // lastStrip picks the channel.
            PrintDifferenceReadout(g, m, paper, m.lastStrip == 1 ? 1 : second, true);
            break;
        }
        case DisplayMode::ThreeOverlap: {
            frame();
            timeNumbers(1);
            yNumbers(1, placeL0);
            yNumbers(2, placeR1);
            yNumbers(3, placeR2);
            xCaptionLine();
            m_painter.PaintFirst3Overlap(g.PL, g.PT, w, plotHeight, Span(m_state, 2), Start(m_state, 1));
            period();
            break;
        }
        case DisplayMode::ThreeSeparate: {
            // The middles of three strips lie at 1/6, 3/6 and 5/6 of the height; the numbers
            // further down take the lower edges at 1/3, 2/3 and 3/3.
            for (int n = 1; n <= 3; ++n)
                PrintChannelLabels(n, left, top + (2 * n - 1) * plotHeight / 6.0f, YCaption(n));
            frame();
            timeNumbers(1);
            for (int n = 1; n <= 3; ++n)
                PrintStripYAxisNumbers(n, left, top + n * plotHeight / 3.0f, plotHeight / 3.0f);
            xCaptionLine();
            m_painter.PaintFirst3Separate(g.PL, g.PT, w, plotHeight, Span(m_state, 2), Start(m_state, 1));
            break;
        }
        case DisplayMode::Channel1VsChannel2:
        case DisplayMode::Channel2VsChannel1: {
            // The channel named first in the mode goes on the vertical axis. Axis numbers,
            // captions, painter and readout all take this pair, so they cannot disagree.
            const int horizontal = mode == DisplayMode::Channel1VsChannel2 ? 2 : 1,
                      vertical = mode == DisplayMode::Channel1VsChannel2 ? 1 : 2;
            PrintChannelLabels(vertical, left, middle, YCaption(vertical));
            frame();
            PrintXYAxisNumbers(horizontal, left, bottom, w);
            yNumbers(vertical, placeL0);
            PrintXYXCaption(g, horizontal);
            m_painter.PaintChannel1Vs2(g.PL, g.PT, w, plotHeight, horizontal, vertical);
            PrintXYReadout(g, m, paper, horizontal, vertical);
            break;
        }
        case DisplayMode::MultiScope:
        case DisplayMode::DigitalMeters: m_painter.PaintMeterPanel3Ch(g.PL, g.PT, w, plotHeight, false); break;
        case DisplayMode::DigitalChannel1:
        case DisplayMode::DigitalChannel2: {
            // The two digital views show channels 4 and 5.
            const int channel = mode == DisplayMode::DigitalChannel1 ? 4 : 5;
            std::string label = YCaption(5);
            if (mode == DisplayMode::DigitalChannel1) {
                // Called here for the text it leaves in m_unitText; the label is then drawn in the
                // fonts that PrintChannelLabels selects.
                SelectUnitFont(UnitOf(m_state, 4), false);
                label = "( " + m_unitText + " )";
            }
            PrintChannelLabels(channel, left, middle, label);
            frame();
            timeNumbers(channel);
            yNumbers(channel, placeL0);
            xCaptionLine();
            m_painter.PaintSingleChannel(g.PL, g.PT, w, plotHeight, Span(m_state, channel), channel,
                                         Start(m_state, mode == DisplayMode::DigitalChannel1 ? 4 : 5));
            PrintDifferenceReadout(g, m, paper, channel, true);
            break;
        }
        case DisplayMode::FiveChannelsOverlap: {
            frame();
            timeNumbers(1);
            const float places[3] = {placeL0, placeR1, placeR2};
            int place = 0;
            // There is room for three number columns, so the first three enabled channels get one.
            // With 1, 3, 4 and 5 enabled, channel 5 has none.
            for (int channel = 1; channel <= 5 && place < 3; ++channel) {
                if (!m_data.loggerChannelEnabled[static_cast<size_t>(channel - 1)]) continue;
                // Takes the colour from the pen the painter uses for that channel, so numbers and
                // trace match.
                PrintYAxisNumbers(channel, places[place], bottom, plotHeight, m_painter.ChannelPen(channel).colour);
                ++place;
            }
            xCaptionLine();
            m_painter.PaintLoggerOsc(g.PL, g.PT, w, plotHeight, Span(m_state, 1), Start(m_state, 1));
            break;
        }
        case DisplayMode::FourChannelsOverlap: {
            frame();
            timeNumbers(1);
            // Channel 1 stands in the outer column on the left and channel 2 next to the frame;
            // channels 3 and 4 follow on the right.
            yNumbers(1, placeL1);
            yNumbers(2, placeL0);
            yNumbers(3, placeR1);
            yNumbers(4, placeR2);
            xCaptionLine();
            m_painter.PaintAll4Overlap(g.PL, g.PT, w, plotHeight, Span(m_state, 2), Start(m_state, 1));
            period();
            break;
        }
        case DisplayMode::LoggerMeterPanel: m_painter.PaintLoggerMeterPanel(g.PL, g.PT, w, plotHeight, false); break;
        case DisplayMode::ChannelsAAndBOverlap: {
            frame();
            // Time numbers, span and start all come from channel A; channel B adds its own value
            // axis on the right.
            timeNumbers(m_state.painters.channelA);
            yNumbers(m_state.painters.channelA, placeL0);
            yNumbers(m_state.painters.channelB, placeR1);
            xCaptionLine();
            m_painter.PaintChannelsAAndBOverlap(g.PL, g.PT, w, plotHeight, Span(m_state, m_state.painters.channelA),
                                                Start(m_state, m_state.painters.channelA));
            period();
            break;
        }
        case DisplayMode::ChannelsAAndBSeparate: {
            PrintChannelLabels(m_state.painters.channelA, left, top + plotHeight / 4.0f,
                               pairCaption(m_state.painters.channelA));
            PrintChannelLabels(m_state.painters.channelB, left, top + 3 * plotHeight / 4.0f,
                               pairCaption(m_state.painters.channelB));
            frame();
            timeNumbers(m_state.painters.channelA);
            strips2(m_state.painters.channelA, m_state.painters.channelB);
            xCaptionLine();
            m_painter.PaintChannelsAAndBSeparate(g.PL, g.PT, w, plotHeight, Span(m_state, m_state.painters.channelA),
                                                 Start(m_state, m_state.painters.channelA));
            period();
            break;
        }
        case DisplayMode::ChannelAVsB: {
            PrintChannelLabels(m_state.painters.channelA, left, middle, pairCaption(m_state.painters.channelA));
            frame();
            // Channel A runs along the horizontal axis and channel B along the vertical one, in
            // the numbers as well as in the painter's arguments.
            PrintXYAxisNumbers(m_state.painters.channelA, left, bottom, w);
            yNumbers(m_state.painters.channelB, placeL0);
            PrintXYXCaption(g, m_state.painters.channelA);
            m_painter.PaintChannelAVsB(g.PL, g.PT, w, plotHeight, m_state.painters.channelA, m_state.painters.channelB);
            // Without the value line, this prints the marks, the time difference and its
            // reciprocal.
            PrintDifferenceReadout(g, m, paper, m_state.painters.channelB, false);
            break;
        }
        default:
            // The four-channel meter panels, the titration view and any other mode print no plot.
            break;
    }
}

void PagePrinter::PrintDifferenceReadout(const PageGeometry& g, const PrintMeasurement& m,
                                         const std::array<int, 4>& paper, int measuredChannel, bool withValueLine) {
    // Needs a complete measurement; unlike PrintPeriodReadout it shows nothing for a single point.
    if (!m.readoutShown) return;
    SelectTextFont();
    PrintPointMark(paper[0], paper[1]);
    PrintPointMark(paper[2], paper[3]);
    m_dc.SelectPen(kBlackPen);
    SelectTextFont();
    m_dc.SetTextAlign(gfx::TA_CENTER);
    const int x = g.PL + g.PW / 2;
    const int base = Trunc(0.3 * g.H);
    const int a = m_text.averageWidth;
    const std::string unit = DurationUnitName(m_state.acquisition.timeBaseIndex);
    // Times here have three fixed decimals and do not follow the screen resolution. The rows are
    // three character widths apart.
    m_dc.TextOut(x, base + 3 * a, Format("%s (T) = %.3f %s", "Time Difference", m.timeDifference, unit.c_str()));
    // A difference of 0 has no reciprocal, so the row stays empty instead of dividing by zero. A
    // difference of 4 with a unit of 1 ms gives 250.00 Hz.
    const std::string reciprocal =
        m.timeDifference == 0 ? std::string()
                              : Format("%s (1/T) = %.2f Hz", "Time Reciprocal",
                                       1000.0 / (DurationUnitMs(m_state.acquisition.timeBaseIndex) * m.timeDifference));
    m_dc.TextOut(x, base + 6 * a, reciprocal);
    if (withValueLine)
        m_dc.TextOut(x, base + 9 * a,
                     Format("%s%.3f%s", "Amplitude Difference is  ", m.valueDifference,
                            UnitOf(m_state, measuredChannel).c_str()));
}

void PagePrinter::PrintXYReadout(const PageGeometry& g, const PrintMeasurement& m, const std::array<int, 4>& paper,
                                 int horizontal, int vertical) {
    const int x = g.PL + g.PW / 2;
    const int base = Trunc(0.3 * g.H);
    const std::string& hu = UnitOf(m_state, horizontal);
    const std::string& vu = UnitOf(m_state, vertical);
    // Both points are set and the next click would start a new pair. The branch below covers the
    // state between the two clicks, and with neither state nothing is printed.
    if (m.readoutShown && m.nextIsFirst) {
        SelectTextFont();
        m_dc.SetTextAlign(gfx::TA_CENTER);
        const int a = m_text.averageWidth;
        m_dc.TextOut(x, base + 3 * a,
                     Format("x1 = %.3f%s , y1 = %.3f%s , x2 = %.3f%s , y2 = %.3f%s", m.pointX1, hu.c_str(), m.pointY1,
                            vu.c_str(), m.pointX2, hu.c_str(), m.pointY2, vu.c_str()));
        std::string dx, dy;
        // The horizontal axis is 16 steps wide on width16 pixels, so this is the value of one
        // pixel; at least 1 guards the division.
        FormatToResolution(16 * Step(m_state, horizontal) / std::max(1, m_state.display.plotRect.width16),
                           m.horizontalDifference, dx);
        FormatToResolution(16 * Step(m_state, vertical) / std::max(1, m_state.display.plotRect.height),
                           m.valueDifference, dy);
        // The differences come from FormatToResolution, so they may show fewer decimals than the
        // fixed three of the points above.
        m_dc.TextOut(x, base + 6 * a, ::GetChannelQuantityName(m_state, horizontal) + "Difference = " + dx + hu);
        m_dc.TextOut(x, base + 9 * a, ::GetChannelQuantityName(m_state, vertical) + "Difference = " + dy + vu);
        PrintPointMark(paper[0], paper[1]);
        PrintPointMark(paper[2], paper[3]);
    } else if (!m.nextIsFirst) {
        SelectTextFont();
        m_dc.SetTextAlign(gfx::TA_CENTER);
        m_dc.TextOut(x, base + 3 * m_text.averageWidth,
                     Format("x1 = %.3f%s , y1 = %.3f%s", m.pointX1, hu.c_str(), m.pointY1, vu.c_str()));
        // The second point may still hold an old position, so the first alone is marked.
        PrintPointMark(paper[0], paper[1]);
    }
}

void PagePrinter::PrintXYXCaption(const PageGeometry& g, int horizontal) {
    m_dc.SelectPen(kBlackPen);
    SelectTextFont();
    const int x = g.PL + g.PW / 2;
    // Two text heights under the plot, below the row of axis numbers.
    const int y = Trunc(0.3 * g.H) + g.PH / 2 + 2 * m_text.height;
    const std::string caption = horizontal <= 4 ? YCaption(horizontal) : "CH" + std::to_string(horizontal) + " ";
    // The caption ends and the unit begins at the centre of the plot, so they meet there without
    // being measured, although their fonts may differ.
    WriteLine(x, y, gfx::TA_RIGHT, caption);
    SelectUnitFont(UnitOf(m_state, horizontal), false);
    WriteLine(x, y, gfx::TA_LEFT, "( " + m_unitText + " )");
}
