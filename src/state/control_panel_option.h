// The build option of the form's control panel.
#pragma once

// 1 when the build shows the control panel (an option, off as delivered).
int ShowCtrlPanelAtLoad();
