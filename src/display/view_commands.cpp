#include "display/view_commands.h"

#include <algorithm>
#include <array>

#include "analysis/analysis_mode.h"
#include "state/command_ids.h"
#include "state/globals_acquisition.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_mouse.h"
#include "state/globals_painters.h"
#include "state/program_state.h"

namespace {

using R = ActiveChannelRule;

// clang-format off
constexpr std::array<ViewCommandRow, 12> kRows{{
    // command                          mode logger channel                fit    scale  reset  select clear
    {ID_VIEW_CHANNEL1_ONLY,             2,   2, R::Channel1,             true,  true,  true,  false, false},
    {ID_VIEW_CHANNEL2_ONLY,             3,   3, R::Channel2,             true,  true,  true,  false, false},
    {ID_VIEW_CHANNEL3_ONLY,             4,   4, R::Channel3,             false, true,  true,  false, false},
    {ID_VIEW_CHANNEL1_AND_2_OVERLAP,    1,   1, R::Channel1WhenChannel3, true,  true,  true,  false, false},
    {ID_VIEW_CHANNEL1_AND_2_SEPARATE,  10,  10, R::Keep,                 true,  true,  true,  false, false},
    {ID_VIEW_CHANNEL1_VS_2,            21,  21, R::Keep,                 true,  false, true,  false, false},
    {ID_VIEW_CHANNEL2_VS_1,            22,  22, R::Keep,                 true,  false, true,  false, false},
    {ID_VIEW_3_CHANNELS_OVERLAP,       11,  11, R::Keep,                 true,  false, true,  false, false},
    {ID_VIEW_3_CHANNELS_SEPARATE,      12,  12, R::Keep,                 true,  false, true,  false, false},
    {ID_VIEW_4_CHANNELS_OVERLAP,       56,  56, R::Keep,                 true,  false, true,  false, false},
    {ID_VIEW_DIGITAL_METERS,           31,  33, R::Keep,                 true,  false, false, true,  false},
    {ID_VIEW_MULTI_SCOPE,              30,  32, R::Keep,                 true,  false, false, true,  true},
}};
// clang-format on

}  // namespace

std::span<const ViewCommandRow> ViewCommandRows() { return kRows; }

const ViewCommandRow* FindViewCommand(int command) {
    const auto rows = ViewCommandRows();
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const ViewCommandRow& r) { return r.command == command; });
    return found == rows.end() ? nullptr : &*found;
}

void ClearFitOverlays(ProgramState& state) {
    if (!(state.document.processedDataFlags[0] || state.document.processedDataFlags[1] ||
          state.document.processedDataFlags[2]))
        return;
    if (state.painters.fitResult.equationShown) ClearFitResultLines(state);
    state.document.processedDataFlags = {0, 0, 0};
}

bool RunViewCommand(ProgramState& state, const ViewCommandRow& row, ViewCommandHost& host) {
    if (row.clearsFitResults) ClearFitOverlays(state);
    if (state.acquisition.analysisMode != 0 && !host.ExitDataAnalysis()) return false;
    state.painters.logicScopeOn = 0;
    state.display.displayMode = state.acquisition.loggerVariant == 5 ? row.loggerMode : row.mode;
    switch (row.channel) {
        case ActiveChannelRule::Keep: break;
        case ActiveChannelRule::Channel1: state.display.activeChannel = 0; break;
        case ActiveChannelRule::Channel2: state.display.activeChannel = 1; break;
        case ActiveChannelRule::Channel3: state.display.activeChannel = 2; break;
        case ActiveChannelRule::Channel1WhenChannel3:
            if (state.display.activeChannel == 2) state.display.activeChannel = 0;
            break;
    }
    if (row.scaleControls) {
        host.UpdateScaleControls();
        host.SyncChannelRadios();
    }
    if (row.measurementReset) ResetMeasurementState(state.interaction.mouseState);
    if (row.dropsSelection) state.interaction.mouseState.selectionSet = 0;
    if (row.clearsPlot) host.ClearPlotArea();
    host.Repaint();
    return true;
}
