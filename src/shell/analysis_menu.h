// The "&Data Analysis" menu and the view commands its items run.
#pragma once

class CFormTest;
class wxMenu;

// A new menu with the analysis commands: differentiation and integration, statistics, the
// instantaneous frequency, the view options and "Exit Data Analysis Mode", and at the end an untitled,
// greyed sub-menu of the per-sample transforms and "Differentiation (Bouncing Motion)".
wxMenu* CreateDataAnalysisMenu();

// Runs an analysis command on the view; false for any other command id.
bool RunAnalysisCommand(CFormTest& view, int commandId);
