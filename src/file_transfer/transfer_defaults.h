// The defaults file Zdefault.ini of the transfer utility: role, mode, item checks and the other folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace file_transfer {

inline constexpr const char* kDefaultsFileName = "Zdefault.ini";
// A folder on Linux may be far longer than a Windows path.
inline constexpr size_t kMaxFolderLength = 4095;

struct TransferDefaults {
    int role = 0;       // 0 Teacher, 1 Student, 2 Technician
    int modeIndex = 1;  // 0 load, 1 save
    bool systemFiles = false;
    bool userExperiments = true;
    bool calibration = false;
    bool sensors = false;
    bool keyedInTable = false;
    std::string folder;  // the other folder, as the file system names it
};

// One line: seven "%d\t" (role, mode, then the checks of system files, experiments, calibration,
// sensors and table) and the folder followed by a TAB.
std::string FormatTransferDefaults(const TransferDefaults& defaults);
// Nothing when the text is not such a line (a number missing, a role or mode out of range).
std::optional<TransferDefaults> ParseTransferDefaults(std::string_view text);

// Reads folder/Zdefault.ini; nothing when it is missing or damaged.
std::optional<TransferDefaults> LoadTransferDefaults(const std::filesystem::path& folder);
// Whether the folder name can be kept in the defaults line (no tab, line feed or carriage return).
bool FolderNameFitsDefaults(std::string_view folder);
// Writes folder/Zdefault.ini atomically; false when it cannot be written or the defaults' folder does
// not fit the line.
bool SaveTransferDefaults(const std::filesystem::path& folder, const TransferDefaults& defaults);

}  // namespace file_transfer
