// The science tools' menu items, commands and check marks.
#include "shell/tools_menu.h"

#include <wx/event.h>
#include <wx/menu.h>

#include "analysis/channel_transformations.h"
#include "shell/form_test.h"
#include "shell/main_menu.h"
#include "state/globals_mouse.h"
#include "state/globals_buffer_cycle.h"
#include "state/globals_tools.h"

// Adds the items to menus that already stand in the bar, found by their titles: the titles here
// must match those used when the bar was built. Each call appends the items again, so it is meant
// to run once for a bar.
void AppendToolMenuItems(wxMenuBar* bar) {
    if (wxMenu* tools = bar->GetMenu(bar->FindMenu("Tools"))) {
        tools->AppendSeparator();
        tools->Append(MenuItemId(ID_SPECIFIC_HEAT_CAPACITY), "Specific Heat Capacity Calculator...");
        tools->Append(MenuItemId(ID_RESISTANCE_THERMOMETER_CREATOR), "Resistance-based Thermometer Creator...");
        tools->Append(MenuItemId(ID_RESISTANCE_TO_TEMPERATURE), "Resistance to Temperature Calculator...");
        // The check items in this function are the commands that have a case in UpdateToolCommand.
        // The two have to be kept in step, since wx accepts Check only for an item made as a check
        // item.
        tools->AppendCheckItem(MenuItemId(ID_COOLING_CURVE_ALIGNMENT), "Cooling Curve Alignment");
        // RunToolCommand has no case for this command and answers false for it.
        tools->Append(MenuItemId(kCommandReorientateGraph), "Re-orientate Graph");
        tools->AppendSeparator();
        tools->Append(MenuItemId(ID_VELOCITY_ACCELERATION_EXPERIMENTS),
                      "Velocity && Acceleration Experiments (Photogate)");
        tools->Append(MenuItemId(ID_VELOCITY_EXPERIMENT), "Velocity Experiment (Photogate)");
        tools->AppendCheckItem(MenuItemId(ID_KINEMATICS_GRAPH_PHOTOGATE), "Show Kinematics Graph (Photogate)");
        tools->AppendCheckItem(MenuItemId(ID_KINEMATICS_GRAPH_MOTION_SENSOR), "Show Kinematics Graph (Motion Sensor)");
        tools->AppendCheckItem(MenuItemId(ID_ENERGY_GRAPHS), "Kinetic and Potential Energy Graphs");
        tools->AppendSeparator();
        tools->Append(MenuItemId(ID_ENDPOINT_DETERMINATION), "Endpoint Determination (Automated Titration)");
    }
    if (wxMenu* analysis = bar->GetMenu(bar->FindMenu("Data Analysis"))) {
        // Above the greyed transforms, which stay the menu's last entry.
        size_t at = analysis->GetMenuItemCount();
        // In a menu of five entries that ends in a sub-menu, the position goes from 5 to 4 and the
        // sub-menu moves down one place. Without a sub-menu at the end the item goes last. The
        // test for 0 comes first because at - 1 would wrap round in an empty menu.
        if (at > 0 && analysis->FindItemByPosition(at - 1)->IsSubMenu()) --at;
        analysis->InsertCheckItem(at, MenuItemId(ID_HEAT_OF_NEUTRALIZATION), "Graphs for Heat of Neutralization");
    }
}

// True says that the command belongs to this group and its handler was called, not that the tool
// succeeded. The switch compares plain command numbers, not the ids that MenuItemId gives to the
// items.
bool RunToolCommand(CFormTest& view, int commandId) {
    switch (commandId) {
        case ID_VELOCITY_ACCELERATION_EXPERIMENTS: view.OnVelocityAccelerationExperiments(); return true;
        case ID_VELOCITY_EXPERIMENT: view.OnVelocityExperiment(); return true;
        case ID_KINEMATICS_GRAPH_PHOTOGATE: view.OnKinematicsGraphPhotogate(); return true;
        case ID_KINEMATICS_GRAPH_MOTION_SENSOR: view.OnKinematicsGraphMotionSensor(); return true;
        case ID_SPECIFIC_HEAT_CAPACITY: view.OnSpecificHeatCapacityCalculator(); return true;
        case ID_RESISTANCE_THERMOMETER_CREATOR: view.OnResistanceThermometerCreator(); return true;
        case ID_RESISTANCE_TO_TEMPERATURE: view.OnResistanceToTemperatureCalculator(); return true;
        case ID_COOLING_CURVE_ALIGNMENT: view.OnCoolingCurveAlignment(); return true;
        case ID_HEAT_OF_NEUTRALIZATION: view.OnHeatOfNeutralizationGraphs(); return true;
        case ID_ENERGY_GRAPHS: view.OnKineticPotentialEnergyGraphs(); return true;
        case ID_ENDPOINT_DETERMINATION: view.OnEndpointDetermination(); return true;
        // This command has no item in AppendToolMenuItems, so it has to be sent from somewhere
        // else.
        case ID_DROP_COUNTER_SETUP: view.OnDropCounterSetup(); return true;
        default: return false;
    }
}

// The marks are read from the globals at each update event. A handler therefore only has to change
// its global, and the mark follows at the next update.
bool UpdateToolCommand(wxUpdateUIEvent& event, int commandId) {
    switch (commandId) {
        case ID_COOLING_CURVE_ALIGNMENT: event.Check(g_CoolingAlignmentOn != 0); return true;
        case ID_ENERGY_GRAPHS: event.Check(g_EnergyGraphMode != 0); return true;
        // Only a positive mode sets the mark; zero and negative values clear it, unlike the other
        // tests here, which accept anything but zero.
        case ID_KINEMATICS_GRAPH_MOTION_SENSOR: event.Check(g_KinematicsGraphMode > 0); return true;
        // The photogate item follows the timing switch and not g_KinematicsGraphMode, so both
        // kinematics items can be checked at once.
        case ID_KINEMATICS_GRAPH_PHOTOGATE: event.Check(g_PhotogateTiming != 0); return true;
        // The state of the heat lines is kept in the mouse state, not with the globals of the
        // other tools.
        case ID_HEAT_OF_NEUTRALIZATION: event.Check(g_MouseState.heatLinesOn != 0); return true;
        default: return false;
    }
}
