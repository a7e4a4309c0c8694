// What the view keeps of the settings that data files, Open Special and the quick settings give it, and of
// its file dialogs and animated buttons. The view owns one of each; the file and quick-settings code reach
// them through their hosts.
#pragma once

#include <array>
#include <string>

#include "state/control_panel_option.h"
#include "state/mixer_copy.h"

// The settings a data file or a quick setting carries into the view and the flags its loading leaves.
// Replaces g_SavedXScope, g_AutoStop, g_MeasurementMarks, g_HarmonicsGenerator,
// g_GeneratorThirdMode, g_LoggerDataMode, g_LoggerDataOtherChannel, g_LoggerHighestChannel, g_InfoReplyPending,
// g_ReadoutRefreshCounter, g_ScaleRedraw, g_SerialBoxPresent, g_TwoDecimals, g_GeneratorChannel, g_SincInt,
// g_ProcessedViewMode, g_MixerSettingsCopy.
struct LoadedViewSettings {
    int generatorChannel = 0;            // "nChannel": the generator channel the controls show
    int sincInt = 0;                     // "SINC_INT"
    std::array<float, 3> savedXScope{};  // copies used to restore the scope settings
    int autoStop = 0;                    // stop at the end of the monitor duration
    std::array<int, 2> measurementMarks{};
    int harmonicsGenerator = 0;
    int generatorThirdMode = 0;
    int loggerDataMode = 0;
    int loggerDataOtherChannel = 0;
    int loggerHighestChannel = 0;
    int infoReplyPending = 0;  // the next logger information reply applies the set-up
    int readoutRefreshCounter = 0;
    int scaleRedraw = 0;
    int serialBoxPresent = 0;
    std::array<int, 5> twoDecimals{};   // channels 1 to 5 show their values with two decimals
    int processedViewMode = 0;          // the graph's processed-view mode, from file to file
    MixerSnapshot mixerSettingsCopy{};  // the soundcard mixer's settings a data file carries
    bool operator==(const LoadedViewSettings&) const = default;
};

// The function calculator's equations for CH4 to CH6, whether it has stored results and whether
// zt_calc.dat holds them. Replaces g_CalcArchiveSaved, g_CalcEquations, g_CalculatorOn.
struct CalculatorState {
    int calcArchiveSaved = 0;
    std::array<std::string, 3> calcEquations{};  // CH4, CH5, CH6
    int calculatorOn = 0;
    bool operator==(const CalculatorState&) const = default;
};

// The own sensor code the thermometer conversion found first; it serves every later one of the run.
// Replaces g_ThermometerSensorCode, g_ThermometerCodeFound.
struct ThermometerCodeMemory {
    int thermometerSensorCode = 0;
    int thermometerCodeFound = 0;
};

// The folders the Open and Save As dialogs remember, and their first-use flags.
// Replaces g_LastOpenFolder, g_LastSaveFolder, g_OpenDialogFirstUse, g_SaveDialogFirstUse.
struct FileDialogMemory {
    std::string lastOpenFolder{};
    std::string lastSaveFolder{};
    int openDialogFirstUse = 0;
    int saveDialogFirstUse = 0;
};

// The values the prepared set-ups reset. Replaces g_EqualizationSums, g_DropCounterKeepSetup,
// g_PrevToneFrequency.
struct QuickSettingsRunState {
    std::array<double, 3> equalizationSums{};  // accumulators of a sensors-equalization run
    // While 1, the drop-counter set-up keeps the display mode and does not re-run the sensor-box section.
    int dropCounterKeepSetup = 0;
    std::array<float, 3> prevToneFrequency{};  // unsmoothed tone frequency of the last block, channels 1-3
};

// The form's two big animated buttons, SCOPE and GENERO. Replaces g_AnimatedButtons, g_ShowCtrlPanel.
struct ButtonState {
    int animatedButtons = 1;                    // the SCOPE and GENERO buttons are shown as animations
    int showCtrlPanel = ShowCtrlPanelAtLoad();  // the control panel is wanted beside the form (off as delivered)
};

// What "Open Special..." leaves for the rest of the view: which channels it placed and how long each graph's
// recording was. Replaces g_OpenSpecialData, g_OpenSpecialSampleCount.
struct OpenSpecialState {
    // Set when channels were placed by Open Special: their names then come from the opened files.
    int openSpecialData = 0;
    // The samples per channel that the file of each graph 1-4 held.
    std::array<int, 4> openSpecialSampleCount{};
};
