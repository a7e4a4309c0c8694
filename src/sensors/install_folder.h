// Making the install folder current, and the one field reader of the program's text files.
#pragma once

#include <cstdio>
#include <string>

struct ProgramState;

enum class InstallFolderChange { Unchanged, Changed, CurrentFolderUnreadable, ChangeFailed };

// Makes the program's install folder (NRQ\<variant sub-key> in the registry store, else the default
// program folder) the current folder; reports failures with the numbered boxes 013 and 014.
InstallFolderChange ChangeToInstallFolder(ProgramState& state);

// The install folder ChangeToInstallFolder goes to (without changing anything).
std::string InstallFolderPath(ProgramState& state);

// Reads one TAB- or newline-terminated field of at most 60 characters. A CR before the newline
// belongs to the line end; an overlong field loses its 61st character and the rest is the next field.
std::string ReadTextField(std::FILE* file);
