// Restoring the whole block of shared globals to the values they have when the program is loaded.
#pragma once

// Restores every group of globals (display, acquisition, sensors, texts) to its load-time values.
void RestoreLoadTimeGlobals();
