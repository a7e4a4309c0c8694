/*
 * Turns a view menu command into a change of display state, driven by a constant table with one
 * row per command. A caller looks up the row with FindViewCommand and passes it to RunViewCommand,
 * which applies the row's mode, channel rule and flags to the shared ProgramState. Work on the
 * window itself goes through the ViewCommandHost, which can also stop the command by refusing to
 * leave data analysis. The repaint comes last, so it sees the finished state.
 */
#include "display/view_commands.h"

#include <algorithm>
#include <array>

#include "analysis/analysis_mode.h"
#include "state/command_ids.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/program_state.h"

namespace {

using R = ActiveChannelRule;
using D = DisplayMode;

// clang-format off
constexpr std::array<ViewCommandRow, 12> kRows{{
    // command                        mode                    logger mode             channel                  fit    scale  reset  select clear
    {ID_VIEW_CHANNEL1_ONLY,           D::Channel1,            D::Channel1,            R::Channel1,             true,  true,  true,  false, false},
    {ID_VIEW_CHANNEL2_ONLY,           D::Channel2,            D::Channel2,            R::Channel2,             true,  true,  true,  false, false},
    {ID_VIEW_CHANNEL3_ONLY,           D::Channel3,            D::Channel3,            R::Channel3,             false, true,  true,  false, false},
    {ID_VIEW_CHANNEL1_AND_2_OVERLAP,  D::DualOverlap,         D::DualOverlap,         R::Channel1WhenChannel3, true,  true,  true,  false, false},
    {ID_VIEW_CHANNEL1_AND_2_SEPARATE, D::DualSeparate,        D::DualSeparate,        R::Keep,                 true,  true,  true,  false, false},
    {ID_VIEW_CHANNEL1_VS_2,           D::Channel1VsChannel2,  D::Channel1VsChannel2,  R::Keep,                 true,  false, true,  false, false},
    {ID_VIEW_CHANNEL2_VS_1,           D::Channel2VsChannel1,  D::Channel2VsChannel1,  R::Keep,                 true,  false, true,  false, false},
    {ID_VIEW_3_CHANNELS_OVERLAP,      D::ThreeOverlap,        D::ThreeOverlap,        R::Keep,                 true,  false, true,  false, false},
    {ID_VIEW_3_CHANNELS_SEPARATE,     D::ThreeSeparate,       D::ThreeSeparate,       R::Keep,                 true,  false, true,  false, false},
    {ID_VIEW_4_CHANNELS_OVERLAP,      D::FourChannelsOverlap, D::FourChannelsOverlap, R::Keep,                 true,  false, true,  false, false},
    {ID_VIEW_DIGITAL_METERS,          D::DigitalMeters,       D::LoggerDigitalMeters, R::Keep,                 true,  false, false, true,  false},
    {ID_VIEW_MULTI_SCOPE,             D::MultiScope,          D::LoggerMultiScope,    R::Keep,                 true,  false, false, true,  true},
}};
// clang-format on

}  // namespace

// The span refers to a table with static lifetime, so it and pointers into it stay valid for the
// whole run.
std::span<const ViewCommandRow> ViewCommandRows() { return kRows; }

// Returns null for a command without a row; otherwise a pointer into the constant table, which the
// caller does not own.
const ViewCommandRow* FindViewCommand(int command) {
    const auto rows = ViewCommandRows();
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const ViewCommandRow& r) { return r.command == command; });
    return found == rows.end() ? nullptr : &*found;
}

// Does nothing when no fit overlay is on. Otherwise it removes the equation lines if they are
// shown and switches all three overlays off together.
void ClearFitOverlays(ProgramState& state) {
    if (!(state.document.processedDataFlags[0] || state.document.processedDataFlags[1] ||
          state.document.processedDataFlags[2]))
        return;
    if (state.painters.fitResult.equationShown) ClearFitResultLines(state);
    state.document.processedDataFlags = {0, 0, 0};
}

bool RunViewCommand(ProgramState& state, const ViewCommandRow& row, ViewCommandHost& host) {
    // This runs before the analysis check, so the overlays are gone even if the host then refuses.
    if (row.clearsFitResults) ClearFitOverlays(state);
    // A refusal returns before the mode or the active channel is touched, so the old view stays
    // selected.
    if (state.acquisition.analysisMode != 0 && !host.ExitDataAnalysis()) return false;
    state.painters.logicScopeOn = 0;
    // The two mode columns differ only for the digital meters and the multi scope; the other rows
    // give the same mode either way.
    state.display.displayMode = ToDisplayMode(state.acquisition.loggerVariant == 5 ? row.loggerMode : row.mode);
    switch (row.channel) {
        case ActiveChannelRule::Keep: break;
        case ActiveChannelRule::Channel1: state.display.activeChannel = 0; break;
        case ActiveChannelRule::Channel2: state.display.activeChannel = 1; break;
        case ActiveChannelRule::Channel3: state.display.activeChannel = 2; break;
        // activeChannel counts from 0, so 2 is channel 3, which the overlap view of channels 1 and
        // 2 does not show. It falls back to channel 1, while 0 and 1 are kept.
        case ActiveChannelRule::Channel1WhenChannel3:
            if (state.display.activeChannel == 2) state.display.activeChannel = 0;
            break;
    }
    if (row.scaleControls) {
        // The controls are refreshed after mode and channel are set, so the host can read the new
        // values.
        host.UpdateScaleControls();
        host.SyncChannelRadios();
    }
    if (row.measurementReset) ResetMeasurementState(state.interaction.mouseState);
    if (row.dropsSelection) state.interaction.mouseState.selectionSet = 0;
    if (row.clearsPlot) host.ClearPlotArea();
    host.Repaint();
    return true;
}
