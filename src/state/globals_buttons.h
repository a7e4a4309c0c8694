// State of the form's two big animated buttons, SCOPE and GENERO.
#pragma once

extern int g_AnimatedButtons;  // the SCOPE and GENERO buttons are shown as animations
extern int g_ShowCtrlPanel;    // the control panel is wanted beside the form (off as delivered)

// Restores every global above to its load-time value.
void RestoreButtonGlobals();
