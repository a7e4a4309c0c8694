// Whether a data file holds a settings block, found by the format pair that the block carries.
#include "state/settings_block.h"

#include "state/data_file_format.h"
#include "state/format_codes.h"

namespace {

// Recognises a settings block by reading an integer and a float at a fixed offset and looking the
// pair up among the known format codes. The path and byte-string forms both end in the reader
// form, and the two message functions explain a mismatch with the option named here.
constexpr const char* kOptionPlace = "Options > Advanced > File Options > \"Open with Settings\"";

}  // namespace

bool HoldsSettingsBlock(platform::ArchiveReader& ar) {
    // Both values must fit: 76 + 8 = 84 bytes, so a file of 83 bytes is refused before anything is
    // read.
    if (ar.Remaining() < kSettingsFormatPairAt + 8) return false;
    ar.Skip(kSettingsFormatPairAt);
    // The parameter is stored ahead of the code, although IsRecognisedCode takes them the other
    // way round.
    const int parameter = ar.ReadInt32();
    const float code = ar.ReadFloat();
    return IsRecognisedCode(code, parameter);
}

bool HoldsSettingsBlock(std::string_view bytes) {
    platform::ArchiveReader ar(bytes);
    return HoldsSettingsBlock(ar);
}

bool DataFileHoldsSettingsBlock(const std::filesystem::path& path) {
    const ReadableFile file(path);
    if (!file.IsRegular()) return false;
    try {
        platform::ArchiveReader ar = file.Reader(path.filename().string());
        return HoldsSettingsBlock(ar);
    } catch (const platform::ArchiveException&) {
        // An archive error counts as no block, so callers need not catch it.
        return false;
    }
}

std::string SettingsBlockRefusal(const std::string& name) {
    return "The file " + name + " cannot be opened: it was saved with settings, and " + kOptionPlace +
           " is off, so its data would be misread. Turn " + kOptionPlace + " on to open it.";
}

std::string NoSettingsBlockHint() {
    return std::string("\nIt holds no settings: if it was saved without them, it opens with ") + kOptionPlace +
           " turned off.";
}
