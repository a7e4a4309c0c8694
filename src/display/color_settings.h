// The colour file of the scope: twelve lines of red, green and blue, in the order of g_ScopeColors.
#pragma once

#include <filesystem>
#include <string>

struct ProgramState;

// The text of the colour file for the current g_ScopeColors, with the observation screen the user chose
// (not the black or white that a meter panel paints it).
std::string ColorSettingsText(const ProgramState& state);
// Writes "colorsettings" in the folder; false (and nothing written) when it cannot be, with the reason
// in *error when given.
bool SaveColorSettings(const ProgramState& state, const std::filesystem::path& folder, std::string* error = nullptr);

#include <array>
#include <string_view>
#include <vector>

#include "state/display_state.h"

// What reading a colour file did: whether it opened, and the 1-based numbers of the lines among the first
// twelve that do not hold three integers (their colours stay).
struct ColorFileResult {
    bool opened = false;
    std::vector<int> badLines;
};

// Reads up to twelve lines of "red TAB green TAB blue" into the colours in file order; each component
// keeps its low byte. Blank lines are skipped; a shorter file changes only the colours it holds.
ColorFileResult ParseColorFile(std::string_view text, std::array<ColorRef, kScopeColorCount>& colours);
// "colordefault" (defaults) or "colorsettings" of the folder into g_ScopeColors; a missing file changes nothing.
ColorFileResult LoadColors(ProgramState& state, bool defaults, const std::filesystem::path& folder);
// The message that lists a colour file's bad lines; empty when there are none.
std::string BadColorLinesMessage(const std::filesystem::path& file, const std::vector<int>& badLines);
