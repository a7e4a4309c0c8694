// The analysis commands over a channel of 10^6 samples, each as a ratio to one plain pass in the same run
// that converts every code with RawToPhysical and sums (the floor of any command that reads the channel).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/analysis_commands.h"
#include "analysis/analysis_mode.h"
#include "analysis/statistics.h"
#include "sensors/channel_codes.h"
#include "state/acquisition_setup.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "shell/app/program.h"

namespace {

// One length shared by the source data, the document's buffers, sampleCount and the host's
// DisplaySampleCount. At the samplingRateF of 1000 it makes 1000000 / 1000 = 1000 seconds, the
// number written into channelTimeSpan below, so the two have to be changed together.
constexpr int kSamples = 1000000;

// A view that draws nothing: the commands' computing alone is timed.
class NullHost : public AnalysisHost {
public:
    // Lives as long as the fixture, so whatever a command stores here is still there in the next
    // iteration; Reset puts back diffSourceIsCopy only.
    AnalysisSession session;
    AnalysisSession& Session() override { return session; }
    int DisplaySampleCount() override { return kSamples; }
    void MakeInstallFolderCurrent() override {}
    bool SaveDocumentToPath(const std::string&) override { return true; }
    bool LoadSettingsFromPath(const std::string&) override { return true; }
    void ReloadAnalysisBackup() override {}
    int AskChannelToAnalyse() override { return 1; }
    void Repaint() override {}
    void UpdateScaleControls() override {}
    void BestYScaleForDataComparison() override {}
    void SaveCalcSettings() override {}
    // The selection runs from the plot rectangle's left edge across its full width, and follows
    // plotRect because it is read at each call.
    int SelectionLeft() override { return Program().display.plotRect.left; }
    int SelectionRight() override { return Program().display.plotRect.left + Program().display.plotRect.width; }
    void DrawTimeSpanReadout(float, int, int, int) override {}
    int ReadoutTextHeight() override { return 15; }
    int GeneratorFrequencyField() override { return 5000; }
    void Pause(int) override {}
};

// Channel 2 holds the analysed data (analysis mode on, so every command chains on it).
struct Fixture {
    DocumentData document;
    std::vector<int16_t> data;
    NullHost host;
    Fixture() {
        Program() = ProgramState{};
        data.resize(kSamples);
        // The amplitudes add up to at most 23000, so the cast to 16 bits cannot overflow. The slow
        // sine repeats about every 8976 samples and the fast one about every 20.
        for (int i = 0; i < kSamples; ++i)
            data[static_cast<size_t>(i)] =
                static_cast<int16_t>(20000 * std::sin(i * 0.0007) + 3000 * std::sin(i * 0.31));
        for (auto& buffer : document.m_ChannelData) buffer.assign(kSamples, 0);
        document.m_ProcessedData[0].assign(kSamples, 0);
        // This replaces the whole global state, so the individual settings below have to come
        // after it or they would be lost.
        Program() = ProgramState{.display = {.plotRect = {200, 40, 700, 480, 704, 900}},
                                 .acquisition = {.inputType = InputType::UsbLogger,
                                                 .timeBaseIndex = 14,  // seconds
                                                 .sampleCount = kSamples,
                                                 .channelSensor = {40, 655, 40, 0, 0, 0},
                                                 .dataFolder = "/nonexistent"},
                                 .document = {.blockSamples = 200, .samplingRateF = 1000}};
        Program().display.channelTimeSpan[0] = 1000;
        Program().painters.channelStartSample[0] = 0;
        // Sensor 40 sits on channels 1 and 3 and gets its range once; the range of sensor 655 on
        // channel 2 is written again by each Reset.
        Program().sensors.sensorMin[40] = -1;
        Program().sensors.sensorMax[40] = 1;
    }
    // Puts back the input of a command, so that each iteration works on the same codes and
    // settings instead of on the previous result. State not named here carries over, and a
    // benchmark that changes such state has to restore it itself.
    void Reset() {
        Program().acquisition.analysisMode = 1;
        Program().acquisition.channelSensor[1] = 655;
        Program().sensors.sensorMin[655] = -1;
        Program().sensors.sensorMax[655] = 1;
        host.session.diffSourceIsCopy = 0;
        Program().document.instantFrequencyShown = 0;
        // Called once the sensor code and range are back in place, so that it sees these and not
        // what the last command left.
        UpdateChannelScales(Program());
        // A copy, so the source data stays intact for the next round.
        document.m_ChannelData[1] = data;
    }
};

// Built on the first call and then shared by the benchmarks here, so the million sines are
// computed once.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

double PlainPass(std::span<const int16_t> codes) {
    double sum = 0;
    // The 2 is a channel number counted from 1, while the codes passed in come from
    // m_ChannelData[1], counted from 0: both mean the same channel.
    for (int16_t c : codes) sum += RawToPhysical(Program().acquisition, c, 2);
    return sum;
}

// Runs the plain pass and the command in turn within each iteration and adds up their times
// separately, so both sides meet the same machine conditions. The time the library itself reports
// covers the two together; command_ms is the command alone.
void RunRatio(benchmark::State& state, const std::function<void(Fixture&)>& command) {
    Fixture& f = TheFixture();
    double commandSeconds = 0, passSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        // The pass goes first because it must read the restored codes, before the command can
        // write to the channel.
        benchmark::DoNotOptimize(PlainPass(f.document.m_ChannelData[1]));
        auto t1 = std::chrono::steady_clock::now();
        command(f);
        auto t2 = std::chrono::steady_clock::now();
        passSeconds += std::chrono::duration<double>(t1 - t0).count();
        commandSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // A ratio of the totals, not a mean of ratios: 30 ms of commands over 10 ms of passes gives 3.
    state.counters["ratio_to_pass"] = commandSeconds / passSeconds;
    state.counters["command_ms"] = 1000 * commandSeconds / static_cast<double>(state.iterations());
}

void BM_Statistics(benchmark::State& state) {
    RunRatio(state, [](Fixture& f) { OnStatistics(Program(), f.document, f.host); });
}
void BM_Integration(benchmark::State& state) {
    RunRatio(state, [](Fixture& f) { OnIntegration(Program(), f.document, f.host); });
}
void BM_SineTransform(benchmark::State& state) {
    RunRatio(state, [](Fixture& f) { OnTransform(Program(), f.document, f.host, TransformKind::Sine); });
}
void BM_SlopeStepOne(benchmark::State& state) {
    RunRatio(state, [](Fixture& f) { DifferentiateChannel(Program(), f.document, f.host, 1, 2, 2); });
}
// The acceleration of a non-motion sensor at 1000 per second: the default low-pass run forward and
// backward, then the three-point derivative, over the whole channel.
void BM_AccelerationStep(benchmark::State& state) {
    RunRatio(state, [](Fixture& f) {
        // Set and put back inside the command because Reset does not touch this mode and Program()
        // is shared with the other benchmarks.
        Program().tools.kinematicsGraphMode = 2;
        DifferentiateKinematicChannel(Program(), f.document, f.host);
        Program().tools.kinematicsGraphMode = 0;
    });
}
// The instantaneous frequency's band-pass over the raw codes and its 50 ms windows of crossings.
void BM_BandPassWithCrossings(benchmark::State& state) {
    RunRatio(state, [](Fixture& f) {
        const WorkCodes filtered = BandPassCodes(f.document.m_ChannelData[1]);
        WorkFloats values(filtered.size());
        // Scales codes to about -1 to 1, 16384 becoming 0.5; this loop and the allocation count as
        // part of the command's time.
        for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(filtered[i] / 32767.0);
        // 1000.0 / 44100 is about 0.0227, the sample spacing in milliseconds, and kSamples /
        // 44100.0 about 22.7, the length in seconds. This rate is independent of the fixture's
        // samplingRateF.
        benchmark::DoNotOptimize(WindowFrequencies(values, 1000.0 / 44100, kSamples / 44100.0, 5000));
    });
}

BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Integration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SineTransform)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlopeStepOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccelerationStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandPassWithCrossings)->Unit(benchmark::kMillisecond);

}  // namespace
