// The scope painter: composes the whole scope picture (strip, legend, titles, axes, captions, traces,
// alarms and overlays) on a gfx::Dc, window-free, from the shared state and the channel buffers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "display/plot_primitives.h"
#include "platform/gfx_dc.h"

// The view's screen fonts, in the order the view creates them.
enum ScopeFontIndex {
    kFontWarning, kFontLarge, kFontLargeSymbol, kFontText, kFontTextSymbol, kFontDialog, kFontSymbolSmall,
    kFontText2, kFontAxisSmall, kFontCaption, kFontCaptionVertical, kFontCaptionVerticalSymbol, kFontBanner,
    kScopeFontCount
};
using ScopeFonts = std::array<gfx::Font, kScopeFontCount>;
// The fonts of a screen of the given width (Arial, Symbol and "MS Sans Serif" at the view's heights).
ScopeFonts MakeScopeFonts(int screenWidth);

// What the painters read of the document: the channel buffers and how many samples they hold.
struct ScopeData {
    std::array<std::span<const int16_t>, 5> channels;   // channels 1 to 5 (4 and 5: the logger's)
    std::array<std::span<const int16_t>, 3> processed;  // CH4 to CH6
    int displaySampleCount = 0;   // N, the samples behind the whole screen
    int acquiredSampleCount = 0;  // samples holding data, at the end of each buffer
    double storedSampleRate = 0;  // samples per second per channel
    int capturedChannelCount = 1; // channel buffers of the current input
};

// Fixed colours of the picture.
inline constexpr gfx::Colour kHighlightYellow = gfx::Rgb(255, 255, 0);
inline constexpr gfx::Colour kAlarmRed = gfx::Rgb(255, 0, 0);
inline constexpr gfx::Colour kBannerBlue = gfx::Rgb(0, 108, 206);
inline constexpr gfx::Colour kCaptionBlue = gfx::Rgb(0, 64, 128);

class ScopePainter {
public:
    ScopePainter(gfx::Dc& dc, const ScopeFonts& fonts, const ScopeData& data);
    // Draws the trace painters for a printed page: printer pens, black text on white, the given fonts.
    void SetPrinting(const gfx::Font& printFont, const gfx::Font& printSymbolFont);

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
    void DrawYellowText(int x, int y, const std::string& text);
    void DrawYellowTextOnBlack(int x, int y, const std::string& text);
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
    void PaintSingleChannel(int x0, int y0, int width, int height, float span, int channel, float start);
    void PaintTwoStrips(int left, int top, int width, int height, float span, float start);
    void PlotManualSamples(int channel, std::span<const int16_t> codes, double scale, int left, int top, int width,
                           int half);

    // Painters of display modes and overlays that later work fills in (scope_seams.cpp).
    void PaintMeterPanel3Ch(bool skipFrames);
    void PaintMeterPanel4Ch(bool skipFrames);
    void PaintLoggerMeterPanel(bool skipFrames);
    void DrawMeterYAxis3Ch(int x, int y);
    void DrawMeterYAxis4Ch(int x, int y);
    void PaintFirst3Separate(int x0, int y0, int width, int height, float span, float start);
    void PaintLoggerOsc(int x0, int y0, int width, int height, float span, float start);
    void PaintChannel1Vs2(int abscissa, int ordinate);
    void PaintChannelAVsB();
    void PaintTitrationXY(bool firstPass);
    void PaintChannelsAAndBOverlap(int x0, int y0, int width, int height, float span, float start);
    void PaintChannelsAAndBSeparate(int x0, int y0, int width, int height, float span, float start);
    void DrawGraphComments();
    void DrawMeasurementOverlay();
    void DrawAmplitudeStats(int channel, int row);
    void DrawMaxMinStats(int channel, int row);

    // The pen of a channel's trace (1 to 6), the processed-data pen and the grid pen of the painter
    // that is drawing, on screen or on paper.
    gfx::Pen ChannelPen(int channel) const;
    gfx::Pen ProcessedPen() const;
    gfx::Pen GridPen() const;

private:
    enum class TraceFamily { TwoTraces, ThreeTraces, FourTraces, OneTrace, TwoStrips };
    // The buffer that holds channel 1..6 in the current display mode.
    std::span<const int16_t> ChannelBuffer(int channel) const;
    TraceSource Source(std::span<const int16_t> buffer) const;
    // One trace of channel `channel` drawn over the strip, interpolated or as an envelope.
    void DrawChannelTrace(int channel, std::span<const int16_t> buffer, const gfx::Pen& pen, int x0, int y0,
                          int width, int halfHeight, double gain, float start, float span);
    void DrawMeasurementMarks();
    void WriteText(int x, int y, const std::string& text, gfx::Colour colour, unsigned align, ScopeFontIndex font,
                   gfx::Colour background);
    void MeasureText();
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

    gfx::Dc& m_dc;
    const ScopeFonts& m_fonts;
    const ScopeData& m_data;
    std::vector<float> m_minimum, m_maximum, m_values;
    int m_x0 = 0;     // plot left edge as the painter computes it
    int m_yBottom = 0;
    std::array<std::string, 5> m_labels;  // L1 to L5
    TraceFamily m_family = TraceFamily::TwoTraces;
    bool m_printing = false;
    gfx::Font m_printFont, m_printSymbolFont;
};
