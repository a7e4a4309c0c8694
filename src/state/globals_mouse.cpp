// Graph interaction state: the mouse tools and the two-point measurement on the plot, the selected columns,
// the last readout values, the right-click point and what the Move To dialogs leave behind.
#include "state/globals_mouse.h"

#include "state/program_state.h"

#include "state/globals_display.h"


bool MeasurementComplete() { return Program().interaction.mouseState.measurementDone != 0; }

bool MeasurementCleared() {
    return !(Program().interaction.mouseState.armed && !Program().interaction.mouseState.nextIsFirst);
}

void ResetMeasurementState() {
    Program().interaction.mouseState.armed = 1;
    Program().interaction.mouseState.nextIsFirst = 1;
    Program().interaction.mouseState.firstPointStrip = 0;
    Program().interaction.mouseState.measurementDone = 0;
}

void ClearSelection() {
    Program().interaction.mouseState.selectionLeft = Program().display.plotRect.left;
    Program().interaction.mouseState.selectionRight =
        Program().display.plotRect.left + Program().display.plotRect.width;
    Program().interaction.mouseState.selectionSet = 0;
}

void RestoreMouseGlobals() { Program().interaction = GraphInteractionState{}; }
