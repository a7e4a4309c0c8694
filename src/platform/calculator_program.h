// The desktop's calculator program that "Scientific Calculator" starts.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The setting in the registry store: a command line (words split at blanks, double quotes group),
// started without a shell.
inline constexpr const char* kToolSettingsKey = "Software\\Vantiro\\Tools";
inline constexpr const char* kCalculatorProgramValue = "CalculatorProgram";

// The calculators tried, in order, when the setting is not set.
inline constexpr const char* kDefaultCalculators[] = {"gnome-calculator", "kcalc", "mate-calc", "xcalc"};

// The argument vector to start: the setting when it is set, else the first default calculator found
// on PATH; empty when there is none.
std::vector<std::string> CalculatorProgram();

// Starts it; false with a message for the user that names the program (or the programs looked for).
bool StartCalculatorProgram(std::string* message);

}  // namespace platform
