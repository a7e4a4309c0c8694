// Load-time values of the buffer cycle's shared state.
#include "state/globals_buffer_cycle.h"

#include "state/program_state.h"


void RestoreBufferCycleGlobals() { Program().bufferCycle = BufferCycleState{}; }
