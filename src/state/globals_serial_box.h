// What the program keeps of the older sensor box found on a PC serial port.
#pragma once

#include <cstdint>

extern int g_serialBoxFound;         // 1 once a probe found the box
extern int g_SerialBoxBase;          // the UART base it was found at
extern uint8_t g_SavedModemControl;  // the modem-control byte before the probe changed it

// Restores the three values above to their load-time values.
void RestoreSerialBoxGlobals();
