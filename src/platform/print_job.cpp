// Handing a finished print file to the print system, and the paper the print system prints on.
#include "platform/print_job.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {
namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    return text.substr(first);
}

}  // namespace

PaperSize PaperSizeByName(std::string_view name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Trimming and lower-casing let " Letter " match "letter".
    lower = Trimmed(lower);
    if (lower == "letter") return {"letter", 215.9, 279.4};
    if (lower == "legal") return {"legal", 215.9, 355.6};
    if (lower == "executive") return {"executive", 184.15, 266.7};
    if (lower == "a3") return {"a3", 297, 420};
    if (lower == "a5") return {"a5", 148, 210};
    return {"a4", 210, 297};
}

PaperSize DefaultPaperSize() {
    // A variable that is set but empty counts as unset, here and for PAPERCONF below.
    if (const char* size = std::getenv("PAPERSIZE"); size && *size) return PaperSizeByName(size);
    const char* conf = std::getenv("PAPERCONF");
    std::ifstream in(conf && *conf ? conf : "/etc/papersize");
    std::string line;
    // The first line that is neither blank nor a "#" comment decides. A file that cannot be opened
    // makes getline fail at once, which leads to A4.
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (!line.empty() && line[0] != '#') return PaperSizeByName(line);
    }
    return PaperSizeByName("a4");
}

bool SubmitToDefaultPrinter(const std::string& file, const std::string& title, int timeoutMs, std::string* reason) {
    // Stores the text if the caller wants one and returns false, so that each failure below can be
    // a single return statement.
    auto fail = [&](const std::string& text) {
        if (reason) *reason = text;
        return false;
    };
    int pipeFds[2];
    // O_CLOEXEC keeps the pipe's own descriptors out of lp. The copies made by adddup2 below do
    // not carry the flag, so lp still has the pipe as its standard output and error.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return fail(std::string("the print system could not be started: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    // The "--" ends the options, so a file name that begins with "-" is not taken for one.
    std::vector<std::string> args = {"lp", "-t", title, "--", file};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "lp", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to be closed, or the pipe would stay open after lp ends and
    // reading would never reach end of file.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        if (spawned == ENOENT) return fail("no print system is installed (the program lp was not found)");
        return fail(std::string("the print system could not be started: ") + std::strerror(spawned));
    }
    // Reads what lp says until it ends or the time is up.
    std::string output;
    // A steady clock keeps the limit right when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool open = true;
    int status = 0;
    bool exited = false;
    while (true) {
        if (!exited) {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) exited = true;
        }
        if (exited) {
            // What lp wrote before it ended is in the pipe already.
            pollfd fd{pipeFds[0], POLLIN, 0};
            char buffer[512];
            // The zero timeout takes only what is already waiting. If a process started by lp
            // still holds the pipe open, this loop does not wait for it.
            while (open && poll(&fd, 1, 0) > 0) {
                const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
                if (n <= 0) break;
                output.append(buffer, static_cast<size_t>(n));
            }
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        if (open) {
            pollfd fd{pipeFds[0], POLLIN, 0};
            // The wait is cut to 50 ms so that the end of lp is noticed soon even when it prints
            // nothing: with 3000 ms left it waits up to 50, with 20 left up to 20.
            if (poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 50))) > 0) {
                char buffer[512];
                const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
                if (n > 0)
                    output.append(buffer, static_cast<size_t>(n));
                else if (n == 0 || errno != EINTR)
                    open = false;
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    close(pipeFds[0]);
    if (!exited) {
        // SIGKILL cannot be caught or ignored, so the blocking waitpid that follows collects the
        // child and leaves no zombie.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        char seconds[32];
        // %g drops needless zeros: 10000 ms reads "10" and 2500 ms reads "2.5".
        std::snprintf(seconds, sizeof seconds, "%g", timeoutMs / 1000.0);
        return fail(std::string("the print system did not answer within ") + seconds + " seconds");
    }
    // Only exit status 0 counts as success, and then anything lp printed is dropped. Otherwise its
    // output becomes the reason, or a status text if it printed nothing, with -1 standing for an
    // end by signal.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    output = Trimmed(output);
    if (output.empty()) output = "lp ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return fail(output);
}

}  // namespace platform
