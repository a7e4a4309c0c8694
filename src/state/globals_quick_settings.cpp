// Settings that only the quick-settings keys set, beside those the data files carry, and the flags and
// values that the prepared set-ups and user experiments reset.
#include "state/globals_quick_settings.h"

#include "state/program_state.h"


void RestoreQuickSettingsGlobals() { Program().quickSettings = QuickSettingsState{}; }
