// Making the install folder current, and the one field reader of the program's text files.
#include "sensors/install_folder.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <unistd.h>

#include "platform/message_box.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "sensors/sensor_file_paths.h"
#include "state/acquisition_state.h"
#include "state/program_state.h"

std::string InstallFolderPath(ProgramState& state) {
    const std::string key = "NRQ\\" + platform::ProgramFolderSubKey(state.acquisition.loggerVariant);
    if (auto value = platform::Registry::User().GetValue(platform::RegistryRoot::ClassesRoot, key)) {
        // A stored folder that is gone gives way to the one start-up made, which it has recorded.
        std::error_code ec;
        const std::string made = platform::ProgramFolderPath(state.acquisition.loggerVariant).string();
        if (std::filesystem::is_directory(*value, ec) || !std::filesystem::is_directory(made, ec)) return *value;
        return made;
    }
    if (state.acquisition.loggerVariant == 5 && state.acquisition.installFolder.empty()) FindSensorFilePaths(state);
    return state.acquisition.installFolder;
}

InstallFolderChange ChangeToInstallFolder(ProgramState& state) {
    std::string folder = InstallFolderPath(state);
    char current[PATH_MAX];
    if (!::getcwd(current, sizeof current)) {
        platform::MessageBox("Vantiro is unable to get the current directory!", "Vantiro Warning - ERROR CODE 013",
                             platform::MB_OK | platform::MB_ICONWARNING);
        return InstallFolderChange::CurrentFolderUnreadable;
    }
    // The folder is kept with a trailing separator, the current folder is reported without one.
    std::string compared = folder;
    if (compared.size() > 1 && compared.back() == '/') compared.pop_back();
    if (compared == current) return InstallFolderChange::Unchanged;
    if (folder.empty() || ::chdir(folder.c_str()) != 0) {
        platform::MessageBox("Vantiro cannot find " + folder + " directory for Vantiro version 6.0!",
                             "Installation of Vantiro Software v6.0 is not properly done! - ERROR CODE 014",
                             platform::MB_OK | platform::MB_ICONWARNING);
        return InstallFolderChange::ChangeFailed;
    }
    return InstallFolderChange::Changed;
}

std::string ReadTextField(std::FILE* file) {
    constexpr size_t kMaxField = 60;
    std::string field;
    if (!file) return field;
    for (;;) {
        int c = std::fgetc(file);
        if (c == EOF || c == '\n' || c == '\t') break;
        if (c == '\r') {
            int next = std::fgetc(file);
            if (next == '\n') break;
            if (next != EOF) std::ungetc(next, file);
        }
        if (field.size() == kMaxField) break;  // the 61st character is read and dropped
        field += static_cast<char>(c);
    }
    return field;
}
