// The colour file of the scope: twelve lines of red, green and blue, in the order of g_ScopeColors.
#include "display/color_settings.h"

#include <array>
#include <cstdio>

#include "platform/atomic_file.h"
#include "state/globals_display.h"

std::string ColorSettingsText() {
    std::string text;
    std::array<ColorRef, kScopeColorCount> colours = g_ScopeColors;
    colours[kColorObservationScreen] = g_ChosenObservationScreenColor;
    for (ColorRef colour : colours) {
        char line[48];
        std::snprintf(line, sizeof line, "%d\t%d\t%d\n", static_cast<int>(colour & 0xFF),
                      static_cast<int>((colour >> 8) & 0xFF), static_cast<int>((colour >> 16) & 0xFF));
        text += line;
    }
    return text;
}

bool SaveColorSettings(const std::filesystem::path& folder) {
    return platform::WriteFileAtomically(folder / "colorsettings", ColorSettingsText());
}
