// Reading a data file into the program: the header pre-read, the checks, the document's read and the
// application of the loaded state to the globals and the view.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/archive.h"
#include "shell/app/file_state_host.h"
#include "state/acquisition_setup.h"
#include "state/document_data.h"

// The settings of a file's header that decide the sizes of the acquisition buffers.
struct DataFileHeader {
    bool settingsRead = false;  // false: "Open with Settings" is off and the file holds no header
    int activeChannel = 0;
    int displayMode = 0;
    std::array<int, 9> generator{};
    int formatParameter = 0;
    float formatCode = 0;
    std::array<int, 6> input{};  // SINC_INT, MONOFLAG, thick pen, HUMREMOV, input type, input-line level
    std::array<int, 7> harmonics{};
    bool newer = false;  // a newer code: the duration follows in the file
    int duration = 1;
};

// Reads the header without changing anything. Throws platform::ArchiveException for a short file.
DataFileHeader ParseDataFileHeader(std::string_view bytes, bool openWithSettings);
DataFileHeader ParseDataFileHeader(platform::ArchiveReader& archive, bool openWithSettings);

// Values that only choose a setting or a table entry (display mode, active channel, generator output,
// waveforms and amplitudes, hum filter level, input type, sensor codes, A/B view channels) brought into
// their ranges, or to their load-time value where a range has no nearest value, so that a file opens
// with all its data and nothing indexes past a table.
void BringHeaderIntoRange(DataFileHeader& header);
void BringSettingsIntoRange(DocumentSettings& settings);
// A text naming the first size or count of the header that would make reading the file unsafe, or empty.
std::string CheckDataFileHeader(const DataFileHeader& header);
// The same for the settings the document read from a file.
std::string CheckLoadedSettings(const DocumentSettings& settings);

// The header into the global state (input, display, generator, format, duration, logger flags and
// rate from the logger block), then the acquisition buffers sized for it.
// filledNext: the channels that the file's read fills right after (see AllocateAcquisitionBuffers).
void ApplyDataFileHeader(const DataFileHeader& header, const DocumentSettings& loaded, DocumentData& document,
                         AcquisitionHost& acquisition, const std::array<bool, 5>& filledNext = {});

// The loaded document into the global state and the view. loggerVariant: build variant 5.
void ApplyDocumentToView(DocumentSettings& document, FileStateHost& host, bool loggerVariant);

enum class LoadOutcome { Loaded, Missing, Damaged, Refused };
struct LoadReport {
    LoadOutcome outcome = LoadOutcome::Loaded;
    std::string message;  // for the user, naming the file
};

// The whole reading of a file: pre-read and a check of the whole file that copies no sample, then the
// pre-read's globals, the buffer allocation and one read of the file into the document's buffers.
// Anything short of Loaded changes neither the document nor the global state (but for a file that
// changes between its check and its read). beforeDocumentRead runs after the checks, just before the state
// changes.
LoadReport LoadDataFile(DocumentData& document, AcquisitionHost& acquisition, const std::filesystem::path& path,
                        const std::function<void()>& beforeDocumentRead = {});
LoadReport LoadDataBytes(DocumentData& document, AcquisitionHost& acquisition, std::string_view bytes,
                         const std::string& name, const std::function<void()>& beforeDocumentRead = {});
