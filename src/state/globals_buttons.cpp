// The build option of the form's control panel.
#include "state/globals_buttons.h"


int ShowCtrlPanelAtLoad() {
#ifdef VANTIRO_CTRL_PANEL
    return 1;
#else
    return 0;
#endif
}
