// Settings and flags that travel in data files or steer the file commands, beyond those of the other globals.
#pragma once

#include <array>
#include <string>
#include <vector>


// FileState: replaces g_SavedXScope, g_GeneratorChannel, g_SincInt, g_MonoFlag, g_HumFilterLevel, g_HarmonicSettings, g_FadeOut, g_AutoStop, g_RefreshHigh, g_MeterValues, g_ZeroState, g_SaveAllSoundcard, g_DataTransformed, g_PrintTexts, g_ProcessedViewMode, g_CalcArchiveSaved, g_CalcEquations, g_CalculatorOn, g_MeasurementMarks, g_HarmonicsGenerator, g_GeneratorThirdMode, g_LoggerDataMode, g_LoggerDataOtherChannel, g_SerialBoxPresent, g_ReadoutRefreshCounter, g_ScaleRedraw, g_LoggerChannelInUse, g_LoggerEnabledCount, g_LoggerHighestChannel, g_InfoReplyPending, g_LastOpenFolder, g_LastSaveFolder, g_OpenDialogFirstUse, g_SaveDialogFirstUse.
struct FileState {
    // The scope state of the settings X_Scope1..3, Y_Scope1..3 and ScrollP1, ScrollP2 (and of channels 4 to
    // 6, which have no key) is the display's own per-channel time span, amplitude code and scroll position:
    // g_ChannelTimeSpan, g_ChannelAmpCode and g_ChannelScrollPos (state/globals_display.h).
    std::array<float, 3> savedXScope{};                  // copies used to restore the scope settings
    int generatorChannel = 0;                            // "nChannel"
    int sincInt = 0;                                     // "SINC_INT"
    int monoFlag = 0;                                    // "MONOFLAG"
    int humFilterLevel = 0;                              // "HUMREMOV", 0 to 3
    std::array<int, 7> harmonicSettings{};               // "FundFreq", "HSlider1" .. "HSlider6"
    int fadeOut = 0;                                     // "FADE_OUT"
    int autoStop = 0;                                    // stop at the end of the monitor duration
    int refreshHigh = 0;                                 // "REF_HIGH"
    std::array<std::array<double, 5>, 2> meterValues{};  // meter values, then control-panel readouts
    std::array<int, 5> zeroState{};                      // per-channel words of the zeroing and calibration commands
    int saveAllSoundcard = 0;                            // "Save with All Soundcard Settings"
    int dataTransformed = 0;                             // recorded logger data were transformed after an import
    std::array<std::string, 4> printTexts{};             // print heading: title, name, class, comments
    int processedViewMode = 0;
    int calcArchiveSaved = 0;
    std::array<std::string, 3> calcEquations{};  // CH4, CH5, CH6
    int calculatorOn = 0;
    std::array<int, 2> measurementMarks{};
    int harmonicsGenerator = 0;
    int generatorThirdMode = 0;
    int loggerDataMode = 0;
    int loggerDataOtherChannel = 0;
    int serialBoxPresent = 0;
    int readoutRefreshCounter = 0;
    int scaleRedraw = 0;
    std::array<int, 5> loggerChannelInUse{};  // channels 1 to 4 in use (index 0 to 3)
    int loggerEnabledCount = 0;
    int loggerHighestChannel = 0;
    int infoReplyPending = 0;  // the next logger information reply applies the set-up
    // Remembered folders of the file dialogs and their first-use flags.
    std::string lastOpenFolder{};
    std::string lastSaveFolder{};
    int openDialogFirstUse = 0;
    int saveDialogFirstUse = 0;
    bool operator==(const FileState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreFileStateGlobals();
