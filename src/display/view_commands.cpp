#include "display/view_commands.h"

#include <algorithm>
#include <array>

#include "analysis/analysis_mode.h"
#include "state/globals_acquisition.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_mouse.h"
#include "state/globals_painters.h"

namespace {

using R = ActiveChannelRule;

// clang-format off
constexpr std::array<ViewCommandRow, 12> kRows{{
    // command text                                 shortcut text                        mode  logger channel            fit    scale  reset  select clear
    {32781, "View Channel 1 Only",                  "View Channel 1 Only",                 2,   2, R::Channel1,            true,  true,  true,  false, false},
    {32782, "View Channel 2 Only",                  "View Channel 2 Only",                 3,   3, R::Channel2,            true,  true,  true,  false, false},
    {32941, "View Channel 3 Only",                  "View Channel 3 Only",                 4,   4, R::Channel3,            false, true,  true,  false, false},
    {32775, "View Channel 1 && 2 (Overlap)",        "View Channel 1 && 2 (Overlap)",       1,   1, R::Channel1WhenChannel3, true, true,  true,  false, false},
    {32791, "View Channel 1 && 2 (Separate)",       "View Channel 1 && 2 (Separate)",     10,  10, R::Keep,                true,  true,  true,  false, false},
    {33187, "View Channel 1 vs Channel 2",          "View Channel 1 vs Channel 2",        21,  21, R::Keep,                true,  false, true,  false, false},
    {32993, "View Channel 2 vs Channel 1",          "View Channel 2 vs Channel 1",        22,  22, R::Keep,                true,  false, true,  false, false},
    {32939, "View first 3 Channels (Overlap)",      "View all 3 Channels (Overlap)",      11,  11, R::Keep,                true,  false, true,  false, false},
    {32942, "View first 3 Channels (Separate)",     "View all 3 Channels (Separate)",     12,  12, R::Keep,                true,  false, true,  false, false},
    {33337, "View all 4 Channels (Overlap)",        nullptr,                              56,  56, R::Keep,                true,  false, true,  false, false},
    {33105, "View Digital Meters",                  "View Digital Meters",                31,  33, R::Keep,                true,  false, false, true,  false},
    {33023, "View Multi Scope",                     "View Multi Scope",                   30,  32, R::Keep,                true,  false, false, true,  true},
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

void ClearFitOverlays() {
    if (!(g_ProcessedDataFlags[0] || g_ProcessedDataFlags[1] || g_ProcessedDataFlags[2])) return;
    if (FitResult.equationShown) ClearFitResultLines();
    g_ProcessedDataFlags = {0, 0, 0};
}

bool RunViewCommand(const ViewCommandRow& row, ViewCommandHost& host) {
    if (row.clearsFitResults) ClearFitOverlays();
    if (g_AnalysisMode != 0 && !host.ExitDataAnalysis()) return false;
    g_LogicScopeOn = 0;
    g_DisplayMode = g_LoggerVariant == 5 ? row.loggerMode : row.mode;
    switch (row.channel) {
        case ActiveChannelRule::Keep: break;
        case ActiveChannelRule::Channel1: g_ActiveChannel = 0; break;
        case ActiveChannelRule::Channel2: g_ActiveChannel = 1; break;
        case ActiveChannelRule::Channel3: g_ActiveChannel = 2; break;
        case ActiveChannelRule::Channel1WhenChannel3:
            if (g_ActiveChannel == 2) g_ActiveChannel = 0;
            break;
    }
    if (row.scaleControls) {
        host.UpdateScaleControls(g_DisplayMode);
        host.SyncChannelRadios();
    }
    if (row.measurementReset) ResetMeasurementState();
    if (row.dropsSelection) g_MouseState.selectionSet = 0;
    if (row.clearsPlot) host.ClearPlotArea();
    host.Repaint();
    return true;
}
