// The one printed page: its geometry and printer fonts, the print routines (frame, marks, captions, axis
// numbers, readouts, comments) and the page itself, drawn through the scope painters on a gfx::Dc.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "display/scope_painter.h"
#include "platform/gfx_dc.h"

// The printer fonts of one print job, chosen by character height at the printer's resolution.
struct PrintFonts {
    gfx::Font heading;        // 18 points: the title line
    gfx::Font text;           // 10 points: particulars, captions, numbers and readouts
    gfx::Font symbol;         // 10 points Symbol: units that begin with '<'
    gfx::Font rotated;        // 10 points, 90 degrees: vertical axis captions
    gfx::Font rotatedSymbol;  // the same for '<' units
};
// The fonts for a printer of logPixelsY dots per inch: points x logPixelsY / 72 pixels high (integer).
PrintFonts MakePrintFonts(int logPixelsY);

// The page's plot in printer pixels: the plot is PW wide and PH/2 high from (PL, PT).
struct PageGeometry {
    int W = 0, H = 0;
    int PL = 0, PT = 0, PW = 0, PH = 0;
};
PageGeometry ComputePageGeometry(int width, int height);

// The screen plot that measured points are mapped from.
struct ScreenPlot {
    int left = 0, top = 0, width = 0, height = 0;
};
// The screen plot of the current display mode (the X-Y views' width is rounded to 16).
ScreenPlot CurrentScreenPlot(const ProgramState& state);
// A point measured on the screen, where it prints on the page.
gfx::Point MapScreenToPaper(const ScreenPlot& screen, const PageGeometry& page, double x, double y);

// What the page prints of the measurement on the graph.
struct PrintMeasurement {
    bool readoutShown = false;    // both points are placed: the two-point readout is shown
    bool nextIsFirst = true;      // the next measuring click places a first point
    bool armed = true;            // clicks measure
    int lastStrip = 0;            // two-strip views: 1 when the last measurement lay in the upper strip
    std::array<int, 4> points{};  // x1, y1, x2, y2 on the screen
    double timeDifference = 0;    // in the time axis's unit
    double valueDifference = 0;
    double horizontalDifference = 0;
    double pointX1 = 0, pointY1 = 0, pointX2 = 0, pointY2 = 0;  // the X-Y readout's two points
    bool selectionShown = false;
    int selectionLeft = 0, selectionRight = 0;  // screen columns
    // Only the first of two points is placed.
    bool FirstPointOnly() const { return !readoutShown && !nextIsFirst; }
};
// A comment written on the graph, in screen pixels.
struct PrintComment {
    double anchorX = 0, anchorY = 0;
    int boxLeft = 0, boxBottom = 0;
    std::string text;
    bool showText = false;
    int displayMode = 0;
};
// The page's reading of the shared measurement, comment and statistics state.
PrintMeasurement CurrentPrintMeasurement(const ProgramState& state);
std::vector<PrintComment> CurrentPrintComments(const ProgramState& state);
// Statistics line k (1 to 7) as the screen shows it.
std::string PrintedStatisticsLine(const ProgramState& state, int k);

class PagePrinter {
public:
    PagePrinter(const ProgramState& state, gfx::Dc& dc, const PrintFonts& fonts, const ScopeData& data, int logPixelsY);

    // What the scope painters computed for the page, for the view to keep.
    const ScopePaintResult& PainterResult() const { return m_painter.Result(); }

    // The whole page of W x H printer pixels.
    void PrintPage(int width, int height, const PrintMeasurement& measurement,
                   const std::vector<PrintComment>& comments);

    void PrintFrameBox(float x, float y, float width, float height);
    void PrintPointMark(int x, int y);
    void PrintHeaderLine(float x, float y, const std::string& text);
    void PrintChannelLabels(int channel, float x, float y, const std::string& caption);
    void PrintGraphComments(const std::vector<PrintComment>& comments, int screenLeft, int screenTop, int pageLeft,
                            int pageTop, int pageWidth, int pageHeight);
    void PrintTimeAxisNumbers(float firstSample, float x0, float y, float width, float span);
    void PrintXYAxisNumbers(int channel, float x0, float y, float width);
    void PrintYAxisNumbers(int channel, float x, float y, float height, gfx::Colour colour);
    void PrintStripYAxisNumbers(int channel, float x, float y, float height);
    void PrintPeriodReadout(const PrintMeasurement& measurement, int pageHeight, int plotWidth, int plotHeight,
                            int plotLeft, int baseY, int x1, int y1, int x2, int y2);

private:
    // Selects the text font and keeps its metrics.
    void SelectTextFont();
    // The unit font for a unit text (a '<' unit is Symbol text), upright or rotated; m_unitText then
    // holds the unit as shown.
    void SelectUnitFont(const std::string& unit, bool rotated);
    void WriteLine(int x, int y, unsigned align, const std::string& text);
    void PrintDisplayMode(const PageGeometry& g, const PrintMeasurement& m, const std::array<int, 4>& paper);
    void PrintDifferenceReadout(const PageGeometry& g, const PrintMeasurement& m, const std::array<int, 4>& paper,
                                int measuredChannel, bool withValueLine);
    void PrintXYReadout(const PageGeometry& g, const PrintMeasurement& m, const std::array<int, 4>& paper,
                        int horizontal, int vertical);
    void PrintXYXCaption(const PageGeometry& g, int horizontal);
    std::string YCaption(int channel) const;

    const ProgramState& m_state;
    gfx::Dc& m_dc;
    const PrintFonts& m_fonts;
    const ScopeData& m_data;
    ScopeFonts m_screenFonts;
    ScopePainter m_painter;
    gfx::TextMetrics m_text;  // metrics of the text font
    std::string m_unitText;   // the unit text of the last unit font selected
};
