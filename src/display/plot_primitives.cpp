// Drawing primitives of the trace painters: column decimation, polyline and envelope traces, clipping,
// resampling of a zoomed-in window, grid, cross and bevel frame.
#include "display/plot_primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "sensors/channel_codes.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/program_state.h"

namespace {

double Clamp(double v, double h) { return std::clamp(v, -h, h); }

// A place of the ring, whatever its distance from the ring.
int Wrap(long long place, int size) {
    // An empty ring gives place 0, which avoids a division by zero; callers still have to check
    // the size before they read.
    if (size <= 0) return 0;
    long long p = place % size;
    // The remainder of a negative number is negative in C++, so place -10 of 1000 has to be lifted
    // to 990.
    if (p < 0) p += size;
    return static_cast<int>(p);
}

// Folds a run of codes into low and high, eight codes at a time in one vector register.
void FoldExtremes(const int16_t* run, int n, int& low, int& high) {
    using Lanes = int16_t __attribute__((vector_size(16)));
    int k = 0;
    if (n >= 16) {
        Lanes lo, hi;
        // memcpy loads the register because a run may begin at any place of the ring, not on a
        // 16-byte boundary.
        std::memcpy(&lo, run, sizeof lo);
        hi = lo;
        for (k = 8; k + 8 <= n; k += 8) {
            Lanes v;
            std::memcpy(&v, run + k, sizeof v);
            // The comparison works lane by lane, so each of the eight lanes keeps its own extreme
            // until the loop below joins them.
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
        for (int j = 0; j < 8; ++j) {
            low = std::min<int>(low, lo[j]);
            high = std::max<int>(high, hi[j]);
        }
    }
    // Takes runs shorter than 16 whole, and the rest of longer ones: of 20 codes, 0 to 15 go
    // through the register and 16 to 19 through here.
    for (; k < n; ++k) {
        low = std::min<int>(low, run[k]);
        high = std::max<int>(high, run[k]);
    }
}

}  // namespace

// Writes count + 1 values to both arrays, so they must be that long. Column i begins floor(i x
// step) samples after the start; rounding the visits up lets neighbours share a sample but leaves
// none out. At step 2.5 the columns take samples 0-2, 2-4 and 5-7. Below step 1, several columns
// repeat one sample.
void DecimateForDisplay(double step, int count, float* minimum, float* maximum, const TraceSource& source, int start) {
    const int n = source.size;
    long long first = start;
    if (!source.Full()) {
        // In a partly filled ring the start counts from the first received sample: with 400 of
        // 1000 places filled, start 0 means place 600.
        first = start + source.Missing();
        if (first >= n) first -= n;
    }
    const int whole = static_cast<int>(std::floor(step));
    const int visits = whole + (step != whole ? 1 : 0);
    for (int i = 0; i <= count; ++i) {
        // These values remain when the ring or the step is empty, so such a column has its minimum
        // above its maximum.
        float lo = 1e15f, hi = -1e15f;
        if (n > 0 && visits > 0) {
            const int q = Wrap(first + static_cast<long long>(std::floor(i * step)), n);
            // The column's places in at most two runs: up to the ring's end, then from its start.
            const int firstRun = std::min(visits, n - q);
            int low = 32767, high = -32768;
            FoldExtremes(source.buffer.data() + q, firstRun, low, high);
            // With 1000 places, a column of five samples from place 998 takes two there and three
            // from the start. The limit n keeps a very wide column from reading past the buffer.
            FoldExtremes(source.buffer.data(), std::min(visits - firstRun, n), low, high);
            lo = static_cast<float>(low);
            hi = static_cast<float>(high);
        }
        minimum[i] = lo;
        maximum[i] = hi;
    }
}

int VisibleColumnLimit(const TraceSource& source, int count, int start, double step) {
    if (source.Full() || step <= 0) return count;
    if (source.acquired < start) return -1;
    // Stops one column before the one that holds the newest sample: 500 samples at step 2.5 give
    // 499 / 2.5 = 199, less one, so 198.
    return std::min(count, static_cast<int>((source.acquired - start - 1) / step) - 1);
}

namespace {

// The mean of a column's five stored sweeps, then the column's history moves on by one sweep.
double AverageThroughHistory(float* history, int count, int column, double value) {
    // Rows are count + 1 long, so count has to stay the same as long as the history is in use;
    // another count would mix up columns.
    const size_t stride = static_cast<size_t>(count) + 1;
    double sum = 0;
    // The sum is taken before the shift, so the value passed in first counts in the next call. One
    // call per column and sweep keeps the five rows equal to five sweeps.
    for (size_t r = 0; r < 5; ++r) sum += history[static_cast<size_t>(column) + r * stride];
    for (size_t r = 0; r < 4; ++r)
        history[static_cast<size_t>(column) + r * stride] = history[static_cast<size_t>(column) + (r + 1) * stride];
    history[static_cast<size_t>(column) + 4 * stride] = static_cast<float>(value);
    return sum / 5;
}

}  // namespace

// Scales codes to pixels above the strip's centre line, limits them to the half height and joins
// them. A live trace ends at VisibleColumnLimit, while a complete sweep runs over all columns.
void PlotChannelTrace(gfx::Dc& dc, const TraceStrip& strip, int count, const float* values, const TraceSource& source,
                      int start, double step, const SweepDisplay* sweep) {
    if (sweep && !sweep->complete) return;
    const int last = sweep ? count : VisibleColumnLimit(source, count, start, step);
    const double h = strip.halfHeight;
    // The factor moves the zero line by a share of the strip height less two pixels: 0.5 puts code
    // 0 at h - 1, one pixel inside the upper edge.
    const double off = (2 * h - 2) * strip.offsetFactor;
    const int yc = strip.y0 + strip.halfHeight;
    // The last 1 / step columns hold one value: with 600 columns at step 0.25 the cap is 596, and
    // columns 597 to 600 repeat it.
    const int cap = sweep ? count : step > 0 ? std::clamp(static_cast<int>(count - 1 / step), 0, count) : count;
    const bool averaged = sweep && sweep->averaging && sweep->history;
    double previous = 0;
    bool hasPrevious = false;
    for (int i = 0; i <= last; ++i) {
        double u = values[std::min(i, cap)] * strip.gain + off;
        // The history holds values before they are limited, so a trace that runs out of the strip
        // still averages with its true height.
        if (averaged) u = AverageThroughHistory(sweep->history, count, i, u);
        const double cv = Clamp(u, h);
        const int y = yc - static_cast<int>(cv);
        if (i == 0) {
            dc.MoveTo(strip.x0, y);
            continue;
        }
        // Two neighbouring columns limited at the same edge are not joined, so an overranged trace
        // draws no flat line along the border. The pen still moves along, so the trace resumes
        // from the right place.
        const bool onEdge = cv == h || cv == -h;
        if (hasPrevious && onEdge && cv == previous)
            dc.MoveTo(strip.x0 + i, y);
        else
            dc.LineTo(strip.x0 + i, y);
        previous = cv;
        hasPrevious = true;
    }
}

// Draws a vertical stroke from maximum to minimum in each column and joins it to the column
// before. The arrays come from DecimateForDisplay and must hold count + 1 values.
void PlotEnvelopeTrace(gfx::Dc& dc, const TraceStrip& strip, int count, const float* minimum, const float* maximum,
                       const TraceSource& source, int start, double step, const SweepDisplay* sweep) {
    if (sweep && !sweep->complete) return;
    // VisibleColumnLimit answers count for a step of 0, which would draw columns that have no data
    // yet.
    if (!sweep && !source.Full() && step <= 0) return;
    const int last = sweep ? count : VisibleColumnLimit(source, count, start, step);
    const double h = strip.halfHeight;
    const double off = (2 * h - 2) * strip.offsetFactor;
    const int yc = strip.y0 + strip.halfHeight;
    const int edge = strip.halfHeight;
    // The trigger channel, and every trace while sweeps are averaged, is drawn column by column from
    // column 2 on, without the edge rule.
    const bool triggerManner = sweep && (sweep->triggerTrace || sweep->averaging);
    // Here averaging applies to the trigger trace and needs both histories; other traces are drawn
    // the same way but with their current values.
    const bool averaged = sweep && sweep->averaging && sweep->triggerTrace && sweep->history && sweep->minimumHistory;
    int previousHi = 0, previousLo = 0;
    bool hasPrevious = false;
    for (int i = 0; i <= last; ++i) {
        double uHi = maximum[i] * strip.gain + off, uLo = minimum[i] * strip.gain + off;
        if (averaged) {
            uHi = AverageThroughHistory(sweep->history, count, i, uHi);
            uLo = AverageThroughHistory(sweep->minimumHistory, count, i, uLo);
        }
        const int hi = static_cast<int>(Clamp(uHi, h));
        const int lo = static_cast<int>(Clamp(uLo, h));
        const int x = strip.x0 + i;
        // Columns 0 and 1 move the pen without drawing, so the trace begins at the maximum of
        // column 1.
        if (triggerManner) {
            if (i < 2) {
                dc.MoveTo(x, yc - hi);
            } else {
                dc.LineTo(x, yc - hi);
                dc.LineTo(x, yc - lo);
            }
            continue;
        }
        if (i == 0) {
            dc.MoveTo(x, yc - hi);
            dc.LineTo(x, yc - lo);
            continue;
        }
        // When the maximum sticks to an edge the stroke starts afresh there, without a line from
        // the previous minimum. The second case does the same for the minimum and draws upward, so
        // the pen ends at the maximum.
        if (hasPrevious && (hi == edge || hi == -edge) && hi == previousHi) {
            dc.MoveTo(x, yc - hi);
            dc.LineTo(x, yc - lo);
        } else if (hasPrevious && (lo == edge || lo == -edge) && lo == previousLo) {
            dc.MoveTo(x, yc - lo);
            dc.LineTo(x, yc - hi);
        } else {
            dc.LineTo(x, yc - hi);
            dc.LineTo(x, yc - lo);
        }
        previousHi = hi;
        previousLo = lo;
        hasPrevious = true;
    }
}

void PlotLogicTrace(gfx::Dc& dc, const ProgramState& state, int channel, int x0, int y0, int lastColumn, int halfHeight,
                    const TraceSource& source, int start, double step, double threshold) {
    if (source.size <= 0) return;
    const int yc = y0 + halfHeight;
    const int missing = source.Missing();
    int column = 0;
    int place = start;
    if (!source.Full() && step > 0) {
        // The column where data begins: with 600 places missing, start 0 and step 2, drawing
        // starts at column 300 and place 600. A negative result means that the start already lies
        // in the data, so column 0 and the given start stay.
        const int first = static_cast<int>((missing - start) / step);
        if (first > lastColumn) return;
        if (first >= 0) {
            column = first;
            place = missing;
        }
    } else if (!source.Full()) {
        place = missing;
    }
    double offset = 0;
    for (int i = column; i <= lastColumn; ++i) {
        const long long at = place + static_cast<long long>(offset);
        if (at >= source.size) break;  // never past the ring
        const double value =
            RawToPhysical(state.acquisition, source.buffer[static_cast<size_t>(Wrap(at, source.size))], channel);
        // A value equal to the threshold counts as high. With a half height of 50 the two levels
        // lie 35 pixels above and below the centre.
        const double level = value >= threshold ? halfHeight : -halfHeight;
        const int y = static_cast<int>(yc - 0.7 * level);
        if (i == column)
            dc.MoveTo(x0 + i, y);
        else
            dc.LineTo(x0 + i, y);
        offset = std::trunc(offset + step);
    }
}

// The place first must not be negative, since on a full ring the loop begins there. Positions are
// buffer places, not samples counted from the oldest received one.
WindowStats ComputeWindowStats(const ProgramState& state, int channel, const TraceSource& source, double first,
                               double span, double whole) {
    WindowStats stats;
    const ChannelScaling scaling = CurrentChannelScaling(state);
    if (source.size <= 0 || whole <= 0) return stats;
    const int begin = static_cast<int>(first);
    // The span counts in whole units: 2.9 of 10 over 4000 places covers 2 / 10 x 4000 = 800
    // places. The end is held to the ring's size.
    const int end =
        std::min<long long>(source.size, begin + static_cast<long long>(std::trunc(span) / whole * source.size));
    double lo = 9999999, hi = -9999999;
    bool visited = false;
    // Places before Missing() hold no received sample and would distort the extremes.
    for (int j = std::max(begin, source.Missing()); j < end; ++j) {
        const double v = scaling.Physical(source.buffer[static_cast<size_t>(j)], channel);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        visited = true;
    }
    // Values that are no number do not replace the starting extremes; such a window reports 0 and
    // 0, like an empty one.
    if (!visited || lo == 9999999 || hi == -9999999) return stats;
    stats.minimum = static_cast<float>(lo);
    stats.maximum = static_cast<float>(hi);
    return stats;
}

// The segment, the band between ymin and ymax and the band between xmin and xmax each cover a
// stretch of the same line. Sorting their six ends puts the common stretch between the third and
// fourth. The results replace the arguments even when the answer is false, and may come back in
// the opposite direction.
bool ClipSegmentToPlot(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin, double xmax,
                       double ymax) {
    struct P {
        double x, y;
    };
    std::array<P, 6> points{};
    points[0] = {x1, y1};
    points[1] = {x2, y2};
    constexpr double kFar = 1e30;
    // A horizontal line does not cross ymin or ymax, so far points stand in for those crossings
    // and drop to the ends of the order. In a 0 to 10 square, a line from -5 to 15 sorts as -1e30,
    // -5, 0, 10, 15, 1e30 and leaves 0 to 10.
    if (y1 == y2) {
        points[2] = {-kFar, ymin};
        points[3] = {kFar, ymax};
        points[4] = {xmin, y1};
        points[5] = {xmax, y1};
    } else if (x1 == x2) {
        points[2] = {x1, ymin};
        points[3] = {x1, ymax};
        points[4] = {xmin, -kFar};
        points[5] = {xmax, kFar};
    } else {
        const double s = (x2 - x1) / (y2 - y1);
        points[2] = {x1 + (ymin - y1) * s, ymin};
        points[3] = {x1 + (ymax - y1) * s, ymax};
        points[4] = {xmin, y1 + (xmin - x1) / s};
        points[5] = {xmax, y1 + (xmax - x1) / s};
    }
    const bool vertical = x1 == x2;
    // Points of a vertical line share one x, so they have to be ordered by y.
    std::stable_sort(points.begin(), points.end(),
                     [vertical](const P& a, const P& b) { return vertical ? a.y < b.y : a.x < b.x; });
    x1 = points[2].x;
    y1 = points[2].y;
    x2 = points[3].x;
    y2 = points[3].y;
    auto inside = [&](double x, double y) { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; };
    // If the stretches do not overlap, the middle points are not both inside the rectangle, which
    // is how a miss shows.
    return inside(x1, y1) && inside(x2, y2);
}

void DrawDottedGrid(gfx::Dc& dc, const gfx::Pen& gridPen, int x, int y, int width, int height, int xstep, int ystep) {
    dc.SelectPen(gridPen);
    if (xstep > 0) {
        // The borders get no line: a width of 100 with step 10 gives nine lines, at 10 to 90. A
        // step of 0 is skipped above, as it would loop without end.
        for (int gx = x + xstep; gx <= x + width - xstep; gx += xstep) {
            dc.MoveTo(gx, y);
            dc.LineTo(gx, y + height);
        }
    }
    if (ystep > 0) {
        for (int gy = y + ystep; gy <= y + height - ystep; gy += ystep) {
            dc.MoveTo(x, gy);
            dc.LineTo(x + width, gy);
        }
    }
}

void DrawCrossMarker(gfx::Dc& dc, const gfx::Pen& markPen, int x, int y) {
    dc.SelectPen(markPen);
    dc.MoveTo(x - 5, y);
    // The far ends are 6 rather than 5, so both arms come out equal where a line leaves out its
    // end point.
    dc.LineTo(x + 6, y);
    dc.MoveTo(x, y - 5);
    dc.LineTo(x, y + 6);
}

void DrawBevelFrame(gfx::Dc& dc, bool threeD, gfx::Colour innerColour, int left, int top, int right, int bottom,
                    bool sunken) {
    const gfx::Pen highlight{gfx::PenStyle::Solid, 3, gfx::Rgb(255, 255, 255)};
    const gfx::Pen shadow{gfx::PenStyle::Solid, 3, gfx::Rgb(128, 128, 128)};
    const gfx::Pen inner{gfx::PenStyle::Solid, 3, innerColour};
    // Raised, the upper and left edges are light and the others dark; sunken swaps the two.
    // Without the 3D look both halves take the inner colour.
    dc.SelectPen(threeD ? (sunken ? shadow : highlight) : inner);
    dc.MoveTo(right - 2, top);
    dc.LineTo(left, top);
    dc.LineTo(left, bottom);
    dc.SelectPen(threeD ? (sunken ? highlight : shadow) : inner);
    dc.MoveTo(left + 2, bottom);
    dc.LineTo(right, bottom);
    dc.LineTo(right, top + 1);
}

const std::vector<double>& SincTable() {
    // Built at the first call and kept for the rest of the run, so later calls cost no sines.
    static const std::vector<double> table = [] {
        std::vector<double> t(10001);
        for (int n = 0; n <= 10000; ++n) {
            const double x = (n - 5000) / 100.0;
            // The middle entry is set directly because the formula would divide 0 by 0 there.
            const double v = n == 5000 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            t[static_cast<size_t>(n)] = std::round(v * 1e9) / 1e9;
        }
        return t;
    }();
    return table;
}

// Copies the window out of the ring first, then resamples the copy, so wrapping is dealt with in
// one place. The output must have room for width + 1 values.
void CopyVisibleWindow(float* out, std::span<const int16_t> buffer, int width, const VisibleWindow& window) {
    const int guard = window.bandLimited ? 50 : 0;
    const double n = window.samplesInView;
    const int m = std::max(1, static_cast<int>(n + 1));
    const int k = width + 1;
    const int s = std::min<int>(window.bufferSamples, static_cast<int>(buffer.size()));
    if (s <= 0 || k <= 0) {
        std::fill(out, out + std::max(k, 0), 0.0f);
        return;
    }
    const int d = std::clamp(window.dataSamples, 0, s);
    long long first;
    if (guard == 0) {
        first = static_cast<long long>(s) - d + window.position;
    } else {
        // Keeps 50 samples on both sides of the window for the sinc sum, which moves a window near
        // the start or the limit inward. After the guard is subtracted, temp[50] holds the sample
        // at position b.
        int b = std::max(window.position, guard);
        if (b >= window.wholeWindowLimit) b = window.wholeWindowLimit - guard;
        first = static_cast<long long>(s) - d - guard + b;
    }
    const int copied = m + 2 * guard;
    std::vector<float> temp(static_cast<size_t>(copied));
    for (int i = 0; i < copied; ++i) temp[static_cast<size_t>(i)] = buffer[static_cast<size_t>(Wrap(first + i, s))];
    if (guard != 0) {
        const std::vector<double>& sinc = SincTable();
        const double t = k > 1 ? (m - 1) / static_cast<double>(k - 1) : 0.0;
        for (int i = 0; i < k; ++i) {
            // The 1 lines up the middle tap: for column 0, j0 is 1 and tap 49 reads temp[50], the
            // first sample of the window.
            const double u = i * t + 1;
            const int j0 = static_cast<int>(std::floor(u));
            // The fraction in hundredths picks the table entry. The index runs from 5000 - 4900 to
            // 5000 + 4900 + 99 and so stays inside the 10001 entries.
            const int phase = static_cast<int>(std::floor((u - j0) * 100));
            float sum = 0;
            for (int tap = 0; tap <= 98; ++tap) {
                const int index = std::min(j0 + tap, copied - 1);
                sum += temp[static_cast<size_t>(index)] *
                       static_cast<float>(sinc[static_cast<size_t>(5000 + 100 * (49 - tap) + phase)]);
            }
            out[i] = sum;
        }
    } else {
        const double t = n / k;
        double a = 0;
        for (int i = 0; i < k; ++i) {
            // The step is added before reading: 100 samples over 400 columns give 0.25, so the
            // first column lies a quarter of the way from sample 0 to sample 1.
            a += t;
            // Rounding in the running sum could carry the last column past the copy; the limit
            // repeats the last sample instead.
            const int j = std::min(static_cast<int>(a), copied - 1);
            const int next = std::min(j + 1, copied - 1);
            out[i] = static_cast<float>(temp[static_cast<size_t>(j)] +
                                        (a - j) * (temp[static_cast<size_t>(next)] - temp[static_cast<size_t>(j)]));
        }
    }
}
