// The function calculator's evaluator over 10^6 samples, beside the same formula compiled in C++ that
// writes the same codes (values, range, displayable range, codes). Compare the medians of each pair.
#include <benchmark/benchmark.h>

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
    CalcEvaluator calc;
};

// One pass computing the values and their range, then the displayable range and the codes, as the
// evaluator's last operation does.
template <typename F>
void Compiled(Rig& r, F formula) {
    CalcEvaluator& c = r.calc;
    std::vector<double> values(kSamples);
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

void BM_EvaluatorSineTimesTwoPlusChannel(benchmark::State& state) {
    Rig r;
    for (auto _ : state) benchmark::DoNotOptimize(r.calc.Apply("\"SIN\"(\"CH1\")*2+\"CH2\""));
}
void BM_CompiledSineTimesTwoPlusChannel(benchmark::State& state) {
    Rig r;
    for (auto _ : state) {
        Compiled(r, [](double a, double b) { return std::sin(a) * 2 + b; });
        benchmark::DoNotOptimize(r.storage[5].data());
    }
}
void BM_EvaluatorArithmetic(benchmark::State& state) {
    Rig r;
    for (auto _ : state) benchmark::DoNotOptimize(r.calc.Apply("\"CH1\"*2+\"CH2\"/3-1"));
}
void BM_CompiledArithmetic(benchmark::State& state) {
    Rig r;
    for (auto _ : state) {
        Compiled(r, [](double a, double b) { return a * 2 + b / 3 - 1; });
        benchmark::DoNotOptimize(r.storage[5].data());
    }
}

BENCHMARK(BM_EvaluatorSineTimesTwoPlusChannel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompiledSineTimesTwoPlusChannel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluatorArithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompiledArithmetic)->Unit(benchmark::kMillisecond);

}  // namespace
