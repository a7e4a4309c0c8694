// The function calculator's evaluator over 10^6 samples, each formula as a ratio to the same formula
// compiled in C++ in the same run, writing the same codes (values, range, displayable range, codes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/calc_evaluator.h"

namespace {

constexpr size_t kSamples = 1000000;

struct Rig {
    Rig() {
        for (auto& b : storage) b.assign(kSamples, 0);
        for (size_t j = 0; j < kSamples; ++j) {
            storage[1][j] = static_cast<int16_t>(static_cast<int>(j % 65534) - 32767);
            storage[2][j] = static_cast<int16_t>(static_cast<int>((j * 7) % 65534) - 32767);
        }
        for (size_t i = 1; i <= 8; ++i) calc.buffers[i] = storage[i];
        calc.sampleCount = static_cast<int>(kSamples);
        calc.sampleRate = 1000;
        calc.samplesPerBlock = 200;
        calc.channelOffered = {false, true, true, true};
        for (size_t c = 1; c <= 3; ++c) {
            calc.rangeMin[c] = -10;
            calc.rangeMax[c] = 10;
            calc.scale[c] = 65534.0 / 20;
            calc.offset[c] = 32767 - 10 * calc.scale[c];
        }
        calc.ResetForDialog();
        calc.target = 1;
    }
    std::array<std::vector<int16_t>, 9> storage;
    std::vector<double> values = std::vector<double>(kSamples);
    CalcEvaluator calc;
};

// One pass computing the values and their range, then the displayable range and the codes, as the
// evaluator's last operation does. The values' buffer is reused, as the evaluator reuses its own.
template <typename F>
void Compiled(Rig& r, F formula) {
    CalcEvaluator& c = r.calc;
    std::vector<double>& values = r.values;
    double lo = 99999.0, hi = -99999.0;
    for (size_t j = 0; j < kSamples; ++j) {
        const double v = formula(c.SampleToValue(r.storage[1][j], 1), c.SampleToValue(r.storage[2][j], 2));
        values[j] = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    c.rangeMin[5] = lo;
    c.rangeMax[5] = hi;
    c.ScaleResult(5);
    for (size_t j = 0; j < kSamples; ++j) r.storage[5][j] = c.ValueToSample(values[j], 5);
}

template <typename F>
void RunRatio(benchmark::State& state, const char* equation, F formula) {
    Rig r;
    double evaluatorSeconds = 0, compiledSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Compiled(r, formula);
        benchmark::DoNotOptimize(r.storage[5].data());
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(r.calc.Apply(equation));
        const auto t2 = std::chrono::steady_clock::now();
        compiledSeconds += std::chrono::duration<double>(t1 - t0).count();
        evaluatorSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio_to_compiled"] = evaluatorSeconds / compiledSeconds;
    state.counters["evaluator_ms"] = 1000 * evaluatorSeconds / static_cast<double>(state.iterations());
    state.counters["compiled_ms"] = 1000 * compiledSeconds / static_cast<double>(state.iterations());
}

void BM_EvaluatorSineTimesTwoPlusChannel(benchmark::State& state) {
    RunRatio(state, "\"SIN\"(\"CH1\")*2+\"CH2\"", [](double a, double b) { return std::sin(a) * 2 + b; });
}
void BM_EvaluatorArithmetic(benchmark::State& state) {
    RunRatio(state, "\"CH1\"*2+\"CH2\"/3-1", [](double a, double b) { return a * 2 + b / 3 - 1; });
}

BENCHMARK(BM_EvaluatorSineTimesTwoPlusChannel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluatorArithmetic)->Unit(benchmark::kMillisecond);

}  // namespace
