// State of the form's two big animated buttons, SCOPE and GENERO.
#pragma once


// 1 when the build shows the control panel (an option, off as delivered).
int ShowCtrlPanelAtLoad();

// ButtonState: replaces g_AnimatedButtons, g_ShowCtrlPanel.
struct ButtonState {
    int animatedButtons = 1;                    // the SCOPE and GENERO buttons are shown as animations
    int showCtrlPanel = ShowCtrlPanelAtLoad();  // the control panel is wanted beside the form (off as delivered)
    bool operator==(const ButtonState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreButtonGlobals();
