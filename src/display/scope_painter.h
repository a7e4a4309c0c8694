// The scope painter: composes the whole scope picture (strip, legend, titles, axes, captions, traces,
// alarms and overlays) on a gfx::Dc, window-free, from the shared state and the channel buffers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "display/plot_primitives.h"
#include "platform/gfx_dc.h"
#include "state/display_state.h"
#include "state/painter_state.h"

struct ProgramState;

// The view's screen fonts, in the order the view creates them.
enum ScopeFontIndex {
    kFontWarning,
    kFontLarge,
    kFontLargeSymbol,
    kFontText,
    kFontTextSymbol,
    kFontDialog,
    kFontSymbolSmall,
    kFontText2,
    kFontAxisSmall,
    kFontCaption,
    kFontCaptionVertical,
    kFontCaptionVerticalSymbol,
    kFontBanner,
    kScopeFontCount
};
using ScopeFonts = std::array<gfx::Font, kScopeFontCount>;
// The fonts of a screen of the given width (Arial, Symbol and "MS Sans Serif" at the view's heights).
ScopeFonts MakeScopeFonts(int screenWidth);

// Axis numbers too small or too large for the normal axis font: both ends at or beyond 10000 in size or
// within 0.001 of zero, or a step below 0.0099.
bool AxisNeedsSmallFont(double top, double bottom, double step);

// Five sweeps of every column per averaged logger channel 1 to 5, kept from paint to paint by their owner
// (the sweep-averaging history of the logger oscilloscope).
struct SweepHistories {
    std::array<std::vector<float>, 5> maxima, minima;
};

// What the painters read of the document: the channel buffers and how many samples they hold.
struct ScopeData {
    std::array<std::span<const int16_t>, 5> channels;   // channels 1 to 5 (4 and 5: the logger's)
    std::array<std::span<const int16_t>, 3> processed;  // CH4 to CH6
    int displaySampleCount = 0;                         // N, the samples behind the whole screen
    int acquiredSampleCount = 0;                        // samples holding data, at the end of each buffer
    double storedSampleRate = 0;                        // samples per second per channel
    int capturedChannelCount = 1;                       // channel buffers of the current input
    bool captureRunning = false;  // the document's capture runs: painters leave their pens and colours
    int triggerSource = 0;        // the logger oscilloscope's trigger source, 0 to 2 for channels 1 to 3
    // Read from the logger link's hand-over when the data is made (MakeScopeData):
    bool loggerType99 = false;                   // the logger is of kind 99
    int sweepBlockCount = 0;                     // blocks of the current sweep handed over
    std::array<bool, 5> loggerChannelEnabled{};  // logger channels 1 to 5 are on
    bool boxSignalPresent = true;                // the sensor box answers (g_BoxSignalPresent)
    // The histories when the logger oscilloscope's traces are averaged over five sweeps (g_SweepAveraging);
    // null: not averaged.
    SweepHistories* sweepHistories = nullptr;
};

// Fixed colours of the picture.
inline constexpr gfx::Colour kHighlightYellow = gfx::Rgb(255, 255, 0);
inline constexpr gfx::Colour kAlarmRed = gfx::Rgb(255, 0, 0);
inline constexpr gfx::Colour kBannerBlue = gfx::Rgb(0, 108, 206);
inline constexpr gfx::Colour kCaptionBlue = gfx::Rgb(0, 64, 128);

// What a painter computed while drawing, for the view to keep: painters read the program's state and
// change none of it. A member left empty was not drawn by this painter.
struct ScopePaintResult {
    // The times of the time axis' first and last labels (the first alone, 0, in manual sampling).
    std::optional<float> axisLeftTime, axisRightTime;
    // The value range of each channel's Y axis, minimum and maximum, by channel 1 to 6.
    std::array<std::optional<std::pair<float, float>>, 6> visibleRange;
    // The statistics readouts: the last trace's max-min and the last frequency.
    std::optional<float> peakToPeak;
    std::optional<float> frequency;
    std::optional<std::array<int, 6>> channelGroupIndex;  // the legend's groups of the soundcard's inputs
    // The meter panels paint the observation screen (and their panels) in colours of their own and keep
    // them afterwards.
    std::optional<gfx::Colour> observationScreenColour, meterPanelColour;
    bool clearedXYPlot = false;  // the pending clear of the X-Y plot was done
    // The numbers of the measurement readouts drawn.
    std::optional<float> timeDifference, valueDifference, horizontalDifference;
    std::optional<std::array<float, 4>> twoPoints;                     // x1, y1, x2, y2
    std::optional<std::pair<std::string, std::string>> timeSpanTexts;  // statistics lines 6 and 7
    std::optional<int> activeChannel;  // the channel (0 to 5) a single-trace measurement was made on
    // What the next paint starts from: the text metrics and unit text last drawn with, and the logger
    // oscilloscope's last strip (its channel 1 to 5, and whether it was the trigger's).
    std::optional<TextMetrics> textMetrics;
    std::optional<std::string> unitText;
    std::optional<int> averagedChannel;
    std::optional<bool> triggerTrace;
    // The two-segment fit drawn: where it split the points and its equation line (empty without a line).
    std::optional<double> fitSplitX;
    std::optional<std::string> fitEquationLine1;
    // The alarm texts drawn: an alarm without its repeat option is shown once.
    bool highAlarmShown = false, lowAlarmShown = false;

    bool operator==(const ScopePaintResult&) const = default;
};

// Where a point lies in the two-strip views: the upper or lower strip, or neither (the band of four
// pixels around the middle, or outside).
enum class MeasurementStrip { None, Upper, Lower };
MeasurementStrip MeasurementStripOf(const ProgramState& state, gfx::Point point);

// The texts of a selection's time span (columns left..right of a screen `span` wide): statistics lines 6
// and 7 with the time difference, into `result`; false without a plot width.
bool WriteTimeSpanTexts(const ProgramState& state, float span, int left, int right, ScopePaintResult& result);

class ScopePainter {
public:
    // The painter reads the program's state it draws and never changes it.
    ScopePainter(const ProgramState& state, gfx::Dc& dc, const ScopeFonts& fonts, const ScopeData& data);
    // What the calls so far computed.
    const ScopePaintResult& Result() const { return m_result; }
    // Draws the trace painters for a printed page: printer pens, black text on white, the given fonts;
    // the meter panels size their fonts in points at the printer's vertical resolution.
    void SetPrinting(const gfx::Font& printFont, const gfx::Font& printSymbolFont, int printerDpiY = 600);

    // The whole-area part of a repaint: background fill and plot clearing (the meter panels are later).
    void PaintBackground();
    // The scope: strip, legend, titles, the display mode's axes, captions and traces, and the overlays.
    void PaintScope();
    // A repaint with the settings-file banner written over the plot.
    void ShowSettingsFileBanner(const std::string& fileName, bool saved);

    void DrawLegendLine();
    // The logger link's banner ("... Disconnected", in red, above the plot) and its status line (in
    // yellow, under the plot), which the view's timer draws.
    void DrawLinkBanner(const std::string& text);
    void DrawLinkStatusLine(const std::string& text);
    bool SelectUnitFont(const std::string& unit, bool rotated = false);
    bool PickAxisFont(double top, double bottom, double step);
    void DrawMeasurementMark(int x, int y);

    void DrawCaptionText(int x, int y, const std::string& text);
    void DrawHighlightText(int x, int y, const std::string& text);
    void DrawBlueText(int x, int y, const std::string& text);
    void DrawRedText(int x, int y, const std::string& text);
    void DrawXCaption(int x, int y, const std::string& caption);
    void DrawYCaption(int channel, int x, int y, const std::string& label);
    void ClearPlotArea(int left, int top, int width, int height);

    void DrawTimeAxis(float start, int x, int y, int width, int height, float span);
    void DrawHalfTimeAxis(float start, int x, int y, int width, int height, float span);
    void DrawXYAxis(int channel, int x, int y);
    void DrawYAxis(int x, int bottom, int channel);
    void PrepareStripAxisColumn();
    void DrawStripYAxis(int x, int border);
    void DrawStripYAxis3(int x, int border);

    void PaintOriginalAndProcessed(int x0, int y0, int width, int height, float span, int channel2, float start);
    void PaintFirst3Overlap(int x0, int y0, int width, int height, float span, float start);
    void PaintAll4Overlap(int x0, int y0, int width, int height, float span, float start);
    void DrawOverlapTrace(int channel, int x0, int y0, int width, int height, float span, float start);
    void PaintSingleChannel(int x0, int y0, int width, int height, float span, int channel, float start);
    void PaintTwoStrips(int left, int top, int width, int height, float span, float start);
    void PlotManualSamples(int channel, std::span<const int16_t> codes, double scale, int left, int top, int width,
                           int half);

    // Meter panels of modes 30 to 33 and 57 over the panel rectangle; valuesOnly redraws the trace
    // window, dials and digits over the boxes a full paint left.
    void PaintMeterPanel3Ch(int left, int top, int width, int height, bool valuesOnly);
    void PaintMeterPanel4Ch(int left, int top, int width, int height, bool valuesOnly);
    void PaintLoggerMeterPanel(int left, int top, int width, int height, bool valuesOnly);
    // The instruments the panels draw with the values to show (channels 1 to 3, 1 to 4 or 1 to 5).
    void DrawMeterReadings3Ch(const std::array<float, 5>& values, int x, int y, int width, int height);
    void DrawMeterReadings4Ch(const std::array<float, 5>& values, int x, int y, int width, int height);
    void DrawMeterReadingsLogger(const std::array<float, 5>& values, int x, int y, int width, int height);
    void DrawMeterDials3Ch(const std::array<float, 5>& values, int x, int y, int width, int height);
    void DrawMeterDials4Ch(const std::array<float, 5>& values, int x, int y, int width, int height);
    void DrawMeterYAxis3Ch(int x, int y);
    void DrawMeterYAxis4Ch(int x, int y);

    void PaintFirst3Separate(int x0, int y0, int width, int height, float span, float start);
    void PaintLoggerOsc(int x0, int y0, int width, int height, float span, float start);
    // X-Y views: channel A along x, channel B up; the titration view's pass 0 overlays the processed
    // ordinate without a grid.
    void PaintChannel1Vs2(int x0, int y0, int width, int height, int channelA, int channelB);
    void PaintChannelAVsB(int x0, int y0, int width, int height, int channelA, int channelB);
    void PaintTitrationXY(int x0, int y0, int width, int height, int channelA, int channelB, bool measuredPass);
    void PaintChannelsAAndBOverlap(int x0, int y0, int width, int height, float span, float start);
    void PaintChannelsAAndBSeparate(int x0, int y0, int width, int height, float span, float start);
    void DrawGraphComments();

    // Statistics readouts of a drawn trace at the strip's top row: over one interpolated value per
    // column, or over the column envelope with the frequency from the raw samples.
    void DrawAmplitudeStats(int x, int y, int n, std::span<const float> values, double physicalMinimum,
                            double physicalMaximum, int channel, float span);
    void DrawMaxMinStats(double samplesBehindStrip, int x, int y, int n, double physicalMinimum, double physicalMaximum,
                         int channel, std::span<const float> minima, std::span<const float> maxima,
                         const TraceSource& raw, float span, int firstSample);

    // The marks and readouts of a complete two-point measurement, by display mode (after every paint).
    void DrawMeasurementOverlay();
    // The measurement readout lines, centred under the plot with their tops at y; each reports its number
    // in the result. The second point comes first. Channel indexes are 0 to 5.
    void DrawPeriodReadout(float span, gfx::Point second, gfx::Point first, int y, int channel);
    void DrawValueDifferenceReadout2(double halfSpan, const std::string& unit, gfx::Point second, gfx::Point first,
                                     int y, int factor, gfx::Colour colour, int channel);
    void DrawValueDifferenceReadout3(double halfSpan, const std::string& unit, gfx::Point second, gfx::Point first,
                                     int y, int factor, gfx::Colour colour, int channel);
    void DrawValueDifferenceReadout(double halfSpan, const std::string& unit, gfx::Point second, gfx::Point first,
                                    int y, int factor, gfx::Colour colour);
    // X-Y coordinates of the first point (form 1) or of both (form 2), in views 21 and 22.
    void DrawTwoPointReadout(gfx::Point second, gfx::Point first, int y, int form);
    // The time span of the columns left..right with its reciprocal, reported as statistics lines 6 and 7
    // and drawn at y.
    void DrawTimeSpanReadout(float span, int left, int right, int y);
    // The fit overlays of the X-Y views, drawn from FitResult (xy_fit_overlays.cpp).
    void DrawRegressionLine(int x0, int y0, int width, int height);
    void DrawNonlinearFit(int x0, int y0, int width, int height);
    void DrawLeastSquaresFit(int x0, int y0, int width, int height);
    void DrawTwoSegmentFit(int x0, int y0, int width, int height, double splitAbscissa);

    // The pen of a channel's trace (1 to 6), the processed-data pen and the grid pen of the painter
    // that is drawing, on screen or on paper.
    gfx::Pen ChannelPen(int channel) const;
    gfx::Pen ProcessedPen() const;
    gfx::Pen GridPen() const;
    gfx::Pen FitPen() const;  // the fit overlays' pen
    // The trace colour of channel index 0 to 5 as the readouts write it.
    gfx::Colour ChannelColour(int index) const;
    // A colour of the user's scope colours, with the observation screen as this paint has it.
    gfx::Colour Colour(ScopeColorIndex index) const;

private:
    enum class TraceFamily {
        TwoTraces,
        ThreeTraces,
        FourTraces,
        OneTrace,
        TwoStrips,
        LoggerOsc,
        AAndBOverlap,
        Meter,
        XYAVsB,
        XY1Vs2
    };
    // How a trace was drawn, for its statistics readout.
    enum class TracePath { None, Manual, Interpolated, Envelope };
    struct DrawnTrace {
        TracePath path = TracePath::None;
        TraceSource source;
        double samplesInView = 0;
        int first = 0;        // first display position
        int lastColumn = -1;  // the last column that holds data
    };
    // The buffer that holds channel 1..6 in the current display mode.
    std::span<const int16_t> ChannelBuffer(int channel) const;
    TraceSource Source(std::span<const int16_t> buffer) const;
    // One trace of channel `channel` drawn over the strip, interpolated or as an envelope.
    DrawnTrace DrawChannelTrace(int channel, std::span<const int16_t> buffer, const gfx::Pen& pen, int x0, int y0,
                                int width, int halfHeight, double gain, float start, float span);
    // The statistics readout of a trace just drawn, with its strip's top row at y.
    void DrawTraceStatistics(const DrawnTrace& trace, int channel, int x, int y, int width, float span);
    // The sweep display of the logger oscilloscope, when its "Osc" check is on.
    bool SweepComplete() const;
    SweepDisplay SweepFor(int count) const;
    // One X-Y view: the A-against-B family, channels 1 against 2, or a titration pass.
    enum class XYVariant { AVsB, OneVsTwo, Titration };
    void PaintXY(XYVariant variant, int x0, int y0, int width, int height, int channelA, int channelB,
                 std::span<const int16_t> bufferA, std::span<const int16_t> bufferB, bool measuredPass);
    // Meter panels: the common start, the trace window of modes 30 and 32, the boxes of one channel.
    void BeginMeterPanel(int left, int top, int width, bool digitalOnlyBand);
    void DrawMeterTraceWindow(int left, int top, int width, int height, int channels);
    struct MeterRow {
        int left = 0, right = 0;  // the box
        int top = 0, bottom = 0;
        int windowTop = 0, windowBottom = 0;  // the digital window inside it
        int inset = 0;
        int nameY = 0, labelY = 0;
    };
    void DrawMeterRow(const MeterRow& row, const std::string& name, gfx::Colour nameColour, const std::string& label,
                      gfx::Colour labelColour);
    // The three- and four-channel panels, one drawing of `channels` rows.
    void PaintChannelMeterPanel(int channels, int left, int top, int width, int height, bool valuesOnly);
    void DrawMeterReadingsAt(const std::array<float, 5>& values, int channels, const int* columnX, const int* rowY,
                             const gfx::Colour* colours);
    void DrawMeterDials(const std::array<float, 5>& values, int channels, int x, int y, int width, int height);
    void DrawMeterYAxis(int x, int y, int channels);
    void MeterFrame(int left, int top, int right, int bottom, gfx::Colour fill, bool sunken);
    std::array<float, 5> MeterValues() const;
    bool ChannelPresent(int channel) const;
    gfx::Colour DialColour(int channel) const;
    // The legend group of channel 1 to 5, as this paint has it.
    int GroupIndex(int channel) const;
    std::string RowLabel(const std::string& tag, int channel) const;
    gfx::Font MeterFont(int which) const;  // 0 name, 1 value, 2 value Symbol, 3 label
    void DrawMeasurementMarks();
    void WriteReadout(int x, int y, const std::string& text, gfx::Colour colour);
    void WriteText(int x, int y, const std::string& text, gfx::Colour colour, unsigned align, ScopeFontIndex font,
                   gfx::Colour background);
    void MeasureText();
    // The longest beginning of the text at most `width` pixels wide in the selected font.
    std::string TextWithin(const std::string& text, int width);
    // The y of the plot's bottom edge, where the time axes hang.
    int TimeAxisY() const;
    // The top of the legend block of these lines.
    int LegendBlockTop(const std::array<std::string, 5>& lines);
    void DrawModeTitle(const std::string& text, bool highlight);
    std::string ChannelLabel(int channel) const;
    // The name of channel 1..6 in the A/B views: L1 to L3, else "CH4 " to "CH6 ".
    std::string PairChannelName(int channel) const;
    void DispatchDisplayMode();
    void DrawAlarmsAndWarnings();
    void DrawOverlayTexts();
    void LegendRow(int x0, int y0, int row, const gfx::Pen& pen, const std::string& label, bool twice = false);
    void CaptionWithUnit(int x, int y0, unsigned align, const std::string& caption, int channel);

    const ProgramState& m_state;
    gfx::Dc& m_dc;
    const ScopeFonts& m_fonts;
    const ScopeData& m_data;
    std::vector<float> m_minimum, m_maximum, m_values;
    int m_x0 = 0;  // plot left edge as the painter computes it
    int m_yBottom = 0;
    std::array<std::string, 5> m_labels;  // L1 to L5
    TraceFamily m_family = TraceFamily::TwoTraces;
    bool m_printing = false;
    gfx::Font m_printFont, m_printSymbolFont;
    int m_printerDpiY = 600;
    ScopePaintResult m_result;
    // What the paint so far has drawn with: the selected font's metrics and the last unit's text.
    TextMetrics m_text;
    std::string m_unitText;
    // The logger oscilloscope's strip being drawn: its channel (1 to 5) and whether it is the trigger's.
    int m_averagedChannel = 0;
    bool m_triggerTrace = false;
    gfx::Colour m_screenColour, m_meterPanelColour;
    std::array<int, 6> m_groupIndex{};
    bool m_clearXYPending = false;
};
