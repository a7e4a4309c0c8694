// Settings and flags that travel in data files or steer the file commands, beyond those of the other globals.
#pragma once

#include <array>
#include <string>
#include <vector>

// FileState: replaces g_MonoFlag, g_HumFilterLevel, g_HarmonicSettings, g_FadeOut, g_RefreshHigh, g_MeterValues, g_ZeroState, g_SaveAllSoundcard, g_DataTransformed, g_PrintTexts, g_LoggerChannelInUse, g_LoggerEnabledCount.
struct FileState {
    // The scope state of the settings X_Scope1..3, Y_Scope1..3 and ScrollP1, ScrollP2 (and of channels 4 to
    // 6, which have no key) is the display's own per-channel time span, amplitude code and scroll position:
    // g_ChannelTimeSpan, g_ChannelAmpCode and g_ChannelScrollPos (state/display_state.h).
    int monoFlag = 0;                                    // "MONOFLAG"
    int humFilterLevel = 0;                              // "HUMREMOV", 0 to 3
    std::array<int, 7> harmonicSettings{};               // "FundFreq", "HSlider1" .. "HSlider6"
    int fadeOut = 0;                                     // "FADE_OUT"
    int refreshHigh = 0;                                 // "REF_HIGH"
    std::array<std::array<double, 5>, 2> meterValues{};  // meter values, then control-panel readouts
    std::array<int, 5> zeroState{};                      // per-channel words of the zeroing and calibration commands
    int saveAllSoundcard = 0;                            // "Save with All Soundcard Settings"
    int dataTransformed = 0;                             // recorded logger data were transformed after an import
    std::array<std::string, 4> printTexts{};             // print heading: title, name, class, comments
    std::array<int, 5> loggerChannelInUse{};             // channels 1 to 4 in use (index 0 to 3)
    int loggerEnabledCount = 0;
    bool operator==(const FileState&) const = default;
};
