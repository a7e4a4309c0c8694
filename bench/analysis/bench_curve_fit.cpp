// The curve fits over 10^5 points, each as a ratio to a plain pass in the same run that converts every
// code with RawToPhysical and sums the values.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/curve_fit.h"
#include "sensors/channel_codes.h"
#include "state/acquisition_state.h"
#include "state/acquisition_setup.h"
#include "state/program_state.h"

namespace {

constexpr int kPoints = 100000;

struct Record {
    // Used by the plain pass alone; the fits take x and y.
    ProgramState state{};  // channel 1 converts code / 32767
    std::vector<int16_t> codes;
    std::vector<double> x, y;
    Record() {
        state.acquisition.channelScale[0] = 32767.0;
        state.acquisition.channelOffset[0] = 0.0;
        for (int i = 0; i < kPoints; ++i) {
            // Steps of 0.1 ms make 10 seconds in all, which hold 30 cycles of the 3 Hz sine below.
            const double t = i * 1e-4;
            // The last term is a small ripple that keeps the sine from matching the data exactly.
            // The sum stays below 0.601 in size, so the code below stays under 19700 and fits 16
            // bits.
            const double v = 0.5 * std::sin(2 * M_PI * 3 * t + 0.3) + 0.1 + 0.001 * std::sin(i * 12.9898);
            codes.push_back(static_cast<int16_t>(v * 32767));
            x.push_back(t);
            y.push_back(v);
        }
    }
};

// Built on the first call, which RunRatio makes before its loop, so the filling is not timed.
// Being const, the record needs no reset between iterations.
const Record& Data() {
    static const Record record;
    return record;
}

double PlainPass(const Record& r) {
    double sum = 0;
    for (int16_t c : r.codes) sum += RawToPhysical(r.state.acquisition, c, 1);
    return sum;
}

// The callable's return value is dropped, so each one has to pass its own result to DoNotOptimize,
// or the fit could be removed as dead code.
template <typename F>
void RunRatio(benchmark::State& state, F fit) {
    const Record& r = Data();
    double fitSeconds = 0, passSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PlainPass(r));
        const auto t1 = std::chrono::steady_clock::now();
        fit(r);
        const auto t2 = std::chrono::steady_clock::now();
        passSeconds += std::chrono::duration<double>(t1 - t0).count();
        fitSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio_to_pass"] = fitSeconds / passSeconds;
    // Mean microseconds per fit: 0.5 seconds over 100 iterations gives 5000.
    state.counters["fit_us"] = 1e6 * fitSeconds / static_cast<double>(state.iterations());
}

void Polynomial(benchmark::State& state) {
    // A polynomial has one more term than its degree, the constant: degrees 1, 2 and 10 give 2, 3
    // and 11 terms.
    const int terms = static_cast<int>(state.range(0)) + 1;
    RunRatio(state,
             [terms](const Record& r) { benchmark::DoNotOptimize(FitLinearModel(r.x, r.y, kPolynomialFit, terms)); });
}
BENCHMARK(Polynomial)->Arg(1)->Arg(2)->Arg(10);

void Regression(benchmark::State& state) {
    RunRatio(state, [](const Record& r) {
        benchmark::DoNotOptimize(FitStraightLine(r.x, r.y));
        benchmark::DoNotOptimize(Correlation(r.x, r.y));
    });
}
BENCHMARK(Regression);

// One Levenberg-Marquardt step of the sine, and the steps a whole fit takes from its starting values.
void SineStep(benchmark::State& state) {
    const Record& r = Data();
    double frequency = 0;
    // Computed once outside the timing; 1e-4 is the spacing of the record's x values.
    const std::vector<double> start = NonlinearStartingValues(5, r.y, 1e-4, frequency);
    RunRatio(state, [&start](const Record& rec) {
        // The final 1 holds the fit to a single step, and each iteration begins again from the
        // same starting values, so the work does not shrink as a fit converges.
        const NonlinearOutcome out = FitNonlinearModel(5, rec.x, rec.y, start, 0, 1);
        benchmark::DoNotOptimize(out.parameters.data());
    });
    // Runs after the timed loop and so leaves the ratio alone. It leaves out the step argument and
    // passes the chi-square of the starting values.
    const NonlinearOutcome whole = FitNonlinearModel(5, r.x, r.y, start, ChiSquare(5, start, r.x, r.y));
    state.counters["steps_of_a_whole_fit"] = whole.iterations;
}
BENCHMARK(SineStep);

}  // namespace
