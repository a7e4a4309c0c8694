// The comma-separated text export of the captured channels: its plan, its text and its atomic write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

// One exported channel.
struct TextExportColumn {
    std::string name;  // Windows-1252, as the program keeps its texts
    std::string unit;
    std::span<const int16_t> codes;             // the channel buffer
    std::function<double(int16_t)> toPhysical;  // RawToPhysical of the channel
    bool zeroText = false;                      // a logger channel without a sensor: "0.0" on every line
};

struct TextExportRequest {
    std::vector<TextExportColumn> columns;
    int durationIndex = 0;       // chooses the time unit: ms (0-2), s (3-14), min (15-18)
    double monitorDuration = 0;  // D, seconds
    int64_t displaySamples = 0;  // N: samples behind the screen
    int64_t validSamples = 0;    // W: valid samples at the end of the buffers
    bool manualSampling = false;
    int64_t points = 0;      // P: points per channel chosen in the dialog
    int64_t firstPoint = 0;  // F
    int64_t lastPoint = 0;   // L
};

// How the walk goes: every stride-th sample from firstSample, points F to L (at most 65535 lines).
struct TextExportPlan {
    int64_t stride = 1;
    double timeStep = 0;  // in the header's unit; the time of line k is k x timeStep
    int timeDecimals = 0;
    int64_t firstSample = 0;  // N - W
    int64_t firstPoint = 0;
    int64_t lastPoint = 0;  // F + 65534 at most
    std::string unitLabel;  // "ms", "s" or "min"
};
inline constexpr int64_t kMaxExportLines = 65535;

TextExportPlan PlanTextExport(const TextExportRequest& request);

// The file's text (UTF-8, CRLF line ends, '.' as the decimal point whatever the locale): the header
// "Time(<unit>),<name> (<unit>),..." and one line per point. A name or unit holding a comma, quote or
// line end is quoted as RFC 4180 says. The walk stops at the last valid sample. lines: the data lines.
std::string BuildTextExport(const TextExportRequest& request, int64_t* lines = nullptr);

// Writes the export to a temporary file beside the target and renames it over the target only when
// every byte is written; false with the reason when it could not be written.
bool WriteTextExport(const std::filesystem::path& target, const TextExportRequest& request,
                     std::string* error = nullptr);
