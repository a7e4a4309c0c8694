// Saving and loading a 30-second two-channel line-input capture, as a ratio to plain stdio of the same bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/atomic_file.h"
#include "state/data_file_format.h"
#include "state/format_codes.h"
#include "state/document_state.h"
#include "state/reading_preset.h"

namespace {

using Clock = std::chrono::steady_clock;

// A full 30 s line-input capture: two channels of 1323000 samples.
void FillCapture(DocumentData& d) {
    d.m_FormatCode = kFormatSoundcard;
    d.m_FormatParameter = 2009213;
    d.SetInputType(10);
    d.m_Duration = 30;
    d.m_DisplaySampleCount = 30 * 44100;
    // Both counts have to match the length given to the channels below, 30 * 44100 = 1323000.
    d.m_SampleCount = d.m_DisplaySampleCount;
    d.m_AnalysisTexts.statistics[1].assign(1, '2');
    for (int c = 0; c < 2; ++c) {
        auto& channel = d.m_ChannelData[static_cast<size_t>(c)];
        channel.resize(static_cast<size_t>(d.m_DisplaySampleCount));
        // The mask keeps codes within 0 to 32767, so the cast cannot overflow. Sample 1000 gives
        // 37000 & 0x7FFF = 4232 on the first channel and 4243 on the second, so the channels
        // differ.
        for (size_t i = 0; i < channel.size(); ++i) channel[i] = static_cast<int16_t>((i * 37 + c * 11) & 0x7FFF);
    }
}

std::filesystem::path BenchFolder() {
    // The process id keeps runs going on at the same time out of each other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("vantiro-bench-" + std::to_string(::getpid()));
    // Succeeds if the folder is already there, and makes it anew after another benchmark has
    // removed it.
    std::filesystem::create_directories(folder);
    return folder;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Writes bytes with stdio; with sync, also flushes them to the disk as the atomic save does.
void StdioWrite(const std::filesystem::path& file, const std::string& bytes, bool sync) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    if (sync) {
        // The stdio buffer has to reach the kernel first, since fsync flushes only what the kernel
        // already holds.
        std::fflush(f);
        ::fsync(::fileno(f));
    }
    std::fclose(f);
}

// Reads a file into a fresh buffer, as any loader must.
void StdioRead(const std::filesystem::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    const size_t size = static_cast<size_t>(std::filesystem::file_size(file));
    // new char[size] leaves the memory uninitialised, so the baseline pays for no zeroing, only
    // for the read and the first touch of the pages.
    std::unique_ptr<char[]> buffer(new char[size]);
    const size_t n = std::fread(buffer.get(), 1, size, f);
    std::fclose(f);
    benchmark::DoNotOptimize(buffer.get());
    benchmark::DoNotOptimize(n);
}

void BM_SaveCapture(benchmark::State& state) {
    const auto folder = BenchFolder();
    DocumentData d;
    FillCapture(d);
    std::string bytes;
    std::string error;
    // An untimed save whose file is read back, so that the stdio baselines write the very bytes
    // the save produces. The timed saves then replace an existing file.
    SaveDocumentFile(d, folder / "capture.vq6", &error);
    platform::ReadWholeFile(folder / "capture.vq6", bytes);
    double save = 0, plain = 0, synced = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!SaveDocumentFile(d, folder / "capture.vq6", &error)) state.SkipWithError(error.c_str());
        auto t1 = Clock::now();
        StdioWrite(folder / "plain.bin", bytes, false);
        auto t2 = Clock::now();
        StdioWrite(folder / "synced.bin", bytes, true);
        auto t3 = Clock::now();
        save += Seconds(t1 - t0);
        plain += Seconds(t2 - t1);
        synced += Seconds(t3 - t2);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    // The first ratio sets the save against a write that may stay in the kernel's cache, the
    // second against one forced to disk. Totals of 30, 10 and 25 ms would give 3 and 1.2.
    state.counters["ratio_to_stdio"] = save / plain;
    state.counters["ratio_to_stdio_fsync"] = save / synced;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveCapture)->Unit(benchmark::kMillisecond);

void BM_LoadCapture(benchmark::State& state) {
    const auto folder = BenchFolder();
    const auto file = folder / "capture.vq6";
    {
        // This document exists only to produce the file; its buffers are released at the end of
        // the block, before any load is timed.
        DocumentData d;
        FillCapture(d);
        std::string error;
        SaveDocumentFile(d, file, &error);
    }
    // One document takes all the loads, so from the second iteration on a load meets what the
    // previous one left in it.
    DocumentData document;
    std::string bytes;
    platform::ReadWholeFile(file, bytes);
    DocumentState shared{};
    // Worked out once from the file's bytes, outside the timing.
    const ReadingPreset preset = PresetForReading(shared, bytes, document);
    double load = 0, plain = 0;
    std::string error;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // Applied before each load, as the load reads shared.samplingRateF and works on the reused
        // document; its cost counts as loading.
        ApplyReadingPreset(shared, preset, document);
        if (!LoadDocumentFile(shared.samplingRateF, document, file, &error)) state.SkipWithError(error.c_str());
        auto t1 = Clock::now();
        // Reads the same file straight after the load, with opening, size query and allocation
        // included in its time.
        StdioRead(file);
        auto t2 = Clock::now();
        load += Seconds(t1 - t0);
        plain += Seconds(t2 - t1);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["ratio_to_stdio"] = load / plain;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadCapture)->Unit(benchmark::kMillisecond);

}  // namespace
