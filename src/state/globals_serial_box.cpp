// What the program keeps of the older sensor box found on a PC serial port.
#include "state/globals_serial_box.h"

#include "state/program_state.h"

int& g_serialBoxFound = state_detail::theProgramState.serialBox.serialBoxFound;
int& g_SerialBoxBase = state_detail::theProgramState.serialBox.serialBoxBase;
uint8_t& g_SavedModemControl = state_detail::theProgramState.serialBox.savedModemControl;

void RestoreSerialBoxGlobals() { Program().serialBox = SerialBoxState{}; }
