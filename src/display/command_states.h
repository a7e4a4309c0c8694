// The check and enable rules of the menu items (main menu and the graph's right-click menu): each reads
// the one piece of state that its command writes. The menu rows (src/shell/menu_tables.cpp) name them.
#pragma once

#include "state/globals_acquisition.h"
#include "state/globals_display.h"
#include "state/globals_file_state.h"
#include "state/globals_logger_services.h"
#include "state/program_state.h"

// What the rules read of the document.
struct DocumentCommandFlags {
    bool openWithSettings = false;
    bool saveWithSettings = false;
};

using CommandRule = bool (*)(const DocumentCommandFlags& document);

namespace command_rules {

using D = const DocumentCommandFlags&;

template <int Mode>
bool ShowsMode(D) {
    return Program().display.displayMode == Mode;
}
template <int InputType>
bool InputIs(D) {
    return Program().acquisition.inputType == InputType;
}
template <int Level>
bool HumRemovalIs(D) {
    return Program().files.humFilterLevel == Level;
}
// Channel 1 to 3.
template <int Channel>
bool Smoothing(D) {
    return Program().acquisition.channelSmoothing[Channel - 1] != 0;
}
template <int Channel>
bool ZeroArmed(D) {
    return Program().loggerServices.zeroArmed[Channel - 1] != 0;
}

bool Never(D);
// Mode 12 is also the logic scope, which has an item of its own.
bool ShowsThreeStrips(D);
bool ShowsLogicScope(D);
bool ShowsDigitalMeters(D);  // both variants' meter modes
bool ShowsMultiScope(D);
bool UsbLoggerInput(D);      // "qLinker KSL/mini..."
bool QlinkerOnSoundcard(D);  // "qLinker ...", the sensor box on the soundcard
bool WaveformGenerator(D);
bool HeatLines(D);
bool ZoomInTool(D);
bool ZoomOutTool(D);
bool GraphCoordinates(D);
bool Equalization(D);
bool CoolingAlignment(D);
bool EnergyGraphs(D);
bool KinematicsGraph(D);
bool PhotogateTiming(D);
bool AutoStatistics(D);
bool Grid(D);
bool SeparateTimeBase(D);
bool GainControlShown(D);
bool AutoDisplayMultiScope(D);
bool AutoDisplayDigitalMeters(D);
bool OpenWithSettings(D document);
bool SaveWithSettings(D document);
bool SaveAllSoundcard(D);
bool NonLinearInterpolation(D);
bool LinearInterpolation(D);
bool Mono(D);
bool Stereo(D);
bool EcgNoiseRemoval(D);
bool StandardPen(D);
bool ThickPen(D);
bool RefreshHigh(D);
bool RefreshLow(D);
bool FadeInOut(D);

}  // namespace command_rules
