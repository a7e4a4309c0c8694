// The build option of the form's control panel.
#include "state/control_panel_option.h"


int ShowCtrlPanelAtLoad() {
#ifdef VANTIRO_CTRL_PANEL
    return 1;
#else
    return 0;
#endif
}
