// State of the form's two big animated buttons, SCOPE and GENERO.
#include "state/globals_buttons.h"

#include "state/program_state.h"


int ShowCtrlPanelAtLoad() {
#ifdef VANTIRO_CTRL_PANEL
    return 1;
#else
    return 0;
#endif
}

void RestoreButtonGlobals() { Program().buttons = ButtonState{}; }
