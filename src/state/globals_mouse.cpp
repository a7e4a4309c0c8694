// Graph interaction state: the mouse tools and the two-point measurement on the plot, the selected columns,
// the last readout values, the right-click point and what the Move To dialogs leave behind.
#include "state/globals_mouse.h"

#include "state/program_state.h"

#include "state/globals_display.h"

MouseState& g_MouseState = state_detail::theProgramState.interaction.mouseState;
LastReadouts& g_LastReadouts = state_detail::theProgramState.interaction.lastReadouts;
gfx::Point& g_RightClickPoint = state_detail::theProgramState.interaction.rightClickPoint;
int& g_FirstMoveCheckPending = state_detail::theProgramState.interaction.firstMoveCheckPending;
int& g_ReloadSystemFilePending = state_detail::theProgramState.interaction.reloadSystemFilePending;
int& g_AutoDisplaySelect = state_detail::theProgramState.interaction.autoDisplaySelect;
int& g_XYMoveChannel = state_detail::theProgramState.interaction.xYMoveChannel;
float& g_XYMoveValue = state_detail::theProgramState.interaction.xYMoveValue;
int& g_MoveMode = state_detail::theProgramState.interaction.moveMode;
int& g_MoveChannel = state_detail::theProgramState.interaction.moveChannel;
float& g_MoveValue = state_detail::theProgramState.interaction.moveValue;
std::array<float, 2>& g_VisibleValueRange = state_detail::theProgramState.interaction.visibleValueRange;
std::string& g_QuantityText = state_detail::theProgramState.interaction.quantityText;
EnlargementRecord& g_Enlargement = state_detail::theProgramState.interaction.enlargement;

bool MeasurementComplete() { return g_MouseState.measurementDone != 0; }

bool MeasurementCleared() { return !(g_MouseState.armed && !g_MouseState.nextIsFirst); }

void ResetMeasurementState() {
    g_MouseState.armed = 1;
    g_MouseState.nextIsFirst = 1;
    g_MouseState.firstPointStrip = 0;
    g_MouseState.measurementDone = 0;
}

void ClearSelection() {
    g_MouseState.selectionLeft = g_PlotRect.left;
    g_MouseState.selectionRight = g_PlotRect.left + g_PlotRect.width;
    g_MouseState.selectionSet = 0;
}

void RestoreMouseGlobals() { Program().interaction = GraphInteractionState{}; }
