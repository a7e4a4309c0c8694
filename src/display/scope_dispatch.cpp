// The scope painter's fixed layer order and its dispatch by display mode.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "display/graph_comments.h"
#include "display/scope_painter.h"
#include "display/xy_points.h"
#include "sensors/channel_quantity.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/interaction_state.h"
#include "state/gain_tuning_state.h"
#include "state/painter_state.h"
#include "state/tool_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

int Trunc(double v) { return static_cast<int>(v); }
std::string Spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }
// These views use the narrower plotRect.width16 in place of plotRect.width.
bool IsXYMode(int mode) {
    return mode == DisplayMode::Channel1VsChannel2 || mode == DisplayMode::Channel2VsChannel1 ||
           mode == DisplayMode::ChannelAVsB || mode == DisplayMode::TitrationXY;
}
// A channel's span and first position; a channel outside 1 to 6 (a damaged A/B choice) has neither.
float Span(const ProgramState& state, int channel) {
    return channel >= 1 && channel <= 6 ? state.display.channelTimeSpan[static_cast<size_t>(channel - 1)] : 0;
}
float Start(const ProgramState& state, int channel) {
    return channel >= 1 && channel <= 6 ? state.painters.channelStartSample[static_cast<size_t>(channel - 1)] : 0;
}

}  // namespace

// Fills the drawing area first and then lays the plot or the meter panel on it, so anything drawn
// earlier is gone afterwards.
void ScopePainter::PaintBackground() {
    const DrawingArea& area = m_state.display.drawingArea;
    const PlotRect& p = m_state.display.plotRect;
    m_dc.FillSolidRect({area.left, 0, area.left + area.width, area.height}, Colour(kColorBackground));
    const int mode = m_state.display.displayMode;
    if (m_state.acquisition.inputType == InputType::VideoEye ||
        m_state.acquisition.inputType == InputType::VideoMicroscope) {
        ClearPlotArea(p.left, p.top, p.width16, p.height);
        m_dc.SelectPen({gfx::PenStyle::Solid, 1, gfx::Rgb(255, 255, 255)});
        WriteText(Trunc(area.left + 0.15 * area.width), Trunc(area.menuHeight + 0.88 * area.height),
                  m_state.acquisition.inputType == InputType::VideoEye ? "Electronic Eye             "
                                                                       : "Intel QX3 Microscope       ",
                  Colour(kColorText), gfx::TA_LEFT, kFontText, Colour(kColorBackground));
    }
    // The meter views are left out of the clearing, since their panel painters are called below
    // over the same rectangle.
    if (IsXYMode(mode))
        ClearPlotArea(p.left, p.top, p.width16, p.height);
    else if (mode != DisplayMode::MultiScope && mode != DisplayMode::DigitalMeters &&
             mode != DisplayMode::LoggerMultiScope && mode != DisplayMode::LoggerDigitalMeters &&
             mode != DisplayMode::LoggerMeterPanel)
        ClearPlotArea(p.left, p.top, p.width, p.height);
    if (mode == DisplayMode::MultiScope || mode == DisplayMode::DigitalMeters)
        PaintMeterPanel3Ch(p.left, p.top, p.width, p.height, false);
    if (mode == DisplayMode::LoggerMultiScope || mode == DisplayMode::LoggerDigitalMeters)
        PaintMeterPanel4Ch(p.left, p.top, p.width, p.height, false);
    if (mode == DisplayMode::LoggerMeterPanel) PaintLoggerMeterPanel(p.left, p.top, p.width, p.height, false);
}

// Reads m_labels, which PaintScope fills before the dispatch, so a call ahead of that would return
// the labels of the previous picture. Channel 6 has no entry and becomes "CH6 ".
std::string ScopePainter::ChannelLabel(int channel) const {
    if (channel >= 1 && channel <= 5) return m_labels[static_cast<size_t>(channel - 1)];
    return "CH" + std::to_string(channel) + " ";
}

// Unlike ChannelLabel, only channels 1 to 3 use their stored label here; channel 4 becomes "CH4 "
// even though m_labels has an entry for it.
std::string ScopePainter::PairChannelName(int channel) const {
    if (channel >= 1 && channel <= 3) return m_labels[static_cast<size_t>(channel - 1)];
    return "CH" + std::to_string(channel) + " ";
}

void ScopePainter::DrawModeTitle(const std::string& text, bool highlight) {
    // A title set by the user takes the place of the mode's own: DrawOverlayTexts writes it at
    // this same position, so drawing both would put one over the other.
    if (!m_state.painters.scopeTitle.empty()) return;
    const int x = m_x0 + m_state.display.plotRect.width / 2, y = Trunc(0.1 * m_state.display.drawingArea.height);
    if (highlight)
        DrawHighlightText(x, y, text);
    else
        DrawCaptionText(x, y, text);
}

// Sets the origin, the text measure and the channel labels first, because the dispatch and the
// overlays read them from members. The later layers lie over the earlier ones, so alarms and
// overlay texts come after the traces.
void ScopePainter::PaintScope() {
    const DrawingArea& area = m_state.display.drawingArea;
    const PlotRect& p = m_state.display.plotRect;
    const int W = area.width, H = area.height, L = area.left;
    // The plot's left edge and bottom in pixels: an area 1000 wide starting at 0 gives x = 150,
    // and one 600 high with a plot of 400 gives 90 + 400 = 490.
    m_x0 = Trunc(L + 0.15 * W);
    m_yBottom = Trunc(static_cast<float>(0.15f * H) + p.height);
    // The font must be selected before MeasureText: the dispatch spaces its axes by the average
    // width of the text font measured here.
    m_dc.SelectFont(m_fonts[kFontText]);
    MeasureText();

    // 1. The strip under the plot with the legend.
    if (!m_state.acquisition.loggerOscMode || SweepComplete()) {
        // In the logger's "Osc" mode this strip is redrawn only once a sweep is complete, under
        // the same condition as the frame of FiveChannelsOverlap; between sweeps the old legend
        // stays.
        m_dc.FillSolidRect(
            {p.left - 20, p.top + p.height + 5, p.left + p.width + 20, p.top + p.height + 5 * m_text.height},
            Colour(kColorBackground));
        DrawLegendLine();
        m_dc.SetTextColour(Colour(kColorText));
    }
    // 3. Channel labels (the X caption is made by the dispatch).
    for (int n = 1; n <= 4; ++n)
        m_labels[static_cast<size_t>(n - 1)] =
            m_state.document.manualSampling ? GetChannelName(m_state, n) + " " : ::GetChannelQuantityName(m_state, n);
    const bool soundcard = IsSoundcardInput(m_state.acquisition.inputType);
    // The fifth label stays empty for a soundcard input or when no sensor code is set, so captions
    // built from ChannelLabel(5) are then blank.
    m_labels[4] = !soundcard && m_state.acquisition.channelSensor[4] != 0 ? "Amplitude " : "";
    // 4. Device title.
    std::string title;
    // The title depends on the USB flag and the logger variant. For inputs other than the USB
    // logger it stays empty and nothing is drawn.
    if (m_state.acquisition.usbInput != 0 && m_state.acquisition.inputType == InputType::UsbLogger) {
        title = m_state.acquisition.loggerVariant == 5   ? "qLinker KSL/mini"
                : m_state.acquisition.loggerVariant == 4 ? "Dirurod Avivo"
                                                         : "qLinker LQ";
        if (m_state.acquisition.loggerOscMode && m_state.display.displayMode == DisplayMode::FiveChannelsOverlap)
            title = "Oscilloscope Mode";
    } else if (m_state.acquisition.usbInput == 0 && m_state.acquisition.inputType == InputType::UsbLogger) {
        title = "qLinker";
    }
    if (!title.empty()) DrawBlueText(m_x0 + p.width / 2, Trunc(0.03 * H), Spaces(18) + title + Spaces(18));
    // 5. The display mode's axes, captions and painter.
    DispatchDisplayMode();
    // 6. Channel tags of the separate time base.
    if (m_state.painters.separateTimeBase) {
        const int mode = m_state.display.displayMode;
        const int x = Trunc(L + 0.05 * W), y0 = m_yBottom + 7;
        // The number of time axes that can be stacked under the plot in this mode; other modes get
        // no tags.
        const int tags = mode == DisplayMode::ThreeOverlap || mode == DisplayMode::ThreeSeparate ? 3
                         : mode == DisplayMode::DualOverlap || mode == DisplayMode::DualSeparate ||
                                 mode == DisplayMode::OriginalAndProcessedOverlap ||
                                 mode == DisplayMode::OriginalAndProcessedSeparate
                             ? 2
                             : 0;
        // Selected again because the mode's axes and painters may have left another font and
        // alignment behind.
        m_dc.SelectFont(m_fonts[kFontText]);
        m_dc.SetTextAlign(gfx::TA_LEFT);
        // Rows are 20 pixels apart and start 7 below the plot, the same places where timeAxes and
        // DrawTimeAxis put the labels, so each tag stands beside its own axis.
        for (int i = 0; i < tags; ++i) m_dc.TextOut(x, y0 + 20 * i, "CH" + std::to_string(i + 1));
    }
    DrawAlarmsAndWarnings();
    DrawOverlayTexts();
}

// Relies on the origin, text measure and labels that PaintScope sets beforehand. Most cases draw
// the title, the time axis, the value axes and the captions, then clear the plot and paint the
// traces. Clearing that late removes axis text that reached into the plot, and clearing any later
// would erase the traces.
void ScopePainter::DispatchDisplayMode() {
    const PlotRect& p = m_state.display.plotRect;
    const int mode = m_state.display.displayMode;
    const int H = m_state.display.drawingArea.height, M = m_state.display.drawingArea.menuHeight;
    // Caption distances scale with the fonts: S, the text height, sets how far captions stand
    // below the plot, and K, the caption height, how far they stand to its left.
    const int S = m_fonts[kFontText].height, K = m_fonts[kFontCaption].height;
    const int a = m_text.averageWidth;
    const int x0 = m_x0, ybot = m_yBottom, w = p.width, h = p.height;
    // The caption is empty in the "Osc" mode, unless sampling is manual, which is tested first.
    const std::string xCaption = m_state.document.manualSampling ? "     Index      "
                                 : m_state.acquisition.loggerOscMode
                                     ? ""
                                     : "Time (" + DurationUnitName(m_state.acquisition.timeBaseIndex) + ")";
    const std::string prefix = Spaces(16) + "Scope - ";
    // Draws one axis for the first channel, or one per channel in rows 20 pixels apart with the
    // separate time base. A nonzero spanChannel gives each axis that channel's span, while the
    // start stays the channel's own. Call it before the value axes: DrawTimeAxis clears the column
    // left of the plot and would wipe their labels.
    auto timeAxes = [&](std::initializer_list<int> channels, int spanChannel = 0) {
        int i = 0;
        for (int channel : channels) {
            if (i > 0 && !m_state.painters.separateTimeBase) break;
            const int span = spanChannel ? spanChannel : channel;
            DrawTimeAxis(Start(m_state, channel), x0, ybot + 20 * i, w, h, Span(m_state, span));
            ++i;
        }
    };
    // DrawYAxis leaves the alignment to its caller, so both helpers set it each time: labels on
    // the left end at x, those on the right start at x unless centring is asked for.
    auto leftAxis = [&](int channel, int x) {
        m_dc.SetTextAlign(gfx::TA_RIGHT);
        DrawYAxis(x, ybot, channel);
    };
    auto rightAxis = [&](int channel, int x, unsigned align = gfx::TA_LEFT) {
        m_dc.SetTextAlign(align);
        DrawYAxis(x, ybot, channel);
    };
    // `factor` counts text heights below the plot: with M = 20, ybot = 490, S = 16 and a factor of
    // 1.5 the caption is at 534. Views with stacked time axes pass a larger factor to get below
    // them.
    auto xCaptionAt = [&](double factor) { DrawXCaption(x0 + w / 2, Trunc(M + ybot + factor * S), xCaption); };
    const int yCaptionX = Trunc(x0 - 4.4 * K);
    const int yOne = p.top + h / 10 + h / 3;
    auto clear = [&] { ClearPlotArea(p.left, p.top, w, h); };

    switch (mode) {
        case DisplayMode::DualOverlap:
        case DisplayMode::OriginalAndProcessedOverlap:
        case DisplayMode::AnalogDigitalOverlap: {
            // Channel 5 is the digital partner here; the other two overlaps pair channel 1 with
            // channel 2.
            const int second = mode == DisplayMode::AnalogDigitalOverlap ? 5 : 2;
            if (mode == DisplayMode::OriginalAndProcessedOverlap)
                DrawModeTitle("Original and Processed Data Overlap", true);
            else if (mode == DisplayMode::AnalogDigitalOverlap)
                DrawModeTitle(prefix + "Analog & Digital Scope Overlap" + Spaces(16), false);
            else
                DrawModeTitle(prefix + "Dual Channel Overlap" + Spaces(16), false);
            timeAxes({1, second});
            leftAxis(1, x0 - a);
            rightAxis(second, Trunc(x0 + w + 2.5 * a));
            xCaptionAt(mode == DisplayMode::OriginalAndProcessedOverlap ? 1.5 : 1.8);
            clear();
            // Both traces are painted with the span and start of channel 1, even when the separate
            // time base has drawn a second axis for the other channel.
            PaintOriginalAndProcessed(p.left, p.top, w, h, Span(m_state, 1), second, Start(m_state, 1));
            break;
        }
        case DisplayMode::Channel1:
        case DisplayMode::Channel2:
        case DisplayMode::Channel3:
        case DisplayMode::Channel4:
        case DisplayMode::Channel5:
        case DisplayMode::Channel6:
        case DisplayMode::AnalysisOriginalOnly:
        case DisplayMode::AnalysisProcessed:
        case DisplayMode::DigitalChannel1:
        case DisplayMode::DigitalChannel2: {
            int channel = SingleViewChannel(mode);
            // While gain tuning or the EMF calibration runs, the Channel1 and DigitalChannel1
            // views draw no mode title; the other single views keep theirs.
            const bool tuning = GainTuningRunning(m_state.gainTuning) || m_state.painters.emfCalibrationRunning;
            if (mode == DisplayMode::AnalysisOriginalOnly) {
                DrawModeTitle("Data Analysis(Original Only)", true);
            } else if (mode == DisplayMode::AnalysisProcessed) {
                DrawModeTitle("Data Analysis Processed Data", true);
            } else if (mode == DisplayMode::DigitalChannel1 || mode == DisplayMode::DigitalChannel2) {
                if (!(mode == DisplayMode::DigitalChannel1 && tuning))
                    DrawModeTitle(
                        prefix + (mode == DisplayMode::DigitalChannel1 ? " Digital Channel 1" : " Digital Channel 2") +
                            Spaces(16),
                        false);
            } else if (mode == DisplayMode::Channel3) {
                DrawModeTitle(prefix + "Channel 3" + Spaces(18), false);
            } else if (mode == DisplayMode::Channel4 && m_state.painters.ch4Internal == 1) {
                DrawModeTitle(prefix + "Internal" + Spaces(18), false);
            } else if (!(mode == DisplayMode::Channel1 && tuning)) {
                DrawModeTitle(prefix + "Channel " + std::to_string(channel) + Spaces(16), false);
            }
            timeAxes({channel});
            leftAxis(channel, x0 - a);
            xCaptionAt(1.5);
            std::string label = ChannelLabel(channel);
            // In the Channel4 view the quantity name is shown only for logger variant 5; with the
            // others the caption is the plain channel number.
            if (mode == DisplayMode::Channel4 && m_state.acquisition.loggerVariant != 5) label = "CH4 ";
            const int x = mode == DisplayMode::AnalysisOriginalOnly || mode == DisplayMode::AnalysisProcessed ||
                                  mode == DisplayMode::DigitalChannel1 || mode == DisplayMode::DigitalChannel2
                              ? Trunc(x0 - 4.25 * K)
                              : yCaptionX;
            // The analysis and digital views centre their caption on the plot's height, the others
            // place it at h/10 + h/3 below the top: with h = 300 that is 130 in place of 150.
            const int y = mode == DisplayMode::AnalysisOriginalOnly || mode == DisplayMode::AnalysisProcessed ||
                                  mode == DisplayMode::DigitalChannel1 || mode == DisplayMode::DigitalChannel2
                              ? Trunc(M + 0.15 * H + h / 2)
                              : yOne;
            // The processed view passes channel 1 to DrawYCaption whatever channel the view maps
            // to, while the text is still that channel's label.
            DrawYCaption(mode == DisplayMode::AnalysisProcessed ? 1 : channel, x, y, label);
            clear();
            PaintSingleChannel(p.left, p.top, w, h, Span(m_state, channel), channel, Start(m_state, channel));
            break;
        }
        case DisplayMode::DualSeparate:
        case DisplayMode::OriginalAndProcessedSeparate:
        case DisplayMode::AnalogDigitalSeparate: {
            // DrawStripYAxis picks its lower channel from the display mode by itself, also 5 or 2;
            // the two choices must stay the same or the scale and the caption would name different
            // channels.
            const int second = mode == DisplayMode::AnalogDigitalSeparate ? 5 : 2;
            if (mode == DisplayMode::OriginalAndProcessedSeparate)
                DrawModeTitle("Original and Processed Data Separate", true);
            else
                DrawModeTitle(prefix +
                                  (mode == DisplayMode::AnalogDigitalSeparate ? " Analog & Digital Separate"
                                                                              : "Dual Channel Separate") +
                                  Spaces(16),
                              false);
            timeAxes({1, second});
            m_dc.SetTextAlign(gfx::TA_RIGHT);
            // The second argument is the bottom of the upper strip, which is half the plot's
            // height.
            DrawStripYAxis(x0 - a, p.top + h / 2);
            xCaptionAt(1.5);
            const int x = Trunc(x0 - 4.25 * K);
            // The captions sit in the middle of the strips: with h = 400 they are 100 and 300
            // below the top.
            DrawYCaption(1, x, p.top + h / 4, ChannelLabel(1));
            DrawYCaption(second, x, p.top + h / 4 + h / 2, ChannelLabel(second));
            clear();
            PaintTwoStrips(p.left, p.top, w, h, Span(m_state, 1), Start(m_state, 1));
            break;
        }
        case DisplayMode::ThreeOverlap:
        case DisplayMode::FourChannelsOverlap: {
            DrawModeTitle(prefix +
                              (mode == DisplayMode::ThreeOverlap ? "Three Channels Overlap" : "4 Channels Overlap") +
                              Spaces(16),
                          false);
            // The three axes share the span of channel 2 and keep their own starts, as the
            // painters below are also given channel 2's span.
            timeAxes({1, 2, 3}, 2);
            if (mode == DisplayMode::FourChannelsOverlap) {
                // The outer axis goes first. DrawYAxis clears six character widths to each side,
                // so this column reaches to 4.5 widths from the plot, into the place of channel
                // 2's labels; drawn second, it would cut off the longer ones.
                leftAxis(1, Trunc(x0 - 10.5 * a));
                leftAxis(2, x0 - a);
                // On the right, channel 4 is the outer axis and channel 3 the inner one, again
                // drawn from the outside in.
                rightAxis(4, x0 + w + 15 * a, gfx::TA_CENTER);
                rightAxis(3, Trunc(x0 + w + 5.5 * a), gfx::TA_CENTER);
            } else {
                leftAxis(1, x0 - a);
                rightAxis(2, Trunc(x0 + w + 5.5 * a), gfx::TA_CENTER);
                rightAxis(3, x0 + w + 15 * a, gfx::TA_CENTER);
            }
            // The larger factor puts the caption below the rows of the stacked time axes.
            xCaptionAt(m_state.painters.separateTimeBase ? 3.2 : 1.5);
            clear();
            if (mode == DisplayMode::ThreeOverlap)
                PaintFirst3Overlap(p.left, p.top, w, h, Span(m_state, 2), Start(m_state, 1));
            else
                PaintAll4Overlap(p.left, p.top, w, h, Span(m_state, 2), Start(m_state, 1));
            break;
        }
        case DisplayMode::ThreeSeparate: {
            if (m_state.tools.kinematicsGraphMode > 0) {
                // Replaces the labels that PaintScope set for this picture only; they are filled
                // again at the start of the next one. The captions below then pick up the new
                // names through ChannelLabel.
                m_labels[0] = "Displacement";
                m_labels[1] = "Velocity";
                m_labels[2] = "Acceleration";
                DrawModeTitle("Kinematics Graphs", false);
            } else {
                DrawModeTitle(Spaces(16) + (m_state.painters.logicScopeOn ? "Logic Scope" : "Scope") + " - " +
                                  "Three Channels Separate" + Spaces(16),
                              false);
            }
            timeAxes({1, 2, 3}, 2);
            const int x = Trunc(x0 - 4.25 * K);
            // The logic scope shows two levels and no values, so two words per strip take the
            // place of the scales and captions.
            if (m_state.painters.logicScopeOn) {
                m_dc.SelectFont(m_fonts[kFontText2]);
                m_dc.SetTextColour(Colour(kColorText));
                m_dc.SetTextAlign(gfx::TA_RIGHT);
                const float s = h / 3.0f;
                for (int i = 1; i <= 3; ++i) {
                    // 0.15 of the area's height is the plot's top. With strips 100 high, HIGH
                    // belongs to the height 12.5 below a strip's top and LOW to 87.5; the 8 pixels
                    // taken off centre the words there.
                    m_dc.TextOut(x0 - 25, Trunc(0.15f * H + i * s - s / 8 - 8), "LOW");
                    m_dc.TextOut(x0 - 25, Trunc(0.15f * H + i * s - 7 * s / 8 - 8), "HIGH");
                }
            } else {
                m_dc.SetTextAlign(gfx::TA_RIGHT);
                // The second argument is the bottom of the first strip; DrawStripYAxis3 adds
                // further thirds to it for the others.
                DrawStripYAxis3(x0 - a, p.top + h / 3);
                for (int i = 1; i <= 3; ++i) DrawYCaption(i, x, p.top + h / 10 + (i - 1) * h / 3, ChannelLabel(i));
            }
            xCaptionAt(m_state.painters.separateTimeBase ? 3.2 : 1.5);
            clear();
            // The strips share channel 2's span and channel 1's start, whatever the separate axes
            // above show.
            PaintFirst3Separate(p.left, p.top, w, h, Span(m_state, 2), Start(m_state, 1));
            break;
        }
        case DisplayMode::Channel1VsChannel2:
        case DisplayMode::Channel2VsChannel1:
        case DisplayMode::ChannelAVsB:
        case DisplayMode::TitrationXY: {
            // `across` is the channel on the horizontal axis and `up` the one on the vertical
            // axis; titles read "up vs across".
            const XYChannels xy = XYChannelsOf(mode, m_state.painters.channelA, m_state.painters.channelB);
            const int abscissa = xy.across, ordinate = xy.up;
            auto nameOf = [&](int c) { return PairChannelName(c); };
            if (mode == DisplayMode::Channel1VsChannel2 || mode == DisplayMode::Channel2VsChannel1)
                DrawModeTitle(prefix + "Channel " + std::to_string(ordinate) + " vs Channel " +
                                  std::to_string(abscissa) + Spaces(16),
                              false);
            else
                DrawModeTitle(prefix + (ordinate == 4 ? "CH 4" : nameOf(ordinate)) + " vs " + nameOf(abscissa) +
                                  Spaces(16),
                              false);
            // The plot is cleared here rather than by the `clear` helper, which would use the full
            // width in place of width16.
            ClearPlotArea(p.left, p.top, p.width16, h);
            DrawXYAxis(abscissa, x0, ybot);
            // Follows DrawXYAxis, which clears the column left of the plot where these labels
            // stand.
            leftAxis(ordinate, x0 - 2 * a);
            // The abscissa is the horizontal channel's quantity, as on the printed page.
            DrawXCaption(x0 + p.width16 / 2, Trunc(M + ybot + 1.5 * S), nameOf(abscissa));
            DrawYCaption(ordinate, yCaptionX, yOne, nameOf(ordinate));
            if (mode == DisplayMode::Channel1VsChannel2 || mode == DisplayMode::Channel2VsChannel1) {
                PaintChannel1Vs2(p.left, p.top, p.width16, h, abscissa, ordinate);
            } else if (mode == DisplayMode::ChannelAVsB) {
                PaintChannelAVsB(p.left, p.top, p.width16, h, abscissa, ordinate);
            } else {
                PaintTitrationXY(p.left, p.top, p.width16, h, abscissa, ordinate, true);
                PaintTitrationXY(p.left, p.top, p.width16, h, abscissa, ordinate, false);
            }
            break;
        }
        case DisplayMode::MultiScope:
        case DisplayMode::LoggerMultiScope: {
            DrawModeTitle("MultiScope", false);
            if (!m_state.painters.separateTimeBase) {
                // The traces of these views take the right half of the plot, so the axis begins at
                // its middle and is half as wide. With the separate time base neither this axis
                // nor its caption is drawn.
                DrawHalfTimeAxis(Start(m_state, 1), x0 + w / 2, ybot, w / 2, h, Span(m_state, 1));
                DrawXCaption(Trunc(x0 + 0.75 * w), Trunc(ybot + 1.5 * S), xCaption);
            }
            // The meter scale labels the panel's trace window, so it is written after the window is filled.
            if (mode == DisplayMode::MultiScope) {
                PaintMeterPanel3Ch(p.left, p.top, w, h, true);
                DrawMeterYAxis3Ch(x0 + w / 2, Trunc(0.15 * H + h / 2));
            } else {
                PaintMeterPanel4Ch(p.left, p.top, w, h, false);
                DrawMeterYAxis4Ch(x0 + w / 2, Trunc(0.15 * H + h / 2));
            }
            break;
        }
        case DisplayMode::DigitalMeters:
        case DisplayMode::LoggerDigitalMeters:
            DrawModeTitle("Digital Meters", false);
            if (mode == DisplayMode::DigitalMeters)
                PaintMeterPanel3Ch(p.left, p.top, w, h, true);
            else
                PaintMeterPanel4Ch(p.left, p.top, w, h, false);
            break;
        case DisplayMode::FiveChannelsOverlap: {
            // With the "Osc" sweep on the frame is drawn only on the sweep's refresh block.
            if (!m_state.acquisition.loggerOscMode || SweepComplete()) {
                DrawModeTitle(prefix + "5 Channels Overlap" + Spaces(23) + Spaces(16), false);
                timeAxes({1, 5});
                // activeChannel counts from 0 and channels from 1: a stored 2 gives the axis of
                // channel 3, and a value out of range is brought to the nearest of 1 to 5.
                // DrawYAxis takes its colour from the same field, so the numbers match the colour
                // of their trace.
                const int active = std::clamp(m_state.display.activeChannel, 0, 4) + 1;
                leftAxis(active, x0 - 8 * a);
                // Built again because xCaption is empty in the "Osc" mode, and this view shows the
                // time unit in that mode too.
                const std::string timeCaption = "Time (" + DurationUnitName(m_state.acquisition.timeBaseIndex) + ")";
                DrawXCaption(x0 + w / 2, Trunc(M + ybot + 1.8 * S),
                             m_state.document.manualSampling ? xCaption : timeCaption);
                clear();
            }
            // Stands outside the condition, so the traces are painted on each pass, also when the
            // frame around them is left as it was.
            PaintLoggerOsc(p.left, p.top, w, h, Span(m_state, 1), Start(m_state, 1));
            break;
        }
        case DisplayMode::LoggerMeterPanel:
            DrawModeTitle("Digital Meters", false);
            PaintLoggerMeterPanel(p.left, p.top, w, h, true);
            break;
        case DisplayMode::ChannelsAAndBOverlap:
        case DisplayMode::ChannelsAAndBSeparate: {
            DrawModeTitle(
                prefix +
                    (mode == DisplayMode::ChannelsAAndBOverlap ? "Dual Channel Overlap" : "Dual Channel Separate") +
                    Spaces(16),
                false);
            // With a single channel in the list there is one time axis, even with the separate
            // time base; both traces follow channel A's span and start.
            timeAxes({m_state.painters.channelA});
            if (mode == DisplayMode::ChannelsAAndBOverlap) {
                // A channel choice outside 1 to 6 does no harm here: DrawYAxis returns at once for
                // it, and Span and Start give 0.
                leftAxis(m_state.painters.channelA, x0 - a);
                rightAxis(m_state.painters.channelB, Trunc(x0 + w + 2.5 * a));
                xCaptionAt(1.8);
                clear();
                PaintChannelsAAndBOverlap(p.left, p.top, w, h, Span(m_state, m_state.painters.channelA),
                                          Start(m_state, m_state.painters.channelA));
            } else {
                m_dc.SetTextAlign(gfx::TA_RIGHT);
                // In this mode DrawStripYAxis reads channels A and B from the state itself, A for
                // the upper strip, matching the captions below.
                DrawStripYAxis(x0 - a, p.top + h / 2);
                xCaptionAt(1.5);
                DrawYCaption(m_state.painters.channelA, yCaptionX, p.top + h / 4,
                             PairChannelName(m_state.painters.channelA));
                DrawYCaption(m_state.painters.channelB, yCaptionX, p.top + h / 4 + h / 2,
                             PairChannelName(m_state.painters.channelB));
                clear();
                PaintChannelsAAndBSeparate(p.left, p.top, w, h, Span(m_state, m_state.painters.channelA),
                                           Start(m_state, m_state.painters.channelA));
            }
            break;
        }
        default: break;
    }
}

// Draws at most one message of the alarm group, then the two device warnings on their own
// conditions. What was shown of the alarms goes into m_result, so the flags say that a text was
// drawn and not merely that an alarm is active.
void ScopePainter::DrawAlarmsAndWarnings() {
    const PlotRect& p = m_state.display.plotRect;
    const int W = m_state.display.drawingArea.width, H = m_state.display.drawingArea.height,
              L = m_state.display.drawingArea.left;
    const int mode = m_state.display.displayMode;
    const int cx = Trunc(L + 0.15 * W + p.width / 2), cy = Trunc(0.2 * H);
    const gfx::Colour screen = Colour(kColorObservationScreen);
    auto alarmText = [&](const std::string& text, ScopeFontIndex font, int x, int y) {
        WriteText(x, y, text, kAlarmRed, gfx::TA_CENTER, font, screen);
    };
    // Tested before the single alarms, since either of those tests would also be true when both
    // are active.
    if (m_state.painters.alarmHighActive && m_state.painters.alarmLowActive) {
        alarmText(Spaces(18) + "BOTH ALARMS ACTIVATED!" + Spaces(17), kFontText, cx, cy);
        m_result.highAlarmShown = m_result.lowAlarmShown = true;
    } else if (m_state.painters.alarmHighActive) {
        // Blanks at the same centre come before the text, so a short alarm text leaves nothing of
        // a wider one beside it.
        alarmText(Spaces(57), kFontText, cx, cy);
        alarmText(m_state.painters.alarmHighDisplayText, kFontText, cx, cy);
        m_result.highAlarmShown = true;
    } else if (m_state.painters.alarmLowActive) {
        alarmText(Spaces(72), kFontText, cx, cy);
        alarmText(m_state.painters.alarmLowDisplayText, kFontText, cx, cy);
        m_result.lowAlarmShown = true;
    } else if (!m_data.boxSignalPresent) {
        // Reached only when no alarm is active, because an alarm is written at the same place.
        alarmText("p.a. Plugvane and/or sensor may not have been connected.", kFontText, cx, cy);
    }
    const int centre = p.left + p.width / 2;
    // The middle of the right half, where MultiScope has its trace window: a plot from 150 and 800
    // wide gives x = 750.
    const int meterX = Trunc(p.left + 0.75 * p.width), meterY = p.top + 17 + p.height / 2;
    if (m_state.acquisition.inputType == InputType::UsbLogger && !m_data.boxSignalPresent &&
        m_state.acquisition.usbInput == 0) {
        const std::string text = "WARNING: qLinker may not be connected.";
        if (mode == DisplayMode::MultiScope)
            alarmText(text, kFontText, meterX, meterY);
        else if (mode == DisplayMode::DigitalMeters)
            alarmText(text, kFontText, centre, Trunc(0.14 * H));
        else
            alarmText(text, kFontWarning, centre, cy);
    }
    if (m_state.acquisition.inputType == InputType::InducedEmfSensor && m_state.painters.emfSensorPresent == 0) {
        if (mode == DisplayMode::MultiScope) {
            alarmText("WARNING: Induced EMF Sensor", kFontText, meterX, meterY);
            alarmText("may not be connected.", kFontText, meterX, meterY + 17);
        } else {
            alarmText("WARNING: Induced EMF Sensor may not be connected.",
                      mode == DisplayMode::DigitalMeters ? kFontText : kFontWarning, centre,
                      mode == DisplayMode::DigitalMeters ? Trunc(0.14 * H) : cy);
        }
    }
}

void ScopePainter::DrawOverlayTexts() {
    const PlotRect& p = m_state.display.plotRect;
    const int mode = m_state.display.displayMode;
    const gfx::Colour screen = Colour(kColorObservationScreen);
    const int width = mode == DisplayMode::Channel1VsChannel2 || mode == DisplayMode::Channel2VsChannel1 ||
                              mode == DisplayMode::ChannelAVsB
                          ? p.width16
                          : p.width;
    // A line too long for the plot (a file may hold 254 characters) keeps its beginning within the plot,
    // so the axes beside it stay readable.
    if (m_state.painters.fitResult.equationShown) {
        // Must come before the TextWithin calls: it measures with the font selected in the device
        // context, and WriteText then draws in this same font.
        m_dc.SelectFont(m_fonts[kFontText]);
        MeasureText();
        const int t = m_text.height;
        // A line worked out during this paint has priority over the stored one. Both equation
        // lines end 30 pixels inside the right edge, three and two text heights above the plot's
        // bottom, so they do not overlap.
        WriteText(p.left + width - 30, p.top + p.height - 3 * t,
                  TextWithin(m_result.fitEquationLine1.value_or(m_state.painters.fitResult.equationLine1), width - 30),
                  kHighlightYellow, gfx::TA_RIGHT, kFontText, screen);
        // Manual sampling shows the first equation line only.
        if (!m_state.document.manualSampling)
            WriteText(p.left + width - 30, p.top + p.height - 2 * t,
                      TextWithin(m_state.painters.fitResult.equationLine2, width - 30), kHighlightYellow, gfx::TA_RIGHT,
                      kFontText, screen);
    }
    if (m_state.painters.statisticsShown) {
        m_dc.SelectFont(m_fonts[kFontText]);
        MeasureText();
        const int t = m_text.height;
        if (mode == DisplayMode::MultiScope || mode == DisplayMode::DigitalMeters ||
            mode == DisplayMode::LoggerMultiScope || mode == DisplayMode::LoggerDigitalMeters ||
            mode == DisplayMode::LoggerMeterPanel) {
            // The meter panels fill the plot, where the lines would cover a panel's name and reading: they
            // go to the legend's block under it, which these views leave empty, clear of the time labels.
            const DrawingArea& area = m_state.display.drawingArea;
            const int x = Trunc(area.left + 0.01 * area.width), y = Trunc(area.menuHeight + 0.85 * area.height);
            // In the two multiscope views the lines must end before the middle of the plot, where
            // the half time axis begins; elsewhere they may use the whole area. With x = 10, m_x0
            // = 150 and a plot of 800 the room is 550 - 10 - 10 = 530, which the limit of 340 then
            // cuts.
            const int room =
                (mode == DisplayMode::MultiScope || mode == DisplayMode::LoggerMultiScope ? m_x0 + p.width / 2
                                                                                          : area.left + area.width) -
                x - 10;
            for (int k = 0; k < 7; ++k)
                WriteText(x, y + k * t, TextWithin(StatisticsLine(m_state.texts, k + 1), std::min(room, 340)),
                          kHighlightYellow, gfx::TA_LEFT, kFontText, Colour(kColorBackground));
        } else {
            for (int k = 4; k <= 10; ++k)
                WriteText(p.left + p.width / 2, p.top + k * t,
                          TextWithin(StatisticsLine(m_state.texts, k - 3), p.width), kHighlightYellow, gfx::TA_CENTER,
                          kFontText, screen);
        }
    }
    if (m_state.interaction.mouseState.selectionSet) {
        // The selection is drawn as a closed run of four lines, not as a filled rectangle, so the
        // traces inside it stay visible.
        m_dc.SelectPen({gfx::PenStyle::Solid, 1, kHighlightYellow});
        const int bottom = p.top + p.height;
        m_dc.MoveTo(m_state.interaction.mouseState.selectionLeft, p.top);
        m_dc.LineTo(m_state.interaction.mouseState.selectionRight, p.top);
        m_dc.LineTo(m_state.interaction.mouseState.selectionRight, bottom);
        m_dc.LineTo(m_state.interaction.mouseState.selectionLeft, bottom);
        m_dc.LineTo(m_state.interaction.mouseState.selectionLeft, p.top);
    }
    if (!m_state.painters.scopeTitle.empty())
        DrawCaptionText(m_x0 + p.width / 2, Trunc(0.1 * m_state.display.drawingArea.height),
                        m_state.painters.scopeTitle);
    // Drawn last, so the comments lie over the other layers.
    if (m_state.texts.graphCommentCount != 0) DrawGraphComments();
}

void ScopePainter::DrawGraphComments() {
    // The stored count is limited to the array's size, so a count that is too large or negative
    // cannot index outside it.
    const int count =
        std::clamp(m_state.texts.graphCommentCount, 0, static_cast<int>(m_state.texts.graphComments.size()));
    const gfx::Pen markPen{gfx::PenStyle::Solid, 1, Colour(kColorText)};
    for (int i = 0; i < count; ++i) {
        const GraphComment& comment = m_state.texts.graphComments[static_cast<size_t>(i)];
        // A comment belongs to the display mode it was stored with and is skipped in the others,
        // where its pixel position would point at something else.
        if (comment.displayMode != m_state.display.displayMode) continue;
        // Bounded first: the sums below then stay inside an int whatever the comment holds.
        GraphComment bounded = comment;
        BoundCommentPixels(bounded);
        const int x = Trunc(bounded.anchorX), y = Trunc(bounded.anchorY);
        m_dc.SelectPen(markPen);
        // The mark is a circle 8 pixels wide around the anchor. It is drawn before the visibility
        // test, so a hidden comment keeps its mark and loses only its line and text.
        m_dc.Ellipse({x - 4, y - 4, x + 4, y + 4}, 0, true);
        if (!comment.visible) continue;
        const int left = bounded.box[0], top = bounded.box[1], right = bounded.box[2], bottom = bounded.box[3];
        m_dc.MoveTo(x, y);
        // The line runs to the box corner nearest the anchor. With x = 100 and a box from 140 to
        // 240, 140 >= 50 selects the left edge. With y = 200 and a box from 100 to 160, 30 + 200
        // >= 160 selects the bottom.
        m_dc.LineTo(left >= x - (right - left) / 2 ? left : right, (bottom - top) / 2 + y >= bottom ? bottom : top);
        // The text is written without a background so that the trace behind it shows through;
        // opaque mode is restored after the text, because the labels drawn elsewhere depend on it.
        m_dc.SetBackgroundMode(gfx::BackgroundMode::Transparent);
        m_dc.SelectFont(m_fonts[kFontText]);
        m_dc.SetTextColour(Colour(kColorText));
        m_dc.SetTextAlign(gfx::TA_LEFT);
        const std::string& text = comment.text;
        int line = 0;
        size_t from = 0;
        for (size_t feed = text.find('\n'); feed != std::string::npos; feed = text.find('\n', from)) {
            // A carriage return before the line feed is left out of the drawn text: "ab\r\ncd" has
            // its feed at 3 and ends the first line at 2. The test feed > from keeps an empty line
            // from looking back into the line before it.
            const size_t end = feed > from && text[feed - 1] == '\r' ? feed - 1 : feed;
            m_dc.TextOut(left + 1, top + line * m_text.height, text.substr(from, end - from));
            ++line;
            from = feed + 1;
        }
        // The rest after the last feed, or the whole text when it has none. Lines are not wrapped
        // or cut to the box here.
        m_dc.TextOut(left + 1, top + line * m_text.height, text.substr(from));
        m_dc.SetBackgroundMode(gfx::BackgroundMode::Opaque);
    }
}

// Measures with the font currently selected, so the caller must select the drawing font first.
// Text that fits comes back unchanged, and no mark shows where a longer one was cut.
std::string ScopePainter::TextWithin(const std::string& text, int width) {
    if (m_dc.GetTextExtent(text).cx <= width) return text;
    if (width <= 0) return {};
    // The longest beginning that fits: `fits` characters do, `over` do not.
    size_t fits = 0, over = text.size();
    // Halves the gap until the two counts are neighbours, which relies on a longer beginning never
    // being narrower. With 10 characters of 8 pixels and a width of 50 it tries 5 (40, fits), 7
    // (56, too wide) and 6 (48, fits), and returns 6 characters.
    while (over - fits > 1) {
        const size_t middle = (fits + over) / 2;
        if (m_dc.GetTextExtent(std::string_view(text).substr(0, middle)).cx <= width)
            fits = middle;
        else
            over = middle;
    }
    return text.substr(0, fits);
}
