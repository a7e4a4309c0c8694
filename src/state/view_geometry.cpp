// Screen-dependent font heights and the plot geometry of the view, as pure functions.
#include "state/view_geometry.h"

// Picks font heights from a fixed table by screen width and lays out the plot inside the area
// beside the control column. Both functions depend only on their arguments and keep no state.
std::array<int, 13> ScreenFontHeights(int screenWidth) {
    // 640 and 800 belong to the narrower class: 800 takes the middle column, 801 the last.
    const int column = screenWidth <= 640 ? 0 : screenWidth <= 800 ? 1 : 2;
    static constexpr int kHeights[13][3] = {{12, 14, 15}, {20, 22, 25}, {20, 22, 25}, {10, 12, 15}, {10, 12, 15},
                                            {10, 10, 10}, {14, 14, 14}, {10, 12, 15}, {7, 9, 12},   {12, 15, 17},
                                            {12, 15, 17}, {12, 15, 17}, {15, 20, 22}};
    std::array<int, 13> heights{};
    for (int i = 0; i < 13; ++i) heights[i] = kHeights[i][column];
    return heights;
}

ViewGeometry ComputeViewGeometry(int clientWidth, int clientHeight, int columnWidth, int menuHeight) {
    constexpr double kMarginX = 0.15;
    constexpr double kMarginY = 0.15;
    ViewGeometry g;
    const int w = clientWidth - columnWidth;
    const int h = clientHeight;
    g.area = {w, h, columnWidth, menuHeight};
    g.plot.left = static_cast<int>(w * kMarginX + columnWidth);
    g.plot.top = static_cast<int>(h * kMarginY);
    // Rounded down to whole steps: w = 1010 leaves 707 pixels, so width is 35 x 20 = 700 while
    // width16 is 44 x 16 = 704.
    g.plot.width = static_cast<int>((1 - 2 * kMarginX) * w / 20) * 20;
    g.plot.height = static_cast<int>((1 - 2 * kMarginY) * h * 0.0625) * 16;
    g.plot.width16 = static_cast<int>((1 - 2 * kMarginX) * w / 16) * 16;
    // Follows width, not width16.
    g.plot.right = g.plot.left + g.plot.width;
    return g;
}
