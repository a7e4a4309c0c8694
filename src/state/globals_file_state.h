// Settings and flags that travel in data files or steer the file commands, beyond those of the other globals.
#pragma once

#include <array>
#include <string>
#include <vector>

// The scope state of the settings X_Scope1..3, Y_Scope1..3 and ScrollP1, ScrollP2 (and of channels 4 to
// 6, which have no key) is the display's own per-channel time span, amplitude code and scroll position:
// g_ChannelTimeSpan, g_ChannelAmpCode and g_ChannelScrollPos (state/globals_display.h).
extern std::array<float, 3> g_SavedXScope;                  // copies used to restore the scope settings
extern int g_GeneratorChannel;                              // "nChannel"
extern int g_SincInt;                                       // "SINC_INT"
extern int g_MonoFlag;                                      // "MONOFLAG"
extern int g_HumFilterLevel;                                // "HUMREMOV", 0 to 3
extern std::array<int, 7> g_HarmonicSettings;               // "FundFreq", "HSlider1" .. "HSlider6"
extern int g_FadeOut;                                       // "FADE_OUT"
extern int g_AutoStop;                                      // stop at the end of the monitor duration
extern int g_RefreshHigh;                                   // "REF_HIGH"
extern std::array<std::array<double, 5>, 2> g_MeterValues;  // meter values, then control-panel readouts
extern std::array<int, 5> g_ZeroState;                      // per-channel words of the zeroing and calibration commands
extern int g_SaveAllSoundcard;                              // "Save with All Soundcard Settings"
extern int g_DataTransformed;                               // recorded logger data were transformed after an import
extern std::array<std::string, 4> g_PrintTexts;             // print heading: title, name, class, comments
extern int g_ProcessedViewMode;
extern int g_CalcArchiveSaved;
extern std::array<std::string, 3> g_CalcEquations;  // CH4, CH5, CH6
extern int g_CalculatorOn;
extern std::array<int, 2> g_MeasurementMarks;
extern int g_HarmonicsGenerator;
extern int g_GeneratorThirdMode;
extern int g_LoggerDataMode;
extern int g_LoggerDataOtherChannel;
extern int g_SerialBoxPresent;
extern int g_ReadoutRefreshCounter;
extern int g_ScaleRedraw;
extern std::array<int, 5> g_LoggerChannelInUse;  // channels 1 to 4 in use (index 0 to 3)
extern int g_LoggerEnabledCount;
extern int g_LoggerHighestChannel;
extern int g_InfoReplyPending;  // the next logger information reply applies the set-up
// Remembered folders of the file dialogs and their first-use flags.
extern std::string g_LastOpenFolder;
extern std::string g_LastSaveFolder;
extern int g_OpenDialogFirstUse;
extern int g_SaveDialogFirstUse;

// Restores every global above to its load-time value.
void RestoreFileStateGlobals();
