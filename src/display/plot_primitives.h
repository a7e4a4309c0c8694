// Drawing primitives of the trace painters: column decimation, polyline and envelope traces, clipping,
// resampling of a zoomed-in window, grid, cross and bevel frame.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx_dc.h"

struct ProgramState;

// A channel's ring of sample codes as the painters read it.
struct TraceSource {
    std::span<const int16_t> buffer;  // at least `size` codes
    int size = 0;                     // N, the samples behind the whole screen
    int acquired = 0;                 // samples received so far; they fill the last places of the ring
    bool Full() const { return acquired >= size; }
    int Missing() const { return Full() ? 0 : size - acquired; }
};

// One trace's strip: left x, top y, half height h, gain G (pixels per code) and offset factor F.
struct TraceStrip {
    int x0 = 0, y0 = 0, halfHeight = 0;
    double gain = 0;
    double offsetFactor = 0;
};

// The logger oscilloscope's sweep display: traces are drawn whole, and only once a sweep is complete.
struct SweepDisplay {
    bool complete = false;      // the block count of the sweep has reached the sweep length
    bool triggerTrace = false;  // the trace being drawn is the trigger source channel
    bool averaging = false;     // averaging over the last five sweeps
    // Five rows of count + 1 unclamped pixel values each (row r at index i + r x (count + 1)): the
    // first for polylines and envelope maxima, the second for envelope minima; null when not averaged.
    float* history = nullptr;
    float* minimumHistory = nullptr;
};

// Fills minimum[i] and maximum[i] (i = 0..count) with the extremes of each column's samples.
void DecimateForDisplay(double step, int count, float* minimum, float* maximum, const TraceSource& source, int start);
// The last column a trace of a partly filled buffer may draw (-1: none).
int VisibleColumnLimit(const TraceSource& source, int count, int start, double step);
// Polyline of one value per column.
void PlotChannelTrace(gfx::Dc& dc, const TraceStrip& strip, int count, const float* values, const TraceSource& source,
                      int start, double step, const SweepDisplay* sweep = nullptr);
// Per-column minimum/maximum envelope.
void PlotEnvelopeTrace(gfx::Dc& dc, const TraceStrip& strip, int count, const float* minimum, const float* maximum,
                       const TraceSource& source, int start, double step, const SweepDisplay* sweep = nullptr);
// Two-level logic trace of channel 1..6 over columns 0..lastColumn: 0.7 h above the centre line where
// the physical value reaches the threshold, 0.7 h below it elsewhere. Places count as buffer places.
void PlotLogicTrace(gfx::Dc& dc, const ProgramState& state, int channel, int x0, int y0, int lastColumn, int halfHeight,
                    const TraceSource& source, int start, double step, double threshold);
// Minimum and maximum physical value of channel 1..4 over the places first .. first + span / whole x N;
// both 0 when no place holds data.
struct WindowStats {
    float minimum = 0;
    float maximum = 0;
};
WindowStats ComputeWindowStats(const ProgramState& state, int channel, const TraceSource& source, double first,
                               double span, double whole);
// Cuts the segment to the rectangle; false when it misses it.
bool ClipSegmentToPlot(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin, double xmax,
                       double ymax);
void DrawDottedGrid(gfx::Dc& dc, const gfx::Pen& gridPen, int x, int y, int width, int height, int xstep, int ystep);
void DrawCrossMarker(gfx::Dc& dc, const gfx::Pen& markPen, int x, int y);
void DrawBevelFrame(gfx::Dc& dc, bool threeD, gfx::Colour innerColour, int left, int top, int right, int bottom,
                    bool sunken);

// sinc((n - 5000) / 100) for n = 0..10000, rounded to nine decimals.
const std::vector<double>& SincTable();

// What CopyVisibleWindow resamples: the window of `samplesInView` samples starting at display position
// `position` of a ring of `bufferSamples` codes of which the last `dataSamples` hold data.
struct VisibleWindow {
    double samplesInView = 0;
    int position = 0;
    int bufferSamples = 0;
    int dataSamples = 0;
    bool bandLimited = false;  // the 99-tap sinc sum (a zoomed-in span with "Non-Linear"); else linear
    int wholeWindowLimit = 0;  // with bandLimited: the last start that leaves room for the guard band
};
// Fills width + 1 values, one interpolated code per column. Reads only inside the buffer.
void CopyVisibleWindow(float* out, std::span<const int16_t> buffer, int width, const VisibleWindow& window);
