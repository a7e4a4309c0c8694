// The titles of the user experiments (exp.txt) and the tab-delimited fields of the utility's files.
#include "file_transfer/experiment_titles.h"

#include <charconv>

#include "platform/atomic_file.h"

namespace file_transfer {

// The view moves past what was read, so repeated calls walk through the fields: "a\t\tb" gives
// "a", an empty token and "b". When the limit ends the token, the stop character stays in the
// input: with a limit of 3, "abc\td" gives "abc" and leaves "\td".
std::string ReadTabDelimitedToken(std::string_view& input, size_t maxLength) {
    std::string token;
    while (!input.empty() && token.size() < maxLength) {
        const char c = input.front();
        if (c == '\t' || c == '\n') {
            input.remove_prefix(1);
            return token;
        }
        if (c == '\r') {
            // CRLF counts as one end; taking just the CR would make the LF look like an extra
            // empty field.
            input.remove_prefix(input.size() > 1 && input[1] == '\n' ? 2 : 1);
            return token;
        }
        token += c;
        input.remove_prefix(1);
    }
    return token;
}

void ParseExperimentTitles(std::string_view text, ExperimentTitles& titles) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a line feed, npos + 1 would wrap round to 0, nothing would be removed and the
        // loop would not end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        std::string_view number = line.substr(0, tab);
        while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
        int slot = -1;
        const auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), slot);
        // The number has to fill the field, so "3x" is skipped although from_chars reads a 3 from
        // it.
        if (error != std::errc() || rest != number.data() + number.size() || number.empty()) continue;
        if (slot < 0 || slot >= kExperimentCount) continue;

        std::string_view field = line.substr(tab + 1);
        const std::string title = ReadTabDelimitedToken(field, kMaxTokenLength);
        // A title that filled the field limit without reaching its end is overlong.
        if (title.size() == kMaxTokenLength && !field.empty() && field.front() != '\t') continue;
        // The file counts from 0 and the array from 1: "4\tPendulum" sets entry 5. If a number
        // occurs twice, the later line wins.
        titles[static_cast<size_t>(slot) + 1] = title;
    }
}

// An experiment without a title still gets its line, for example "7\t", so the file has 20 lines
// whatever the titles hold.
std::string FormatExperimentTitles(const ExperimentTitles& titles) {
    std::string text;
    for (int n = 1; n <= kExperimentCount; ++n) {
        if (n > 1) text += '\n';
        text += std::to_string(n - 1) + '\t' + titles[static_cast<size_t>(n)];
    }
    return text;
}

bool ReadExperimentTitles(const std::filesystem::path& folder, ExperimentTitles& titles) {
    const std::filesystem::path file = folder / "exp.txt";
    std::error_code ec;
    std::string text;
    // On failure the titles keep what the caller put in them, because the text is parsed after a
    // successful read.
    if (!std::filesystem::is_regular_file(file, ec) || !platform::ReadWholeFile(file, text)) return false;
    ParseExperimentTitles(text, titles);
    return true;
}

bool WriteExperimentTitles(const std::filesystem::path& folder, const ExperimentTitles& titles, std::string* error) {
    return platform::WriteFileAtomically(folder / "exp.txt", FormatExperimentTitles(titles), error);
}

std::string ExperimentFileName(int number) { return "udexp" + std::to_string(number) + ".vq6"; }

std::string OlderExperimentFileName(int number) { return "udexp" + std::to_string(number) + ".fun"; }

}  // namespace file_transfer
