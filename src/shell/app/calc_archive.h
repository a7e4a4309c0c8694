// The calculator archive zt_calc.dat: the function calculator's equations and the processed
// channels CH4 to CH6 with their pseudo-sensors, ranges, scales and samples.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "shell/app/view_settings.h"
#include "state/document_data.h"

// The archive's fields, in the order of the file.
struct CalcArchive {
    struct Channel {
        int sensor = 0;
        double minimum = 0;
        double maximum = 0;
        double scale = 0;
        double offset = 0;
    };
    int saved = 0;
    std::array<std::string, 3> equations;
    int manual = 0;  // M
    int points = 0;  // N
    int length = 0;  // E: the display's samples per channel
    int stored = 0;  // S
    std::array<Channel, 3> channels;
    std::array<std::vector<int16_t>, 3> samples;  // the 2N bytes, or the last S samples of E
};

// The archive of the current state: the calculator's flag and equations, the processed channels' settings,
// E = displaySampleCount, and the processed buffers. E, S and N are kept within what the processed buffers
// hold, so the archive always reads back.
CalcArchive CaptureCalcArchive(const DocumentSamples& document, const CalculatorState& calculator,
                               int displaySampleCount);

// Writes the archive; reads one, checking E, S, N and the sensor codes against the document's
// processed buffers and the sensor tables. A short or misfitting archive throws ArchiveException.
void SerializeCalcSettings(platform::ArchiveWriter& archive, const CalcArchive& content);
CalcArchive SerializeCalcSettings(platform::ArchiveReader& archive, const DocumentSamples& document);

// Puts a read archive into the calculator, the processed channels' settings and the processed buffers (the
// samples at their positions).
void ApplyCalcArchive(const CalcArchive& content, DocumentSamples& document, CalculatorState& calculator);

// Writes folder/zt_calc.dat atomically; the calculator's calcArchiveSaved becomes 1 only when the whole
// file is written. False with the reason otherwise.
bool SaveCalcSettings(const DocumentSamples& document, CalculatorState& calculator, int displaySampleCount,
                      const std::filesystem::path& folder, std::string* error);

enum class CalcArchiveLoad { Loaded, Missing, Damaged };
// Reads folder/zt_calc.dat into the calculator, the processed channels and their buffers; nothing changes
// unless it loads. *message says why it did not.
CalcArchiveLoad LoadCalcSettings(DocumentSamples& document, CalculatorState& calculator,
                                 const std::filesystem::path& folder, std::string* message);
