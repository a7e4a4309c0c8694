// The main window's menu bar: the program's top-level menus and the framework's own file commands.
#include "shell/main_menu.h"

#include <wx/menu.h>

#include "acquisition/input_sources.h"
#include "shell/analysis_menu.h"
#include "shell/quick_settings_menu.h"
#include "shell/scope_menu.h"
#include "shell/tools_menu.h"

// Builds the main window's menu bar in one pass and translates assistant commands into topic
// numbers. CreateMainMenuBar makes each wxMenu, fills it and hangs it on its parent menu or on the
// bar, which then owns it; the Scope, Quick Settings and Data Analysis menus come ready-made from
// their own functions. The two functions meet in the Help menu, whose assistant items stand for
// the commands of topics 1 to 6; CreateMainMenuBar itself adds no item for 7 to 9.
// AssistantTopicOf compares command ids, not the shifted ids that menu items carry, and returns 0
// for a command that is no topic.
int AssistantTopicOf(int commandId) {
    switch (commandId) {
        case ID_ASSIST_NO_SOUND: return 1;
        case ID_ASSIST_SOFT_SOUND: return 2;
        case ID_ASSIST_NO_WAVEFORM: return 3;
        case ID_ASSIST_WEAK_WAVEFORM: return 4;
        case ID_ASSIST_EMF_WAVEFORM: return 5;
        case ID_ASSIST_CLIPPED_WAVEFORM: return 6;
        case ID_ASSIST_NO_SERIAL_PORT: return 7;
        case ID_ASSIST_BOX_NOISY: return 8;
        case ID_ASSIST_BOX_NO_USB: return 9;
        default: return 0;
    }
}

// Titles appear in the order of the bar->Append calls, not in the order the menus are created:
// advanced is started before sensor, yet Sensor stands left of Options because it is appended
// first. The caller receives the finished bar and hands it to the frame.
wxMenuBar* CreateMainMenuBar() {
    auto* bar = new wxMenuBar;
    auto* file = new wxMenu;
    // wx reads the text after the tab as the shortcut, and & marks the access key, so a literal
    // ampersand is written &&. The stock ids go in directly because they already fit wx's range;
    // the program's own go through MenuItemId, which turns 32768 into 16384.
    file->Append(ID_FILE_OPEN, "&Open... \tCtrl+O");
    file->Append(MenuItemId(ID_OPEN_SPECIAL), "Open Special...");
    file->Append(ID_FILE_SAVE_AS, "Save ...\tCtrl+S");
    file->Append(MenuItemId(ID_SAVE_FOR_PRINTING), "Save for Printing");
    file->AppendSeparator();
    file->Append(MenuItemId(ID_OPEN_KSL_FILE), "Open KSL File...");
    file->Append(MenuItemId(ID_EXPORT_AS_TEXT_FILE), "&Export as text file...");
    file->AppendSeparator();
    file->Append(ID_FILE_PRINT_PREVIEW, "Print Pre&view && Print...");
    file->Append(ID_FILE_PRINT_SETUP, "P&rint Setup...");
    file->AppendSeparator();
    file->Append(ID_APP_EXIT, "E&xit");
    bar->Append(file, "&File");

    bar->Append(CreateScopeMenu(ScopeMenuKind::Main), "&Scope");
    // The sub-menus from here on are collected in local variables first, since they belong to the
    // Advanced menu, which is itself attached to Options much later.
    auto* fileOptions = new wxMenu;
    fileOptions->AppendCheckItem(MenuItemId(ID_OPEN_WITH_SETTINGS), "Open with Settings");
    fileOptions->AppendCheckItem(MenuItemId(ID_SAVE_WITH_SETTINGS), "Save with Settings");
    fileOptions->AppendCheckItem(MenuItemId(ID_SAVE_WITH_ALL_SOUNDCARD_SETTINGS), "Save with All Soundcard Settings ");
    auto* generator = new wxMenu;
    generator->Append(MenuItemId(ID_HARMONICS_GENERATOR), "Harmonics Generator");
    generator->AppendCheckItem(MenuItemId(ID_WAVEFORM_GENERATOR), "Waveform Generator");
    auto* loudspeaker = new wxMenu;
    loudspeaker->AppendCheckItem(MenuItemId(ID_LOUDSPEAKER_MONO), "Mono");
    loudspeaker->AppendCheckItem(MenuItemId(ID_LOUDSPEAKER_STEREO), "Stereo");
    // Filled in several stages between the other menus; the order of the calls on this pointer
    // alone decides the order of its entries.
    auto* advanced = new wxMenu;
    advanced->AppendSubMenu(fileOptions, "File Options");
    advanced->Append(MenuItemId(ID_INVERT_SENSOR_READINGS), "Invert Sensor Readings ...");
    advanced->AppendCheckItem(MenuItemId(ID_NOISE_REMOVAL_ECG), "Noise Removal (ECG)");
    advanced->Append(MenuItemId(ID_UPDATE_SENSORS_LIST), "Update Sensors List");
    advanced->AppendSubMenu(generator, "Generator");
    advanced->AppendSubMenu(loudspeaker, "Loudspeaker");
    advanced->AppendCheckItem(MenuItemId(ID_FADE_IN_OUT), "Fade In/Out");
    advanced->Append(MenuItemId(ID_PLAYBACK), "&Playback...");
    advanced->AppendSeparator();
    advanced->AppendCheckItem(MenuItemId(ID_GAIN_CONTROL), "Gain Control");
    auto* humRemoval = new wxMenu;
    // wx gives check items no exclusive choice, unlike radio items: clicking Weak does not clear
    // Normal. The marks of such a group have to be set from the program's state.
    humRemoval->AppendCheckItem(MenuItemId(ID_HUM_REMOVAL_OFF), "Off");
    humRemoval->AppendCheckItem(MenuItemId(ID_HUM_REMOVAL_WEAK), "Weak");
    humRemoval->AppendCheckItem(MenuItemId(ID_HUM_REMOVAL_NORMAL), "Normal");
    humRemoval->AppendCheckItem(MenuItemId(ID_HUM_REMOVAL_STRONG), "Strong");
    advanced->AppendSubMenu(humRemoval, "Hum Removal");
    auto* smooth = new wxMenu;
    smooth->AppendCheckItem(MenuItemId(ID_SMOOTH_CHANNEL1), "Channel 1");
    smooth->AppendCheckItem(MenuItemId(ID_SMOOTH_CHANNEL2), "Channel 2");
    smooth->AppendCheckItem(MenuItemId(ID_SMOOTH_CHANNEL3), "Channel 3");
    advanced->AppendSubMenu(smooth, "Smooth");
    advanced->Append(MenuItemId(ID_VOLUME_CONTROL), "Volume Control");
    auto* sensor = new wxMenu;
    sensor->AppendCheckItem(MenuItemId(kCommandSoundSensor), "Sound Sensor");
    sensor->AppendCheckItem(MenuItemId(kCommandInducedEmfSensor), "Induced E.M.F. Sensor");
    sensor->AppendCheckItem(MenuItemId(kCommandStethoscope), "Stethoscope");
    sensor->AppendCheckItem(MenuItemId(ID_QLINKER_KSL_MINI), "qLinker KSL/mini...");
    auto* otherSources = new wxMenu;
    otherSources->AppendCheckItem(MenuItemId(kCommandLineInput), "Line Input");
    otherSources->AppendCheckItem(MenuItemId(kCommandGeneratorDirect), "Generator Direct");
    sensor->AppendSubMenu(otherSources, "Other Input Sources");
    bar->Append(sensor, "S&ensor");
    auto* autoDisplay = new wxMenu;
    // AppendCommandItem gets the plain command id, without MenuItemId around it, unlike the direct
    // Append calls.
    AppendCommandItem(autoDisplay, ID_AUTO_DISPLAY_MULTISCOPE, "MultiScope");
    AppendCommandItem(autoDisplay, ID_AUTO_DISPLAY_DIGITAL_METERS, "Digital Meters");
    advanced->AppendSubMenu(autoDisplay, "Auto Display Select");
    auto* plotPen = new wxMenu;
    AppendCommandItem(plotPen, ID_PLOT_PEN_STANDARD, "Standard");
    AppendCommandItem(plotPen, ID_PLOT_PEN_THICK, "Thick");
    advanced->AppendSubMenu(plotPen, "Plot Pen");
    auto* refresh = new wxMenu;
    AppendCommandItem(refresh, ID_REFRESH_RATE_HIGH, "High");
    AppendCommandItem(refresh, ID_REFRESH_RATE_LOW, "Low");
    advanced->AppendSubMenu(refresh, "Refresh Rate");
    auto* interpolation = new wxMenu;
    AppendCommandItem(interpolation, ID_INTERPOLATION_LINEAR, "Linear");
    AppendCommandItem(interpolation, ID_INTERPOLATION_NON_LINEAR, "Non-Linear");
    advanced->AppendSubMenu(interpolation, "Interpolation");
    auto* options = new wxMenu;
    AppendCommandItem(options, ID_AUTOMATIC_STATISTICS, "&Automatic Statistics Calculation (Display Hz && Volt)");
    AppendCommandItem(options, ID_GRID, "&Grid");
    options->Append(MenuItemId(ID_COLOR_SETTINGS), "Color Settings");
    options->Append(MenuItemId(ID_CALIBRATION_SENSORS), "Calibration - Sensors...");
    AppendCommandItem(options, ID_SEPARATE_TIME_BASE, "Separate Time-Base for Each Channel");
    options->Append(MenuItemId(ID_GAIN_TUNING), "Gain &Tuning...");
    // The Advanced menu is complete at this point, and from here on the Options menu owns it
    // together with its nested sub-menus.
    options->AppendSubMenu(advanced, "Advanced");
    bar->Append(options, "&Options");
    bar->Append(CreateQuickSettingsMenu(), "&Quick Settings");
    bar->Append(CreateDataAnalysisMenu(), "&Data Analysis");
    auto* tools = new wxMenu;
    tools->Append(MenuItemId(ID_INPUT_MY_OWN_DATA), "Input My Own Data...");
    tools->Append(MenuItemId(ID_BEST_Y_SCALE), "Best Y-Scale");
    tools->Append(MenuItemId(ID_BEST_Y_SCALE_FOR_COMPARISON), "Best Y-Scale for Data Comparison");
    tools->Append(MenuItemId(ID_SCIENTIFIC_CALCULATOR), "Scientific Calculator");
    tools->AppendCheckItem(MenuItemId(ID_SENSORS_EQUALIZATION), "Sensors Equalization");
    tools->Append(MenuItemId(ID_ZERO), "&Zero");
    AppendCommandItem(tools, ID_ZOOM_IN, "Zoom In");
    AppendCommandItem(tools, ID_ZOOM_OUT, "Zoom Out");
    bar->Append(tools, "&Tools");

    // These two small menus hold topics 1 to 4 in pairs; topics 5 and 6 are placed directly in the
    // assistant menu below.
    auto* noSound = new wxMenu;
    noSound->Append(MenuItemId(ID_ASSIST_NO_SOUND), "No Sound Heard");
    noSound->Append(MenuItemId(ID_ASSIST_SOFT_SOUND), "Very Soft Sound Heard");
    auto* noWaveform = new wxMenu;
    noWaveform->Append(MenuItemId(ID_ASSIST_NO_WAVEFORM), "No Sound Waveform Displayed");
    noWaveform->Append(MenuItemId(ID_ASSIST_WEAK_WAVEFORM), "Weak Sound Waveform Displayed");
    auto* assistant = new wxMenu;
    assistant->AppendSubMenu(noSound, "No Sound or Very Soft Sound Heard");
    assistant->AppendSubMenu(noWaveform, "No or Weak Sound Waveform Displayed");
    assistant->Append(MenuItemId(ID_ASSIST_EMF_WAVEFORM), "No or Weak E.M.F. Waveform Displayed");
    assistant->Append(MenuItemId(ID_ASSIST_CLIPPED_WAVEFORM), "Clipped Sound Waveform Displayed");
    auto* help = new wxMenu;
    help->AppendSubMenu(assistant, "Vantiro Assistant");
    help->AppendSeparator();
    help->Append(MenuItemId(ID_APP_ABOUT), "&About Vantiro...");
    bar->Append(help, "&Help");
    // Runs last because it receives the whole bar, with its eight menus already in place.
    AppendToolMenuItems(bar);
    return bar;
}
