// Where "Move To and/or Mark a Specified Point" clicks: the plot point of a time or a reading of a
// channel in the time views, and of a channel-1 or channel-2 reading in the X-Y views.
#pragma once

#include <optional>

#include "display/scope_painter.h"
#include "platform/gfx_dc.h"

struct ProgramState;

// The smallest and largest reading of channel 1..6 in the window on screen (0 and 0 when none).
struct VisibleRange {
    float minimum = 0;
    float maximum = 0;
};
VisibleRange VisibleWindowRange(const ProgramState& state, int channel, const ScopeData& data);

// The X-Y views' axis windows of channels 1 and 2 (centre plus or minus eight divisions) into
// g_ChannelVisibleMin and g_ChannelVisibleMax.
void ComputeXYVisibleRanges(ProgramState& state);

// The point of channel 1..4 at a time (byReading false) or where its reading first reaches the value in
// the window, left to right. None when the time lies beyond the recorded samples, no sample reaches the reading, the reading lies outside
// the axis, the axes have no extent, or the point is off the plot.
std::optional<gfx::Point> TimeViewPoint(const ProgramState& state, int channel, bool byReading, double value,
                                        const ScopeData& data);

// The point of an X-Y view (21 or 22) where channel 1 (choice 0) or channel 2 (choice 1) first reaches
// the value among the plotted samples, with the other channel read at the same sample.
std::optional<gfx::Point> XYViewPoint(ProgramState& state, int choice, double value, const ScopeData& data);
