// The points of an X-Y view: which samples are plotted and where a pair of codes lands on the plot.
#include "display/xy_points.h"

#include <algorithm>

#include "state/display_mode.h"

XYChannels XYChannelsOf(int mode, int channelA, int channelB) {
    if (mode == DisplayMode::Channel1VsChannel2) return {2, 1};
    if (mode == DisplayMode::Channel2VsChannel1) return {1, 2};
    return {channelA, channelB};
}

XYSampling XYSamplingFor(int displaySampleCount, bool manualSampling, int manualPoints) {
    if (manualSampling) return {std::clamp(manualPoints, 0, 1000), 1};
    const int n = std::max(displaySampleCount, 0);
    // The stride is at least 1, so a loop over the samples moves on. 599 samples keep stride 1,
    // 600 take stride 2 and give 300 points.
    return {n, n / 600 + 1};
}

namespace {

// Exact comparison works because std::clamp returns the bound itself.
XYEnd EndOf(double clamped, double low, double high) {
    if (clamped == low) return XYEnd::Low;
    if (clamped == high) return XYEnd::High;
    return XYEnd::Inside;
}

}  // namespace

XYPoint MapXYPoint(int codeA, int codeB, const XYScale& scale, int x0, int y0) {
    XYPoint p;
    const double wh = scale.halfWidth, hh = scale.halfHeight;
    p.a = codeA * scale.gainA + scale.offsetA;
    p.b = codeB * scale.gainB + scale.offsetB;
    // The inner max keeps the upper bound from falling below the lower one when a half size is 0;
    // std::clamp requires that order.
    p.ca = std::clamp(p.a, -wh, std::max(wh - 1, -wh));
    p.cb = std::clamp(p.b, -hh, std::max(hh - 1, -hh));
    p.endA = EndOf(p.ca, -wh, wh - 1);
    p.endB = EndOf(p.cb, -hh, hh - 1);
    // With x0 = 10 and a half width of 200, ca runs from -200 to 199 and x from 10 to 409.
    p.x = static_cast<int>(x0 + wh + p.ca);
    p.y = static_cast<int>(y0 + hh - p.cb);
    return p;
}

// Jumping from one end to the opposite one does not count; that segment crosses the plot.
bool MovesAlongEdge(const XYPoint& previous, const XYPoint& point) {
    return (point.endA != XYEnd::Inside && point.endA == previous.endA) ||
           (point.endB != XYEnd::Inside && point.endB == previous.endB);
}

bool TouchesEdge(const XYPoint& previous, const XYPoint& point) {
    return previous.endA != XYEnd::Inside || previous.endB != XYEnd::Inside || point.endA != XYEnd::Inside ||
           point.endB != XYEnd::Inside;
}
