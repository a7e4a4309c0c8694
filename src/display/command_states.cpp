#include "display/command_states.h"

#include "state/globals_buffer_cycle.h"
#include "state/globals_gain_tuning.h"
#include "state/globals_mouse.h"
#include "state/globals_painters.h"
#include "state/globals_tools.h"

namespace command_rules {

namespace {

bool UsbInputMode() { return g_LoggerFlags[14] != 0; }

}  // namespace

bool Never(D) { return false; }
bool ShowsThreeStrips(D) { return g_DisplayMode == 12 && g_LogicScopeOn == 0; }
bool ShowsLogicScope(D) { return g_LogicScopeOn != 0; }
bool ShowsDigitalMeters(D) { return g_DisplayMode == 31 || g_DisplayMode == 33; }
bool ShowsMultiScope(D) { return g_DisplayMode == 30 || g_DisplayMode == 32; }
bool UsbLoggerInput(D) { return g_InputType == 30 && UsbInputMode(); }
bool QlinkerOnSoundcard(D) { return g_InputType == 30 && !UsbInputMode(); }
bool WaveformGenerator(D) { return g_WaveformMode != 0; }
bool HeatLines(D) { return g_MouseState.heatLinesOn != 0; }
bool ZoomInTool(D) { return g_MouseState.zoomInTool != 0; }
bool ZoomOutTool(D) { return g_MouseState.zoomOutTool != 0; }
bool GraphCoordinates(D) { return g_MouseState.showCoordinates != 0; }
bool Equalization(D) { return g_EqualizationOn != 0; }
bool CoolingAlignment(D) { return g_CoolingAlignmentOn != 0; }
bool EnergyGraphs(D) { return g_EnergyGraphMode != 0; }
bool KinematicsGraph(D) { return g_KinematicsGraphMode > 0; }
bool PhotogateTiming(D) { return g_PhotogateTiming != 0; }
bool AutoStatistics(D) { return g_AutoStatistics != 0; }
bool Grid(D) { return g_ShowGrid != 0; }
bool SeparateTimeBase(D) { return g_SeparateTimeBase != 0; }
bool GainControlShown(D) { return g_GainControlShown != 0; }
bool AutoDisplayMultiScope(D) { return g_AutoDisplaySelect == 0; }
bool AutoDisplayDigitalMeters(D) { return g_AutoDisplaySelect != 0; }
bool OpenWithSettings(D document) { return document.openWithSettings; }
bool SaveWithSettings(D document) { return document.saveWithSettings; }
bool SaveAllSoundcard(D) { return g_SaveAllSoundcard != 0; }
bool NonLinearInterpolation(D) { return g_NonLinearInterpolation != 0; }
bool LinearInterpolation(D) { return g_NonLinearInterpolation == 0; }
bool Mono(D) { return g_MonoFlag != 0; }
bool Stereo(D) { return g_MonoFlag == 0; }
bool EcgNoiseRemoval(D) { return g_EcgNoiseRemoval != 0; }
bool StandardPen(D) { return g_ThickTraces == 0; }
bool ThickPen(D) { return g_ThickTraces != 0; }
bool RefreshHigh(D) { return g_RefreshHigh != 0; }
bool RefreshLow(D) { return g_RefreshHigh == 0; }
bool FadeInOut(D) { return g_FadeOut != 0; }

}  // namespace command_rules
