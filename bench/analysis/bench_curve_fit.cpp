// The curve fits over 10^5 points. Compare each with the plain pass in the same run, which converts
// every code with RawToPhysical and sums the values.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/curve_fit.h"
#include "sensors/channel_codes.h"
#include "state/globals_acquisition.h"
#include "state/acquisition_state.h"

namespace {

constexpr int kPoints = 100000;

struct Record {
    std::vector<int16_t> codes;
    std::vector<double> x, y;
    Record() {
        g_ChannelScale[0] = 32767.0;
        g_ChannelOffset[0] = 0.0;
        for (int i = 0; i < kPoints; ++i) {
            const double t = i * 1e-4;
            const double v = 0.5 * std::sin(2 * M_PI * 3 * t + 0.3) + 0.1 + 0.001 * std::sin(i * 12.9898);
            codes.push_back(static_cast<int16_t>(v * 32767));
            x.push_back(t);
            y.push_back(v);
        }
    }
};

const Record& Data() {
    static const Record record;
    return record;
}

void PlainPass(benchmark::State& state) {
    const Record& r = Data();
    for (auto _ : state) {
        double sum = 0;
        for (int16_t c : r.codes) sum += RawToPhysical(c, 1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PlainPass);

void Polynomial(benchmark::State& state) {
    const Record& r = Data();
    for (auto _ : state) benchmark::DoNotOptimize(FitLinearModel(r.x, r.y, kPolynomialFit, static_cast<int>(state.range(0)) + 1));
}
BENCHMARK(Polynomial)->Arg(1)->Arg(2)->Arg(10);

void Regression(benchmark::State& state) {
    const Record& r = Data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FitStraightLine(r.x, r.y));
        benchmark::DoNotOptimize(Correlation(r.x, r.y));
    }
}
BENCHMARK(Regression);

// One Levenberg-Marquardt step of the sine, and the steps a whole fit takes from its starting values.
void SineStep(benchmark::State& state) {
    const Record& r = Data();
    double frequency = 0;
    const std::vector<double> start = NonlinearStartingValues(5, r.y, 1e-4, frequency);
    int steps = 0;
    for (auto _ : state) {
        const NonlinearOutcome out = FitNonlinearModel(5, r.x, r.y, start, 0, 1);
        benchmark::DoNotOptimize(out.parameters.data());
    }
    const NonlinearOutcome whole = FitNonlinearModel(5, r.x, r.y, start, ChiSquare(5, start, r.x, r.y));
    steps = whole.iterations;
    state.counters["steps_of_a_whole_fit"] = steps;
}
BENCHMARK(SineStep);

}  // namespace
