// Screen-dependent font heights and the plot geometry of the view, as pure functions.
#pragma once

#include <array>

#include "state/display_state.h"

// The thirteen font heights (fonts 1 to 13, in pixels) for a screen of the given width.
std::array<int, 13> ScreenFontHeights(int screenWidth);

struct ViewGeometry {
    DrawingArea area;
    PlotRect plot;
};

// The drawing area right of the control column and the plot inside it (margins of 15 % each way;
// the width a multiple of 20, the height a multiple of 16).
ViewGeometry ComputeViewGeometry(int clientWidth, int clientHeight, int columnWidth, int menuHeight);
