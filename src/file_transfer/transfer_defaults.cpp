// The defaults file Zdefault.ini of the transfer utility: role, mode, item checks and the other folder.
#include "file_transfer/transfer_defaults.h"

#include <charconv>

#include "file_transfer/experiment_titles.h"
#include "platform/atomic_file.h"

namespace file_transfer {
namespace {

// Takes one TAB-ended field off the input and converts it. The field is consumed even when it is
// no number, but the parser gives up then anyway. A number without its closing TAB does not count.
std::optional<int> ReadNumber(std::string_view& input) {
    const size_t tab = input.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    std::string_view field = input.substr(0, tab);
    input.remove_prefix(tab + 1);
    while (!field.empty() && (field.front() == ' ' || field.front() == '\r' || field.front() == '\n'))
        field.remove_prefix(1);
    int value = 0;
    const auto [rest, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be digits with an optional minus sign, so "1a" and an empty field are
    // both refused.
    if (field.empty() || error != std::errc() || rest != field.data() + field.size()) return std::nullopt;
    return value;
}

}  // namespace

// The order must match the indices in ParseTransferDefaults. A default-constructed value with the
// folder /data gives "0\t1\t0\t1\t0\t0\t0\t/data\t".
std::string FormatTransferDefaults(const TransferDefaults& d) {
    std::string text;
    for (int value : {d.role, d.modeIndex, int(d.systemFiles), int(d.userExperiments), int(d.calibration),
                      int(d.sensors), int(d.keyedInTable)}) {
        text += std::to_string(value) + '\t';
    }
    return text + d.folder + '\t';
}

std::optional<TransferDefaults> ParseTransferDefaults(std::string_view text) {
    int values[7];
    for (int& value : values) {
        const std::optional<int> number = ReadNumber(text);
        if (!number) return std::nullopt;
        value = *number;
    }
    TransferDefaults d;
    d.role = values[0];
    d.modeIndex = values[1];
    // Role and mode select a radio button and a list row, so out-of-range values reject the line.
    // The checks are more lenient: any number other than 0 means on.
    if (d.role < 0 || d.role > 2 || d.modeIndex < 0 || d.modeIndex > 1) return std::nullopt;
    d.systemFiles = values[2] != 0;
    d.userExperiments = values[3] != 0;
    d.calibration = values[4] != 0;
    d.sensors = values[5] != 0;
    d.keyedInTable = values[6] != 0;
    // The limit for folders replaces the shorter one for titles. An empty folder is accepted here,
    // and LoadDefaults puts the default folder in its place.
    d.folder = ReadTabDelimitedToken(text, kMaxFolderLength);
    return d;
}

std::optional<TransferDefaults> LoadTransferDefaults(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kDefaultsFileName;
    std::error_code ec;
    std::string text;
    if (!std::filesystem::is_regular_file(file, ec) || !platform::ReadWholeFile(file, text)) return std::nullopt;
    return ParseTransferDefaults(text);
}

// These are the characters at which ReadTabDelimitedToken stops, so a name containing one would be
// read back shortened.
bool FolderNameFitsDefaults(std::string_view folder) {
    return folder.find_first_of("\t\n\r") == std::string_view::npos;
}

bool SaveTransferDefaults(const std::filesystem::path& folder, const TransferDefaults& defaults) {
    // Tested before the directory is created, so a refused folder name leaves the disk untouched.
    if (!FolderNameFitsDefaults(defaults.folder)) return false;
    std::error_code ec;
    // A failure here is not reported by itself; the write that follows then fails and returns
    // false.
    std::filesystem::create_directories(folder, ec);
    return platform::WriteFileAtomically(folder / kDefaultsFileName, FormatTransferDefaults(defaults));
}

}  // namespace file_transfer
