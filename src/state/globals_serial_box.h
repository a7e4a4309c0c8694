// What the program keeps of the older sensor box found on a PC serial port.
#pragma once

#include <cstdint>


// SerialBoxState: replaces g_serialBoxFound, g_SerialBoxBase, g_SavedModemControl.
struct SerialBoxState {
    int serialBoxFound = 0;         // 1 once a probe found the box
    int serialBoxBase = 0;          // the UART base it was found at
    uint8_t savedModemControl = 0;  // the modem-control byte before the probe changed it
    bool operator==(const SerialBoxState&) const = default;
};

// Restores the three values above to their load-time values.
void RestoreSerialBoxGlobals();
