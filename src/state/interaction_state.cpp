// Graph interaction state: the mouse tools and the two-point measurement on the plot, the selected columns,
// the last readout values, the right-click point and what the Move To dialogs leave behind.
#include "state/interaction_state.h"

#include "state/program_state.h"


bool MeasurementComplete(const MouseState& mouse) { return mouse.measurementDone != 0; }

bool MeasurementCleared(const MouseState& mouse) { return !(mouse.armed && !mouse.nextIsFirst); }

void ResetMeasurementState(MouseState& mouse) {
    mouse.armed = 1;
    mouse.nextIsFirst = 1;
    mouse.firstPointStrip = 0;
    mouse.measurementDone = 0;
}

void ClearSelection(ProgramState& state) {
    state.interaction.mouseState.selectionLeft = state.display.plotRect.left;
    state.interaction.mouseState.selectionRight = state.display.plotRect.left + state.display.plotRect.width;
    state.interaction.mouseState.selectionSet = 0;
}
