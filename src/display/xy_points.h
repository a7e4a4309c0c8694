// The points of an X-Y view: which samples are plotted and where a pair of codes lands on the plot.
#pragma once

// The channels on the axes of an X-Y view: 2 across and 1 up in "Channel 1 vs Channel 2", 1 across and 2
// up in "Channel 2 vs Channel 1", the user's channel A across and B up in the others.
struct XYChannels {
    int across = 0, up = 0;
};
XYChannels XYChannelsOf(int mode, int channelA, int channelB);

// Samples j = 0, stride, 2 stride, ... while j < count: about 600 points of a capture, every one of
// at most 1000 manually sampled points.
struct XYSampling {
    int count = 0;
    int stride = 1;
};
XYSampling XYSamplingFor(int displaySampleCount, bool manualSampling, int manualPoints);

// Gains (pixels per code) and offsets (pixels) of the two axes and the plot's half sizes.
struct XYScale {
    int halfWidth = 0, halfHeight = 0;
    double gainA = 0, gainB = 0;
    double offsetA = 0, offsetB = 0;
};

// Where a channel's end of range lies: below, inside or at the top of its clamp.
enum class XYEnd { Low, Inside, High };

struct XYPoint {
    double a = 0, b = 0;    // unclamped offsets from the plot's centre
    double ca = 0, cb = 0;  // clamped to [-wh, wh - 1] and [-hh, hh - 1]
    XYEnd endA = XYEnd::Inside, endB = XYEnd::Inside;
    int x = 0, y = 0;  // the pixel
};
XYPoint MapXYPoint(int codeA, int codeB, const XYScale& scale, int x0, int y0);

// A point is reached with a move, not a line, when either coordinate stays on the same end of its
// range as the previous point's: a run along an edge is not drawn.
bool MovesAlongEdge(const XYPoint& previous, const XYPoint& point);
// Whether either end of the segment touched an end of its range.
bool TouchesEdge(const XYPoint& previous, const XYPoint& point);
