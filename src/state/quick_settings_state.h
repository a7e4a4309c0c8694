// Settings that only the quick-settings keys set, beside those the data files carry, and the flags and
// values that the prepared set-ups and user experiments reset.
#pragma once

#include <array>
#include <string>

// QuickSettingsState: replaces g_RefreshLowDivider, g_EmfDebugReadout, g_EmfSmoother, g_ReferenceCheckDone.
struct QuickSettingsState {
    int refreshLowDivider = 0;  // "REFRESHL": at the low refresh rate, one repaint in every value + 2
    int emfDebugReadout = 0;    // "DEBUGNOW": above 0 the e.m.f. processing draws its readout
    int emfSmoother = 1;        // "SMOOTHER": 1 smooths the demodulated e.m.f. signal
    // The one-time reference-voltage check of the sensor-interface set-up is done or not wanted; never
    // reset while the program runs.
    int referenceCheckDone = 0;
    bool operator==(const QuickSettingsState&) const = default;
};
