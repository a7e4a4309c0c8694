// Fuzz target: the data/settings file reader, after the pre-read's preset, with and without settings;
// loading the same bytes from a file must give what loading them from memory gives.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/archive.h"
#include "platform/message_box.h"
#include "state/data_file_format.h"
#include "state/document_state.h"
#include "state/document_text.h"
#include "state/format_codes.h"
#include "state/reading_preset.h"

namespace {

constexpr float kCodes[] = {kFormatOldest,  kFormat200919,    kFormat200921,    kFormat2009211,
                            kFormat2009212, kFormatSoundcard, kFormat200922,    kFormat2009221,
                            kFormat2009222, kFormatLogger,    kFormatLoggerOsc, kFormatReplay};
constexpr int kInputTypes[] = {0, 10, 30, 20};

// A folder of this process's own for the file, removed at exit.
struct FuzzFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vantiro-fuzz-" + std::to_string(::getpid()));
    FuzzFolder() { std::filesystem::create_directories(path); }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet =
        (platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) { return platform::IDOK; }), true);
    (void)quiet;
    if (size == 0) return 0;
    // The first byte chooses the document state the file meets; the rest is the file.
    const uint8_t choice = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    DocumentData document;
    if (choice & 1) {
        document.m_OpenWithSettings = 0;
        const float code = kCodes[(choice >> 1) % std::size(kCodes)];
        document.m_FormatCode = code;
        document.m_FormatParameter = IsLoggerFamilyCode(code) ? 1000 : static_cast<int>(code);
        document.SetInputType(kInputTypes[(choice >> 5) & 3]);
        document.m_ManualSampling = {(choice >> 7) & 1, 16};
        document.m_SampleCount = 16;
    }
    document.m_AnalysisTexts.statistics[1] = (choice & 2) ? "2" : "";
    // Each input starts from a program that has just started.
    DocumentState shared{};
    ApplyReadingPreset(shared, PresetForReading(shared, bytes, document), document);
    DocumentData fromFile = document;
    std::string message;
    try {
        LoadDocumentBytes(shared.samplingRateF, document, bytes, "fuzz.vq6");
    } catch (const platform::ArchiveException& e) {
        message = e.what();
    }

    // The same bytes in a file of that name, read through the reader's window.
    static const FuzzFolder folder;
    static const std::filesystem::path file = folder.path / "fuzz.vq6";
    static const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    std::string fileMessage;
    const bool loaded = LoadDocumentFile(shared.samplingRateF, fromFile, file, &fileMessage);
    if (loaded != message.empty() || fileMessage != message) std::abort();
    if (DocumentToText(fromFile, fromFile) != DocumentToText(document, document)) std::abort();
    return 0;
}
