// Starting other programs by argument vector, and opening a document with the desktop's default program.
#include "platform/desktop_open.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {
namespace {

std::mutex& StarterMutex() {
    static std::mutex m;
    return m;
}

ProgramStarter& Starter() {
    static ProgramStarter starter;
    return starter;
}

// posix_spawnp: no shell, so no argument is ever read as shell syntax. A detached thread reaps the
// child, so a finished program leaves no zombie behind.
bool SpawnProgram(const std::vector<std::string>& argv, std::string* error) {
    if (argv.empty() || argv.front().empty()) {
        if (error) *error = "no program named";
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (result != 0) {
        if (error) *error = argv.front() + ": " + std::strerror(result);
        return false;
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

}  // namespace

ProgramStarter SetProgramStarter(ProgramStarter starter) {
    std::lock_guard<std::mutex> lock(StarterMutex());
    ProgramStarter previous = std::move(Starter());
    Starter() = std::move(starter);
    return previous;
}

bool StartProgram(const std::vector<std::string>& argv, std::string* error) {
    ProgramStarter starter;
    {
        std::lock_guard<std::mutex> lock(StarterMutex());
        starter = Starter();
    }
    if (starter) return starter(argv, error);
    return SpawnProgram(argv, error);
}

bool OpenWithDefaultProgram(const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error) *error = "no file named";
        return false;
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    return StartProgram({kDesktopOpener, absolute.string()}, error);
}

}  // namespace platform
