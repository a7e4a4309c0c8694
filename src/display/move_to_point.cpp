// Where "Move To and/or Mark a Specified Point" clicks: the plot point of a time or a reading of a
// channel in the time views, and of a channel-1 or channel-2 reading in the X-Y views.
#include "display/move_to_point.h"

#include <algorithm>
#include <cmath>

#include "display/plot_primitives.h"
#include "display/xy_points.h"
#include "sensors/channel_codes.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

int Trunc(double v) { return static_cast<int>(v); }

// Channels outside 1 to 5 give an empty span, so callers that limit their counts by its size end
// up with no samples.
std::span<const int16_t> BufferOf(int channel, const ScopeData& data) {
    if (channel < 1 || channel > 5) return {};
    return data.channels[static_cast<size_t>(channel - 1)];
}

// Whether the readings pass the value between two neighbouring samples (or meet it at the second).
bool Reaches(double previous, double current, double value, bool first) {
    // The product is negative when the two readings lie on opposite sides: 4 and 6 around 5 give
    // -1 * 1. For the first sample `previous` is only a starting 0, so `first` rules out a false
    // crossing.
    if (current == value) return true;
    return !first && (previous - value) * (current - value) < 0;
}

// Maps a value to a pixel, or to none when the axis has no extent or the value lies off it.
// `upward` measures from the high end, because y grows downward: 7.5 on 0 to 10 over 200 pixels
// from 10 gives 10 + 0.25 * 200 = 60. A fraction of 1 is allowed and gives origin + extent.
std::optional<int> PixelAlong(double value, double low, double high, int origin, int extent, bool upward) {
    if (!(high != low) || !std::isfinite(value)) return std::nullopt;
    const double fraction = upward ? (high - value) / (high - low) : (value - low) / (high - low);
    if (!std::isfinite(fraction) || fraction < 0 || fraction > 1) return std::nullopt;
    return origin + Trunc(fraction * extent);
}

}  // namespace

VisibleRange VisibleWindowRange(const ProgramState& state, int channel, const ScopeData& data) {
    TraceSource source;
    source.buffer = BufferOf(channel, data);
    // The count is held to the buffer's real size and the acquired count to that, so the
    // statistics get no count beyond the samples present.
    source.size = std::min<int>(data.displaySampleCount, static_cast<int>(source.buffer.size()));
    source.acquired = std::clamp(data.acquiredSampleCount, 0, source.size);
    if (channel < 1 || channel > 4) return {};
    const size_t c = static_cast<size_t>(channel - 1);
    const WindowStats stats = ComputeWindowStats(state, channel, source, state.painters.channelStartSample[c],
                                                 state.display.channelTimeSpan[c], state.display.timeBaseSteps[0]);
    return {stats.minimum, stats.maximum};
}

void ComputeXYVisibleRanges(ProgramState& state) {
    for (int channel = 1; channel <= 2; ++channel) {
        // A centre of 10 with a step of 0.5 gives 6 to 14.
        const double centre = ChannelCentreValue(state, channel), half = 8 * ChannelAmpStepValue(state, channel);
        state.painters.channelVisibleMin[static_cast<size_t>(channel - 1)] = static_cast<float>(centre - half);
        state.painters.channelVisibleMax[static_cast<size_t>(channel - 1)] = static_cast<float>(centre + half);
    }
}

std::optional<gfx::Point> TimeViewPoint(const ProgramState& state, int channel, bool byReading, double value,
                                        const ScopeData& data) {
    if (channel < 1 || channel > 4) return std::nullopt;
    const std::span<const int16_t> buffer = BufferOf(channel, data);
    // `n` is the usable buffer length N and `received` the filled part R, at its right end. With N
    // = 1000 and R = 300, the first received sample is at place 700.
    const long long n = std::min<long long>(data.displaySampleCount, static_cast<long long>(buffer.size()));
    const long long received = std::clamp<long long>(data.acquiredSampleCount, 0, n);
    const int index = std::clamp(state.acquisition.timeBaseIndex, 0, kDurationCount - 1);
    const double duration = kMonitorDurations[static_cast<size_t>(index)];
    const double unitMs = DurationUnitMs(index);
    if (n <= 0 || received <= 0) return std::nullopt;
    const size_t c = static_cast<size_t>(channel - 1);
    // i counts received samples; buffer place i - R + N holds it.
    long long i = 0;
    double time = value;
    if (!byReading) {
        // The time's share of the whole duration, in samples: 2 s of 10 s with n = 1000 gives 200.
        const double exact = unitMs * value / (duration * 1000) * n;
        // The check comes before the cast, since converting a double beyond the integer's range is
        // undefined. It also keeps readingAt inside the received part.
        if (!std::isfinite(exact) || exact < 0 || exact >= received) return std::nullopt;
        i = static_cast<long long>(exact);
    } else {
        const double whole = state.display.timeBaseSteps[0];
        if (!(whole > 0)) return std::nullopt;
        // The search starts at the window's left edge but not before the first received sample.
        // This also keeps the index from going negative, and `end` is held to n.
        const double start = std::max<double>(state.painters.channelStartSample[c], static_cast<double>(n - received));
        const double end =
            std::min<double>(state.painters.channelStartSample[c] + state.display.channelTimeSpan[c] / whole * n, n);
        bool found = false;
        double previous = 0;
        for (long long place = static_cast<long long>(start); place < end; ++place) {
            const double reading = RawToPhysical(state.acquisition, buffer[static_cast<size_t>(place)], channel);
            if (Reaches(previous, reading, value, place == static_cast<long long>(start))) {
                // Turns the buffer place back into a received-sample number: place 750 with N =
                // 1000 and R = 300 is sample 50.
                i = place - n + received;
                found = true;
                break;
            }
            previous = reading;
        }
        if (!found) return std::nullopt;
        // The reverse of the calculation for a given time, so x falls on the sample found, even if
        // the value was passed between two samples.
        time = static_cast<double>(i) / n * duration * 1000 / unitMs;
    }
    auto readingAt = [&](long long k) {
        return RawToPhysical(state.acquisition, buffer[static_cast<size_t>(k - received + n)], channel);
    };
    double reading = byReading ? value : readingAt(i);
    // The limits are taken from the state as they stand; unlike XYViewPoint, this function does
    // not compute them first.
    const double lower = state.painters.channelVisibleMin[c], upper = state.painters.channelVisibleMax[c];
    if (reading < lower || reading > upper) return std::nullopt;
    const PlotRect& p = state.display.plotRect;
    const std::optional<int> x =
        PixelAlong(time, state.painters.axisLeftTime, state.painters.axisRightTime, p.left, p.width, false);
    if (!x) return std::nullopt;
    // At the plot's right edge the height comes from the sample before, even when a reading was
    // asked for. That reading has not been checked against the axis, so PixelAlong may still
    // return none.
    if (*x == p.left + p.width && i > 0) reading = readingAt(i - 1);
    const std::optional<int> y = PixelAlong(reading, lower, upper, p.top, p.height, true);
    if (!y) return std::nullopt;
    return gfx::Point{*x, *y};
}

std::optional<gfx::Point> XYViewPoint(ProgramState& state, int choice, double value, const ScopeData& data) {
    const int mode = state.display.displayMode;
    if (mode != DisplayMode::Channel1VsChannel2 && mode != DisplayMode::Channel2VsChannel1) return std::nullopt;
    // With channels 1 and 2 only, 3 - chosen is the other one.
    const int chosen = choice == 0 ? 1 : 2, other = 3 - chosen;
    const std::span<const int16_t> a = BufferOf(chosen, data), b = BufferOf(other, data);
    const XYSampling sampling =
        XYSamplingFor(data.displaySampleCount, state.document.manualSampling != 0, state.document.manualPointCount);
    // Both buffers are read at the same index, so the shorter one limits the search. Here j is a
    // buffer place counted from 0, without the shift of the time views.
    const long long count =
        std::min<long long>({sampling.count, static_cast<long long>(a.size()), static_cast<long long>(b.size())});
    // A stride of 0 would keep the loop from advancing.
    const int stride = std::max(1, sampling.stride);
    double previous = 0, otherReading = 0;
    bool found = false;
    for (long long j = 0; j < count; j += stride) {
        const double reading = RawToPhysical(state.acquisition, a[static_cast<size_t>(j)], chosen);
        // `previous` is the reading one stride back, so a value passed between two plotted samples
        // is matched at the second of them.
        if (Reaches(previous, reading, value, j == 0)) {
            otherReading = RawToPhysical(state.acquisition, b[static_cast<size_t>(j)], other);
            found = true;
            break;
        }
        previous = reading;
    }
    if (!found) return std::nullopt;
    // The pixel calculations below read these limits from the state, so they are refreshed first;
    // this is why `state` is not const.
    ComputeXYVisibleRanges(state);
    const int horizontal = mode == DisplayMode::Channel1VsChannel2 ? 2 : 1;
    const double u = horizontal == chosen ? value : otherReading;
    const double v = horizontal == chosen ? otherReading : value;
    // `h` and `w` are the array places of the horizontal and vertical channel: horizontal 2 gives
    // 1 and 0, horizontal 1 gives 0 and 1.
    const size_t h = static_cast<size_t>(horizontal - 1), w = static_cast<size_t>(2 - horizontal);
    const PlotRect& p = state.display.plotRect;
    // The horizontal extent is width16 here, where the time views use width.
    const std::optional<int> x = PixelAlong(u, state.painters.channelVisibleMin[h], state.painters.channelVisibleMax[h],
                                            p.left, p.width16, false);
    const std::optional<int> y =
        PixelAlong(v, state.painters.channelVisibleMin[w], state.painters.channelVisibleMax[w], p.top, p.height, true);
    if (!x || !y) return std::nullopt;
    return gfx::Point{*x, *y};
}
