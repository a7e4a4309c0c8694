// The titles of the twenty user experiments as exp.txt keeps them, and the numbered title lists of
// exp.txt and emodule.ini.
#include "shell/app/user_experiments.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "platform/atomic_file.h"

// Converts numbered title lists between text and the slot table, and loads and saves them as
// exp.txt. Loading sends the text through ParseNumberedTitles, which accepts any number, and
// ReadExperimentTitles then drops those outside the table; saving goes back through
// FormatExperimentTitles. Slots count from 0 in the file, while list entries and slot file names
// show slot + 1.
std::vector<NumberedTitle> ParseNumberedTitles(std::string_view text) {
    std::vector<NumberedTitle> lines;
    int next = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A line end at the very end of the text adds no entry, but a blank line in between gives
        // one with an empty title and uses up a number.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        NumberedTitle entry;
        entry.number = next;
        size_t i = 0;
        while (i < line.size() && line[i] == ' ') ++i;
        size_t digits = i + (i < line.size() && line[i] == '-' ? 1 : 0);
        const size_t firstDigit = digits;
        long long value = 0;
        // The limit is tested before each digit, so value stays far inside long long however long
        // the number is.
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])) && value < INT_MAX)
            value = value * 10 + (line[digits++] - '0');
        if (digits > firstDigit) {
            entry.number = static_cast<int>(std::min<long long>(value, INT_MAX)) * (line[i] == '-' ? -1 : 1);
            // The separator is a TAB; a line written by hand may have blanks instead.
            i = digits;
            // Just one TAB is taken, so blanks after it belong to the title.
            if (i < line.size() && line[i] == '\t')
                ++i;
            else
                while (i < line.size() && line[i] == ' ') ++i;
        } else {
            i = 0;
        }
        entry.title = std::string(line.substr(i, kMaxExperimentTitle));
        // Adding 1 to INT_MAX would overflow, so the number stays there.
        next = entry.number < INT_MAX ? entry.number + 1 : entry.number;
        lines.push_back(std::move(entry));
    }
    return lines;
}

int ReadExperimentTitles(std::string_view text, UserExperimentTitles& titles) {
    int count = 0;
    for (const NumberedTitle& line : ParseNumberedTitles(text)) {
        if (line.number < 0 || line.number >= kUserExperimentSlots) continue;
        // When a slot is named twice, the later line wins.
        titles[static_cast<size_t>(line.number)] = line.title;
        // Slots 0 and 6 alone give a count of 7.
        count = std::max(count, line.number + 1);
    }
    return count;
}

std::string ExperimentListEntry(int slot, const std::string& title) { return std::to_string(slot + 1) + " - " + title; }

std::string FormatExperimentTitles(const UserExperimentTitles& titles, int count) {
    std::string text;
    for (int i = 0; i < std::min(count, kUserExperimentSlots); ++i) {
        if (i > 0) text += '\n';
        text += std::to_string(i) + '\t' + titles[static_cast<size_t>(i)];
    }
    return text;
}

std::string CleanTypedTitle(std::string title) {
    std::replace_if(
        title.begin(), title.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return title;
}

std::string ExperimentFileName(int slot) { return "udexp" + std::to_string(slot + 1) + ".vq6"; }

int LoadExperimentTitles(const std::filesystem::path& folder, UserExperimentTitles& titles) {
    std::string text;
    // On failure the titles are left untouched, and -1 stays distinct from 0, a readable file that
    // names no slot.
    if (!platform::ReadWholeFile(folder / "exp.txt", text)) return -1;
    return ReadExperimentTitles(text, titles);
}

bool SaveExperimentTitles(const std::filesystem::path& folder, const UserExperimentTitles& titles, int count,
                          std::string* error) {
    return platform::WriteFileAtomically(folder / "exp.txt", FormatExperimentTitles(titles, count), error);
}
