// The folders the program lives in: the user's settings, the per-user program folder and Documents.
#include "platform/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/registry.h"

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
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return {};
    }
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) ::dup2(devnull, STDERR_FILENO);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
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

ProgramFolderSetup EnsureProgramFolder(int loggerVariant) {
    ProgramFolderSetup setup;
    setup.folder = ProgramFolderPath(loggerVariant);
    const fs::path folder = setup.folder.parent_path();
    std::error_code ec;
    // Open and Save As start in the Data sub-folder.
    fs::create_directories(folder / "Data", ec);
    if (ec) setup.problems.push_back((folder / "Data").string() + ": " + ec.message());

    const fs::path shipped = ShippedDataFolder();
    if (fs::is_directory(shipped, ec)) {
        for (auto it = fs::recursive_directory_iterator(shipped, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const fs::path relative = fs::relative(it->path(), shipped, ec);
            if (ec) break;
            const fs::path target = folder / relative;
            if (it->is_directory()) {
                fs::create_directories(target, ec);
                ec.clear();
                continue;
            }
            if (!it->is_regular_file() || fs::exists(target)) continue;
            std::string error;
            if (CopyFileAtomically(it->path(), target, &error)) {
                setup.seeded.push_back(relative.string());
            } else {
                setup.problems.push_back(error);
            }
        }
    }

    Registry registry = Registry::User();
    for (const std::string& subKey : {ProgramFolderSubKey(loggerVariant), std::string(kTransferUtilitySubKey)}) {
        const std::string key = "NRQ\\" + subKey;
        if (registry.GetValue(RegistryRoot::ClassesRoot, key)) continue;
        if (!registry.SetValue(RegistryRoot::ClassesRoot, key, "", setup.folder.string())) {
            setup.problems.push_back("registry key NRQ\\" + subKey);
        }
    }
    return setup;
}

std::string ProgramFolderProblemText(const ProgramFolderSetup& setup) {
    if (setup.problems.empty()) return {};
    std::string text =
        "The program folder " + setup.folder.string() + " could not be set up in full:\n" + setup.problems.front();
    if (setup.problems.size() > 1) text += "\n(and " + std::to_string(setup.problems.size() - 1) + " more)";
    return text + "\nVantiro may not work as it should until this is put right.";
}

}  // namespace platform
