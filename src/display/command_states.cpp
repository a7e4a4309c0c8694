#include "display/command_states.h"

#include "state/globals_acquisition.h"
#include "state/globals_buffer_cycle.h"
#include "state/globals_display.h"
#include "state/globals_file_state.h"
#include "state/globals_gain_tuning.h"
#include "state/globals_logger_services.h"
#include "state/globals_mouse.h"
#include "state/globals_painters.h"
#include "state/globals_tools.h"

namespace {

CommandState Checked(bool on) { return CommandState{on, std::nullopt}; }

bool UsbInputMode() { return g_LoggerFlags[14] != 0; }

}  // namespace

std::optional<CommandState> CommandStateOf(int command, const DocumentCommandFlags& document) {
    switch (command) {
        case 32814: return Checked(g_WaveformMode != 0);
        // The Scope menu's views.
        case 32781: return Checked(g_DisplayMode == 2);
        case 32782: return Checked(g_DisplayMode == 3);
        case 32941: return Checked(g_DisplayMode == 4);
        case 33236: return Checked(g_DisplayMode == 51);
        case 32775: return Checked(g_DisplayMode == 1);
        case 32791: return Checked(g_DisplayMode == 10);
        case 33266: return Checked(g_DisplayMode == 64);
        case 33187: return Checked(g_DisplayMode == 21);
        case 32993: return Checked(g_DisplayMode == 22);
        case 32939: return Checked(g_DisplayMode == 11);
        // Mode 12 is also the logic scope, which has an item of its own.
        case 32942: return Checked(g_DisplayMode == 12 && g_LogicScopeOn == 0);
        case 33337: return Checked(g_DisplayMode == 56);
        case 33105: return Checked(g_DisplayMode == 31 || g_DisplayMode == 33);
        case 33023: return Checked(g_DisplayMode == 30 || g_DisplayMode == 32);
        case 33267: return Checked(g_DisplayMode == 65);
        case 33263: return Checked(g_DisplayMode == 5);
        case 33264: return Checked(g_DisplayMode == 6);
        case 33265: return Checked(g_DisplayMode == 7);
        case 33194: return Checked(g_LogicScopeOn != 0);
        // Sensor.
        case 32824: return Checked(g_InputType == 0);
        case 32823: return Checked(g_InputType == 1);
        case 33134: return Checked(g_InputType == 4);
        case 32912: return Checked(g_InputType == 10);
        case 32917: return Checked(g_InputType == 11);
        case 33234: return Checked(g_InputType == 30 && UsbInputMode());
        case 33070: return CommandState{g_InputType == 30 && !UsbInputMode(), false};
        // Data Analysis and Tools.
        case 33186: return Checked(g_MouseState.heatLinesOn != 0);
        case 33073: return Checked(g_MouseState.zoomInTool != 0);
        case 33080: return Checked(g_MouseState.zoomOutTool != 0);
        case 33120: return Checked(g_EqualizationOn != 0);
        case 33127: return Checked(g_CoolingAlignmentOn != 0);
        case 33191: return Checked(g_EnergyGraphMode != 0);
        case 33188: return Checked(g_KinematicsGraphMode > 0);
        case 33253: return Checked(g_PhotogateTiming != 0);
        case 32778: return Checked(g_ZeroArmed[0] != 0);
        case 33084: return Checked(g_ZeroArmed[1] != 0);
        case 33085: return Checked(g_ZeroArmed[2] != 0);
        // Options.
        case 32783: return Checked(g_AutoStatistics != 0);
        case 32777: return Checked(g_ShowGrid != 0);
        case 33121: return Checked(g_SeparateTimeBase != 0);
        case 32916: return Checked(g_GainControlShown != 0);
        case 33108: return Checked(g_AutoDisplaySelect == 0);
        case 33109: return Checked(g_AutoDisplaySelect != 0);
        case 32864: return Checked(document.openWithSettings);
        case 32865: return Checked(document.saveWithSettings);
        case 33102: return Checked(g_SaveAllSoundcard != 0);
        case 32910: return Checked(g_HumFilterLevel == 0);
        case 32909: return Checked(g_HumFilterLevel == 1);
        case 32907: return Checked(g_HumFilterLevel == 2);
        case 32908: return Checked(g_HumFilterLevel == 3);
        case 32821: return Checked(g_NonLinearInterpolation != 0);
        case 32822: return Checked(g_NonLinearInterpolation == 0);
        case 32820: return Checked(g_MonoFlag == 0);
        case 32819: return Checked(g_MonoFlag != 0);
        case 33323: return Checked(g_EcgNoiseRemoval != 0);
        case 32861: return Checked(g_ThickTraces == 0);
        case 32862: return Checked(g_ThickTraces != 0);
        case 33140: return Checked(g_RefreshHigh != 0);
        case 33141: return Checked(g_RefreshHigh == 0);
        case 33100: return Checked(g_ChannelSmoothing[0] != 0);
        case 33101: return Checked(g_ChannelSmoothing[1] != 0);
        case 33104: return Checked(g_ChannelSmoothing[2] != 0);
        case 32866: return Checked(g_FadeOut != 0);
        case 33365: return Checked(g_MouseState.showCoordinates != 0);
        default: return std::nullopt;
    }
}

bool HasCommandStateRule(int command) { return CommandStateOf(command, DocumentCommandFlags{}).has_value(); }
