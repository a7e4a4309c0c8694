// The Scope menu's view commands: which display mode each one shows, and the steps every view change
// takes in order (fit results, the analysis gate, logic scope, mode and channel, scale controls,
// measurement reset, repaint).
#pragma once

#include <span>

#include "state/display_mode.h"
#include "state/view_hosts.h"

struct ProgramState;

enum class ActiveChannelRule {
    Keep,
    Channel1,
    Channel2,
    Channel3,
    Channel1WhenChannel3,  // the overlap view shows no CH3: CH1 takes over from it
};

struct ViewCommandRow {
    int command;
    DisplayMode mode;  // the logger build variant's mode is `loggerMode`
    DisplayMode loggerMode;
    ActiveChannelRule channel;
    bool clearsFitResults;
    bool scaleControls;  // UpdateScaleControls with the new mode, then the channel radios
    bool measurementReset;
    bool dropsSelection;  // the meter views drop the time selection
    bool clearsPlot;      // Multi Scope clears the plot rectangle before the repaint
};

// The rows of the view commands that follow the common steps (33236, the A and B views, the processed
// channels, the data table and the title have their own handlers).
std::span<const ViewCommandRow> ViewCommandRows();
const ViewCommandRow* FindViewCommand(int command);

// What the steps ask of the view.
class ViewCommandHost : public RepaintHost, public ScaleControlsHost {
public:
    virtual ~ViewCommandHost() = default;
    // False when the user keeps analysis mode: the command ends there.
    virtual bool ExitDataAnalysis() = 0;
    virtual void SyncChannelRadios() = 0;
    virtual void ClearPlotArea() = 0;
};

// Clears the fit overlays and their result lines (before the analysis gate, so they go even when the
// user then keeps analysis mode).
void ClearFitOverlays(ProgramState& state);

// Runs a row's steps; false when the analysis gate stopped it.
bool RunViewCommand(ProgramState& state, const ViewCommandRow& row, ViewCommandHost& host);
