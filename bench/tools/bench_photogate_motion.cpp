// The picket fence's live distance and velocity over a full window of a million samples, as a ratio to
// one plain pass of code-to-value conversion over the same codes in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "sensors/channel_codes.h"
#include "state/acquisition_state.h"
#include "tools/photogate.h"

namespace {

constexpr int kSamples = 1000000;

std::vector<int16_t> Fence(int period) {
    std::vector<int16_t> codes(kSamples, 5000);
    if (period > 0) {
        for (int i = 0; i < kSamples; ++i) codes[static_cast<size_t>(i)] = (i % period) < period / 2 ? 5000 : 0;
    }
    return codes;
}

const AcquisitionState kScales{.channelScale = {1000, 3000, 3000, 1, 1, 1}, .channelOffset = {0, 0, 0, 0, 0, 0}};

double PlainPass(const std::vector<int16_t>& codes) {
    double sum = 0;
    for (int16_t code : codes) sum += RawToPhysical(kScales, code, 1);
    return sum;
}

// A whole window: the samples since the last edge reach the display sample count.
void BM_PhotogateMotion(benchmark::State& state) {
    const std::vector<int16_t> codes = Fence(static_cast<int>(state.range(0)));
    std::vector<int16_t> distance(kSamples), velocity(kSamples);
    double motionSeconds = 0, passSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PlainPass(codes));
        const auto t1 = std::chrono::steady_clock::now();
        PhotogateMotionState motion;
        motion.samplesSinceEdge = kSamples;
        ComputePhotogateMotion(kScales, codes, distance, velocity, kSamples, 1000, 0.01, 10000, motion);
        benchmark::DoNotOptimize(velocity.data());
        const auto t2 = std::chrono::steady_clock::now();
        passSeconds += std::chrono::duration<double>(t1 - t0).count();
        motionSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio_to_pass"] = motionSeconds / passSeconds;
    state.counters["motion_ms"] = 1000 * motionSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhotogateMotion)->Arg(50)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
