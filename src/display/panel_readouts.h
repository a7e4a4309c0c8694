// The control panel's three read-outs: each channel's reading with its sensor's decimals, in the
// channel's colour.
#pragma once

#include <array>
#include <string>

#include "state/display_state.h"

struct ProgramState;

struct PanelReadout {
    std::string text;
    ColorRef colour = 0;
};

// Channels 1 to 3 from g_ChannelReading, g_ChannelSensor, g_SensorDecimals and g_ScopeColors.
std::array<PanelReadout, 3> PanelReadouts(const ProgramState& state);
// A value with `decimals` fixed decimals (0: no point).
std::string FormatReadout(double value, int decimals);
