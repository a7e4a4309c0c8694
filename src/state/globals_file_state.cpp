// Settings and flags that travel in data files or steer the file commands.
#include "state/globals_file_state.h"

std::array<float, 3> g_SavedXScope;
int g_GeneratorChannel;
int g_SincInt;
int g_MonoFlag;
int g_HumFilterLevel;
std::array<int, 7> g_HarmonicSettings;
int g_FadeOut;
int g_AutoStop;
int g_RefreshHigh;
std::array<std::array<double, 5>, 2> g_MeterValues;
std::array<int, 5> g_ZeroState;
int g_SaveAllSoundcard;
int g_DataTransformed;
std::array<std::string, 4> g_PrintTexts;
int g_ProcessedViewMode;
int g_CalcArchiveSaved;
std::array<std::string, 3> g_CalcEquations;
int g_CalculatorOn;
std::array<int, 2> g_MeasurementMarks;
int g_HarmonicsGenerator;
int g_GeneratorThirdMode;
int g_LoggerDataMode;
int g_LoggerDataOtherChannel;
int g_SerialBoxPresent;
int g_ReadoutRefreshCounter;
int g_ScaleRedraw;
std::array<int, 5> g_LoggerChannelInUse;
int g_LoggerEnabledCount;
int g_LoggerHighestChannel;
int g_InfoReplyPending;
std::string g_LastOpenFolder;
std::string g_LastSaveFolder;
int g_OpenDialogFirstUse;
int g_SaveDialogFirstUse;

void RestoreFileStateGlobals() {
    g_SavedXScope = {};
    g_GeneratorChannel = 0;
    g_SincInt = 0;
    g_MonoFlag = 0;
    g_HumFilterLevel = 0;
    g_HarmonicSettings = {};
    g_FadeOut = 0;
    g_AutoStop = 0;
    g_RefreshHigh = 1;  // repaint on every buffer
    g_MeterValues = {};
    g_ZeroState = {};
    g_SaveAllSoundcard = 0;
    g_DataTransformed = 0;
    g_PrintTexts = {};
    g_ProcessedViewMode = 0;
    g_CalcArchiveSaved = 0;
    g_CalcEquations = {};
    g_CalculatorOn = 0;
    g_MeasurementMarks = {};
    g_HarmonicsGenerator = 0;
    g_GeneratorThirdMode = 0;
    g_LoggerDataMode = 0;
    g_LoggerDataOtherChannel = 0;
    g_SerialBoxPresent = 0;
    g_ReadoutRefreshCounter = 0;
    g_ScaleRedraw = 0;
    g_LoggerChannelInUse = {};
    g_LoggerEnabledCount = 0;
    g_LoggerHighestChannel = 0;
    g_InfoReplyPending = 0;
    g_LastOpenFolder.clear();
    g_LastSaveFolder.clear();
    g_OpenDialogFirstUse = 1;
    g_SaveDialogFirstUse = 1;
}
