#include "display/command_states.h"

#include "state/globals_buffer_cycle.h"
#include "state/globals_gain_tuning.h"
#include "state/globals_mouse.h"
#include "state/globals_painters.h"
#include "state/globals_tools.h"
#include "state/program_state.h"

namespace command_rules {

namespace {

bool UsbInputMode() { return g_LoggerFlags[14] != 0; }

}  // namespace

bool Never(D) { return false; }
bool ShowsThreeStrips(D) { return Program().display.displayMode == 12 && Program().painters.logicScopeOn == 0; }
bool ShowsLogicScope(D) { return Program().painters.logicScopeOn != 0; }
bool ShowsDigitalMeters(D) { return Program().display.displayMode == 31 || Program().display.displayMode == 33; }
bool ShowsMultiScope(D) { return Program().display.displayMode == 30 || Program().display.displayMode == 32; }
bool UsbLoggerInput(D) { return Program().acquisition.inputType == 30 && UsbInputMode(); }
bool QlinkerOnSoundcard(D) { return Program().acquisition.inputType == 30 && !UsbInputMode(); }
bool WaveformGenerator(D) { return Program().acquisition.waveformMode != 0; }
bool HeatLines(D) { return Program().interaction.mouseState.heatLinesOn != 0; }
bool ZoomInTool(D) { return Program().interaction.mouseState.zoomInTool != 0; }
bool ZoomOutTool(D) { return Program().interaction.mouseState.zoomOutTool != 0; }
bool GraphCoordinates(D) { return Program().interaction.mouseState.showCoordinates != 0; }
bool Equalization(D) { return Program().bufferCycle.equalizationOn != 0; }
bool CoolingAlignment(D) { return Program().tools.coolingAlignmentOn != 0; }
bool EnergyGraphs(D) { return Program().tools.energyGraphMode != 0; }
bool KinematicsGraph(D) { return Program().tools.kinematicsGraphMode > 0; }
bool PhotogateTiming(D) { return Program().bufferCycle.photogateTiming != 0; }
bool AutoStatistics(D) { return Program().painters.autoStatistics != 0; }
bool Grid(D) { return Program().painters.showGrid != 0; }
bool SeparateTimeBase(D) { return Program().painters.separateTimeBase != 0; }
bool GainControlShown(D) { return Program().gainTuning.gainControlShown != 0; }
bool AutoDisplayMultiScope(D) { return Program().interaction.autoDisplaySelect == 0; }
bool AutoDisplayDigitalMeters(D) { return Program().interaction.autoDisplaySelect != 0; }
bool OpenWithSettings(D document) { return document.openWithSettings; }
bool SaveWithSettings(D document) { return document.saveWithSettings; }
bool SaveAllSoundcard(D) { return Program().files.saveAllSoundcard != 0; }
bool NonLinearInterpolation(D) { return Program().painters.nonLinearInterpolation != 0; }
bool LinearInterpolation(D) { return Program().painters.nonLinearInterpolation == 0; }
bool Mono(D) { return Program().files.monoFlag != 0; }
bool Stereo(D) { return Program().files.monoFlag == 0; }
bool EcgNoiseRemoval(D) { return Program().bufferCycle.ecgNoiseRemoval != 0; }
bool StandardPen(D) { return Program().painters.thickTraces == 0; }
bool ThickPen(D) { return Program().painters.thickTraces != 0; }
bool RefreshHigh(D) { return Program().files.refreshHigh != 0; }
bool RefreshLow(D) { return Program().files.refreshHigh == 0; }
bool FadeInOut(D) { return Program().files.fadeOut != 0; }

}  // namespace command_rules
