// Settings that only the quick-settings keys set, beside those the data files carry.
#include "state/globals_quick_settings.h"

int g_RefreshLowDivider;
int g_EmfDebugReadout;
int g_EmfSmoother = 1;

void RestoreQuickSettingsGlobals() {
    g_RefreshLowDivider = 5;  // Low refresh paints one buffer in seven
    g_EmfDebugReadout = 0;
    g_EmfSmoother = 1;
}
