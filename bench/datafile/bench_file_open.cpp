// File > Open's loading (LoadDataFile) of a 30-second two-channel capture and of a logger record, each
// timed in the same loop as a baseline that runs none of the program's code: for a reused document an
// stdio read into a reused buffer; for a fresh document an stdio read into fresh memory plus calloc'd
// buffers of the sizes the acquisition set-up of the file's input gives. The two sides take turns at
// going first, so that neither pays for the pages the other just gave back. Both are timed by the
// thread's CPU time (the kernel's page-cache copies and page faults included), which the other programs
// of a busy machine do not stretch. The goal: a ratio of at most 2 in every case.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/app/data_file_loading.h"
#include "support/open_bench_files.h"
#include "state/acquisition_setup.h"
#include "state/data_file_format.h"
#include "state/format_codes.h"
#include "shell/app/program.h"
#include "support/quiet_acquisition_host.h"

namespace {

using bench::CpuSeconds;
using bench::Kind;

// Seconds of CPU time this thread has used.

std::filesystem::path BenchFolder() {
    const auto folder = std::filesystem::temp_directory_path() / ("vantiro-bench-open-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

size_t StdioReadInto(const std::filesystem::path& file, char* buffer, size_t size) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    const size_t n = std::fread(buffer, 1, size, f);
    std::fclose(f);
    benchmark::DoNotOptimize(buffer);
    return n;
}

// Zeroed buffers of the sizes the acquisition set-up gives the file's input, straight from calloc, and
// given back.
void CallocBuffers(const AcquisitionBufferPlan& plan) {
    const size_t count = static_cast<size_t>(std::min(plan.channelCount, 5) + 5);
    std::vector<void*> buffers(count);
    for (void*& buffer : buffers) buffer = std::calloc(static_cast<size_t>(plan.bufferBytes), 1);
    benchmark::DoNotOptimize(buffers.data());
    for (void* buffer : buffers) std::free(buffer);
}

AcquisitionBufferPlan PlanFor(Kind kind) {
    AcquisitionInputs in;
    in.inputType = kind == Kind::Capture ? InputType::LineInput : InputType::UsbLogger;
    in.maxIndex = MaxDurationIndex(in.inputType);
    in.index = kind == Kind::Capture ? 4 : 8;  // 30 s, 600 s
    in.rate = kind == Kind::Capture ? 22050 : 8000;
    in.usbInput = kind == Kind::LoggerRecord;
    return PlanAcquisitionBuffers(in);
}

void BM_FileOpenReusedDocument(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    Program() = ProgramState{};
    const auto folder = BenchFolder();
    const auto file = bench::WriteOpenBenchFile(folder, kind);
    const size_t size = static_cast<size_t>(std::filesystem::file_size(file));
    std::vector<char> buffer(size);
    testing_support::QuietAcquisitionHost host;  // the view as far as the load asks it: nothing to show, no logger
    DocumentData document;
    if (LoadDataFile(document, host, file).outcome != LoadOutcome::Loaded) state.SkipWithError("the file did not open");
    double open = 0, plain = 0;
    bool loadFirst = true;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const double t0 = CpuSeconds();
            if ((side == 0) == loadFirst) {
                const LoadReport report = LoadDataFile(document, host, file);
                open += CpuSeconds() - t0;
                if (report.outcome != LoadOutcome::Loaded) state.SkipWithError(report.message.c_str());
            } else {
                benchmark::DoNotOptimize(StdioReadInto(file, buffer.data(), size));
                plain += CpuSeconds() - t0;
            }
        }
        loadFirst = !loadFirst;
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.counters["ratio_to_stdio"] = open / plain;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FileOpenReusedDocument)->ArgName("logger")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FileOpenFreshDocument(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    Program() = ProgramState{};
    const auto folder = BenchFolder();
    const auto file = bench::WriteOpenBenchFile(folder, kind);
    const size_t size = static_cast<size_t>(std::filesystem::file_size(file));
    const AcquisitionBufferPlan plan = PlanFor(kind);
    testing_support::QuietAcquisitionHost host;  // the view as far as the load asks it: nothing to show, no logger
    double open = 0, plain = 0;
    bool loadFirst = true;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const double t0 = CpuSeconds();
            if ((side == 0) == loadFirst) {
                LoadOutcome outcome;
                {
                    auto document = std::make_unique<DocumentData>();
                    outcome = LoadDataFile(*document, host, file).outcome;
                    benchmark::DoNotOptimize(document->m_ChannelData[0].data());
                }
                open += CpuSeconds() - t0;
                if (outcome != LoadOutcome::Loaded) state.SkipWithError("the file did not open");
            } else {
                {
                    std::unique_ptr<char[]> bytes(new char[size]);
                    benchmark::DoNotOptimize(StdioReadInto(file, bytes.get(), size));
                    CallocBuffers(plan);
                }
                plain += CpuSeconds() - t0;
            }
        }
        loadFirst = !loadFirst;
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.counters["ratio_to_stdio"] = open / plain;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FileOpenFreshDocument)->ArgName("logger")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
