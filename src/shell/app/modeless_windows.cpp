// The modeless windows that exist as objects for the whole run; their windows come and go.
#include "shell/app/modeless_windows.h"

#include <wx/window.h>

#include "acquisition/generator_dialogs.h"
#include "acquisition/sound_assistant_dialogs.h"
#include "shell/dialogs/gain_dialogs.h"
#include "shell/dialogs/photogate_dialogs.h"
#include "state/gain_tuning_state.h"
#include "shell/app/program.h"

void ReleaseViewWindows(ModelessWindows& windows, wxWindow* toolParent) {
    if (windows.gainControl) windows.gainControl->Destroy();
    windows.gainControl = nullptr;
    if (windows.harmonic) windows.harmonic->Destroy();
    windows.harmonic = nullptr;
    if (windows.assistant) windows.assistant->Destroy();
    windows.assistant = nullptr;
    Program().gainTuning.gainControlShown = 0;
    CPhotogateParam::CloseAll(toolParent);
}
