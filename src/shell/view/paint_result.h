// What the view keeps of a paint: the numbers and texts the painters computed, into the state it is given.
#pragma once

#include "display/scope_painter.h"

struct ProgramState;

// Keeps what `result` holds, and clears the alarms whose texts were shown once through the alarm monitor.
void KeepPaintResult(ProgramState& state, const ScopePaintResult& result);
