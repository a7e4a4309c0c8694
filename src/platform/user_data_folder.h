// The user's own data folder under Documents, made (with its starter data file) at the first start.
#pragma once

#include <filesystem>
#include <string>

// The data folder of a build variant below the Documents folder (Kelvary/Vantiro_v60 for variant 5).
std::filesystem::path UserDataFolder(const std::filesystem::path& documents, int loggerVariant);

// Makes sure the data folder exists: when its starter file cannot be opened, the whole chain of folders is made and
// the starter file is copied from the program folder (a failed copy is ignored). Returns the folder.
std::string SetUpUserDataFolder(const std::filesystem::path& documents, const std::filesystem::path& programFolder,
                                int loggerVariant);
