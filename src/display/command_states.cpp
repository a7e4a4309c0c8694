/*
 * Answers yes-or-no questions about the program for the menus. The functions share one signature,
 * so that a menu row can hold any of them as a CommandRule pointer. They take the state as const
 * and keep nothing themselves, so they can be asked in any order and as often as needed. Only the
 * two settings rules look at the document flags; the others leave that parameter unnamed.
 */
#include "display/command_states.h"

#include "state/buffer_cycle_state.h"
#include "state/gain_tuning_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/tool_state.h"

namespace command_rules {

namespace {}  // namespace

// Both parameters are there only to fit the CommandRule signature.
bool Never(S, D) { return false; }
// The logic scope flag decides between this rule and the next, so the two never hold together.
bool ShowsThreeStrips(S state, D) {
    return state.display.displayMode == DisplayMode::ThreeSeparate && state.painters.logicScopeOn == 0;
}
// Tests the flag alone, whatever the display mode.
bool ShowsLogicScope(S state, D) { return state.painters.logicScopeOn != 0; }
bool ShowsDigitalMeters(S state, D) {
    return state.display.displayMode == DisplayMode::DigitalMeters ||
           state.display.displayMode == DisplayMode::LoggerDigitalMeters;
}
bool ShowsMultiScope(S state, D) {
    return state.display.displayMode == DisplayMode::MultiScope ||
           state.display.displayMode == DisplayMode::LoggerMultiScope;
}
// For a USB-logger input, usbInput makes exactly one of this rule and the next true; for any other
// input both are false.
bool UsbLoggerInput(S state, D) {
    return state.acquisition.inputType == InputType::UsbLogger && state.acquisition.usbInput != 0;
}
bool QlinkerOnSoundcard(S state, D) {
    return state.acquisition.inputType == InputType::UsbLogger && state.acquisition.usbInput == 0;
}
bool WaveformGenerator(S state, D) { return state.acquisition.waveformMode != 0; }
bool HeatLines(S state, D) { return state.interaction.mouseState.heatLinesOn != 0; }
bool ZoomInTool(S state, D) { return state.interaction.mouseState.zoomInTool != 0; }
bool ZoomOutTool(S state, D) { return state.interaction.mouseState.zoomOutTool != 0; }
bool GraphCoordinates(S state, D) { return state.interaction.mouseState.showCoordinates != 0; }
bool Equalization(S state, D) { return state.bufferCycle.equalizationOn != 0; }
bool CoolingAlignment(S state, D) { return state.tools.coolingAlignmentOn != 0; }
bool EnergyGraphs(S state, D) { return state.tools.energyGraphMode != 0; }
// Unlike the flags around it, this mode counts as on only above zero; a negative value is off.
bool KinematicsGraph(S state, D) { return state.tools.kinematicsGraphMode > 0; }
bool PhotogateTiming(S state, D) { return state.bufferCycle.photogateTiming != 0; }
bool AutoStatistics(S state, D) { return state.painters.autoStatistics != 0; }
bool Grid(S state, D) { return state.painters.showGrid != 0; }
bool SeparateTimeBase(S state, D) { return state.painters.separateTimeBase != 0; }
bool GainControlShown(S state, D) { return state.gainTuning.gainControlShown != 0; }
// One selector serves both automatic display rules: 0 means the multi-scope and any other value
// the meters, so exactly one holds.
bool AutoDisplayMultiScope(S state, D) { return state.interaction.autoDisplaySelect == 0; }
bool AutoDisplayDigitalMeters(S state, D) { return state.interaction.autoDisplaySelect != 0; }
// These two answers come from the document passed in, so they can differ between documents under
// the same program state.
bool OpenWithSettings(S, D document) { return document.openWithSettings; }
bool SaveWithSettings(S, D document) { return document.saveWithSettings; }
bool SaveAllSoundcard(S state, D) { return state.files.saveAllSoundcard != 0; }
// The two interpolation rules read one flag in opposite senses, so one of them is true at any
// time. Mono and stereo, the two pens and the two refresh rates work the same way; a change to one
// rule of a pair needs the same change in its partner.
bool NonLinearInterpolation(S state, D) { return state.painters.nonLinearInterpolation != 0; }
bool LinearInterpolation(S state, D) { return state.painters.nonLinearInterpolation == 0; }
bool Mono(S state, D) { return state.files.monoFlag != 0; }
bool Stereo(S state, D) { return state.files.monoFlag == 0; }
bool EcgNoiseRemoval(S state, D) { return state.bufferCycle.ecgNoiseRemoval != 0; }
bool StandardPen(S state, D) { return state.painters.thickTraces == 0; }
bool ThickPen(S state, D) { return state.painters.thickTraces != 0; }
bool RefreshHigh(S state, D) { return state.files.refreshHigh != 0; }
bool RefreshLow(S state, D) { return state.files.refreshHigh == 0; }
// The single flag fadeOut answers for the whole item.
bool FadeInOut(S state, D) { return state.files.fadeOut != 0; }

}  // namespace command_rules
