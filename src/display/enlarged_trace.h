// The enlarged X-Y figure drawn over the view after an enlargement, with a cross at its centre.
#pragma once

#include "analysis/channel_transformations.h"
#include "platform/gfx_dc.h"

struct ProgramState;

// Draws on dc inside g_PlotRect with pen; both axes show 16 amp/div steps of their channel.
void DrawEnlargedXYTrace(const ProgramState& state, gfx::Dc& dc, const EnlargedTrace& trace, const gfx::Pen& pen);
