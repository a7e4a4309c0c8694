// What the program keeps of the older sensor box found on a PC serial port.
#include "state/globals_serial_box.h"

#include "state/program_state.h"


void RestoreSerialBoxGlobals() { Program().serialBox = SerialBoxState{}; }
