// Graph interaction state: the mouse tools and the two-point measurement on the plot, the selected columns,
// the last readout values, the right-click point and what the Move To dialogs leave behind.
#include "state/globals_mouse.h"

#include "state/globals_display.h"

MouseState g_MouseState;
LastReadouts g_LastReadouts;
gfx::Point g_RightClickPoint;
int g_FirstMoveCheckPending;
int g_ReloadSystemFilePending;
int g_AutoDisplaySelect;
int g_XYMoveChannel;
float g_XYMoveValue;
int g_MoveMode;
int g_MoveChannel;
float g_MoveValue;
std::array<float, 2> g_VisibleValueRange;
std::string g_QuantityText;
EnlargementRecord g_Enlargement;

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

void RestoreMouseGlobals() {
    g_MouseState = MouseState{};
    g_LastReadouts = LastReadouts{};
    g_RightClickPoint = {};
    g_FirstMoveCheckPending = 1;
    g_ReloadSystemFilePending = 0;
    g_AutoDisplaySelect = 0;
    g_XYMoveChannel = 0;
    g_XYMoveValue = 0;
    g_MoveMode = 0;
    g_MoveChannel = 0;
    g_MoveValue = 0;
    g_VisibleValueRange = {0, 0};
    g_QuantityText.clear();
    g_Enlargement = EnlargementRecord{};
}

namespace {
const bool kRestoredAtLoad = (RestoreMouseGlobals(), true);
}  // namespace
