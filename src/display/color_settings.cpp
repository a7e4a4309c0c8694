// The colour file of the scope: twelve lines of red, green and blue, in the order of g_ScopeColors.
#include "display/color_settings.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/atomic_file.h"
#include "state/display_state.h"
#include "state/program_state.h"

// Turns the scope colours into text and back. Saving builds the whole text first and then passes
// it to the atomic writer. Loading reads the whole file, and ParseColorFile overwrites the colours
// in the program state line by line, with ReadThreeIntegers deciding whether a line counts. The
// observation screen has two copies in the state: saving takes the chosen one, and loading sets
// both. The numbers of rejected lines travel in the result, ready for BadColorLinesMessage.
std::string ColorSettingsText(const ProgramState& state) {
    std::string text;
    // A copy, so that putting in the chosen screen colour leaves the displayed colours alone.
    std::array<ColorRef, kScopeColorCount> colours = state.display.scopeColors;
    colours[kColorObservationScreen] = state.display.chosenObservationScreenColor;
    for (ColorRef colour : colours) {
        char line[48];
        // Red is the lowest byte: 0xFF8000 is written as 0, 128, 255.
        std::snprintf(line, sizeof line, "%d\t%d\t%d\n", static_cast<int>(colour & 0xFF),
                      static_cast<int>((colour >> 8) & 0xFF), static_cast<int>((colour >> 16) & 0xFF));
        text += line;
    }
    return text;
}

bool SaveColorSettings(const ProgramState& state, const std::filesystem::path& folder, std::string* error) {
    return platform::WriteFileAtomically(folder / "colorsettings", ColorSettingsText(state), error);
}

namespace {

// The first three blank-separated integers of a line; false when there are not three.
bool ReadThreeIntegers(std::string_view line, std::array<long, 3>& values) {
    // strtol needs a terminating zero, which a string_view does not promise.
    std::string text(line);
    const char* p = text.c_str();
    for (long& value : values) {
        while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
        char* end = nullptr;
        errno = 0;
        value = std::strtol(p, &end, 10);
        // Fails when no digits were found or the number does not fit a long.
        if (end == p || errno == ERANGE) return false;
        // A number must end at a blank or the line's end, so "12.5" is refused. Text after the
        // third number is not looked at.
        if (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\r') return false;
        p = end;
    }
    return true;
}

}  // namespace

ColorFileResult ParseColorFile(std::string_view text, std::array<ColorRef, kScopeColorCount>& colours) {
    ColorFileResult result;
    result.opened = true;
    size_t index = 0;
    size_t start = 0;
    int lineNumber = 0;
    while (index < colours.size() && start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its line feed.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // A blank line is counted in lineNumber but uses up no colour, so reported numbers match
        // what an editor shows.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        std::array<long, 3> rgb{};
        if (ReadThreeIntegers(line, rgb))
            colours[index] = MakeRgb(static_cast<int>(rgb[0] & 0xFF), static_cast<int>(rgb[1] & 0xFF),
                                     static_cast<int>(rgb[2] & 0xFF));
        else
            result.badLines.push_back(lineNumber);
        // A bad line still uses up its colour. If the second line is bad, the second colour stays
        // and the third line still sets the third colour.
        ++index;
    }
    return result;
}

ColorFileResult LoadColors(ProgramState& state, bool defaults, const std::filesystem::path& folder) {
    std::string bytes;
    // An unreadable file returns here with opened false, before the state is touched.
    if (!platform::ReadWholeFile(folder / (defaults ? "colordefault" : "colorsettings"), bytes)) return {};
    ColorFileResult result = ParseColorFile(bytes, state.display.scopeColors);
    // The colour the user chose for the observation screen is the file's, whatever a meter panel paints.
    state.display.chosenObservationScreenColor = state.display.scopeColors[kColorObservationScreen];
    return result;
}

std::string BadColorLinesMessage(const std::filesystem::path& file, const std::vector<int>& badLines) {
    if (badLines.empty()) return {};
    std::string lines;
    // The separator goes before each number but the first: 2 and 5 become "2, 5".
    for (int line : badLines) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
    return "The colour file " + file.string() + " has lines that do not hold three numbers (lines " + lines +
           "). Those colours were left as they were.";
}
