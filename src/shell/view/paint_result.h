// What the view keeps of a paint: the numbers and texts the painters computed, into the program's state.
#pragma once

#include "display/scope_painter.h"

// Keeps what `result` holds, and clears the alarms whose texts were shown once through the alarm monitor.
void KeepPaintResult(const ScopePaintResult& result);
