// Shared state of the scope picture: display mode, colours, time base and amplitude tables, geometry.
#include "state/globals_display.h"

int g_DisplayMode;
int g_ActiveChannel;
std::array<ColorRef, kScopeColorCount> g_ScopeColors;
std::array<ColorRef, 5> g_FurtherTraceColors;
ColorRef g_MeterPanelColor;
ColorRef g_ChosenObservationScreenColor;
std::array<ColorRef, 2> g_MeterTraceColors;
std::array<double, 10> g_TimeBaseSteps;
const std::array<int, 6> g_AmpDivSteps = {1600, 800, 400, 160, 80, 40};
std::array<float, 6> g_ChannelTimeSpan;
std::array<float, 6> g_ChannelTimeSpanAlt;
std::array<int, 6> g_ChannelAmpCode;
std::array<int, 6> g_ChannelScrollPos;
int g_PositionBarRange;
int g_SliderMin;
int g_SliderMax;
int g_PaintersRestart;
int g_PlotWithPoints;
int g_PlotWithLines;
int g_FontHeightBold;
int g_FontHeightLarge;
int g_FontHeightHuge;
int g_LabelFontHeight;
int g_FontHeightCaption;
DrawingArea g_DrawingArea;
PlotRect g_PlotRect;

void RestoreDisplayGlobals() {
    g_DisplayMode = 1;
    g_ActiveChannel = 0;
    g_ScopeColors[kColorBackground] = MakeRgb(0, 80, 150);
    g_ScopeColors[kColorObservationScreen] = MakeRgb(0, 0, 0);
    g_ScopeColors[kColorGrid] = MakeRgb(108, 108, 108);
    g_ScopeColors[kColorText] = MakeRgb(255, 255, 255);
    g_ScopeColors[kColorChannel1] = MakeRgb(0, 255, 0);
    g_ScopeColors[kColorChannel2] = MakeRgb(255, 0, 0);
    g_ScopeColors[kColorChannel3] = MakeRgb(0, 255, 255);
    g_ScopeColors[kColorXY12] = MakeRgb(255, 128, 64);
    g_ScopeColors[kColorXY21] = MakeRgb(255, 128, 64);
    g_ScopeColors[kColorXYExtra] = MakeRgb(255, 128, 64);
    g_ScopeColors[kColorExtraTrace] = MakeRgb(255, 150, 60);
    g_FurtherTraceColors = {MakeRgb(255, 255, 0), MakeRgb(0, 51, 98), MakeRgb(0, 108, 206), MakeRgb(220, 200, 170),
                            MakeRgb(128, 128, 255)};
    // Copies taken at load from the constant first values.
    g_ScopeColors[kColorInnerRect] = g_FurtherTraceColors[1];
    g_MeterPanelColor = g_ScopeColors[kColorBackground];
    g_ChosenObservationScreenColor = g_ScopeColors[kColorObservationScreen];
    g_MeterTraceColors = {g_ScopeColors[kColorExtraTrace], g_FurtherTraceColors[3]};

    g_TimeBaseSteps = {1000, 500, 200, 100, 50, 20, 10, 5, 2, 1};
    g_ChannelTimeSpan.fill(1000);
    g_ChannelTimeSpanAlt.fill(1000);
    g_ChannelAmpCode.fill(1600);
    g_PositionBarRange = 10000;
    g_ChannelScrollPos.fill(5000);
    g_SliderMin = -80;
    g_SliderMax = 80;
    g_PaintersRestart = 1;
    g_PlotWithPoints = 1;
    g_PlotWithLines = 1;
    g_FontHeightBold = 14;
    g_FontHeightLarge = 25;
    g_FontHeightHuge = 15;
    g_LabelFontHeight = 10;
    g_FontHeightCaption = 10;
    g_DrawingArea = {};
    g_PlotRect = {};
}

namespace {
// The load-time values hold before main() runs, as they always did.
const bool kDisplayGlobalsLoaded = (RestoreDisplayGlobals(), true);
}  // namespace
