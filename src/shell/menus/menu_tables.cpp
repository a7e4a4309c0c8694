// The menus as tables of rows (the bar's menus, the graph's right-click menu and the commands that no
// menu item carries), and the menu bar and right-click menu built from them. The one row of a command
// that holds its handler or its rules defines it; a further row of the command (the right-click menu's)
// only places it under a text of its own.
#include <type_traits>
#include <vector>
#include <wx/defs.h>
#include <wx/menu.h>

#include "analysis/transforms.h"
#include "shell/menus/command_rows.h"
#include "shell/view/form_test.h"
#include "shell/menus/main_menu.h"
#include "shell/app/quick_settings_catalogue.h"
#include "state/command_ids.h"
#include "state/display_mode.h"
#include "state/input_type.h"

// The framework's commands take wx's stock ids.
constexpr bool IsStock(int command, int stock) { return command == stock; }
// Ties the command ids to wx's own at compile time: if one of them had another number, the build
// would stop here. Both sides pass through IsStock as int, so ids from different enums can be
// compared. Stock ids lie below 16384, so MenuItemId and CommandOfMenuItem both leave them
// unchanged.
static_assert(IsStock(ID_FILE_NEW, wxID_NEW) && IsStock(ID_FILE_OPEN, wxID_OPEN) &&
              IsStock(ID_FILE_SAVE_AS, wxID_SAVEAS));
// ID_FILE_PRINT is pinned as well, although its only row is in kCommandsWithoutItem and no menu
// shows it.
static_assert(IsStock(ID_FILE_PRINT_SETUP, wxID_PRINT_SETUP) && IsStock(ID_FILE_PRINT, wxID_PRINT) &&
              IsStock(ID_FILE_PRINT_PREVIEW, wxID_PREVIEW) && IsStock(ID_APP_EXIT, wxID_EXIT));
// The tables below have no row for these help ids; only their numbers are held here.
static_assert(IsStock(ID_HELP_FINDER, wxID_HELP_CONTENTS) && IsStock(ID_HELP, wxID_HELP) &&
              IsStock(ID_CONTEXT_HELP, wxID_HELP_CONTEXT) && IsStock(ID_DEFAULT_HELP, wxID_HELP_INDEX));

namespace {

using K = MenuRowKind;
using namespace command_rules;

// A handler of the view, called with the command when it takes one.
template <auto Handler>
void Call(CFormTest& view, [[maybe_unused]] int command) {
    // The branch not taken is discarded at compile time, so one template fits handlers with and
    // without an int parameter. A handler that accepts an int receives the command id, which is
    // why OnHumRemoval and OnAssistantTopic go through With instead: they need a small fixed
    // number such as 2, not the id of the item.
    if constexpr (std::is_invocable_v<decltype(Handler), CFormTest&, int>)
        (view.*Handler)(command);
    else
        (view.*Handler)();
}

// A handler of the view called with fixed arguments.
template <auto Handler, auto... Arguments>
void With(CFormTest& view, int) {
    (view.*Handler)(Arguments...);
}

// With only a command and a text the row places an item and defines nothing: Item(ID_ZERO,
// "&Zero") in the right-click menu relies on the row with the handler in kToolsMenu. Passing a
// handler or a rule makes it a defining row, which a command should have once.
constexpr MenuRow Item(int command, const char* text, CommandRun run = nullptr, CommandRule checked = nullptr,
                       CommandRule enabled = nullptr) {
    // The values fill MenuRow by position. The last two have the same type, so swapping them would
    // still compile and turn a check rule into an enable rule.
    return {K::Item, command, text, run, checked, enabled};
}
// BuildMenu skips these rows, but the command index takes them in, so RunCommand and
// CommandStateOf work for them. The handler has no default value: a row that exists only for its
// rule has to say nullptr, as the Session 14 row does.
constexpr MenuRow NoItem(int command, CommandRun run, CommandRule checked = nullptr, CommandRule enabled = nullptr) {
    return {K::NoItem, command, nullptr, run, checked, enabled};
}
// Opens a level that lasts until the matching End(). Without that End() the rows that follow would
// land in the sub-menu, and the sub-menu would never be attached to its parent, because BuildMenu
// attaches it only at the end row.
constexpr MenuRow Sub(const char* text) { return {K::SubMenu, 0, text}; }
// GTK takes no empty label: the nameless greyed sub-menus are a blank.
constexpr MenuRow Greyed() { return {K::GreyedSubMenu, 0, " "}; }
// Closes the innermost open level, whether Sub or Greyed opened it. It needs no text, as the
// opening row's text was kept on BuildMenu's stack.
constexpr MenuRow End() { return {K::EndSubMenu}; }
constexpr MenuRow Separator() { return {K::Separator}; }

// These handlers serve many rows each. They are ordinary function pointers, so a row stores just
// the pointer, and the handler tells the rows apart by the command that RunCommand passes on.
constexpr CommandRun kView = Call<&CFormTest::OnViewCommand>;
constexpr CommandRun kInput = Call<&CFormTest::OnInputSourceCommand>;
constexpr CommandRun kFit = Call<&CFormTest::RunCurveFitCommand>;
// For the transformation commands with rows of their own, such as Linear Transformation and
// Re-orientate Graph. The per-sample transforms take another way, through RunTransform below.
constexpr CommandRun kTransform = Call<&CFormTest::RunTransformCommand>;

// clang-format off
const MenuRow kFileMenu[] = {
    Item(ID_FILE_OPEN, "&Open... \tCtrl+O", Call<&CFormTest::OnFileOpen>),
    Item(ID_OPEN_SPECIAL, "Open Special...", Call<&CFormTest::OnOpenSpecial>),
    Item(ID_FILE_SAVE_AS, "Save ...\tCtrl+S", Call<&CFormTest::OnFileSaveAs>),
    Item(ID_SAVE_FOR_PRINTING, "Save for Printing", Call<&CFormTest::OnSaveForPrinting>),
    Separator(),
    Item(ID_OPEN_KSL_FILE, "Open KSL File...", Call<&CFormTest::OnOpenKslFile>),
    Item(ID_EXPORT_AS_TEXT_FILE, "&Export as text file...", Call<&CFormTest::OnExportAsTextFile>),
    Separator(),
    Item(ID_FILE_PRINT_PREVIEW, "Print Pre&view && Print...", Call<&CFormTest::OnFilePrintPreview>),
    Item(ID_FILE_PRINT_SETUP, "P&rint Setup...", Call<&CFormTest::OnFilePrintSetup>),
    Separator(),
    Item(ID_APP_EXIT, "E&xit"),  // the frame closes itself
};

// The defining rows of the view commands; the right-click menu repeats many of them by id alone. A
// row with a rule becomes a check item, so "View Channel A vs Channel B", which has none, is a
// plain one. The greyed sub-menu cannot be opened, yet its rows still define their commands, and
// RunCommand can run Channel 4 to 6 (Processed Data) when something else sends them. The Logic
// Scope row has a rule but no handler: its mark is kept up to date, while RunCommand returns false
// for it.
const MenuRow kScopeMenu[] = {
    Item(ID_VIEW_CHANNEL1_ONLY, "View Channel 1 Only", kView, ShowsMode<DisplayMode::Channel1>),
    Item(ID_VIEW_CHANNEL2_ONLY, "View Channel 2 Only", kView, ShowsMode<DisplayMode::Channel2>),
    Item(ID_VIEW_CHANNEL3_ONLY, "View Channel 3 Only", kView, ShowsMode<DisplayMode::Channel3>),
    Item(ID_VIEW_CHANNEL4_ONLY, "View Channel 4 Only", Call<&CFormTest::OnQuickSettingChem18>, ShowsMode<DisplayMode::DigitalChannel1>),
    Item(ID_VIEW_CHANNEL1_AND_2_OVERLAP, "View Channel 1 && 2 (Overlap)", kView, ShowsMode<DisplayMode::DualOverlap>),
    Item(ID_VIEW_CHANNEL1_AND_2_SEPARATE, "View Channel 1 && 2 (Separate)", kView, ShowsMode<DisplayMode::DualSeparate>),
    Item(ID_VIEW_CHANNELS_A_AND_B_OVERLAP, "View Channel A && B (Overlap)", Call<&CFormTest::OnViewChannelsAAndBOverlap>, ShowsMode<DisplayMode::ChannelsAAndBOverlap>),
    Item(ID_VIEW_CHANNEL1_VS_2, "View Channel 1 vs Channel 2", kView, ShowsMode<DisplayMode::Channel1VsChannel2>),
    Item(ID_VIEW_CHANNEL2_VS_1, "View Channel 2 vs Channel 1", kView, ShowsMode<DisplayMode::Channel2VsChannel1>),
    Item(ID_VIEW_CHANNEL_A_VS_B, "View Channel A vs Channel B", Call<&CFormTest::OnViewChannelAVsB>),
    Item(ID_VIEW_3_CHANNELS_OVERLAP, "View first 3 Channels (Overlap)", kView, ShowsMode<DisplayMode::ThreeOverlap>),
    Item(ID_VIEW_3_CHANNELS_SEPARATE, "View first 3 Channels (Separate)", kView, ShowsThreeStrips),
    Item(ID_VIEW_4_CHANNELS_OVERLAP, "View all 4 Channels (Overlap)", kView, ShowsMode<DisplayMode::FourChannelsOverlap>),
    Item(ID_VIEW_DIGITAL_METERS, "View Digital Meters", kView, ShowsDigitalMeters),
    Item(ID_VIEW_MULTI_SCOPE, "View Multi Scope", kView, ShowsMultiScope),
    Greyed(),
        Item(ID_VIEW_CHANNELS_A_AND_B_SEPARATE, "View Channel A && B (Separate)", Call<&CFormTest::OnViewChannelsAAndBSeparate>, ShowsMode<DisplayMode::ChannelsAAndBSeparate>),
        Item(ID_VIEW_CHANNEL4_PROCESSED, "View Channel 4 Only (Processed Data)", Call<&CFormTest::OnViewChannel4Processed>, ShowsMode<DisplayMode::Channel4>),
        Item(ID_VIEW_CHANNEL5_PROCESSED, "View Channel 5 Only (Processed Data)", Call<&CFormTest::OnViewChannel5Processed>, ShowsMode<DisplayMode::Channel5>),
        Item(ID_VIEW_CHANNEL6_PROCESSED, "View Channel 6 Only (Processed Data)", Call<&CFormTest::OnViewChannel6Processed>, ShowsMode<DisplayMode::Channel6>),
        Item(ID_VIEW_LOGIC_SCOPE, "View Logic Scope", nullptr, ShowsLogicScope),
    End(),
    Item(ID_VIEW_DATA_TABLE, "View Data Table", Call<&CFormTest::OnViewDataTable>),
    Item(ID_EDIT_SCOPE_TITLE, "Edit Scope Title...", Call<&CFormTest::OnEditScopeTitle>),
};

// The items that use kInput share one handler and differ only in the command it receives and the
// input type their rule compares with. Choosing one item clears no other: each mark follows its
// own rule at the next update.
const MenuRow kSensorMenu[] = {
    Item(kCommandSoundSensor, "Sound Sensor", kInput, InputIs<InputType::SoundSensor>),
    Item(kCommandInducedEmfSensor, "Induced E.M.F. Sensor", kInput, InputIs<InputType::InducedEmfSensor>),
    Item(kCommandStethoscope, "Stethoscope", kInput, InputIs<InputType::Stethoscope>),
    Item(ID_QLINKER_KSL_MINI, "qLinker KSL/mini...", Call<&CFormTest::OnQlinkerKslMini>, UsbLoggerInput),
    Sub("Other Input Sources"),
        Item(kCommandLineInput, "Line Input", kInput, InputIs<InputType::LineInput>),
        Item(kCommandGeneratorDirect, "Generator Direct", kInput, InputIs<InputType::GeneratorDirect>),
    End(),
};

// Indentation shows the nesting but has no effect; only the Sub() and End() rows count, and the
// last End() closes "Advanced". Where a handler takes a fixed number, its rule must carry the same
// one: "Normal" calls OnHumRemoval with 2 and is checked by HumRemovalIs<2>. With different
// numbers a click would mark another item than the one chosen. The Smooth rows pair channels 1 to
// 3 in the same way.
const MenuRow kOptionsMenu[] = {
    Item(ID_AUTOMATIC_STATISTICS, "&Automatic Statistics Calculation (Display Hz && Volt)", Call<&CFormTest::OnAutomaticStatistics>, AutoStatistics),
    Item(ID_GRID, "&Grid", Call<&CFormTest::OnGrid>, Grid),
    Item(ID_COLOR_SETTINGS, "Color Settings", Call<&CFormTest::OnColorSettings>),
    Item(ID_CALIBRATION_SENSORS, "Calibration - Sensors...", Call<&CFormTest::OnCalibrationSensors>),
    Item(ID_SEPARATE_TIME_BASE, "Separate Time-Base for Each Channel", Call<&CFormTest::OnSeparateTimeBase>, SeparateTimeBase),
    Item(ID_GAIN_TUNING, "Gain &Tuning...", Call<&CFormTest::OnGainTuning>),
    Sub("Advanced"),
        Sub("File Options"),
            Item(ID_OPEN_WITH_SETTINGS, "Open with Settings", Call<&CFormTest::OnOpenWithSettings>, OpenWithSettings),
            Item(ID_SAVE_WITH_SETTINGS, "Save with Settings", Call<&CFormTest::OnSaveWithSettings>, SaveWithSettings),
            Item(ID_SAVE_WITH_ALL_SOUNDCARD_SETTINGS, "Save with All Soundcard Settings ", Call<&CFormTest::OnSaveWithAllSoundcardSettings>, SaveAllSoundcard),
        End(),
        Item(ID_INVERT_SENSOR_READINGS, "Invert Sensor Readings ...", Call<&CFormTest::OnInvertSensorReadings>),
        Item(ID_NOISE_REMOVAL_ECG, "Noise Removal (ECG)", Call<&CFormTest::OnNoiseRemovalEcg>, EcgNoiseRemoval),
        Item(ID_UPDATE_SENSORS_LIST, "Update Sensors List", Call<&CFormTest::OnUpdateSensorsList>),
        Sub("Generator"),
            Item(ID_HARMONICS_GENERATOR, "Harmonics Generator", Call<&CFormTest::OnHarmonicsGenerator>),
            Item(ID_WAVEFORM_GENERATOR, "Waveform Generator", Call<&CFormTest::OnWaveformGenerator>, WaveformGenerator),
        End(),
        Sub("Loudspeaker"),
            Item(ID_LOUDSPEAKER_MONO, "Mono", Call<&CFormTest::OnLoudspeakerMono>, Mono),
            Item(ID_LOUDSPEAKER_STEREO, "Stereo", Call<&CFormTest::OnLoudspeakerStereo>, Stereo),
        End(),
        Item(ID_FADE_IN_OUT, "Fade In/Out", Call<&CFormTest::OnFadeInOut>, FadeInOut),
        Item(ID_PLAYBACK, "&Playback...", Call<&CFormTest::OnPlayback>),
        Separator(),
        Item(ID_GAIN_CONTROL, "Gain Control", Call<&CFormTest::OnGainControl>, GainControlShown),
        Sub("Hum Removal"),
            Item(ID_HUM_REMOVAL_OFF, "Off", With<&CFormTest::OnHumRemoval, 0>, HumRemovalIs<0>),
            Item(ID_HUM_REMOVAL_WEAK, "Weak", With<&CFormTest::OnHumRemoval, 1>, HumRemovalIs<1>),
            Item(ID_HUM_REMOVAL_NORMAL, "Normal", With<&CFormTest::OnHumRemoval, 2>, HumRemovalIs<2>),
            Item(ID_HUM_REMOVAL_STRONG, "Strong", With<&CFormTest::OnHumRemoval, 3>, HumRemovalIs<3>),
        End(),
        Sub("Smooth"),
            Item(ID_SMOOTH_CHANNEL1, "Channel 1", With<&CFormTest::OnSmoothChannel, 1>, Smoothing<1>),
            Item(ID_SMOOTH_CHANNEL2, "Channel 2", With<&CFormTest::OnSmoothChannel, 2>, Smoothing<2>),
            Item(ID_SMOOTH_CHANNEL3, "Channel 3", With<&CFormTest::OnSmoothChannel, 3>, Smoothing<3>),
        End(),
        Item(ID_VOLUME_CONTROL, "Volume Control", Call<&CFormTest::OnVolumeControl>),
        Sub("Auto Display Select"),
            Item(ID_AUTO_DISPLAY_MULTISCOPE, "MultiScope", Call<&CFormTest::OnAutoDisplayMultiScope>, AutoDisplayMultiScope),
            Item(ID_AUTO_DISPLAY_DIGITAL_METERS, "Digital Meters", Call<&CFormTest::OnAutoDisplayDigitalMeters>, AutoDisplayDigitalMeters),
        End(),
        Sub("Plot Pen"),
            Item(ID_PLOT_PEN_STANDARD, "Standard", Call<&CFormTest::OnPlotPenStandard>, StandardPen),
            Item(ID_PLOT_PEN_THICK, "Thick", Call<&CFormTest::OnPlotPenThick>, ThickPen),
        End(),
        Sub("Refresh Rate"),
            Item(ID_REFRESH_RATE_HIGH, "High", Call<&CFormTest::OnRefreshRateHigh>, RefreshHigh),
            Item(ID_REFRESH_RATE_LOW, "Low", Call<&CFormTest::OnRefreshRateLow>, RefreshLow),
        End(),
        Sub("Interpolation"),
            Item(ID_INTERPOLATION_LINEAR, "Linear", Call<&CFormTest::OnInterpolationLinear>, LinearInterpolation),
            Item(ID_INTERPOLATION_NON_LINEAR, "Non-Linear", Call<&CFormTest::OnInterpolationNonLinear>, NonLinearInterpolation),
        End(),
    End(),
};

// The catalogue row makes BuildMenu call AppendQuickSettingsItems, so the visible items are not
// listed here. The second row adds no item; its enable rule alone makes it a defining row, which
// lets CommandStateOf and UpdateCommandItem find a state for that command.
const MenuRow kQuickSettingsMenu[] = {
    {K::Catalogue},
    // The catalogue places the KITE module's Session 14 item; no handler serves it.
    NoItem(kKiteSession14Command, nullptr, nullptr, Never),
};

// The curve fits share kFit and are told apart by their command, so a further fit needs a row here
// and an answer in RunCurveFitCommand. The Transforms row expands in place into one item per row
// of TransformRows(), inside the greyed sub-menu. It defines no command itself; CommandIndex adds
// those rows separately, which is why the transforms can be run by id.
const MenuRow kDataAnalysisMenu[] = {
    Item(kCommandDifferentiation, "Differentiation", Call<&CFormTest::OnDifferentiation>),
    Item(kCommandDifferentiationSlowVaryingRate, "Differentiation (Slow Varying Rate)", Call<&CFormTest::OnDifferentiationSlowVaryingRate>),
    Item(kCommandIntegration, "Integration", Call<&CFormTest::OnIntegration>),
    Separator(),
    Item(kCommandStatistics, "Statistics", Call<&CFormTest::OnStatistics>),
    Item(kCommandInstantaneousFrequency, "Instantaneous Frequency", Call<&CFormTest::OnInstantaneousFrequency>),
    Separator(),
    Item(kCommandLinearRegression, "Linear Regression", kFit),
    Sub("Curve Fitting"),
        Item(kCommandFitPolynomial, "Polynomial A+BX+CX^2+...", kFit),
        Item(kCommandFitInversePolynomial, "Inverse A+B/X+C/X^2+...", kFit),
        Item(kCommandFitInversePower, "A/X^n", kFit),
        Separator(),
        Item(kCommandFitExponential, "A exp ( B X )", kFit),
        Item(kCommandFitExponentialPlusC, "A exp ( B X ) + C", kFit),
        Item(kCommandFitExponentialRise, "A ( 1 - exp ( B X ) ) + C", kFit),
        Item(kCommandFitSine, "A sin( B ( x - C ) ) + D", kFit),
    End(),
    Item(kCommandLinearTransformation, "Linear Transformation...", kTransform),
    Separator(),
    Item(ID_FUNCTION_CALCULATOR, "Function Calculator", Call<&CFormTest::OnFunctionCalculator>),
    Separator(),
    Sub("View Options"),
        Item(kCommandOriginalDataOnly, "Original Data Only", Call<&CFormTest::OnViewOriginalDataOnly>),
        Item(kCommandProcessedDataOnly, "Processed Data only", Call<&CFormTest::OnViewProcessedDataOnly>),
        Item(kCommandOriginalAndProcessedOverlap, "Original && Processed Data (Overlap)", Call<&CFormTest::OnViewOriginalAndProcessedOverlap>),
        Item(kCommandOriginalAndProcessedSeparate, "Original && Processed Data (Separate)", Call<&CFormTest::OnViewOriginalAndProcessedSeparate>),
    End(),
    Item(kCommandExitDataAnalysis, "Exit Data Analysis Mode", Call<&CFormTest::OnExitDataAnalysisMode>),
    Separator(),
    Item(ID_HEAT_OF_NEUTRALIZATION, "Graphs for Heat of Neutralization", Call<&CFormTest::OnHeatOfNeutralizationGraphs>, HeatLines),
    Greyed(),
        {K::Transforms},
        Item(kCommandDifferentiationBouncingMotion, "Differentiation (Bouncing Motion)", Call<&CFormTest::OnDifferentiationBouncingMotion>),
        Item(kCommandDataTransformation, "Data Transformation...", kTransform),
    End(),
};

// Several rows here also serve the right-click menu, which names only their ids: Best Y-Scale,
// Sensors Equalization, Zero and the zoom tools. Removing the ID_ZERO row would leave the
// right-click item in place, but RunCommand would then find no handler and return false. The check
// rules carry over in the same way, so Zoom In is a check item in both menus.
const MenuRow kToolsMenu[] = {
    Item(ID_INPUT_MY_OWN_DATA, "Input My Own Data...", Call<&CFormTest::OnInputMyOwnData>),
    Item(ID_BEST_Y_SCALE, "Best Y-Scale", Call<&CFormTest::OnBestYScale>),
    Item(ID_BEST_Y_SCALE_FOR_COMPARISON, "Best Y-Scale for Data Comparison", Call<&CFormTest::OnBestYScaleForDataComparison>),
    Item(ID_SCIENTIFIC_CALCULATOR, "Scientific Calculator", Call<&CFormTest::OnScientificCalculator>),
    Item(ID_SENSORS_EQUALIZATION, "Sensors Equalization", Call<&CFormTest::OnSensorsEqualization>, Equalization),
    Item(ID_ZERO, "&Zero", Call<&CFormTest::OnZero>),
    Item(ID_ZOOM_IN, "Zoom In", Call<&CFormTest::OnZoomIn>, ZoomInTool),
    Item(ID_ZOOM_OUT, "Zoom Out", Call<&CFormTest::OnZoomOut>, ZoomOutTool),
    Separator(),
    Item(ID_SPECIFIC_HEAT_CAPACITY, "Specific Heat Capacity Calculator...", Call<&CFormTest::OnSpecificHeatCapacityCalculator>),
    Item(ID_RESISTANCE_THERMOMETER_CREATOR, "Resistance-based Thermometer Creator...", Call<&CFormTest::OnResistanceThermometerCreator>),
    Item(ID_RESISTANCE_TO_TEMPERATURE, "Resistance to Temperature Calculator...", Call<&CFormTest::OnResistanceToTemperatureCalculator>),
    Item(ID_COOLING_CURVE_ALIGNMENT, "Cooling Curve Alignment", Call<&CFormTest::OnCoolingCurveAlignment>, CoolingAlignment),
    Item(kCommandReorientateGraph, "Re-orientate Graph", kTransform),
    Separator(),
    Item(ID_VELOCITY_ACCELERATION_EXPERIMENTS, "Velocity && Acceleration Experiments (Photogate)", Call<&CFormTest::OnVelocityAccelerationExperiments>),
    Item(ID_VELOCITY_EXPERIMENT, "Velocity Experiment (Photogate)", Call<&CFormTest::OnVelocityExperiment>),
    Item(ID_KINEMATICS_GRAPH_PHOTOGATE, "Show Kinematics Graph (Photogate)", Call<&CFormTest::OnKinematicsGraphPhotogate>, PhotogateTiming),
    Item(ID_KINEMATICS_GRAPH_MOTION_SENSOR, "Show Kinematics Graph (Motion Sensor)", Call<&CFormTest::OnKinematicsGraphMotionSensor>, KinematicsGraph),
    Item(ID_ENERGY_GRAPHS, "Kinetic and Potential Energy Graphs", Call<&CFormTest::OnKineticPotentialEnergyGraphs>, EnergyGraphs),
    Separator(),
    Item(ID_ENDPOINT_DETERMINATION, "Endpoint Determination (Automated Titration)", Call<&CFormTest::OnEndpointDetermination>),
};

// The number given to With is the topic that OnAssistantTopic receives, not a position in the
// menu. Topics 1 to 6 have items here; 7 to 9 are in kCommandsWithoutItem, so a new topic must
// avoid those numbers too.
const MenuRow kHelpMenu[] = {
    Sub("Vantiro Assistant"),
        Sub("No Sound or Very Soft Sound Heard"),
            Item(ID_ASSIST_NO_SOUND, "No Sound Heard", With<&CFormTest::OnAssistantTopic, 1>),
            Item(ID_ASSIST_SOFT_SOUND, "Very Soft Sound Heard", With<&CFormTest::OnAssistantTopic, 2>),
        End(),
        Sub("No or Weak Sound Waveform Displayed"),
            Item(ID_ASSIST_NO_WAVEFORM, "No Sound Waveform Displayed", With<&CFormTest::OnAssistantTopic, 3>),
            Item(ID_ASSIST_WEAK_WAVEFORM, "Weak Sound Waveform Displayed", With<&CFormTest::OnAssistantTopic, 4>),
        End(),
        Item(ID_ASSIST_EMF_WAVEFORM, "No or Weak E.M.F. Waveform Displayed", With<&CFormTest::OnAssistantTopic, 5>),
        Item(ID_ASSIST_CLIPPED_WAVEFORM, "Clipped Sound Waveform Displayed", With<&CFormTest::OnAssistantTopic, 6>),
    End(),
    Separator(),
    Item(ID_APP_ABOUT, "&About Vantiro...", Call<&CFormTest::OnAbout>),
};

// Most rows only place a command that a main menu defines, sometimes with other words:
// ID_VIEW_3_CHANNELS_OVERLAP reads "first 3 Channels" in the Scope menu and "all 3 Channels" here.
// AppendItem looks up the defining row, so such an item still becomes a check item where the
// command has a check rule. Clear Measurements, Show Graph's Coordinates, the mark point, the two
// comment commands and Restore Scope Settings are defined in this table. A command may appear
// twice, as the coordinates do, provided only one of its rows holds the handler and rules.
const MenuRow kGraphShortcutMenu[] = {
    Item(ID_CLEAR_MEASUREMENTS, "Clear Measurements", Call<&CFormTest::OnClearMeasurements>),
    Item(ID_SHOW_GRAPH_COORDINATES, "Show Graph's Coordinates", Call<&CFormTest::OnShowGraphCoordinates>, GraphCoordinates),
    Separator(),
    Item(ID_BEST_Y_SCALE, "Best Y-Scale"),
    Item(ID_BEST_Y_SCALE_FOR_COMPARISON, "Best Y-Scale for Data Comparison"),
    Item(ID_MOVE_TO_MARK_POINT, "Move To and/or Mark a Specified Point", Call<&CFormTest::OnMoveToMarkPoint>),
    Item(ID_SENSORS_EQUALIZATION, "Sensors Equalization"),
    Item(ID_ZERO, "&Zero"),
    Item(ID_ZOOM_IN, "Zoom In"),
    Item(ID_ZOOM_OUT, "Zoom Out"),
    Separator(),
    Sub("Sensors Selection..."),
        Item(kCommandSoundSensor, "Sound Sensor"),
        Item(kCommandInducedEmfSensor, "Induced E.M.F. Sensor"),
        Item(kCommandStethoscope, "Stethoscope"),
        Item(ID_QLINKER_KSL_MINI, "qLinker KSL/mini..."),
        Sub("Other Input Sources"),
            Item(kCommandLineInput, "Line Input"),
            Item(kCommandGeneratorDirect, "Generator Direct"),
        End(),
    End(),
    Separator(),
    // The Scope menu in the right-click menu's own texts and order.
    Sub("&Scope"),
        Item(ID_VIEW_CHANNEL1_ONLY, "View Channel 1 Only"),
        Item(ID_VIEW_CHANNEL2_ONLY, "View Channel 2 Only"),
        Item(ID_VIEW_CHANNEL3_ONLY, "View Channel 3 Only"),
        Item(ID_VIEW_CHANNEL1_AND_2_OVERLAP, "View Channel 1 && 2 (Overlap)"),
        Item(ID_VIEW_CHANNEL1_AND_2_SEPARATE, "View Channel 1 && 2 (Separate)"),
        Item(ID_VIEW_CHANNEL1_VS_2, "View Channel 1 vs Channel 2"),
        Item(ID_VIEW_CHANNEL2_VS_1, "View Channel 2 vs Channel 1"),
        Item(ID_VIEW_3_CHANNELS_OVERLAP, "View all 3 Channels (Overlap)"),
        Item(ID_VIEW_3_CHANNELS_SEPARATE, "View all 3 Channels (Separate)"),
        Item(ID_VIEW_CHANNEL_A_VS_B, "View Channel A vs Channel B"),
        Item(ID_VIEW_CHANNELS_A_AND_B_OVERLAP, "View Channel A && B (Overlap)"),
        Item(ID_VIEW_DATA_TABLE, "View Data Table"),
        Item(ID_VIEW_DIGITAL_METERS, "View Digital Meters"),
        Item(ID_VIEW_MULTI_SCOPE, "View Multi Scope"),
        Item(ID_EDIT_SCOPE_TITLE, "Edit Scope Title..."),
        Greyed(),
            Item(ID_VIEW_CHANNELS_A_AND_B_SEPARATE, "View Channel A && B (Separate)"),
            Item(ID_VIEW_CHANNEL4_PROCESSED, "View Channel 4 Only (Processed Data)"),
            Item(ID_VIEW_CHANNEL5_PROCESSED, "View Channel 5 Only (Processed Data)"),
            Item(ID_VIEW_CHANNEL6_PROCESSED, "View Channel 6 Only (Processed Data)"),
            Item(ID_VIEW_LOGIC_SCOPE, "View Logic Scope"),
        End(),
    End(),
    Separator(),
    Sub("Comment"),
        Item(ID_COMMENT_ADD_EDIT, "Add/Edit", Call<&CFormTest::OnCommentAddEdit>),
        Item(ID_COMMENT_SHOW_HIDE, "Show/Hide", Call<&CFormTest::OnCommentShowHide>),
    End(),
    Greyed(),
        Item(ID_VIEW_CHANNELS_A_AND_B_OVERLAP, "View Channel A && B (Overlap)"),
        Item(ID_VIEW_CHANNELS_A_AND_B_SEPARATE, "View Channel A && B (Separate)"),
        Item(ID_VIEW_CHANNEL4_PROCESSED, "View Channel 4 Only (Processed Data)"),
        Item(ID_VIEW_CHANNEL5_PROCESSED, "View Channel 5 Only (Processed Data)"),
        Item(ID_VIEW_CHANNEL6_PROCESSED, "View Channel 6 Only (Processed Data)"),
        Item(ID_SHOW_GRAPH_COORDINATES, "Show Graph's Coordinates"),
        Item(ID_FUNCTION_CALCULATOR, "Function Calculator"),
        // Sound Session 14-2's set-up answers the id; the item stays greyed.
        Item(ID_RESTORE_SCOPE_SETTINGS, "Restore Scope Settings", nullptr, nullptr, Never),
    End(),
};

// Indexed like the menu rows, so these commands run through RunCommand when something other than a
// menu item sends them. Rules are useful here too: CommandStateOf answers for ZeroArmed<1> by the
// command id alone. An enable rule only describes an item's state and does not stop RunCommand, so
// ID_QLINKER's handler still runs if that command is sent. The four gain tuning ids lead to the
// same handler, and the two full scale ids to one handler with 1 or 2.
const MenuRow kCommandsWithoutItem[] = {
    NoItem(ID_FILE_PRINT, Call<&CFormTest::OnFilePrint>),  // Ctrl+P
    NoItem(ID_ASSIST_NO_SERIAL_PORT, With<&CFormTest::OnAssistantTopic, 7>),
    NoItem(ID_ASSIST_BOX_NOISY, With<&CFormTest::OnAssistantTopic, 8>),
    NoItem(ID_ASSIST_BOX_NO_USB, With<&CFormTest::OnAssistantTopic, 9>),
    NoItem(ID_IMPORT_REMOTE_LOGGING_FILE, Call<&CFormTest::OnImportRemoteLoggingFile>),
    NoItem(ID_INPUT_SELECT_HELP, Call<&CFormTest::OnInputSelectHelp>),
    NoItem(ID_ZERO_CHANNEL1, Call<&CFormTest::OnZeroChannel1>, ZeroArmed<1>),
    NoItem(ID_ZERO_CHANNEL2, Call<&CFormTest::OnZeroChannel2>, ZeroArmed<2>),
    NoItem(ID_ZERO_CHANNEL3, Call<&CFormTest::OnZeroChannel3>, ZeroArmed<3>),
    // "qLinker ...": checked for the sensor box on the soundcard, never enabled.
    NoItem(ID_QLINKER, Call<&CFormTest::OnQlinker>, QlinkerOnSoundcard, Never),
    NoItem(ID_CALIBRATE_EMF_SENSOR, Call<&CFormTest::OnCalibrateEmfSensor>),
    NoItem(ID_SENSOR_FILE_LANGUAGE, Call<&CFormTest::OnSensorFileLanguage>),
    NoItem(ID_GENERATOR_THIRD_MODE, Call<&CFormTest::OnGeneratorThirdMode>),
    NoItem(ID_RESET_GENERATOR, Call<&CFormTest::OnResetGenerator>),
    NoItem(ID_REAPPLY_QLINKER_SETTINGS, Call<&CFormTest::OnReapplyQlinkerSettings>),
    NoItem(ID_REAPPLY_QLINKER_VIEW, Call<&CFormTest::OnReapplyQlinkerView>),
    NoItem(ID_AUTO_GAIN_TUNING, Call<&CFormTest::OnAutoGainTuning>),
    NoItem(ID_AUTO_GAIN_TUNING_2, Call<&CFormTest::OnAutoGainTuning>),
    NoItem(ID_AUTO_GAIN_TUNING_3, Call<&CFormTest::OnAutoGainTuning>),
    NoItem(ID_AUTO_GAIN_TUNING_4, Call<&CFormTest::OnAutoGainTuning>),
    NoItem(ID_SET_AUX_INPUT_VOLUME, Call<&CFormTest::OnSetAuxInputVolume>),
    NoItem(ID_MEASURE_FULL_SCALE_1, With<&CFormTest::OnMeasureFullScale, 1>),
    NoItem(ID_MEASURE_FULL_SCALE_2, With<&CFormTest::OnMeasureFullScale, 2>),
    NoItem(ID_LOGIC_SCOPE_THRESHOLD, Call<&CFormTest::OnLogicScopeThreshold>),
    NoItem(ID_DROP_COUNTER_SETUP, Call<&CFormTest::OnDropCounterSetup>),
    NoItem(kCommandFitPowerTerm, kFit),
    NoItem(kCommandEnlargement, kTransform),
    NoItem(kCommandSwitchToUsbInput, kInput),
};

// The order here is the order on the bar. Each title marks a different access key (F, S, E, O, Q,
// D, T, H), and a new menu needs one that is still free. The spans take their lengths from the
// arrays, so a row added to a table needs no count changed. CommandIndex walks this list as well:
// a table left out of it loses its handlers along with its menu.
const MenuTable kMainMenus[] = {
    {"&File", kFileMenu},
    {"&Scope", kScopeMenu},
    {"S&ensor", kSensorMenu},
    {"&Options", kOptionsMenu},
    {"&Quick Settings", kQuickSettingsMenu},
    {"&Data Analysis", kDataAnalysisMenu},
    {"&Tools", kToolsMenu},
    {"&Help", kHelpMenu},
};
// clang-format on

void RunTransform(CFormTest& view, int command) {
    // The row passes on just the command, so the transform is looked up again by its id. An id
    // without a transform is ignored.
    const TransformSpec* transform = TransformForCommand(command);
    if (!transform) return;
    // A new transform needs an entry in the Transforms() table and a case here. With the entry
    // alone its item would appear, RunCommand would return true because the row has a handler, and
    // nothing would happen, as the switch has no default.
    switch (transform->kind) {
        case TransformKind::Absolute: view.OnAbsolute(); break;
        case TransformKind::Arccosine: view.OnArccosine(); break;
        case TransformKind::Arcsine: view.OnArcsine(); break;
        case TransformKind::Arctangent: view.OnArctangent(); break;
        case TransformKind::Cosine: view.OnCosine(); break;
        case TransformKind::Exponent: view.OnExponent(); break;
        case TransformKind::Inverse: view.OnInverse(); break;
        case TransformKind::Logarithm: view.OnLogarithm(); break;
        case TransformKind::Logarithm10: view.OnLogarithmBase10(); break;
        case TransformKind::Sine: view.OnSine(); break;
        case TransformKind::Square: view.OnSquare(); break;
        case TransformKind::SquareRoot: view.OnSquareRoot(); break;
        case TransformKind::Tangent: view.OnTangent(); break;
    }
}

}  // namespace

// These spans refer to arrays that live as long as the program, so callers may keep pointers to
// single rows, as CommandIndex does.
std::span<const MenuTable> MainMenuTables() { return kMainMenus; }
std::span<const MenuRow> GraphShortcutRows() { return kGraphShortcutMenu; }
std::span<const MenuRow> CommandsWithoutItem() { return kCommandsWithoutItem; }

std::span<const MenuRow> TransformRows() {
    // Made on the first call and never changed afterwards. Both parts matter: CommandIndex keeps
    // the addresses of these rows, and the returned span points into the vector, so building it
    // anew or letting it grow would leave them dangling. The lambda that is called at once allows
    // the finished vector to be const.
    static const std::vector<MenuRow> rows = [] {
        std::vector<MenuRow> made;
        // The same handler goes into each row, since RunTransform finds the transform from the
        // command. The row keeps the menuText pointer and not a copy of the text, so that text has
        // to live as long as the rows.
        for (const TransformSpec& t : Transforms()) made.push_back(Item(t.commandId, t.menuText, RunTransform));
        return made;
    }();
    return rows;
}

// BuildMenu returns each menu complete with its sub-menus, and Append hands it over to the bar.
// The items carry MenuItemId's value, for example 16384 for command 32768, so whoever receives a
// click must apply CommandOfMenuItem before calling RunCommand.
wxMenuBar* CreateMainMenuBar() {
    auto* bar = new wxMenuBar;
    for (const MenuTable& menu : MainMenuTables()) bar->Append(BuildMenu(menu.rows), menu.title);
    return bar;
}

// Each call builds a new menu, and the caller has to delete it, because wx does not take over a
// menu it pops up. The check items start without marks: AppendItem applies enable rules only, and
// the marks come from UpdateCommandItem.
wxMenu* CreateGraphShortcutMenu() { return BuildMenu(GraphShortcutRows()); }
