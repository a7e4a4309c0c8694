// Small text helpers shared by the readers of the sensor files.
#include "sensors/sensor_file_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace sensor_text {

// Turns the raw text of the sensor files into lines, words and checked numbers, and lists line
// numbers for a message. A reader splits a text into lines first and then hands single fields to
// the number parsers, which return false and leave the caller's value untouched unless the whole
// field is one number.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        // A final line feed adds no empty line, but empty lines inside are kept: "a\n\nb\n" moves
        // start through 0, 2, 3 and 5 and gives "a", "" and "b", so index plus one is the line
        // number.
        start = end + 1;
    }
    return lines;
}

namespace {
bool OnlyBlanks(const char* p) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return *p == 0;
}
}  // namespace

bool ParseInt(std::string_view field, int& value) {
    const std::string text(field);
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // Where long has 64 bits, strtol accepts values an int cannot hold, hence the explicit bounds
    // beside ERANGE.
    if (end == text.c_str() || errno == ERANGE || parsed < -2147483647L - 1 || parsed > 2147483647L) return false;
    if (!OnlyBlanks(end)) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseReal(std::string_view field, double& value) {
    const std::string text(field);
    if (text.empty()) return false;
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    // strtof turns an overflow into infinity and also reads "inf" and "nan"; isfinite refuses
    // them.
    if (end == text.c_str() || !OnlyBlanks(end) || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

std::string LineList(const std::vector<int>& lines) {
    std::string list;
    for (int line : lines) {
        if (!list.empty()) list += ", ";
        list += "line " + std::to_string(line);
    }
    return list;
}

}  // namespace sensor_text
