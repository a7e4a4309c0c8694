// Starts the desktop's sound mixer program (in place of the system's volume control), once at a time.
#include "platform/mixer_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/registry.h"

extern char** environ;

namespace platform {

ArgumentVector SplitCommandLine(const std::string& line) {
    ArgumentVector words;
    std::string word;
    // inWord is kept apart from word.empty() so that a pair of quotes with nothing between them
    // still yields an empty word. Quotes may open in the middle of a word, and an unclosed one
    // runs to the end of the line.
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

std::vector<ArgumentVector> MixerProgramCandidates() {
    if (auto setting = Registry::User().GetValue(RegistryRoot::CurrentUser, kSoundSettingsKey, kMixerProgramValue)) {
        ArgumentVector words = SplitCommandLine(*setting);
        // A setting of blanks only gives no words and falls through to the built-in candidates. A
        // setting with words replaces them altogether, so they are not tried after it.
        if (!words.empty()) return {words};
    }
    return {{"pavucontrol"}, {"x-terminal-emulator", "-e", "alsamixer"}};
}

std::string FindProgram(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The <= lets an empty last entry be seen: in "/bin:" the second round starts at 5, the size,
    // finds an empty folder and searches ".", as an empty PATH entry means the current directory.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (folder.empty()) folder = ".";
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

MixerProgramLauncher::MixerProgramLauncher(std::vector<ArgumentVector> candidates)
    : m_candidates(std::move(candidates)) {}

// The mixer belongs to the user's desktop and stays open after the program ends; only the zombie is reaped.
MixerProgramLauncher::~MixerProgramLauncher() { Running(); }

// Asks without blocking: waitpid gives 0 while the child runs. Any other answer means it has been
// reaped or cannot be waited for, so the pid is forgotten; the system may give that number to
// another process.
bool MixerProgramLauncher::Running() {
    if (m_pid <= 0) return false;
    int status = 0;
    const pid_t answer = ::waitpid(m_pid, &status, WNOHANG);
    if (answer == 0) return true;
    m_pid = -1;
    return false;
}

MixerProgramLauncher::Result MixerProgramLauncher::Start() {
    if (Running()) return Result::AlreadyRunning;
    for (const ArgumentVector& candidate : m_candidates) {
        if (candidate.empty() || FindProgram(candidate[0]).empty()) continue;
        bool found = true;
        // A terminal starts successfully even when the program it is to run is missing, so the
        // word after "-e" is checked as well. The bound i + 1 keeps that word inside the vector.
        for (size_t i = 1; i + 1 < candidate.size(); ++i) {
            if (candidate[i] == "-e" && FindProgram(candidate[i + 1]).empty()) found = false;
        }
        if (!found) continue;
        std::vector<char*> args;
        // The pointers refer to the candidate's own strings, which outlive the spawn call; the
        // null entry ends the list as posix_spawnp requires.
        for (const std::string& word : candidate) args.push_back(const_cast<char*>(word.c_str()));
        args.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // Its own session: the mixer is not ended by a signal meant for this program's terminal.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        pid_t pid = -1;
        const int error = ::posix_spawnp(&pid, args[0], nullptr, &attributes, args.data(), environ);
        posix_spawnattr_destroy(&attributes);
        // A candidate that was found but could not be started ends the search; the later ones are
        // not tried.
        if (error != 0) return Result::Failed;
        m_pid = pid;
        m_started = candidate;
        return Result::Started;
    }
    return Result::NotFound;
}

MixerProgramLauncher& ProgramMixerLauncher() {
    // The launcher is never deleted, so it stays usable while static objects are destroyed at
    // exit. Its candidates are read once, so a changed setting takes effect at the next run of the
    // program.
    static MixerProgramLauncher* launcher = new MixerProgramLauncher(MixerProgramCandidates());
    return *launcher;
}

}  // namespace platform
