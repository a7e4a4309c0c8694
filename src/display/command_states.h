// The check and enable rules of the menu items (main menu and the graph's right-click menu): each reads
// the one piece of state that its command writes. The menu rows (src/shell/menu_tables.cpp) name them.
#pragma once

#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/program_state.h"

// What the rules read of the document.
struct DocumentCommandFlags {
    bool openWithSettings = false;
    bool saveWithSettings = false;
};

using CommandRule = bool (*)(const ProgramState& state, const DocumentCommandFlags& document);

namespace command_rules {

using S = const ProgramState&;
using D = const DocumentCommandFlags&;

template <int Mode>
bool ShowsMode(S state, D) {
    return state.display.displayMode == Mode;
}
template <InputType Type>
bool InputIs(S state, D) {
    return state.acquisition.inputType == Type;
}
template <int Level>
bool HumRemovalIs(S state, D) {
    return state.files.humFilterLevel == Level;
}
// Channel 1 to 3.
template <int Channel>
bool Smoothing(S state, D) {
    return state.acquisition.channelSmoothing[Channel - 1] != 0;
}
template <int Channel>
bool ZeroArmed(S state, D) {
    return state.loggerServices.zeroArmed[Channel - 1] != 0;
}

bool Never(S, D);
// Mode 12 is also the logic scope, which has an item of its own.
bool ShowsThreeStrips(S, D);
bool ShowsLogicScope(S, D);
bool ShowsDigitalMeters(S, D);  // both variants' meter modes
bool ShowsMultiScope(S, D);
bool UsbLoggerInput(S, D);      // "qLinker KSL/mini..."
bool QlinkerOnSoundcard(S, D);  // "qLinker ...", the sensor box on the soundcard
bool WaveformGenerator(S, D);
bool HeatLines(S, D);
bool ZoomInTool(S, D);
bool ZoomOutTool(S, D);
bool GraphCoordinates(S, D);
bool Equalization(S, D);
bool CoolingAlignment(S, D);
bool EnergyGraphs(S, D);
bool KinematicsGraph(S, D);
bool PhotogateTiming(S, D);
bool AutoStatistics(S, D);
bool Grid(S, D);
bool SeparateTimeBase(S, D);
bool GainControlShown(S, D);
bool AutoDisplayMultiScope(S, D);
bool AutoDisplayDigitalMeters(S, D);
bool OpenWithSettings(S, D document);
bool SaveWithSettings(S, D document);
bool SaveAllSoundcard(S, D);
bool NonLinearInterpolation(S, D);
bool LinearInterpolation(S, D);
bool Mono(S, D);
bool Stereo(S, D);
bool EcgNoiseRemoval(S, D);
bool StandardPen(S, D);
bool ThickPen(S, D);
bool RefreshHigh(S, D);
bool RefreshLow(S, D);
bool FadeInOut(S, D);

}  // namespace command_rules
