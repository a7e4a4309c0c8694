// Fuzz target: the data/settings file reader, after the pre-read's preset, with and without settings.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/archive.h"
#include "platform/message_box.h"
#include "state/data_file_format.h"
#include "state/format_codes.h"
#include "state/reading_preset.h"

namespace {

constexpr float kCodes[] = {kFormatOldest, kFormat200919, kFormat200921, kFormat2009211, kFormat2009212,
                            kFormatSoundcard, kFormat200922, kFormat2009221, kFormat2009222, kFormatLogger,
                            kFormatLoggerOsc, kFormatReplay};
constexpr int kInputTypes[] = {0, 10, 30, 20};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) {
                                   return platform::IDOK;
                               }),
                               true);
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
    ApplyReadingPreset(PresetForReading(bytes, document), document);
    try {
        LoadDocumentBytes(document, bytes, "fuzz.vq6");
    } catch (const platform::ArchiveException&) {
    }
    return 0;
}
