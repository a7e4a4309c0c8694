// The default program folder and the paths of the sensor group and catalogue files in it.
#include "sensors/sensor_file_paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/user_folders.h"
#include "sensors/install_folder.h"
#include "state/acquisition_state.h"
#include "state/sensor_file_state.h"
#include "state/program_state.h"

namespace fs = std::filesystem;

namespace {

// Builds the paths of the sensor files and matches folder and file names whatever their case,
// since the file system may tell cases apart. FindEntry looks in one folder, SensorSetFolder and
// FindFileInFolder build on it, and FindSensorFilePaths stores the results in the program state. A
// name that is not found still gives a path, in its given spelling, so a returned path does not
// prove that the file exists.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The entry of the folder whose name matches, whatever its case; empty when none does.
std::string FindEntry(const std::string& folder, const std::string& name, bool wantFolder) {
    std::error_code ec;
    const fs::path exact = fs::path(folder) / name;
    // An exact match wins over entries that differ in case and spares the search through the
    // folder.
    if (wantFolder ? fs::is_directory(exact, ec) : fs::exists(exact, ec)) return name;
    // The error code overload ends the search on an unreadable folder instead of throwing.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (SameIgnoringCase(entry, name) && it->is_directory(ec) == wantFolder) return entry;
    }
    return {};
}

}  // namespace

std::string SensorSetFolder(const std::string& folder, int sensorSet) {
    const std::string shipped = "KPX" + std::to_string(sensorSet);
    const std::string found = FindEntry(folder, shipped, true);
    return WithSeparator(folder) + (found.empty() ? shipped : found) + "/";
}

std::string FindFileInFolder(const std::string& folder, const std::string& name) {
    const std::string found = FindEntry(folder, name, false);
    return WithSeparator(folder) + (found.empty() ? name : found);
}

std::string SensorSetFilePath(ProgramState& state, int sensorSet, const std::string& name) {
    const std::string folder = InstallFolderPath(state);
    // Set numbers of 0 or less mean the install folder itself.
    return FindFileInFolder(sensorSet > 0 ? SensorSetFolder(folder, sensorSet) : WithSeparator(folder), name);
}

void FindSensorFilePaths(ProgramState& state) {
    // The set number and the install folder must be settled before the paths below, which are
    // built from them.
    if (state.sensorFiles.sensorSetNumber == 0) state.sensorFiles.sensorSetNumber = 50;
    state.acquisition.installFolder = platform::ProgramFolderPath(state.acquisition.loggerVariant).string();
    state.sensorFiles.classFilePath = FindFileInFolder(state.acquisition.installFolder, "class.txt");
    state.sensorFiles.sensorsFilePath = FindFileInFolder(
        SensorSetFolder(state.acquisition.installFolder, state.sensorFiles.sensorSetNumber), "sensors.txt");
}
