// The titles of the user experiments (exp.txt) and the tab-delimited fields of the utility's files.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace file_transfer {

inline constexpr int kExperimentCount = 20;
// A field longer than this is not a title (or a folder of the defaults file from the other program).
inline constexpr size_t kMaxTokenLength = 259;

// Entry n (1 to 20) is the title of user experiment n; entry 0 is not used.
using ExperimentTitles = std::array<std::string, kExperimentCount + 1>;

// Reads characters up to a TAB, a line end (LF, CRLF or a lone CR) or the end, consuming the stop
// character(s). Stops after maxLength characters, leaving the rest.
std::string ReadTabDelimitedToken(std::string_view& input, size_t maxLength = kMaxTokenLength);

// Reads exp.txt text ("k\ttitle" lines, k = 0 to 19 for experiment k + 1, LF or CRLF). exp.txt from
// another folder is outside input: a line with a number outside 0-19, no TAB or an overlong title is
// skipped. Entries not named keep what they held.
void ParseExperimentTitles(std::string_view text, ExperimentTitles& titles);
// The 20 entries "k\ttitle" separated by "\n", no line end after the last.
std::string FormatExperimentTitles(const ExperimentTitles& titles);

// Reads folder/exp.txt into the titles; false when it cannot be read.
bool ReadExperimentTitles(const std::filesystem::path& folder, ExperimentTitles& titles);
// Writes folder/exp.txt atomically; false (with the reason in *error) when it cannot be written.
bool WriteExperimentTitles(const std::filesystem::path& folder, const ExperimentTitles& titles,
                           std::string* error = nullptr);

// The file names of user experiment n: the main program's data file first, then the older name
// that may still lie beside it.
std::string ExperimentFileName(int number);
std::string OlderExperimentFileName(int number);

}  // namespace file_transfer
