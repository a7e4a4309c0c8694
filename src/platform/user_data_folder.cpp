// The user's own data folder under Documents, made (with its starter data file) at the first start.
#include "platform/user_data_folder.h"

#include <fstream>

#include "platform/atomic_file.h"

namespace fs = std::filesystem;

namespace {
std::string StarterFileName(int loggerVariant) { return loggerVariant == 5 ? "zt_da_00.vq6" : "zt_da_00.vq3"; }
}  // namespace

fs::path UserDataFolder(const fs::path& documents, int loggerVariant) {
    return documents / "Kelvary" / (loggerVariant == 5 ? "Vantiro_v60" : "Vantiro_v30");
}

std::string SetUpUserDataFolder(const fs::path& documents, const fs::path& programFolder, int loggerVariant) {
    const fs::path folder = UserDataFolder(documents, loggerVariant);
    const fs::path starter = folder / StarterFileName(loggerVariant);
    if (std::ifstream(starter).good()) return folder.string();
    std::error_code ec;
    // The documents root itself may be new (a fresh account's data home).
    fs::create_directories(folder, ec);
    platform::CopyFileAtomically(programFolder / StarterFileName(loggerVariant), starter);
    return folder.string();
}
