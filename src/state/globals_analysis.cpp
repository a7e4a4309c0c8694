// Shared state of analysis mode: the sensors saved on entry and the differentiation's hand-over flags.
#include "state/globals_analysis.h"

#include "state/program_state.h"

std::array<int, 5>& g_SavedChannelSensors = state_detail::theProgramState.analysis.savedChannelSensors;
int& g_KeepDiffSource = state_detail::theProgramState.analysis.keepDiffSource;
int& g_DiffSourceIsCopy = state_detail::theProgramState.analysis.diffSourceIsCopy;
int& g_BouncingMotion = state_detail::theProgramState.analysis.bouncingMotion;
std::vector<double>& g_BounceSlopes = state_detail::theProgramState.analysis.bounceSlopes;

void RestoreAnalysisGlobals() { Program().analysis = AnalysisState{}; }
