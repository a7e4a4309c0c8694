// Shared state of the scope picture: display mode, colours, time base and amplitude tables, geometry.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/display_mode.h"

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

extern const std::array<int, 6> g_AmpDivSteps;  // divided by 8000 they give the amp/div steps

// Where the view draws: the area right of the control column, and the plot inside it.
struct DrawingArea {
    int width = 0, height = 0;  // W and H
    int left = 0;               // width of the control column
    int menuHeight = 0;
    bool operator==(const DrawingArea&) const = default;
};
struct PlotRect {
    int left = 0, top = 0, width = 0, height = 0, width16 = 0, right = 0;
    bool operator==(const PlotRect&) const = default;
};

// The colours the program starts with; the copies below are taken from them. The further trace colours
// never change, so the form's pens take them from here (g_FurtherTraceColors).
inline constexpr std::array<ColorRef, 5> kFurtherTraceColorsAtLoad = {
    MakeRgb(255, 255, 0), MakeRgb(0, 51, 98), MakeRgb(0, 108, 206), MakeRgb(220, 200, 170), MakeRgb(128, 128, 255)};
inline constexpr std::array<ColorRef, kScopeColorCount> kScopeColorsAtLoad = {
    MakeRgb(0, 80, 150),           // background
    MakeRgb(0, 0, 0),              // observation screen
    MakeRgb(108, 108, 108),        // grid
    MakeRgb(255, 255, 255),        // text
    MakeRgb(0, 255, 0),            // channel 1
    MakeRgb(255, 0, 0),            // channel 2
    MakeRgb(0, 255, 255),          // channel 3
    MakeRgb(255, 128, 64),         // X-Y 1-2
    MakeRgb(255, 128, 64),         // X-Y 2-1
    MakeRgb(255, 128, 64),         // X-Y extra
    kFurtherTraceColorsAtLoad[1],  // inner rectangle
    MakeRgb(255, 150, 60)};        // extra trace

// DisplayState: replaces g_DisplayMode, g_ActiveChannel, g_ScopeColors, g_MeterPanelColor, g_ChosenObservationScreenColor, g_TimeBaseSteps, g_ChannelTimeSpan, g_ChannelTimeSpanAlt, g_ChannelAmpCode, g_ChannelScrollPos, g_PositionBarRange, g_PlotWithPoints, g_PlotWithLines, g_LabelFontHeight, g_DrawingArea, g_PlotRect.
struct DisplayState {
    DisplayMode displayMode = DisplayMode::DualOverlap;  // selects painter, axes, cursor, readouts and print layout
    int activeChannel = 0;                               // 0 to 5
    std::array<ColorRef, kScopeColorCount> scopeColors = kScopeColorsAtLoad;
    ColorRef meterPanelColor = kScopeColorsAtLoad[kColorBackground];  // copy of the background colour taken at load
    // The observation-screen colour the user chose. The meter panels paint g_ScopeColors' entry black
    // (white after a printed page); the colour file always keeps this one.
    ColorRef chosenObservationScreenColor = kScopeColorsAtLoad[kColorObservationScreen];
    std::array<double, 10> timeBaseSteps{1000, 500, 200, 100, 50, 20,
                                         10,   5,   2,   1};  // ms spans; a twentieth of each is the per-division value
    std::array<float, 6> channelTimeSpan{1000, 1000, 1000, 1000, 1000, 1000};  // per channel span (ms or s), first set
    std::array<float, 6> channelTimeSpanAlt{1000, 1000, 1000, 1000, 1000, 1000};  // per channel span, second set
    std::array<int, 6> channelAmpCode{1600, 1600, 1600, 1600, 1600, 1600};  // per channel amplitude value (1600 to 40)
    std::array<int, 6> channelScrollPos{5000, 5000, 5000,
                                        5000, 5000, 5000};  // per channel horizontal position (0 to 10000)
    int positionBarRange = 10000;                           // horizontal-position range
    int plotWithPoints = 1;                                 // "Point" option of the manual scope preference
    int plotWithLines = 1;                                  // "Line" option of the manual scope preference
    // Screen-dependent font heights (cell height in pixels) that the painters read again.
    int labelFontHeight = 10;  // font 4
    DrawingArea drawingArea{};
    PlotRect plotRect{};
    bool operator==(const DisplayState&) const = default;
};
