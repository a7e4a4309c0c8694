// The science tools' menu items (Tools, and "Graphs for Heat of Neutralization" under Data Analysis),
// their commands and check marks.
#pragma once

class CFormTest;
class wxMenuBar;
class wxUpdateUIEvent;

enum ToolCommandId {
    ID_VELOCITY_ACCELERATION_EXPERIMENTS = 33276,
    ID_VELOCITY_EXPERIMENT = 33277,
    ID_KINEMATICS_GRAPH_PHOTOGATE = 33253,
    ID_KINEMATICS_GRAPH_MOTION_SENSOR = 33188,
    ID_SPECIFIC_HEAT_CAPACITY = 33112,
    ID_RESISTANCE_THERMOMETER_CREATOR = 33119,
    ID_RESISTANCE_TO_TEMPERATURE = 33132,
    ID_COOLING_CURVE_ALIGNMENT = 33127,
    ID_HEAT_OF_NEUTRALIZATION = 33186,
    ID_ENERGY_GRAPHS = 33191,
    ID_ENDPOINT_DETERMINATION = 33371,
    ID_DROP_COUNTER_SETUP = 33439,  // bound without a menu item
};

// Adds the items to the bar's "&Tools" and "&Data Analysis" menus.
void AppendToolMenuItems(wxMenuBar* bar);
// Runs a tool command (by its command id); false for any other id.
bool RunToolCommand(CFormTest& view, int commandId);
// Sets a tool item's check mark; false for any other item.
bool UpdateToolCommand(wxUpdateUIEvent& event, int commandId);
