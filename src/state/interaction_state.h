// Graph interaction state: the mouse tools and the two-point measurement on the plot, the selected columns,
// the last readout values, the right-click point and what the Move To dialogs leave behind.
#pragma once

#include <array>
#include <string>

#include "platform/gfx_dc.h"

// The left button's tools on the plot. Flags hold 0 or 1.
struct MouseState {
    int buttonDown = 0;
    int rubberBand = 0;     // a selection band is being dragged
    gfx::Point downPoint;   // the last press inside the plot
    gfx::Point pressPoint;  // the press, then the band's last corner or the cross-hair's place
    int selectionLeft = 0;  // selected columns; the whole plot width when nothing is selected
    int selectionRight = 0;
    int selectionSet = 0;     // a band fixed a selection (shown on the plot)
    int armed = 1;            // clicks measure; 0 once a measurement is complete
    int nextIsFirst = 1;      // the next measuring click places the first point
    int firstPointStrip = 0;  // two-strip views: 1 upper, 2 lower, 0 none
    int measurementDone = 0;  // both points placed: every repaint draws the overlay
    int lastStrip = 0;        // strip of the last two-strip measurement: 1 upper, 0 lower
    int crossHairOn = 0;      // the X-Y views' cross-hair follows the mouse
    int zoomInTool = 0;       // at most one zoom tool is on
    int zoomOutTool = 0;
    unsigned char showCoordinates = 0;  // "Show Graph's Coordinates"
    int heatLinesOn = 0;                // the measurement lines of the heat-of-neutralization graphs
    int splitLinePlaced = 0;
    double splitValue = 0;  // abscissa of the split line, where the two-segment fit splits
    bool operator==(const MouseState&) const = default;
};

// The painters' view of the measurement: both points placed, or none pending.
bool MeasurementComplete(const MouseState& mouse);
// True unless only the first of two points is placed.
bool MeasurementCleared(const MouseState& mouse);
// Back to Ready, as every view-changing command leaves it (the marks are no longer drawn).
void ResetMeasurementState(MouseState& mouse);
// No selection: the whole plot width, as after the view's set-up and "Clear Measurements".
struct ProgramState;
void ClearSelection(ProgramState& state);

// The numbers the last readouts showed; the printed page and the analysis tools read them.
struct LastReadouts {
    float valueDifference = 0;
    float horizontalDifference = 0;
    float timeDifference = 0;  // in time units of the duration
    float pointX1 = 0, pointY1 = 0, pointX2 = 0, pointY2 = 0;
    bool operator==(const LastReadouts&) const = default;
};

// The X-Y enlargement's record; "Clear Measurements" undoes an enlargement while its flag is set.
struct EnlargementRecord {
    double factor = 0;
    double centreX = 0;
    double centreY = 0;
    int enlarged = 0;
    bool operator==(const EnlargementRecord&) const = default;
};

// GraphInteractionState: replaces g_MouseState, g_LastReadouts, g_RightClickPoint, g_ReloadSystemFilePending, g_AutoDisplaySelect, g_XYMoveChannel, g_XYMoveValue, g_MoveMode, g_MoveChannel, g_MoveValue, g_Enlargement.
struct GraphInteractionState {
    MouseState mouseState{};
    LastReadouts lastReadouts{};
    // The last right click strictly inside the plot; the comment commands use it.
    gfx::Point rightClickPoint{};
    // The first mouse move of a run checks the installation once.
    // The next repaint reads the sensor-set system file again.
    int reloadSystemFilePending = 0;
    // "Auto Display Select": 0 MultiScope, 1 Digital Meters.
    int autoDisplaySelect = 0;
    // The Move To dialogs' inputs and results.
    int xYMoveChannel = 0;  // X-Y dialog: 0 CH1, 1 CH2
    float xYMoveValue = 0;
    int moveMode = 0;     // time dialog: 0 by time, 1 by reading
    int moveChannel = 0;  // time dialog: channel 0 to 3
    float moveValue = 0;
    EnlargementRecord enlargement{};
    bool operator==(const GraphInteractionState&) const = default;
};
