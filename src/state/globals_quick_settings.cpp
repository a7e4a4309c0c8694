// Settings that only the quick-settings keys set, beside those the data files carry, and the flags and
// values that the prepared set-ups and user experiments reset.
#include "state/globals_quick_settings.h"

int g_RefreshLowDivider;
int g_EmfDebugReadout;
int g_EmfSmoother = 1;
std::array<double, 3> g_EqualizationSums;
int g_ReferenceCheckDone;
int g_DropCounterKeepSetup;
std::array<float, 3> g_PrevToneFrequency;
std::array<std::string, 20> g_UserExperimentTitles;

void RestoreQuickSettingsGlobals() {
    g_RefreshLowDivider = 5;  // Low refresh paints one buffer in seven
    g_EmfDebugReadout = 0;
    g_EmfSmoother = 1;
    g_EqualizationSums = {};
    g_ReferenceCheckDone = 0;
    g_DropCounterKeepSetup = 0;
    g_PrevToneFrequency = {};
    for (std::string& title : g_UserExperimentTitles) title.clear();
}
