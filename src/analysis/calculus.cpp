// Derivatives and integrals of channel values.
#include "analysis/calculus.h"

#include <algorithm>
#include <cmath>

#include "analysis/digital_filter.h"
#include "analysis/filter_tables.h"
#include "state/input_type.h"

// Turns arrays of channel values into derivatives and integrals, taking i dt as the time of sample
// i. The choosing functions pick a method, step or window from the input, the sensor kind and the
// rate, and the numeric functions carry it out. KinematicDerivative sends its data through
// decimation, plain differences, or a zero-phase filter followed by the three-point derivative.
// CorrectBounces amends a derivative in place, so d must already hold one when it is called. No
// state is kept between calls.
void SlidingWindowSlope(std::span<const double> v, int first, int step, int halfWidth, double dt, std::span<double> d) {
    const int count = static_cast<int>(std::min(v.size(), d.size()));
    if (count <= 0) return;
    const int w = step > 0 ? step : 1;
    const int k = std::max(halfWidth, 0);
    first = std::clamp(first, 0, count);
    // Starting at 0 instead of at first lets the interpolation below also fill the samples before
    // the first centre.
    int previous = 0;  // the previous centre (0 before the first)
    double slope = 0;  // the previous centre's slope
    bool any = false;
    // The centre is 64 bits wide so that adding a large step near the top of the int range cannot
    // overflow.
    for (long long u = first; u < count; u += w) {
        const long long lo = std::max<long long>(first, u - static_cast<long long>(k) * w);
        // hi is exclusive, so a full window holds 2k + 1 samples: with w = 1, k = 2 and u = 5 it
        // is 3 to 7. At u = first it shrinks to the centre and those after it. The centre is
        // always in its own window, so m is at least 1.
        const long long hi = std::min<long long>(count, u + static_cast<long long>(k + 1) * w);
        // The mean of t over the samples the window really holds.
        int m = 0;
        double sumT = 0;
        for (long long i = lo; i < hi; i += w) {
            sumT += static_cast<double>(i) * dt;
            ++m;
        }
        const double mean = sumT / m;
        double sxy = 0, sxx = 0;
        for (long long i = lo; i < hi; i += w) {
            const double t = static_cast<double>(i) * dt - mean;
            // t is centred and sums to zero, so the mean of v would cancel out and need not be
            // subtracted.
            sxy += t * v[static_cast<size_t>(i)];
            sxx += t * t;
        }
        const double s = sxx > 0 ? sxy / sxx : slope;
        const int centre = static_cast<int>(u);
        // With the first slope in d[0], base equals s and the stretch up to the first centre comes
        // out flat.
        if (!any) d[0] = s;
        const double base = d[static_cast<size_t>(previous)];
        for (int j = previous; j < centre; ++j)
            d[static_cast<size_t>(j)] = base + (j - previous) * dt * (s - base) / ((centre - previous) * dt);
        d[static_cast<size_t>(centre)] = s;
        previous = centre;
        slope = s;
        any = true;
    }
    for (int j = previous + 1; j < count; ++j) d[static_cast<size_t>(j)] = slope;
}

void CorrectBounces(std::span<const double> S, std::span<const double> v, int first, bool velocityStep, double dt,
                    std::span<double> d) {
    // The velocity step does not read v, so v may then be empty without shortening the range.
    const int count =
        static_cast<int>(velocityStep ? std::min(S.size(), d.size()) : std::min({S.size(), d.size(), v.size()}));
    auto s = [&](int i) { return S[static_cast<size_t>(i)]; };
    auto maxAt = [&](int i) { return s(i) > s(i - 1) && s(i) > s(i + 1); };
    auto minAt = [&](int i) { return s(i) < s(i - 1) && s(i) < s(i + 1); };
    int previousBounce = -1;
    // The tests read S from i - 1 to i + 4; the margin of five keeps that inside the arrays.
    for (int i = std::max(first, 0) + 5; i < count - 5; ++i) {
        const bool bounce =
            (maxAt(i) && (minAt(i + 3) || minAt(i + 2))) || (minAt(i) && (maxAt(i + 3) || maxAt(i + 2)));
        if (!bounce) continue;
        if (!velocityStep) {
            d[static_cast<size_t>(i + 1)] = (v[static_cast<size_t>(i + 1)] - v[static_cast<size_t>(i)]) / dt;
            continue;
        }
        // A weak extremum is passed over before previousBounce is set, so the interval runs on to
        // the next strong one.
        if (std::abs(s(i)) < 0.5) continue;
        if (previousBounce >= 0) {
            // With bounces at 10 and 20, q is 11 and the line is fitted to the 8 points 13 to 20.
            // Points 12, 13 and 20 take the line, 14 to 19 the mean of line and measurement.
            // Intervals do not overlap, so each fit reads slopes that no earlier fit has changed.
            const int q = previousBounce + 1;
            const int n = i - q - 1;  // the points q + 2 .. i
            double sumT = 0, sumD = 0;
            for (int j = q + 2; j <= i; ++j) {
                sumT += j * dt;
                sumD += d[static_cast<size_t>(j)];
            }
            const double mean = n > 0 ? sumT / n : 0;
            double sxy = 0, sxx = 0;
            for (int j = q + 2; j <= i; ++j) {
                const double t = j * dt - mean;
                sxy += t * d[static_cast<size_t>(j)];
                sxx += t * t;
            }
            // Two points at least, apart in time: a shorter interval stays as measured.
            if (n >= 2 && sxx > 0) {
                const double beta = sxy / sxx;
                const double alpha = (sumD - beta * sumT) / n;
                for (int j = q + 1; j <= i; ++j) {
                    const double line = alpha + beta * j * dt;
                    double& value = d[static_cast<size_t>(j)];
                    value = (j <= q + 2 || j == i) ? line : (line + value) / 2;
                }
            }
        }
        previousBounce = i;
    }
}

WorkArray ThreePointDerivative(std::span<const double> F, double dt) {
    const size_t n = F.size();
    WorkArray r(n, 0.0);
    // The end formulas are slopes of the parabola through three values, so shorter input gives
    // zeros. For 0, 1, 4 and dt = 1 the ends come out as 0 and 4, the exact slopes of i squared.
    if (n < 3) return r;
    r[0] = (2 * F[1] - 1.5 * F[0] - 0.5 * F[2]) / dt;
    for (size_t i = 1; i + 1 < n; ++i) r[i] = (F[i + 1] - F[i - 1]) / (2 * dt);
    r[n - 1] = (0.5 * F[n - 3] - 2 * F[n - 2] + 1.5 * F[n - 1]) / dt;
    return r;
}

WorkArray ForwardDifferences(std::span<const double> X, double dt) {
    const size_t n = X.size();
    WorkArray r(n, 0.0);
    if (n < 2) return r;
    for (size_t i = 0; i + 1 < n; ++i) r[i] = (X[i + 1] - X[i]) / dt;
    r[n - 1] = (X[n - 1] - X[n - 2]) / dt;
    return r;
}

AccelerationMethod ChooseAccelerationMethod(bool manualSampling, InputType inputType, int sensorKind, double rate) {
    // Manual sampling overrides the input type, which overrides the sensor kind; the rate decides
    // only after these. A rate equal to the threshold is filtered. At 100 samples per second kind
    // 3 gets RateFilter, while a kind with the threshold 300 gets ForwardDifferences.
    if (manualSampling) return AccelerationMethod::PointDifferences;
    switch (inputType) {
        case InputType::SoundSensor:
        case InputType::Stethoscope:
        case InputType::LineInput:
        case InputType::GeneratorDirect: return AccelerationMethod::SoundFilter;
        case InputType::InducedEmfSensor: return AccelerationMethod::EmfFilter;
        default: break;
    }
    if (sensorKind == 13 || sensorKind == 16) return AccelerationMethod::Decimated;
    const double threshold = sensorKind == 3 || sensorKind == 4 || sensorKind == 10 ? 20 : 300;
    return threshold > rate ? AccelerationMethod::ForwardDifferences : AccelerationMethod::RateFilter;
}

double DecimationStep(double rate, int sensorKind) {
    struct Row {
        double rate;
        double step;
    };
    // Each step is a fifth of its rate. The table is matched exactly and before the kind is looked
    // at, so kind 16 at 50 samples per second gets 10 and not the 1 of rate / 50.
    static constexpr Row kRows[] = {{22050, 4410}, {7350, 1470}, {3675, 735}, {1575, 315}, {735, 147},
                                    {350, 70},     {105, 21},    {50, 10},    {30, 6},     {10, 2}};
    for (const Row& row : kRows)
        if (rate == row.rate) return row.step;
    if (rate < 10) return 1;
    if (sensorKind == 16) return rate >= 50 ? rate / 50 : 1;
    // Motion sensors of kind 13 at a rate the box does not use: one fifth of a second, as the table.
    return std::trunc(rate / 5);
}

std::optional<WorkArray> DecimatedDerivative(std::span<const double> X, double rate, int sensorKind) {
    const double M = DecimationStep(rate, sensorKind);
    const size_t N = X.size();
    // Written as negations so that a NaN step or rate is refused too.
    if (!(M >= 1) || !(rate > 0)) return std::nullopt;
    const long long P = static_cast<long long>(std::trunc(static_cast<double>(N) / M));
    if (P < 2) return std::nullopt;
    std::vector<size_t> p(static_cast<size_t>(P));
    WorkArray values(static_cast<size_t>(P));
    for (long long j = 0; j < P; ++j) {
        p[static_cast<size_t>(j)] = static_cast<size_t>(std::trunc(static_cast<double>(j) * M));
        values[static_cast<size_t>(j)] = X[p[static_cast<size_t>(j)]];
    }
    const bool ramp = sensorKind == 16;
    // The filter runs over the decimated points, not over the raw samples.
    if (ramp && rate >= 50) {
        const FilterTable t = FirstOrderLowPass();
        values = FilterZeroPhase(t.b, t.a, values, 50);
    }
    const double D = M / rate;
    WorkArray r(N, 0.0);
    for (long long j = 0; j + 1 < P; ++j)
        r[p[static_cast<size_t>(j)]] = (values[static_cast<size_t>(j + 1)] - values[static_cast<size_t>(j)]) / D;
    r[p[static_cast<size_t>(P - 1)]] = (values[static_cast<size_t>(P - 1)] - values[static_cast<size_t>(P - 2)]) / D;
    // Fills the samples between points. With M = 5 and slopes 10 and 20 at neighbouring points,
    // kind 16 climbs by 2 a sample and kind 13 holds 10. After the last point next equals r[pj],
    // so the ramp is flat there.
    for (long long j = 0; j < P; ++j) {
        const size_t pj = p[static_cast<size_t>(j)];
        const bool last = j == P - 1;
        const double next = last ? r[pj] : r[std::min(N - 1, static_cast<size_t>(std::trunc(pj + M)))];
        // Never past the next decimation point, whose value the next segment starts from.
        const double end = last ? pj + M : std::min<double>(pj + M, static_cast<double>(p[static_cast<size_t>(j + 1)]));
        for (size_t i = pj + 1; static_cast<double>(i) < end && i < N; ++i)
            r[i] = ramp ? r[i - 1] + (next - r[pj]) / M : r[i - 1];
    }
    // Samples beyond the last whole step repeat the value before them: 23 values with M = 5 give 4
    // points, and 20 to 22 copy r[19].
    const size_t tailStart = static_cast<size_t>(std::trunc(static_cast<double>(P) * M));
    for (size_t i = std::max<size_t>(tailStart, 1); i < N; ++i) r[i] = r[tailStart - 1];
    return r;
}

std::optional<WorkArray> KinematicDerivative(std::span<const double> X, int n, AccelerationMethod method, double rate,
                                             int sensorKind) {
    if (n < 2 || static_cast<size_t>(n) > X.size()) return std::nullopt;
    const double dt = 1 / rate;
    // Decimation runs over all of X, padding included, and the result is cut to n afterwards; X
    // holds at least n values, so the resize never lengthens it.
    if (method == AccelerationMethod::Decimated) {
        std::optional<WorkArray> r = DecimatedDerivative(X, rate, sensorKind);
        if (r) r->resize(static_cast<size_t>(n));
        return r;
    }
    const std::span<const double> selected = X.first(static_cast<size_t>(n));
    const double step = method == AccelerationMethod::PointDifferences ? 1 : dt;
    // Two values are too few for the three-point formulas, so they take a plain difference even
    // when a filter method was chosen.
    if (n == 2 || method == AccelerationMethod::PointDifferences || method == AccelerationMethod::ForwardDifferences)
        return ForwardDifferences(selected, step);
    const FilterTable table = method == AccelerationMethod::SoundFilter ? SoundInputLowPass()
                              : method == AccelerationMethod::EmfFilter ? EmfLowPass()
                                                                        : LowPassForRate(rate);
    return ThreePointDerivative(FilterZeroPhase(table.b, table.a, selected, 1000), dt);
}

WorkArray RunningTrapezoid(std::span<const double> v, double dt) {
    WorkArray I(v.size(), 0.0);
    // Each step adds the area between two neighbours: 0, 1, 2 with dt = 1 gives 0, 0.5, 2.
    for (size_t i = 1; i < v.size(); ++i) I[i] = I[i - 1] + (v[i - 1] + v[i]) * dt * 0.5;
    return I;
}

SlopeWindow ChooseSlopeWindow(bool smoothed, int sensorKind, bool bouncing, bool slowVarying, int samplesPerBlock) {
    // The first match wins, so smoothing overrides the sensor kind and slowVarying overrides
    // bouncing. The divisions below are whole: 25 samples per block give step 2, and fewer than 10
    // give 0, which SlidingWindowSlope takes as 1.
    if (smoothed) return {samplesPerBlock, 5};
    if (sensorKind != 13 && sensorKind != 16) return {1, 2};
    if (slowVarying) return {samplesPerBlock / 10, 4};
    if (bouncing) return {samplesPerBlock / 10, 1};
    return {samplesPerBlock / 10, 2};
}
