// The folders the program lives in: the user's settings, the per-user program folder and Documents.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The user's home: $HOME, else the password database's entry for this user; empty when neither names
// one (the program then refuses to start rather than share a folder such as /tmp with other users).
std::filesystem::path HomeFolder();
// The choice behind HomeFolder: the environment's value when it is an absolute path, else the
// password database's (may be null).
std::filesystem::path ChooseHomeFolder(const char* environment, const char* passwordDatabase);

// $XDG_CONFIG_HOME/vantiro (else ~/.config/vantiro).
std::filesystem::path ConfigFolder();
// $XDG_DATA_HOME (else ~/.local/share).
std::filesystem::path DataHomeFolder();
// The user's Documents folder: `xdg-user-dir DOCUMENTS`, else ~/Documents; when that folder does not
// exist (a fresh account, a desktop where xdg-user-dirs never ran) $XDG_DATA_HOME/vantiro takes its
// place, so every account has a data folder.
std::filesystem::path DocumentsFolder();

// The read-only data shipped with the program: $VANTIRO_DATA_DIR, else share/vantiro beside the
// executable's folder, else the source tree's data/ (a build run in place), else the install prefix.
std::filesystem::path ShippedDataFolder();

// The registry sub-key under HKEY_CLASSES_ROOT\NRQ that names this build variant's program folder.
std::string ProgramFolderSubKey(int loggerVariant);
// The registry sub-key of the user-file transfer utility.
inline constexpr const char* kTransferUtilitySubKey = "Dir2.2";

struct ProgramFolderSetup {
    std::filesystem::path folder;       // ends with a separator, like the install folder always did
    std::vector<std::string> seeded;    // files copied from the shipped data on this call
    std::vector<std::string> problems;  // "<path>: <what could not be done>: <reason>", or a registry key
    std::string replacedFolder;         // the gone folder the store named before this start, if any
};

// The per-user program folder of a build variant ($XDG_DATA_HOME/vantiro/Vantiro_v60/ for variant 5),
// ending with a separator.
std::filesystem::path ProgramFolderPath(int loggerVariant);

// Makes sure the per-user program folder exists ($XDG_DATA_HOME/vantiro/<variant folder>/) with its
// Data sub-folder, where Open and Save As start, copies every shipped file that is not there yet (never
// overwriting the user's own), and records the folder in the registry store under NRQ\<variant sub-key>
// and NRQ\Dir2.2 when they are not set or name a folder that no longer exists. Nothing it checks
// throws: what could not be done is listed in `problems`.
ProgramFolderSetup EnsureProgramFolder(int loggerVariant);

// The one message for a stored program folder that was gone and has been replaced, or empty.
std::string ProgramFolderReplacedText(const ProgramFolderSetup& setup);

// The one message for a program folder that could not be set up in full (naming the folder and the
// first cause), or empty when nothing went wrong.
std::string ProgramFolderProblemText(const ProgramFolderSetup& setup);

// Runs a program with an argument vector (no shell) and returns what it printed on standard output;
// empty when it could not be started or failed.
std::string RunAndCapture(const std::vector<std::string>& argv);

}  // namespace platform
