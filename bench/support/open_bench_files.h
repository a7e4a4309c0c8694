// The two data files File > Open's benchmarks load (a full capture and a full logger record) and the thread's
// CPU clock they are timed by.
#pragma once

#include <time.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "state/data_file_format.h"
#include "state/document_data.h"
#include "state/format_codes.h"

namespace bench {

// Seconds of CPU time this thread has used: other programs sharing the core do not count.
inline double CpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

enum class Kind { Capture, LoggerRecord };

// A full 30 s line-input capture: two channels of 1323000 samples (5.3 MB).
inline void FillCapture(DocumentData& d) {
    d.m_FormatCode = kFormatSoundcard;
    d.m_FormatParameter = 2009213;
    d.SetInputType(10);
    d.m_Duration = 30;
    d.m_DisplaySampleCount = 30 * 44100;
}

// A full 10-minute logger record at 8000 samples per second: five channels of 4.8 million samples (48 MB).
inline void FillLoggerRecord(DocumentData& d) {
    d.m_FormatCode = kFormatLogger;
    d.m_FormatParameter = 8000;
    d.SetInputType(30);
    d.m_Duration = 600;
    d.m_DisplaySampleCount = 8000 * 600;
    d.m_LoggerState = {8000, 0, 0, 1};
    d.m_ChannelSensor = {305, 305, 305, 305, 305, 0};
}

// Writes the file of its kind, every channel's samples filled, into the folder and returns its path.
inline std::filesystem::path WriteOpenBenchFile(const std::filesystem::path& folder, Kind kind) {
    DocumentData d;
    if (kind == Kind::Capture)
        FillCapture(d);
    else
        FillLoggerRecord(d);
    d.m_SampleCount = d.m_DisplaySampleCount;
    d.m_AnalysisTexts.statistics[1].assign(1, '2');
    const size_t channels = kind == Kind::Capture ? 2 : 5;
    for (size_t c = 0; c < channels; ++c) {
        auto& channel = d.m_ChannelData[c];
        channel.resize(static_cast<size_t>(d.m_DisplaySampleCount));
        for (size_t i = 0; i < channel.size(); ++i) channel[i] = static_cast<int16_t>((i * 37 + c * 11) & 0x7FFF);
    }
    const auto file = folder / (kind == Kind::Capture ? "capture.vq6" : "logger.vq6");
    std::string error;
    if (!SaveDocumentFile(d, file, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    return file;
}

}  // namespace bench
