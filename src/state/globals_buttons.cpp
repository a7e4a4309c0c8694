// State of the form's two big animated buttons, SCOPE and GENERO.
#include "state/globals_buttons.h"

int g_AnimatedButtons = 1;
#ifdef VANTIRO_CTRL_PANEL
constexpr int kShowCtrlPanelAtLoad = 1;
#else
constexpr int kShowCtrlPanelAtLoad = 0;
#endif
int g_ShowCtrlPanel = kShowCtrlPanelAtLoad;

void RestoreButtonGlobals() {
    g_AnimatedButtons = 1;
    g_ShowCtrlPanel = kShowCtrlPanelAtLoad;
}
