// Starts the desktop's sound mixer program (in place of the system's volume control), once at a time.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// An argument vector: the program and its arguments, started without a shell.
using ArgumentVector = std::vector<std::string>;

// Where the setting lives in the registry store: a command line whose words are split at blanks,
// a word in double quotes keeping its blanks.
inline constexpr const char* kSoundSettingsKey = "Software\\Vantiro\\Sound";
inline constexpr const char* kMixerProgramValue = "MixerProgram";

// Splits a command line into words: blanks and tabs separate, double quotes group.
ArgumentVector SplitCommandLine(const std::string& line);

// The mixer programs to try, in order: the setting when it is set, else pavucontrol, then
// alsamixer in a terminal.
std::vector<ArgumentVector> MixerProgramCandidates();

// The full path of a program found on PATH (or the name itself when it holds a '/' and is
// executable); empty when not found.
std::string FindProgram(const std::string& name);

class MixerProgramLauncher {
public:
    enum class Result { Started, AlreadyRunning, NotFound, Failed };

    explicit MixerProgramLauncher(std::vector<ArgumentVector> candidates);
    ~MixerProgramLauncher();

    // Starts the first candidate whose program (and, after "-e", the program it runs) is found,
    // unless the one started before still runs.
    Result Start();
    // True while the program started last runs.
    bool Running();
    // The argument vector started last.
    const ArgumentVector& Started() const { return m_started; }

private:
    std::vector<ArgumentVector> m_candidates;
    ArgumentVector m_started;
    pid_t m_pid = -1;
};

// The program's one launcher, with the candidates read at its first use; the assistant's guide and
// the "Volume Control" command share it, so the mixer is not started twice.
MixerProgramLauncher& ProgramMixerLauncher();

}  // namespace platform
