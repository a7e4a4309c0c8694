// The measurement overlay that ends every paint once both points are placed: the two crosses and the
// readouts that suit the display mode, for the channel it shows or that is active.
#include "display/scope_painter.h"
#include "display/xy_points.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

// The fraction is cut off toward zero, not rounded, so an edge computed as 60.75 lands on pixel
// 60.
int Trunc(double v) { return static_cast<int>(v); }

// Channels count from 1 here, while the state arrays and ChannelColour count from 0; subtract 1
// only after this check has passed.
bool ValidChannel(int channel) { return channel >= 1 && channel <= 6; }

// The physical range of eight divisions (half the plot height) of channel 1..6.
double HalfSpan(const ProgramState& state, int channel) { return 8 * ChannelAmpStepValue(state, channel); }

float TimeSpan(const ProgramState& state, int channel) {
    // A channel out of range yields a span of 0, which DrawPeriodReadout turns into a zero
    // difference without a rate line.
    return ValidChannel(channel) ? state.display.channelTimeSpan[static_cast<size_t>(channel - 1)] : 0;
}

std::string Unit(const ProgramState& state, int channel) {
    if (!ValidChannel(channel)) return "";
    const int code = state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
    // A sensor code outside the catalogue falls back to entry 0, which keeps the index in bounds.
    return state.sensors.sensorUnit[static_cast<size_t>(code >= 0 && code < kSensorCodeCount ? code : 0)];
}


}  // namespace

// The index is zero-based, so channel 1 is index 0. Indices 0 to 3 follow the display's palette;
// the rest, negatives included, get fixed colours.
gfx::Colour ScopePainter::ChannelColour(int index) const {
    switch (index) {
        case 0: return m_state.display.scopeColors[kColorChannel1];
        case 1: return m_state.display.scopeColors[kColorChannel2];
        case 2: return m_state.display.scopeColors[kColorChannel3];
        case 3: return m_state.display.scopeColors[kColorExtraTrace];
        case 4: return gfx::Rgb(220, 200, 170);
        default: return gfx::Rgb(128, 128, 255);
    }
}

// Strip edges start at 15 percent of the drawing area. With an area 1000 wide and 400 high at left
// 0 and a plot of 800 by 300, x must be in 150..949, Upper is y 60..207 and Lower is y 212..359.
MeasurementStrip MeasurementStripOf(const ProgramState& state, gfx::Point point) {
    const DrawingArea& a = state.display.drawingArea;
    const int T = Trunc(0.15 * a.height), L = Trunc(0.15 * a.width + a.left);
    const int R = Trunc(state.display.plotRect.width + 0.15 * a.width + a.left);
    const int h2 = state.display.plotRect.height / 2;
    // Two rows on either side of the dividing line belong to neither strip, so a point placed on
    // the divider gives None.
    const int upperBottom = Trunc(h2 + 0.15 * a.height - 2);
    const int lowerTop = Trunc(h2 + 0.15 * a.height + 2),
              lowerBottom = Trunc(state.display.plotRect.height + 0.15 * a.height);
    if (point.x < L || point.x >= R) return MeasurementStrip::None;
    if (point.y >= T && point.y < upperBottom) return MeasurementStrip::Upper;
    if (point.y >= lowerTop && point.y < lowerBottom) return MeasurementStrip::Lower;
    return MeasurementStrip::None;
}

// Overlap, X-Y and separate modes are each finished inside the switch and return there; any other
// mode falls through to the single-channel view at the end.
void ScopePainter::DrawMeasurementOverlay() {
    const int mode = m_state.display.displayMode;
    const gfx::Point p1{m_state.painters.measurementPoints[0], m_state.painters.measurementPoints[1]};
    const gfx::Point p2{m_state.painters.measurementPoints[2], m_state.painters.measurementPoints[3]};
    const int Y5 = m_state.display.drawingArea.menuHeight + m_state.display.drawingArea.height / 5;
    const int Y6 = m_state.display.drawingArea.menuHeight + m_state.display.drawingArea.height / 6;
    auto crosses = [&] {
        const gfx::Pen pen{gfx::PenStyle::Solid, 1, m_state.display.scopeColors[kColorText]};
        DrawCrossMarker(m_dc, pen, p1.x, p1.y);
        DrawCrossMarker(m_dc, pen, p2.x, p2.y);
    };
    // Takes a one-based channel and passes the zero-based index on. The factor is 1 when a trace
    // uses the whole plot height and 2 when it is squeezed into half of it, where the same pixel
    // distance stands for twice the value.
    auto vertical = [&](int channel, int y, int factor, bool withUnit) {
        if (!ValidChannel(channel)) return;
        DrawValueDifferenceReadout2(HalfSpan(m_state, channel), withUnit ? Unit(m_state, channel) : "", p2, p1, y,
                                    factor, ChannelColour(channel - 1), channel - 1);
    };

    switch (mode) {
        case DisplayMode::DualOverlap:
        case DisplayMode::ThreeOverlap:
        case DisplayMode::OriginalAndProcessedOverlap:
        case DisplayMode::AnalogDigitalOverlap:
        case DisplayMode::FiveChannelsOverlap:
        case DisplayMode::FourChannelsOverlap:
        case DisplayMode::ChannelsAAndBOverlap:
            crosses();
            // The time comes from channel 1's span; the active channel, zero-based, only decides
            // through its sensor whether and how the rate line appears.
            DrawPeriodReadout(TimeSpan(m_state, 1), p2, p1, Y5 + 20, m_state.display.activeChannel);
            if (m_state.display.activeChannel >= 0 && m_state.display.activeChannel <= 5)
                vertical(m_state.display.activeChannel + 1, Y5 + 50, 1, true);
            return;
        case DisplayMode::Channel1VsChannel2:
        case DisplayMode::Channel2VsChannel1:
        case DisplayMode::ChannelAVsB:
        case DisplayMode::TitrationXY: {
            crosses();
            // Both axes carry values in these modes, so no time is shown; the across difference
            // sits 30 pixels above the up difference.
            const XYChannels xy = XYChannelsOf(mode, m_state.painters.channelA, m_state.painters.channelB);
            const int h = xy.across, v = xy.up;
            vertical(v, Y5 + 50, 1, true);
            if (ValidChannel(h))
                DrawValueDifferenceReadout3(HalfSpan(m_state, h), Unit(m_state, h), p2, p1, Y5 + 20, 1,
                                            ChannelColour(h - 1), h - 1);
            return;
        }
        case DisplayMode::DualSeparate:
        case DisplayMode::AnalogDigitalSeparate:
        case DisplayMode::ChannelsAAndBSeparate: {
            crosses();
            const MeasurementStrip s1 = MeasurementStripOf(m_state, p1), s2 = MeasurementStripOf(m_state, p2);
            // The two strips show different channels, so a difference makes sense only within one
            // of them. Otherwise the crosses stay and no readout is drawn.
            if (s1 != s2 || s1 == MeasurementStrip::None) return;
            const bool upper = s1 == MeasurementStrip::Upper;
            // The lower strip's readouts move down by half the plot height, to sit with their own
            // trace.
            const int row = upper ? Y6 : Y6 + m_state.display.plotRect.height / 2;
            const int spanChannel = upper ? 1 : mode == DisplayMode::AnalogDigitalSeparate ? 5 : 2;
            DrawPeriodReadout(TimeSpan(m_state, spanChannel), p2, p1, row, 0);
            if (mode == DisplayMode::AnalogDigitalSeparate) {
                const int channel = upper ? 1 : 5;
                DrawValueDifferenceReadout(HalfSpan(m_state, channel), "", p2, p1, row + 30, 2,
                                           ChannelColour(channel - 1));
            } else if (mode == DisplayMode::ChannelsAAndBSeparate) {
                vertical(upper ? m_state.painters.channelA : m_state.painters.channelB, row + 30, 2, false);
            } else {
                vertical(upper ? 1 : 2, row + 30, 2, false);
            }
            return;
        }
        default: break;
    }
    const int k = SingleViewChannel(mode);
    // Zero means the mode has no single channel to measure, so not even the crosses are drawn and
    // the active channel is left alone.
    if (k == 0) return;
    // The view makes the measured channel the active one, so a later command acts on it.
    m_result.activeChannel = k - 1;
    crosses();
    DrawPeriodReadout(TimeSpan(m_state, k), p2, p1, Y5, k - 1);
    vertical(k, Y5 + 30, 1, true);
}
