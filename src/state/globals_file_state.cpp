// Settings and flags that travel in data files or steer the file commands.
#include "state/globals_file_state.h"

#include "state/program_state.h"

std::array<float, 3>& g_SavedXScope = state_detail::theProgramState.files.savedXScope;
int& g_GeneratorChannel = state_detail::theProgramState.files.generatorChannel;
int& g_SincInt = state_detail::theProgramState.files.sincInt;
int& g_MonoFlag = state_detail::theProgramState.files.monoFlag;
int& g_HumFilterLevel = state_detail::theProgramState.files.humFilterLevel;
std::array<int, 7>& g_HarmonicSettings = state_detail::theProgramState.files.harmonicSettings;
int& g_FadeOut = state_detail::theProgramState.files.fadeOut;
int& g_AutoStop = state_detail::theProgramState.files.autoStop;
int& g_RefreshHigh = state_detail::theProgramState.files.refreshHigh;
std::array<std::array<double, 5>, 2>& g_MeterValues = state_detail::theProgramState.files.meterValues;
std::array<int, 5>& g_ZeroState = state_detail::theProgramState.files.zeroState;
int& g_SaveAllSoundcard = state_detail::theProgramState.files.saveAllSoundcard;
int& g_DataTransformed = state_detail::theProgramState.files.dataTransformed;
std::array<std::string, 4>& g_PrintTexts = state_detail::theProgramState.files.printTexts;
int& g_ProcessedViewMode = state_detail::theProgramState.files.processedViewMode;
int& g_CalcArchiveSaved = state_detail::theProgramState.files.calcArchiveSaved;
std::array<std::string, 3>& g_CalcEquations = state_detail::theProgramState.files.calcEquations;
int& g_CalculatorOn = state_detail::theProgramState.files.calculatorOn;
std::array<int, 2>& g_MeasurementMarks = state_detail::theProgramState.files.measurementMarks;
int& g_HarmonicsGenerator = state_detail::theProgramState.files.harmonicsGenerator;
int& g_GeneratorThirdMode = state_detail::theProgramState.files.generatorThirdMode;
int& g_LoggerDataMode = state_detail::theProgramState.files.loggerDataMode;
int& g_LoggerDataOtherChannel = state_detail::theProgramState.files.loggerDataOtherChannel;
int& g_SerialBoxPresent = state_detail::theProgramState.files.serialBoxPresent;
int& g_ReadoutRefreshCounter = state_detail::theProgramState.files.readoutRefreshCounter;
int& g_ScaleRedraw = state_detail::theProgramState.files.scaleRedraw;
std::array<int, 5>& g_LoggerChannelInUse = state_detail::theProgramState.files.loggerChannelInUse;
int& g_LoggerEnabledCount = state_detail::theProgramState.files.loggerEnabledCount;
int& g_LoggerHighestChannel = state_detail::theProgramState.files.loggerHighestChannel;
int& g_InfoReplyPending = state_detail::theProgramState.files.infoReplyPending;
std::string& g_LastOpenFolder = state_detail::theProgramState.files.lastOpenFolder;
std::string& g_LastSaveFolder = state_detail::theProgramState.files.lastSaveFolder;
int& g_OpenDialogFirstUse = state_detail::theProgramState.files.openDialogFirstUse;
int& g_SaveDialogFirstUse = state_detail::theProgramState.files.saveDialogFirstUse;

void RestoreFileStateGlobals() { Program().files = FileState{}; }
