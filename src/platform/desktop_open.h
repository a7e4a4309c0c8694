// Starting other programs by argument vector, and opening a document with the desktop's default program.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (looked up on PATH when it has no slash) with the rest as its arguments, never
// through a shell, and returns without waiting for it. False, with the reason in *error, when it could
// not be started.
using ProgramStarter = std::function<bool(const std::vector<std::string>& argv, std::string* error)>;

bool StartProgram(const std::vector<std::string>& argv, std::string* error = nullptr);

// Opens the file with the desktop's default program for its type (xdg-open). The path goes to the
// opener as one argument, made absolute so that it can never read as an option.
bool OpenWithDefaultProgram(const std::string& path, std::string* error = nullptr);

// Installs the starter StartProgram uses (a test's recorder); returns the previous one. An empty
// starter restores the real one.
ProgramStarter SetProgramStarter(ProgramStarter starter);

// The program OpenWithDefaultProgram runs: "xdg-open".
inline constexpr const char* kDesktopOpener = "xdg-open";

}  // namespace platform
