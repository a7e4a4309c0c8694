// Settings that only the quick-settings keys set, beside those the data files carry.
#pragma once

extern int g_RefreshLowDivider;  // "REFRESHL": at the low refresh rate, one repaint in every value + 2
extern int g_EmfDebugReadout;    // "DEBUGNOW": above 0 the e.m.f. processing draws its readout
extern int g_EmfSmoother;        // "SMOOTHER": 1 smooths the demodulated e.m.f. signal

// Restores every global above to its load-time value.
void RestoreQuickSettingsGlobals();
