// The automatic-identification files AutoID.txt and AUTOIDLOAD.txt.
#include "sensors/auto_id_files.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "sensors/install_folder.h"
#include "sensors/sensor_file_paths.h"
#include "sensors/sensor_file_text.h"

using namespace sensor_text;

namespace {
// Reads AutoID.txt into the rows, group sizes and version numbers of SensorFiles, and
// AUTOIDLOAD.txt into a list of number pairs. The two Load functions change to the install folder,
// read the whole file, pass its text to a parser and show a message when the file can't be read.
// AutoIdRow relies on the group sizes ApplyAutoIdText worked out. For a sensorSet above 0,
// LoadAutoIdLoadList finds its folder through the first AutoID.txt version number, so that table
// has to be loaded first.
constexpr int kMaxLoadCount = 4096;  // far above any catalogue; a larger count is a damaged file

// The number a field begins with (the rest of the field ignored); 0 when it holds none.
int LeadingInt(const std::string& field) {
    // Values are clamped to the span of signed and unsigned 16-bit numbers together: "70000" gives
    // 65535, "-40000" gives -32768 and "12abc" gives 12.
    const long value = std::strtol(field.c_str(), nullptr, 10);
    return value < -32768 ? -32768 : value > 65535 ? 65535 : static_cast<int>(value);
}
}  // namespace

bool ApplyAutoIdText(SensorFiles& files, std::string_view text, std::vector<int>* skippedLines) {
    // Cleared before the header is checked, so a text that is refused leaves an empty table and
    // not the previous one.
    files.autoIdEntries = {};
    files.autoIdGroupSize = {};
    const auto lines = SplitLines(text);
    size_t first = 0;
    while (first < lines.size() && Words(lines[first]).empty()) ++first;
    if (first == lines.size()) return false;
    const auto header = Words(lines[first]);
    if (header[0] != "VR") return false;
    // A header with fewer than four numbers leaves the remaining versions as they were.
    for (size_t k = 0; k < 4 && k + 1 < header.size(); ++k) ParseInt(header[k + 1], files.autoIdVersions[k]);

    int rows = 0;
    int previousGroup = -1, previousPosition = 0;
    for (size_t i = first + 1; i < lines.size(); ++i) {
        const auto words = Words(lines[i]);
        if (words.empty()) continue;
        int group = 0, position = 0, ranges = 0;
        const bool readable = words.size() >= 3 && ParseInt(words[0], group) && ParseInt(words[1], position) &&
                              ParseInt(words[2], ranges);
        // These limits also keep the casts to uint8_t below from cutting a value, and `group`
        // inside the indexes 1 to 11.
        if (!readable || group < 1 || group > 11 || position < 0 || position > 255 || ranges < 0 || ranges > 255 ||
            rows >= kAutoIdRowCount) {
            // Lines are reported counting from 1, with blank lines included, as an editor numbers
            // them.
            if (skippedLines) skippedLines->push_back(static_cast<int>(i + 1));
            continue;
        }
        // The size is filed under the group that follows: if group 1 ends at position 12,
        // autoIdGroupSize[2] becomes 12. It is the last position seen, not a count of rows, so the
        // rows of a group must stand together with the highest position last.
        if (group != previousGroup) files.autoIdGroupSize[group] = previousGroup < 0 ? 0 : previousPosition;
        files.autoIdEntries[rows++] = {static_cast<uint8_t>(group), static_cast<uint8_t>(position),
                                       static_cast<uint8_t>(ranges)};
        previousGroup = group;
        previousPosition = position;
    }
    return true;
}

void LoadAutoIdTableFile(ProgramState& state, SensorFiles& files, int sensorSet) {
    ChangeToInstallFolder(state);
    files.autoIdEntries = {};
    files.autoIdGroupSize = {};
    std::string text;
    if (!platform::ReadWholeFile(SensorSetFilePath(state, sensorSet, "AutoID.txt"), text)) {
        platform::MessageBox("Can not open AutoID.txt", "Vantiro", platform::MB_OK);
        return;
    }
    std::vector<int> skipped;
    if (!ApplyAutoIdText(files, text, &skipped)) {
        platform::MessageBox("VR format error in AutoID.txt", "Vantiro", platform::MB_OK);
        return;
    }
    if (!skipped.empty()) {
        platform::MessageBox(
            "Vantiro skipped these lines of AutoID.txt, which hold a number out of range or "
            "lie past the table's 200 rows:\n" +
                LineList(skipped),
            "AutoID.txt", platform::MB_OK | platform::MB_ICONWARNING);
    }
}

int AutoIdRow(const SensorFiles& files, int group, int position) {
    // Positions count from 1 and rows from 0. With autoIdGroupSize[2] at 12 and [3] at 5, group 2
    // position 3 is row 14 and group 3 position 1 is row 17.
    int row = position - 1;
    if (group == 2) row += files.autoIdGroupSize[2];
    if (group == 3) row += files.autoIdGroupSize[2] + files.autoIdGroupSize[3];
    return row >= 0 && row < kAutoIdRowCount ? row : -1;
}

int ParseAutoIdLoadList(std::string_view text, int& sensorSet, AutoIdLoadList& list) {
    list = {};
    // Line ends are kept so the count line's marker can be checked with its newline.
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        std::string line(text.substr(start, end - start));
        // Drops the carriage return of a CR LF ending, so the marker comparison below works for
        // both kinds of line end.
        if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n') line.erase(line.size() - 2, 1);
        lines.push_back(std::move(line));
        start = end;
    }
    // A line past the end reads as empty, so a file that stops early yields zeros for its missing
    // pairs.
    auto line = [&](size_t index) { return index < lines.size() ? lines[index] : std::string(); };

    const std::string first = line(0);
    if (first.rfind("VR", 0) == 0 && first.size() > 3) {
        // Takes the text from the fourth character up to the next blank: "VR 12 x" gives "12".
        // When it can't be used, sensorSet keeps the caller's value.
        const std::string number = first.substr(3, first.find(' ', 3) - 3);
        int set = 0;
        if (number.size() <= 4 && ParseInt(number, set)) sensorSet = set;
    }
    const std::string countLine = line(2);
    // Measures the sign and digits, so that the rest of the line can be compared with the marker
    // exactly.
    size_t digits = 0;
    if (digits < countLine.size() && (countLine[0] == '-' || countLine[0] == '+')) ++digits;
    while (digits < countLine.size() && std::isdigit(static_cast<unsigned char>(countLine[digits]))) ++digits;
    int count = 0;
    if (!ParseInt(countLine.substr(0, digits), count)) return 0;
    list.count = count;
    if (countLine.substr(digits) != "\t\t//Total Index\n") return 0;
    // Checked before the list is sized, so a damaged count can't ask for a huge or negative
    // allocation.
    if (count < 0 || count > kMaxLoadCount) {
        list.count = 0;
        return 0;
    }
    // Two blocks of `count` pairs, two values each: a count of 3 needs 12 values, the second block
    // starting at index 6.
    list.values.assign(static_cast<size_t>(4) * count, 0);
    auto readPairs = [&](size_t firstLine, size_t firstPair) {
        for (int i = 0; i < count; ++i) {
            const std::string text = line(firstLine + i);
            const size_t tab = text.find('\t');
            int a = LeadingInt(text.substr(0, tab));
            int b = tab == std::string::npos ? 0 : LeadingInt(text.substr(tab + 1));
            list.values[2 * (firstPair + i)] = a;
            list.values[2 * (firstPair + i) + 1] = b;
        }
    };
    readPairs(4, 0);
    // One line between the blocks is passed over: with a count of 3 the first block is line
    // indexes 4 to 6, index 7 is skipped and the second is 8 to 10.
    readPairs(5 + static_cast<size_t>(count), static_cast<size_t>(count));
    return 1;
}

int LoadAutoIdLoadList(ProgramState& state, const SensorFiles& files, int& sensorSet, AutoIdLoadList& list) {
    list = {};
    ChangeToInstallFolder(state);
    // The set's folder is the one AutoID.txt names, as the files of one set go together.
    const std::string path = sensorSet > 0 ? SensorSetFilePath(state, files.autoIdVersions[0], "AUTOIDLOAD.txt")
                                           : SensorSetFilePath(state, 0, "AUTOIDLOAD.txt");
    std::string text;
    if (!platform::ReadWholeFile(path, text)) {
        platform::MessageBox("No file being selected!!\nOperation Aborted.", "Vantiro", platform::MB_OK);
        return 1;
    }
    return ParseAutoIdLoadList(text, sensorSet, list);
}
