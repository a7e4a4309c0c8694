// The titles of the twenty user experiments as exp.txt keeps them, and the numbered title lists of
// exp.txt and emodule.ini.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kUserExperimentSlots = 20;
inline constexpr size_t kMaxExperimentTitle = 60;

using UserExperimentTitles = std::array<std::string, kUserExperimentSlots>;

// One line of a numbered title list: "number TAB title" (LF or CRLF). A line whose number cannot be
// read takes the number after the previous line's; a title is cut to 60 characters.
struct NumberedTitle {
    int number = 0;
    std::string title;
};
std::vector<NumberedTitle> ParseNumberedTitles(std::string_view text);

// Puts exp.txt's titles into the table: a slot outside 0-19 is skipped, a slot not named keeps its
// title. Returns the length of the list, which shows slot i at position i: one past the highest
// slot named (the slots between fill the gaps), 0 when none is.
int ReadExperimentTitles(std::string_view text, UserExperimentTitles& titles);

// The list entry of a slot: the experiment number (slot + 1), " - " and the title.
std::string ExperimentListEntry(int slot, const std::string& title);

// exp.txt for the first `count` slots: "slot TAB title" lines separated by "\n", none after the last.
std::string FormatExperimentTitles(const UserExperimentTitles& titles, int count);

// The title typed for a slot: a TAB or line end would split exp.txt, so each becomes a blank.
std::string CleanTypedTitle(std::string title);

// The slot file of user experiment slot s: "udexp<s + 1>.vq6" in every build variant.
std::string ExperimentFileName(int slot);

// Reads folder/exp.txt into the titles; -1 when it cannot be read, else the list's length.
int LoadExperimentTitles(const std::filesystem::path& folder, UserExperimentTitles& titles);
// Writes folder/exp.txt atomically; false with the reason when it cannot.
bool SaveExperimentTitles(const std::filesystem::path& folder, const UserExperimentTitles& titles, int count,
                          std::string* error);
