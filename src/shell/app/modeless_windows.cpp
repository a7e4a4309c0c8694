// The modeless windows that exist as objects for the whole run; their windows come and go.
#include "shell/app/modeless_windows.h"

#include <wx/window.h>

#include "shell/dialogs/gain_dialogs.h"
#include "shell/dialogs/photogate_dialogs.h"
#include "state/globals_gain_tuning.h"
#include "state/program_state.h"

CGaincontrol* g_pGainControl = nullptr;
CHarmonic* g_pHarmonic = nullptr;
CJWAssist* g_pAssistant = nullptr;
Ctableview* g_pTableView = nullptr;

void ReleaseViewWindows(wxWindow* toolParent) {
    if (g_pGainControl) g_pGainControl->Destroy();
    g_pGainControl = nullptr;
    Program().gainTuning.gainControlShown = 0;
    CPhotogateParam::CloseAll(toolParent);
}
