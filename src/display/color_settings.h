// The colour file of the scope: twelve lines of red, green and blue, in the order of g_ScopeColors.
#pragma once

#include <filesystem>
#include <string>

// The text of the colour file for the current g_ScopeColors, with the observation screen the user chose
// (not the black or white that a meter panel paints it).
std::string ColorSettingsText();
// Writes "colorsettings" in the folder; false (and nothing written) when it cannot be.
bool SaveColorSettings(const std::filesystem::path& folder);
