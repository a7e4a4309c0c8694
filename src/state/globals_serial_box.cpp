// What the program keeps of the older sensor box found on a PC serial port.
#include "state/globals_serial_box.h"

int g_serialBoxFound = 0;
int g_SerialBoxBase = 0;
uint8_t g_SavedModemControl = 0;

void RestoreSerialBoxGlobals() {
    g_serialBoxFound = 0;
    g_SerialBoxBase = 0;
    g_SavedModemControl = 0;
}
