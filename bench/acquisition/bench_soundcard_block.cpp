// Processing one 200 ms soundcard capture block into the document, as a share of the block's own duration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "acquisition/hum_filter.h"
#include "acquisition/soundcard_blocks.h"
#include "acquisition/zero_offsets.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/sensor_catalogue.h"
#include "state/program_state.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlockFrames = 8820;
constexpr double kBlockSeconds = 0.2;

class QuietHost : public SoundcardBlockHost {
public:
    void CheckAlarms(double high, double low) override { benchmark::DoNotOptimize(high + low); }
};

// A capture buffer holding a 1 kHz tone on the left and 441 Hz on the right, both with a small offset.
WaveBuffer ToneCaptureBuffer() {
    std::vector<int16_t> frames(2 * kBlockFrames);
    for (int i = 0; i < kBlockFrames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        frames[2 * static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(300 + 12000 * std::sin(2 * std::numbers::pi * 1000 * t)));
        frames[2 * static_cast<size_t>(i) + 1] =
            static_cast<int16_t>(std::lround(-200 + 6000 * std::sin(2 * std::numbers::pi * 441 * t)));
    }
    WaveBuffer buffer;
    buffer.data.resize(frames.size() * sizeof(int16_t));
    std::memcpy(buffer.data.data(), frames.data(), buffer.data.size());
    buffer.bytesRecorded = static_cast<int>(buffer.data.size());
    return buffer;
}

// One block of input range(0) with range(1) seconds of channel history: the block taken from the capture
// buffer, scrolled into the channels with its readings and, for the sensor inputs, hum removal at
// "Strong" and the zeroing of channel 1.
void BM_SoundcardBlock(benchmark::State& state) {
    const int input = static_cast<int>(state.range(0));
    const int seconds = static_cast<int>(state.range(1));
    ProgramState program{.acquisition = {.inputType = ToInputType(input),
                                         .channelScale = {32767.0, 32767.0, 32767.0, 32767.0, 32767.0, 32767.0}},
                         .files = {.humFilterLevel = 3}};
    program.sensors.sensorMin[0] = -1.0;
    program.sensors.sensorMax[0] = 1.0;
    program.loggerServices.zeroArmed[0] = 1;
    program.files.zeroState[0] = 0;

    DocumentData doc;
    for (size_t channel : {0, 1}) AllocateSampleBuffer(doc.m_ChannelData[channel], int64_t{2} * kRate * seconds);
    const WaveBuffer capture = ToneCaptureBuffer();
    HumFilterState humState;
    ZeroOffsets zero;
    QuietHost host;
    const bool sensorInput = input == 0 || input == 4;

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::vector<int16_t> block = CaptureBlockSamples(capture);
        ProcessSoundcardBlock(program, doc, ToInputType(input), block, host);
        if (sensorInput)
            ApplyHumRemovalAndZeroing(program, doc, humState, zero, static_cast<int>(block.size() / 2), kRate);
        benchmark::DoNotOptimize(doc.m_ChannelData[0].data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Time per block over the block's 200 ms, in percent: below 1 leaves the cycle its painting time.
    state.counters["percent_of_block_time"] =
        100.0 * elapsed.count() / (static_cast<double>(state.iterations()) * kBlockSeconds);
}
// The sound sensor with one second and with the longest history it allows (60 s); the line input with
// one second and its longest (30 s).
BENCHMARK(BM_SoundcardBlock)
    ->Args({0, 1})
    ->Args({0, 60})
    ->Args({10, 1})
    ->Args({10, 30})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
