// Settings that only the quick-settings keys set, beside those the data files carry, and the flags and
// values that the prepared set-ups and user experiments reset.
#pragma once

#include <array>
#include <string>

extern int g_RefreshLowDivider;  // "REFRESHL": at the low refresh rate, one repaint in every value + 2
extern int g_EmfDebugReadout;    // "DEBUGNOW": above 0 the e.m.f. processing draws its readout
extern int g_EmfSmoother;        // "SMOOTHER": 1 smooths the demodulated e.m.f. signal

extern std::array<double, 3> g_EqualizationSums;  // accumulators of a sensors-equalization run
// The one-time reference-voltage check of the sensor-interface set-up is done or not wanted; never
// reset while the program runs.
extern int g_ReferenceCheckDone;
// While 1, the drop-counter set-up keeps the display mode and does not re-run the sensor-box section.
extern int g_DropCounterKeepSetup;
extern std::array<float, 3> g_PrevToneFrequency;  // unsmoothed tone frequency of the last block, channels 1-3
// Titles of the twenty user experiments (slots 0 to 19), kept for every opening of their dialog.
extern std::array<std::string, 20> g_UserExperimentTitles;

// Restores every global above to its load-time value.
void RestoreQuickSettingsGlobals();
