// Settings that only the quick-settings keys set, beside those the data files carry, and the flags and
// values that the prepared set-ups and user experiments reset.
#pragma once

#include <array>
#include <string>


// QuickSettingsState: replaces g_RefreshLowDivider, g_EmfDebugReadout, g_EmfSmoother, g_EqualizationSums, g_ReferenceCheckDone, g_DropCounterKeepSetup, g_PrevToneFrequency, g_UserExperimentTitles.
struct QuickSettingsState {
    int refreshLowDivider = 0;                 // "REFRESHL": at the low refresh rate, one repaint in every value + 2
    int emfDebugReadout = 0;                   // "DEBUGNOW": above 0 the e.m.f. processing draws its readout
    int emfSmoother = 1;                       // "SMOOTHER": 1 smooths the demodulated e.m.f. signal
    std::array<double, 3> equalizationSums{};  // accumulators of a sensors-equalization run
    // The one-time reference-voltage check of the sensor-interface set-up is done or not wanted; never
    // reset while the program runs.
    int referenceCheckDone = 0;
    // While 1, the drop-counter set-up keeps the display mode and does not re-run the sensor-box section.
    int dropCounterKeepSetup = 0;
    std::array<float, 3> prevToneFrequency{};  // unsmoothed tone frequency of the last block, channels 1-3
    // Titles of the twenty user experiments (slots 0 to 19), kept for every opening of their dialog.
    std::array<std::string, 20> userExperimentTitles{};
    bool operator==(const QuickSettingsState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreQuickSettingsGlobals();
