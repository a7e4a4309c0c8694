// Whether a data file holds a settings block. The file does not say so; but where the block's format
// parameter and code lie (bytes 76 to 83), a file with the block holds a pair of the format table, and
// samples or other values practically never do.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/archive.h"

inline constexpr size_t kSettingsFormatPairAt = 76;

// From a reader at the file's first byte; the reader moves on. A file too short for the pair holds none.
bool HoldsSettingsBlock(platform::ArchiveReader& fromStart);
bool HoldsSettingsBlock(std::string_view bytes);
// False as well for a file that cannot be read.
bool DataFileHoldsSettingsBlock(const std::filesystem::path& path);

// Why a file with settings is not opened while "Open with Settings" is off.
std::string SettingsBlockRefusal(const std::string& name);
// Added where a file read with "Open with Settings" on ran short and holds no settings block.
std::string NoSettingsBlockHint();
