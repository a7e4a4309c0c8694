// The program's command ids: what a menu item, a key or another part of the program sends. The menus
// and their handlers are rows in src/shell (menu_tables.cpp); the ids stand here, below every floor
// that sends or answers a command, and need no window library.
#pragma once

// The framework's own commands (57600 new, 57601 open, 57604 save as, 57606 print setup, 57607 print,
// 57609 print preview, 57665 exit on the old system) take the window library's stock ids (wxID_NEW and
// the others, checked where the menus are built): its menus take no id above 32767.
enum FrameworkCommandId {
    ID_FILE_OPEN = 5000,
    ID_FILE_NEW = 5002,
    ID_FILE_SAVE_AS = 5004,
    ID_APP_EXIT = 5006,
    ID_FILE_PRINT = 5010,  // 57607, Ctrl+P
    ID_FILE_PRINT_SETUP = 5011,
    ID_FILE_PRINT_PREVIEW = 5013,  // 57609
};

// The framework's help commands (57667 help finder, 57670 help, 57669 context help, 57671 default
// help on the old system). No menu item or key sends them; the frame still answers them.
enum FrameworkHelpCommandId {
    ID_HELP = 5009,
    ID_HELP_FINDER = 5015,
    ID_DEFAULT_HELP = 5016,
    ID_CONTEXT_HELP = 5020,
};

// A command the frame takes and does nothing with.
inline constexpr int ID_EMPTY_COMMAND = 1000;

// The program's own commands of the file and help menus.
enum MainMenuCommandId {
    ID_APP_ABOUT = 32793,
    ID_SAVE_FOR_PRINTING = 33288,
    ID_OPEN_SPECIAL = 33093,
    ID_OPEN_WITH_SETTINGS = 32864,
    ID_SAVE_WITH_SETTINGS = 32865,
    ID_SAVE_WITH_ALL_SOUNDCARD_SETTINGS = 33102,
    ID_ASSIST_NO_SOUND = 32893,
    ID_ASSIST_SOFT_SOUND = 32894,
    ID_ASSIST_NO_WAVEFORM = 32895,
    ID_ASSIST_WEAK_WAVEFORM = 32896,
    ID_ASSIST_EMF_WAVEFORM = 32897,
    ID_ASSIST_CLIPPED_WAVEFORM = 32923,
    ID_ASSIST_NO_SERIAL_PORT = 32924,
    ID_ASSIST_BOX_NOISY = 33087,
    ID_ASSIST_BOX_NO_USB = 33086,
    ID_EXPORT_AS_TEXT_FILE = 33000,
    ID_OPEN_KSL_FILE = 33256,
    ID_IMPORT_REMOTE_LOGGING_FILE = 33235,  // no menu item
    ID_INPUT_SELECT_HELP = 32795,           // no menu item
    ID_ZERO_CHANNEL1 = 32778,               // in a greyed submenu: no menu item here
    ID_NOISE_REMOVAL_ECG = 33323,
    ID_INVERT_SENSOR_READINGS = 33338,
    ID_UPDATE_SENSORS_LIST = 33124,
};

// The sensor set-ups, calibrations and zeroing.
enum SensorCommandId {
    ID_QLINKER = 33070,
    ID_QLINKER_KSL_MINI = 33234,
    ID_CALIBRATION_SENSORS = 33072,
    ID_CALIBRATE_EMF_SENSOR = 32934,
    ID_ZERO = 33254,
    ID_ZERO_CHANNEL2 = 33084,
    ID_ZERO_CHANNEL3 = 33085,
    ID_SENSORS_EQUALIZATION = 33120,
    ID_SENSOR_FILE_LANGUAGE = 33111,
};

// The six input-source commands.
inline constexpr int kCommandSoundSensor = 32824;
inline constexpr int kCommandInducedEmfSensor = 32823;
inline constexpr int kCommandStethoscope = 33134;
inline constexpr int kCommandLineInput = 32912;
inline constexpr int kCommandGeneratorDirect = 32917;
inline constexpr int kCommandSwitchToUsbInput = 33370;

// The generator's and the playback's commands (Options > Advanced), and those without a menu item.
enum GeneratorCommandId {
    ID_HARMONICS_GENERATOR = 32813,
    ID_WAVEFORM_GENERATOR = 32814,
    ID_GENERATOR_THIRD_MODE = 33275,
    ID_RESET_GENERATOR = 32796,
    ID_FADE_IN_OUT = 32866,
    ID_LOUDSPEAKER_MONO = 32819,
    ID_LOUDSPEAKER_STEREO = 32820,
    ID_PLAYBACK = 32833,
    ID_REAPPLY_QLINKER_SETTINGS = 32829,
    ID_REAPPLY_QLINKER_VIEW = 32854,
};

// Measuring on the graph and the display options (Options, Tools and the graph's right-click menu).
enum GraphCommandId {
    ID_CLEAR_MEASUREMENTS = 33259,
    ID_SHOW_GRAPH_COORDINATES = 33365,
    ID_MOVE_TO_MARK_POINT = 33273,
    ID_ZOOM_IN = 33073,
    ID_ZOOM_OUT = 33080,
    ID_COMMENT_ADD_EDIT = 33271,
    ID_COMMENT_SHOW_HIDE = 33272,
    ID_SEPARATE_TIME_BASE = 33121,
    ID_AUTO_DISPLAY_MULTISCOPE = 33108,
    ID_AUTO_DISPLAY_DIGITAL_METERS = 33109,
    ID_PLOT_PEN_STANDARD = 32861,
    ID_PLOT_PEN_THICK = 32862,
    ID_REFRESH_RATE_HIGH = 33140,
    ID_REFRESH_RATE_LOW = 33141,
    ID_INTERPOLATION_LINEAR = 32822,
    ID_INTERPOLATION_NON_LINEAR = 32821,
    // The right-click menu's greyed "Restore Scope Settings"; the id also runs Sound Session 14-2's set-up.
    ID_RESTORE_SCOPE_SETTINGS = 33435,
};

// The soundcard's input settings, gain tuning and mixer commands (32776, 32779, 32780, 32905 and
// 32913 to 32915 have no menu item).
enum GainCommandId {
    ID_GAIN_CONTROL = 32916,
    ID_GAIN_TUNING = 33081,
    ID_VOLUME_CONTROL = 32857,
    ID_HUM_REMOVAL_OFF = 32910,
    ID_HUM_REMOVAL_WEAK = 32909,
    ID_HUM_REMOVAL_NORMAL = 32907,
    ID_HUM_REMOVAL_STRONG = 32908,
    ID_SMOOTH_CHANNEL1 = 33100,
    ID_SMOOTH_CHANNEL2 = 33101,
    ID_SMOOTH_CHANNEL3 = 33104,
    ID_AUTO_GAIN_TUNING = 32905,
    ID_AUTO_GAIN_TUNING_2 = 32913,
    ID_AUTO_GAIN_TUNING_3 = 32914,
    ID_AUTO_GAIN_TUNING_4 = 32915,
    ID_SET_AUX_INPUT_VOLUME = 32776,
    ID_MEASURE_FULL_SCALE_1 = 32779,
    ID_MEASURE_FULL_SCALE_2 = 32780,
};

// The Scope menu's views (main menu and the graph's right-click menu) and its other items.
enum ScopeCommandId {
    ID_VIEW_CHANNEL1_ONLY = 32781,
    ID_VIEW_CHANNEL2_ONLY = 32782,
    ID_VIEW_CHANNEL3_ONLY = 32941,
    ID_VIEW_CHANNEL4_ONLY = 33236,
    ID_VIEW_CHANNEL1_AND_2_OVERLAP = 32775,
    ID_VIEW_CHANNEL1_AND_2_SEPARATE = 32791,
    ID_VIEW_CHANNEL1_VS_2 = 33187,
    ID_VIEW_CHANNEL2_VS_1 = 32993,
    ID_VIEW_3_CHANNELS_OVERLAP = 32939,
    ID_VIEW_3_CHANNELS_SEPARATE = 32942,
    ID_VIEW_4_CHANNELS_OVERLAP = 33337,
    ID_VIEW_DIGITAL_METERS = 33105,
    ID_VIEW_MULTI_SCOPE = 33023,
    ID_EDIT_SCOPE_TITLE = 33193,
    ID_VIEW_LOGIC_SCOPE = 33194,
    ID_LOGIC_SCOPE_THRESHOLD = 33195,  // "Threshold for Logic Scope...": no menu item
    ID_BEST_Y_SCALE = 33128,
    ID_BEST_Y_SCALE_FOR_COMPARISON = 33133,
    ID_GRID = 32777,
    ID_AUTOMATIC_STATISTICS = 32783,
    ID_COLOR_SETTINGS = 33274,
};

// The function calculator, the A and B views and the data tables.
enum AnalysisCommandId {
    ID_FUNCTION_CALCULATOR = 33270,
    ID_SCIENTIFIC_CALCULATOR = 33190,
    ID_INPUT_MY_OWN_DATA = 33066,
    ID_VIEW_DATA_TABLE = 33147,
    ID_VIEW_CHANNEL4_PROCESSED = 33263,
    ID_VIEW_CHANNEL5_PROCESSED = 33264,
    ID_VIEW_CHANNEL6_PROCESSED = 33265,
    ID_VIEW_CHANNELS_A_AND_B_OVERLAP = 33266,
    ID_VIEW_CHANNELS_A_AND_B_SEPARATE = 33267,
    ID_VIEW_CHANNEL_A_VS_B = 33268,
};

// The "&Data Analysis" menu's commands that change the processed channel or the view of it.
inline constexpr int kCommandDifferentiation = 33043;
inline constexpr int kCommandDifferentiationSlowVaryingRate = 33255;
inline constexpr int kCommandDifferentiationBouncingMotion = 33372;
inline constexpr int kCommandIntegration = 33044;
inline constexpr int kCommandStatistics = 33074;
inline constexpr int kCommandInstantaneousFrequency = 33369;
inline constexpr int kCommandExitDataAnalysis = 33071;
inline constexpr int kCommandOriginalAndProcessedOverlap = 33089;
inline constexpr int kCommandOriginalAndProcessedSeparate = 33090;
inline constexpr int kCommandOriginalDataOnly = 33091;
inline constexpr int kCommandProcessedDataOnly = 33092;
inline constexpr int kCommandLinearTransformation = 33064;
inline constexpr int kCommandDataTransformation = 33122;
inline constexpr int kCommandReorientateGraph = 33232;
inline constexpr int kCommandEnlargement = 33192;
inline constexpr int kCommandLinearRegression = 33078;
inline constexpr int kCommandFitPolynomial = 33315;
inline constexpr int kCommandFitInversePolynomial = 33316;
inline constexpr int kCommandFitInversePower = 33317;
inline constexpr int kCommandFitPowerTerm = 33339;
inline constexpr int kCommandFitExponential = 33318;
inline constexpr int kCommandFitExponentialPlusC = 33319;
inline constexpr int kCommandFitExponentialRise = 33320;
inline constexpr int kCommandFitSine = 33321;

// The science tools (Tools, and "Graphs for Heat of Neutralization" under Data Analysis).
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
