// Shared state of the scope picture: display mode, colours, time base and amplitude tables, geometry.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Colours are kept as the program always kept them: 0x00BBGGRR.
using ColorRef = uint32_t;
constexpr ColorRef MakeRgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The twelve user colours of the scope picture, in the order of the colour files.
enum ScopeColorIndex {
    kColorBackground,
    kColorObservationScreen,
    kColorGrid,
    kColorText,
    kColorChannel1,
    kColorChannel2,
    kColorChannel3,
    kColorXY12,
    kColorXY21,
    kColorXYExtra,
    kColorInnerRect,
    kColorExtraTrace,
    kScopeColorCount
};

extern int g_DisplayMode;    // 1 to 67: selects painter, axes, cursor, readouts and print layout
extern int g_ActiveChannel;  // 0 to 5
extern std::array<ColorRef, kScopeColorCount> g_ScopeColors;
extern std::array<ColorRef, 5> g_FurtherTraceColors;  // the further trace colours, in table order
extern ColorRef g_MeterPanelColor;                    // copy of the background colour taken at load
// The observation-screen colour the user chose. The meter panels paint g_ScopeColors' entry black
// (white after a printed page); the colour file always keeps this one.
extern ColorRef g_ChosenObservationScreenColor;
extern std::array<ColorRef, 2> g_MeterTraceColors;  // copies of the extra and fourth further colours

extern std::array<double, 10> g_TimeBaseSteps;  // ms spans; a twentieth of each is the per-division value
extern const std::array<int, 6> g_AmpDivSteps;  // divided by 8000 they give the amp/div steps

extern std::array<float, 6> g_ChannelTimeSpan;     // per channel span (ms or s), first set
extern std::array<float, 6> g_ChannelTimeSpanAlt;  // per channel span, second set
extern std::array<int, 6> g_ChannelAmpCode;        // per channel amplitude value (1600 to 40)
extern std::array<int, 6> g_ChannelScrollPos;      // per channel horizontal position (0 to 10000)
extern int g_PositionBarRange;                     // horizontal-position range
extern int g_SliderMin;                            // vertical slider limits
extern int g_SliderMax;
extern int g_PaintersRestart;  // the painters start their traces afresh
extern int g_PlotWithPoints;   // "Point" option of the manual scope preference
extern int g_PlotWithLines;    // "Line" option of the manual scope preference

// Screen-dependent font heights (cell height in pixels) that the painters read again.
extern int g_FontHeightBold;     // font 1
extern int g_FontHeightLarge;    // font 2
extern int g_FontHeightHuge;     // font 13
extern int g_LabelFontHeight;    // font 4
extern int g_FontHeightCaption;  // font 10

// Where the view draws: the area right of the control column, and the plot inside it.
struct DrawingArea {
    int width = 0, height = 0;  // W and H
    int left = 0;               // width of the control column
    int menuHeight = 0;
};
struct PlotRect {
    int left = 0, top = 0, width = 0, height = 0, width16 = 0, right = 0;
};
extern DrawingArea g_DrawingArea;
extern PlotRect g_PlotRect;

// Restores every global above to its load-time value.
void RestoreDisplayGlobals();
