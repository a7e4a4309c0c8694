// The measurement readout lines under the plot: time difference with its reciprocal or heart rate,
// value differences, X-Y point coordinates and a selection's time span; each reports its number.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/number_format.h"
#include "display/scope_painter.h"
#include "display/xy_points.h"
#include "sensors/channel_quantity.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

// Sensor codes whose readouts show the rate line as well as the time line.
constexpr int kRateSensors[] = {51, 52, 53, 55, 56, 61, 62, 65, 66, 67, 68,  69,  70, 71,
                                82, 83, 89, 90, 91, 92, 93, 94, 97, 98, 572, 573, 575};

// The index is zero-based here, unlike the channel number UnitOfChannel takes. A bad index or code
// becomes sensor 0, which is not in kRateSensors and so brings up no rate line by itself.
int SensorOfIndex(const ProgramState& state, int channelIndex) {
    if (channelIndex < 0 || channelIndex > 5) return 0;
    const int code = state.acquisition.channelSensor[static_cast<size_t>(channelIndex)];
    return code >= 0 && code < kSensorCodeCount ? code : 0;
}

// Callers pass the value of one pixel as the resolution, so the digits shown are tied to what the
// screen can resolve.
std::string ToResolution(double resolution, double value) {
    std::string text;
    FormatToResolution(resolution, value, text);
    return text;
}

std::string SignificantDecimals(int digits, double value) {
    std::string text;
    FormatWithSignificantDecimals(digits, value, text);
    return text;
}

std::string UnitOfChannel(const ProgramState& state, int channel) {
    if (channel < 1 || channel > 6) return "";
    const int code = state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
    return state.sensors.sensorUnit[static_cast<size_t>(code >= 0 && code < kSensorCodeCount ? code : 0)];
}

// The reciprocal line of a time difference in time units: a heart rate or a frequency; empty for 0.
std::string RateLine(const ProgramState& state, float dt, bool heartRate) {
    // Two points in the same column would divide by zero; the empty text lets DrawPeriodReadout
    // leave the line out.
    if (dt == 0) return "";
    // DurationUnitMs converts the difference to milliseconds. With a 1 ms unit, a difference of 20
    // gives 50 Hz, and one of 800 gives 1.25 Hz, or a heart rate of 75 per minute.
    const double f = 1000.0 / (DurationUnitMs(state.acquisition.timeBaseIndex) * static_cast<double>(dt));
    if (heartRate) return "Heart Rate = " + SignificantDecimals(0, f * 60) + " per minute";
    return "Time Reciprocal (1/t) = " + SignificantDecimals(3, f) + "Hz";
}

// The time between two columns, kept in single precision: rounded once from the exact product, so
// 80 columns of a 4 s screen 400 wide are 0.8 s, not the float just below it.
float TimeDifference(int columns, float span, int width) {
    // The sign of the column count is dropped, so the points may come in either order. The width
    // must not be zero; callers check that first.
    return static_cast<float>(std::abs(columns) * (static_cast<double>(span) / width));
}

std::string TimeLine(const ProgramState& state, float dt) {
    // This is the time one plot column stands for on channel 1's span: 4 s across 400 columns
    // gives 0.01.
    const double resolution =
        state.display.plotRect.width > 0 ? state.display.channelTimeSpan[0] / state.display.plotRect.width : 0;
    return "Time Difference (t) = " + ToResolution(resolution, dt) + DurationUnitName(state.acquisition.timeBaseIndex);
}

}  // namespace

// The x is the middle of the text and y its top edge, so callers pass the centre of an area and
// stack lines by adding to y.
void ScopePainter::WriteReadout(int x, int y, const std::string& text, gfx::Colour colour) {
    WriteText(x, y, text, colour, gfx::TA_CENTER | gfx::TA_TOP, kFontText, Colour(kColorObservationScreen));
}

// The caller supplies the span; the zero-based channel is used only to look up the sensor. A plot
// without width returns before the result is touched.
void ScopePainter::DrawPeriodReadout(float span, gfx::Point second, gfx::Point first, int y, int channel) {
    const int W = m_state.display.plotRect.width;
    if (W <= 0) return;
    const float dt = TimeDifference(second.x - first.x, span, W);
    m_result.timeDifference = dt;
    const int sensor = SensorOfIndex(m_state, channel);
    // This only picks the wording and the scaling to beats per minute. Whether the line appears at
    // all is decided separately by rateShown.
    const bool heart = m_state.acquisition.inputType == InputType::Stethoscope || sensor == 53 || sensor == 98;
    const int x = m_state.display.drawingArea.left + m_state.display.drawingArea.width / 2;
    WriteReadout(x, y, TimeLine(m_state, dt), kHighlightYellow);
    const bool rateShown =
        IsSoundcardInput(m_state.acquisition.inputType) ||
        std::find(std::begin(kRateSensors), std::end(kRateSensors), sensor) != std::end(kRateSensors);
    const std::string rate = RateLine(m_state, dt, heart);
    if (rateShown && !rate.empty()) WriteReadout(x, y + 15, rate, kHighlightYellow);
}

// The half span covers half the plot height, hence H * 0.5. With a half span of 8, a plot 400 high
// and points 50 rows apart, factor 1 gives 50 * 8 / 200 = 2 and factor 2 gives 4.
void ScopePainter::DrawValueDifferenceReadout2(double halfSpan, const std::string& unit, gfx::Point second,
                                               gfx::Point first, int y, int factor, gfx::Colour colour, int channel) {
    const int H = m_state.display.plotRect.height;
    if (H <= 0) return;
    const double v = std::abs(second.y - first.y) * factor * halfSpan / (H * 0.5);
    m_result.valueDifference = static_cast<float>(v);
    // The channel is a zero-based index, while the quantity name is looked up by one-based number.
    // The resolution is the value of one row at factor 1, 0.04 for a half span of 8 on 400 rows.
    const std::string text =
        GetChannelQuantityName(m_state, channel + 1) + "Difference = " + ToResolution(2 * halfSpan / H, v) + unit;
    // In an analysis mode the highlight colour replaces the channel's own colour.
    WriteReadout(m_state.display.drawingArea.left + m_state.display.drawingArea.width / 2, y, text,
                 m_state.acquisition.analysisMode != 0 ? kHighlightYellow : colour);
}

// Works like DrawValueDifferenceReadout2 but along x, scaled by width16 instead of the height. It
// reports into its own field, so an X-Y paint keeps both the across and the up difference.
void ScopePainter::DrawValueDifferenceReadout3(double halfSpan, const std::string& unit, gfx::Point second,
                                               gfx::Point first, int y, int factor, gfx::Colour colour, int channel) {
    const int W16 = m_state.display.plotRect.width16;
    if (W16 <= 0) return;
    const double v = std::abs(second.x - first.x) * factor * halfSpan / (W16 * 0.5);
    m_result.horizontalDifference = static_cast<float>(v);
    const std::string text =
        GetChannelQuantityName(m_state, channel + 1) + "Difference = " + ToResolution(2 * halfSpan / W16, v) + unit;
    WriteReadout(m_state.display.drawingArea.left + m_state.display.drawingArea.width / 2, y, text,
                 m_state.acquisition.analysisMode != 0 ? kHighlightYellow : colour);
}

// Shares valueDifference with DrawValueDifferenceReadout2, so whichever runs last in a paint sets
// the number. The text has a fixed label and three decimals, whatever the plot's resolution.
void ScopePainter::DrawValueDifferenceReadout(double halfSpan, const std::string& unit, gfx::Point second,
                                              gfx::Point first, int y, int factor, gfx::Colour colour) {
    const int H = m_state.display.plotRect.height;
    if (H <= 0) return;
    const double v = std::abs(second.y - first.y) * factor * halfSpan / (H * 0.5);
    m_result.valueDifference = static_cast<float>(v);
    char number[64];
    std::snprintf(number, sizeof number, "%.3f", v);
    WriteReadout(m_state.display.drawingArea.left + m_state.display.drawingArea.width / 2, y,
                 "Amplitude Difference =  " + std::string(number) + unit,
                 m_state.acquisition.analysisMode != 0 ? kHighlightYellow : colour);
}

// Turns the two points into channel values, with first printed as x1, y1 and second as x2, y2.
// Outside the two channel 1 and 2 X-Y modes it returns without changing the result.
void ScopePainter::DrawTwoPointReadout(gfx::Point second, gfx::Point first, int y, int form) {
    if (m_state.display.displayMode != DisplayMode::Channel1VsChannel2 &&
        m_state.display.displayMode != DisplayMode::Channel2VsChannel1)
        return;
    const PlotRect& p = m_state.display.plotRect;
    if (p.width16 <= 0 || p.height <= 0) return;
    const XYChannels xy =
        XYChannelsOf(m_state.display.displayMode, m_state.painters.channelA, m_state.painters.channelB);
    const int h = xy.across, v = xy.up;
    const double sh = 8 * ChannelAmpStepValue(m_state, h), sv = 8 * ChannelAmpStepValue(m_state, v);
    // The centre value is what the middle of the plot stands for, so a shifted trace still reads
    // correctly.
    const double ch = ChannelCentreValue(m_state, h), cv = ChannelCentreValue(m_state, v);
    // Pixels are measured from the plot's middle. With left 100, width16 400, a half span of 8 and
    // centre 0, x = 400 gives (400 - 200 - 100) / 200 * 8 = 4.
    auto across = [&](int x) { return (x - p.width16 / 2 - p.left) / (p.width16 * 0.5) * sh + ch; };
    // Rows grow downward while values grow upward, so the row is subtracted: a point above the
    // middle comes out greater than the centre value.
    auto up = [&](int row) { return (p.height / 2 - row + p.top) / (p.height * 0.5) * sv + cv; };
    const std::array<float, 4> points = {static_cast<float>(across(first.x)), static_cast<float>(up(first.y)),
                                         static_cast<float>(across(second.x)), static_cast<float>(up(second.y))};
    // Both points are reported even when form 1 prints only the first one.
    m_result.twoPoints = points;
    const std::string uh = UnitOfChannel(m_state, h), uv = UnitOfChannel(m_state, v);
    char text[256];
    if (form == 1)
        std::snprintf(text, sizeof text, "x1 = %.3f%s , y1 = %.3f%s", points[0], uh.c_str(), points[1], uv.c_str());
    else
        std::snprintf(text, sizeof text, "x1 = %.3f%s , y1 = %.3f%s , x2 = %.3f%s , y2 = %.3f%s", points[0], uh.c_str(),
                      points[1], uv.c_str(), points[2], uh.c_str(), points[3], uv.c_str());
    WriteReadout(m_state.display.drawingArea.left + m_state.display.drawingArea.width / 2, y - 20, text,
                 kHighlightYellow);
}

// Fills in the difference and both texts without drawing, so the numbers can be had without a
// painter. It returns false and leaves the result as it was when the plot has no width. The
// reciprocal is always in Hz here, never a heart rate.
bool WriteTimeSpanTexts(const ProgramState& state, float span, int left, int right, ScopePaintResult& result) {
    const int W = state.display.plotRect.width;
    if (W <= 0) return false;
    const float dt = TimeDifference(left - right, span, W);
    result.timeDifference = dt;
    result.timeSpanTexts = std::pair{TimeLine(state, dt), RateLine(state, dt, false)};
    return true;
}

void ScopePainter::DrawTimeSpanReadout(float span, int left, int right, int y) {
    // Success guarantees that timeSpanTexts is set, which the two dereferences below rely on.
    if (!WriteTimeSpanTexts(m_state, span, left, right, m_result)) return;
    // This readout is centred on the plot itself, while the others centre on the whole drawing
    // area.
    const int x = m_state.display.plotRect.left + m_state.display.plotRect.width / 2;
    WriteReadout(x, y, m_result.timeSpanTexts->first, kHighlightYellow);
    WriteReadout(x, y + 15, m_result.timeSpanTexts->second, kHighlightYellow);
}
