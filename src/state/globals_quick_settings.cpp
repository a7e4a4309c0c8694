// Settings that only the quick-settings keys set, beside those the data files carry, and the flags and
// values that the prepared set-ups and user experiments reset.
#include "state/globals_quick_settings.h"

#include "state/program_state.h"

int& g_RefreshLowDivider = state_detail::theProgramState.quickSettings.refreshLowDivider;
int& g_EmfDebugReadout = state_detail::theProgramState.quickSettings.emfDebugReadout;
int& g_EmfSmoother = state_detail::theProgramState.quickSettings.emfSmoother;
std::array<double, 3>& g_EqualizationSums = state_detail::theProgramState.quickSettings.equalizationSums;
int& g_ReferenceCheckDone = state_detail::theProgramState.quickSettings.referenceCheckDone;
int& g_DropCounterKeepSetup = state_detail::theProgramState.quickSettings.dropCounterKeepSetup;
std::array<float, 3>& g_PrevToneFrequency = state_detail::theProgramState.quickSettings.prevToneFrequency;
std::array<std::string, 20>& g_UserExperimentTitles = state_detail::theProgramState.quickSettings.userExperimentTitles;

void RestoreQuickSettingsGlobals() { Program().quickSettings = QuickSettingsState{}; }
