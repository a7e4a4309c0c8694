// The folders the program lives in: the user's settings, the per-user program folder and Documents.
#include "platform/user_folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <optional>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/registry.h"

extern char** environ;

namespace platform {
namespace fs = std::filesystem;
namespace {

fs::path FromEnvironment(const char* name, const fs::path& fallback) {
    const char* value = std::getenv(name);
    if (value && *value == '/') return fs::path(value);
    return fallback;
}

std::string VariantFolderName(int loggerVariant) {
    if (loggerVariant == 5) return "Vantiro_v60";
    if (loggerVariant == 4) return "VantiroDT_v30";
    return "Vantiro_v30";
}

fs::path WithTrailingSeparator(const fs::path& folder) {
    std::string text = folder.string();
    if (text.empty() || text.back() != '/') text += '/';
    return fs::path(text);
}

}  // namespace

fs::path ChooseHomeFolder(const char* environment, const char* passwordDatabase) {
    if (environment && *environment == '/') return fs::path(environment);
    if (passwordDatabase && *passwordDatabase == '/') return fs::path(passwordDatabase);
    return {};
}

fs::path HomeFolder() {
    const char* environment = std::getenv("HOME");
    if (environment && *environment == '/') return fs::path(environment);
    const struct passwd* entry = ::getpwuid(::getuid());
    return ChooseHomeFolder(nullptr, entry ? entry->pw_dir : nullptr);
}

fs::path ConfigFolder() { return FromEnvironment("XDG_CONFIG_HOME", HomeFolder() / ".config") / "vantiro"; }

fs::path DataHomeFolder() { return FromEnvironment("XDG_DATA_HOME", HomeFolder() / ".local" / "share"); }

std::string RunAndCapture(const std::vector<std::string>& argv) {
    if (argv.empty()) return {};
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    // posix_spawn, not fork: a fork marks every page of this process copy-on-write, and the window then
    // pays a page fault for each page it writes next (the first repaint after the Documents lookup).
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return {};
    }
    std::string output;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return output;
}

fs::path DocumentsFolder() {
    std::string answer = RunAndCapture({"xdg-user-dir", "DOCUMENTS"});
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    // xdg-user-dir answers the home folder itself when no Documents folder is configured.
    fs::path documents = HomeFolder() / "Documents";
    if (!answer.empty() && answer.front() == '/' && fs::path(answer) != HomeFolder()) documents = answer;
    std::error_code ec;
    if (fs::is_directory(documents, ec)) return documents;
    return DataHomeFolder() / "vantiro";
}

fs::path ShippedDataFolder() {
    if (const char* env = std::getenv("VANTIRO_DATA_DIR"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path().parent_path() / "share" / "vantiro";
        if (fs::is_directory(beside, ec)) return beside;
    }
    if (fs::is_directory(VANTIRO_DATA_SOURCE_DIR, ec)) return VANTIRO_DATA_SOURCE_DIR;
    return VANTIRO_INSTALLED_DATA_DIR;
}

std::string ProgramFolderSubKey(int loggerVariant) {
    if (loggerVariant == 5) return "Dir6.0";
    if (loggerVariant == 4) return "DirDT3.0";
    return "Dir3.0";
}

fs::path ProgramFolderPath(int loggerVariant) {
    return WithTrailingSeparator(DataHomeFolder() / "vantiro" / VariantFolderName(loggerVariant));
}

namespace {

// "<path>: <what could not be done>: <the system's reason>", the form of every problem line.
std::string Problem(const fs::path& path, const std::string& what, const std::error_code& ec) {
    return path.string() + ": " + what + ": " + ec.message();
}

// Whether the registry's folder still exists; an error other than "not there" (a network home that
// answered EIO) keeps the value, since the folder may come back.
bool FolderIsGone(const std::string& folder) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    return folder.empty() || (status.type() == fs::file_type::not_found || (!ec && !fs::is_directory(status)));
}

}  // namespace

ProgramFolderSetup EnsureProgramFolder(int loggerVariant) {
    ProgramFolderSetup setup;
    setup.folder = ProgramFolderPath(loggerVariant);
    const fs::path folder = setup.folder.parent_path();
    // Every check takes an error code: a folder that cannot be examined (a symbolic-link loop, no
    // search permission, a path too long, a network home answering EIO) is a problem to report, and
    // start-up goes on with the rest.
    std::error_code ec;
    // Open and Save As start in the Data sub-folder.
    fs::create_directories(folder / "Data", ec);
    if (ec) setup.problems.push_back(Problem(folder / "Data", "cannot make the folder", ec));

    const fs::path shipped = ShippedDataFolder();
    if (!fs::is_directory(shipped, ec)) {
        setup.problems.push_back(Problem(shipped, "cannot read the shipped data",
                                         ec ? ec : std::make_error_code(std::errc::not_a_directory)));
    } else {
        // Folders that could not be made: nothing below them is tried, and each is reported once.
        std::vector<fs::path> failedFolders;
        const auto below = [&](const fs::path& target) {
            for (const fs::path& failed : failedFolders) {
                if (std::mismatch(failed.begin(), failed.end(), target.begin(), target.end()).first == failed.end())
                    return true;
            }
            return false;
        };
        fs::recursive_directory_iterator it(shipped, ec);
        if (ec) setup.problems.push_back(Problem(shipped, "cannot read the shipped data", ec));
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code entryError;
            const fs::path relative = it->path().lexically_relative(shipped);
            const fs::path target = folder / relative;
            if (relative.empty() || below(target)) continue;
            if (it->is_directory(entryError)) {
                std::error_code made;
                fs::create_directories(target, made);
                if (made || !fs::is_directory(target, made)) {
                    if (!made) made = std::make_error_code(std::errc::not_a_directory);
                    setup.problems.push_back(Problem(target, "cannot make the folder", made));
                    failedFolders.push_back(target);
                }
                continue;
            }
            if (entryError || !it->is_regular_file(entryError)) continue;
            std::error_code checked;
            const fs::file_status status = fs::symlink_status(target, checked);
            if (status.type() != fs::file_type::not_found) {
                if (checked) {
                    // One line for the folder, not one for each of its files.
                    setup.problems.push_back(Problem(target.parent_path(), "cannot look into the folder", checked));
                    failedFolders.push_back(target.parent_path());
                }
                continue;
            }
            std::string error;
            if (CopyFileAtomically(it->path(), target, &error)) {
                setup.seeded.push_back(relative.string());
            } else {
                setup.problems.push_back(error);
            }
        }
        if (ec) setup.problems.push_back(Problem(shipped, "cannot read the shipped data", ec));
    }

    // The folder this start filled is recorded when the store names none, or names one that is gone
    // (a configuration copied from another account, a renamed user, a changed data home).
    std::error_code made;
    const bool folderMade = fs::is_directory(folder, made);
    Registry registry = Registry::User();
    for (const std::string& subKey : {ProgramFolderSubKey(loggerVariant), std::string(kTransferUtilitySubKey)}) {
        const std::string key = "NRQ\\" + subKey;
        const std::optional<std::string> stored = registry.GetValue(RegistryRoot::ClassesRoot, key);
        if (stored && !(folderMade && FolderIsGone(*stored))) continue;
        if (!registry.SetValue(RegistryRoot::ClassesRoot, key, "", setup.folder.string())) {
            setup.problems.push_back("registry key NRQ\\" + subKey);
        } else if (stored && subKey == ProgramFolderSubKey(loggerVariant)) {
            setup.replacedFolder = *stored;
        }
    }
    return setup;
}

std::string ProgramFolderReplacedText(const ProgramFolderSetup& setup) {
    if (setup.replacedFolder.empty()) return {};
    return "The settings named the program folder " + setup.replacedFolder +
           ", which does not exist.\nVantiro now uses " + setup.folder.string() + " and has recorded it.";
}

std::string ProgramFolderProblemText(const ProgramFolderSetup& setup) {
    if (setup.problems.empty()) return {};
    std::string text =
        "The program folder " + setup.folder.string() + " could not be set up in full:\n" + setup.problems.front();
    if (setup.problems.size() > 1) text += "\n(and " + std::to_string(setup.problems.size() - 1) + " more)";
    return text + "\nVantiro may not work as it should until this is put right.";
}

}  // namespace platform
