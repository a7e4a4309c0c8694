// State of the form's two big animated buttons, SCOPE and GENERO.
#include "state/globals_buttons.h"

int g_AnimatedButtons = 1;

void RestoreButtonGlobals() { g_AnimatedButtons = 1; }
