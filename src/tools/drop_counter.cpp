// Drop counter checks and the titration endpoint.
#include "tools/drop_counter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Checks the drop counter's entries, turns a counted volume into a volume per drop, and computes
// the slope curve and sample span for the titration endpoint. The checks report through text,
// where an empty string means accepted. The functions hold no state, so the caller keeps the
// calibration state and passes it in.
std::string CheckDropCounterSettings(const std::string& maxVolume, double volumePerDrop, bool accept) {
    if (maxVolume.empty()) return "Please select a maximum volume!";
    if (std::find_if(std::begin(kDropMaxVolumeItems), std::end(kDropMaxVolumeItems),
                     [&](const char* item) { return maxVolume == item; }) == std::end(kDropMaxVolumeItems)) {
        return "PLease select an item from list box!";
    }
    // Written as a negated range so that NaN is refused too.
    if (accept && !(volumePerDrop > 0 && volumePerDrop <= 100)) {
        return "Please enter a valid value for voluem(ml)/drop!";
    }
    return {};
}

int NextCalibrationState(int state) { return state == 1 ? 2 : 1; }

CalibrationUpdate UpdateDropCalibration(int state, int drops, double totalVolume) {
    CalibrationUpdate update;
    // The first failing check decides the text, and the drop check also keeps the division below
    // from a zero divisor.
    if (state == 1)
        update.refusal = "Please press <Stop Calibration> button first!";
    else if (drops <= 0)
        update.refusal = "No drop is detected!";
    else if (!(totalVolume > 0 && totalVolume <= 10000))
        update.refusal = "Please enter a valid value of volume!";
    if (!update.refusal.empty()) return update;
    char text[64];
    // Going through text makes the number equal to its four-decimal form: 10 over 3 drops gives
    // 3.3333.
    std::snprintf(text, sizeof text, "%.4f", totalVolume / drops);
    update.volumePerDrop = std::strtod(text, nullptr);
    return update;
}

std::vector<double> SlidingSlope(std::span<const double> values, int first, int step, int halfWidth, double d) {
    const int n = static_cast<int>(values.size());
    std::vector<double> result(static_cast<size_t>(std::max(n, 0)), 0.0);
    const int b = step <= 0 ? 1 : step;
    const int u = std::clamp(first, 0, n);
    int previous = -1;
    double previousSlope = 0;
    for (int q = u; q < n; q += b) {
        // Centres lie on the grid u, u + b, and so on, so the cut window still starts on a grid
        // point. The upper bound is exclusive, which makes the last point q + halfWidth * b.
        const int lo = std::max(q - halfWidth * b, u);
        const int hi = std::min(q + (halfWidth + 1) * b, n);
        int points = 0;
        double sumT = 0;
        for (int j = lo; j < hi; j += b, ++points) sumT += j * d;
        const double mean = points > 0 ? sumT / points : 0;
        double sxy = 0, sxx = 0;
        for (int j = lo; j < hi; j += b) {
            const double dt = j * d - mean;
            // The values need no mean removed because the dt sum to zero. Values 0, 2, 4 with d
            // 0.5 give sxy 2, sxx 0.5 and slope 4.
            sxy += dt * values[static_cast<size_t>(j)];
            sxx += dt * dt;
        }
        const double slope = sxx != 0 ? sxy / sxx : 0;
        result[static_cast<size_t>(q)] = slope;
        if (previous >= 0) {
            // Slopes 1 at sample 10 and 3 at sample 14 put 2 at sample 12.
            for (int i = previous + 1; i < q; ++i) {
                result[static_cast<size_t>(i)] =
                    previousSlope + (slope - previousSlope) * (i - previous) / static_cast<double>(q - previous);
            }
        }
        previous = q;
        previousSlope = slope;
    }
    // After the last centre the last slope holds.
    for (int i = previous + 1; previous >= 0 && i < n; ++i) result[static_cast<size_t>(i)] = previousSlope;
    return result;
}

SampleSpan EndpointSpan(int selectionSample0, int selectionSample1, bool narrowerThanPlot, int first, int count) {
    SampleSpan span{first, count};
    if (narrowerThanPlot) {
        span.s0 = selectionSample0 + first;
        span.s1 = std::min(selectionSample1, count) + first;
    }
    span.s0 = std::clamp(span.s0, std::clamp(first, 0, count), count);
    // The lower bound is the clamped s0, so a reversed selection gives an empty span.
    span.s1 = std::clamp(span.s1, span.s0, count);
    return span;
}
