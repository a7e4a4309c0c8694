// Shared state of the scope picture: display mode, colours, time base and amplitude tables, geometry.
#include "state/globals_display.h"

#include "state/program_state.h"

// Gives the scope picture's shared values their global names by binding references to members of
// the one program state, so a write through either route is seen by the other. Only the amplitude
// table holds storage of its own.
int& g_DisplayMode = state_detail::theProgramState.display.displayMode;
int& g_ActiveChannel = state_detail::theProgramState.display.activeChannel;
// The length is part of the bound type: a new entry before kScopeColorCount needs a member array
// of the same length, or this line no longer compiles.
std::array<ColorRef, kScopeColorCount>& g_ScopeColors = state_detail::theProgramState.display.scopeColors;
std::array<ColorRef, 5>& g_FurtherTraceColors = state_detail::theProgramState.display.furtherTraceColors;
ColorRef& g_MeterPanelColor = state_detail::theProgramState.display.meterPanelColor;
ColorRef& g_ChosenObservationScreenColor = state_detail::theProgramState.display.chosenObservationScreenColor;
std::array<ColorRef, 2>& g_MeterTraceColors = state_detail::theProgramState.display.meterTraceColors;
std::array<double, 10>& g_TimeBaseSteps = state_detail::theProgramState.display.timeBaseSteps;
// Constant, so it stays outside the program state and a restore leaves it alone. Over 8000, 1600
// gives 0.2 and 40 gives 0.005.
const std::array<int, 6> g_AmpDivSteps = {1600, 800, 400, 160, 80, 40};
std::array<float, 6>& g_ChannelTimeSpan = state_detail::theProgramState.display.channelTimeSpan;
std::array<float, 6>& g_ChannelTimeSpanAlt = state_detail::theProgramState.display.channelTimeSpanAlt;
std::array<int, 6>& g_ChannelAmpCode = state_detail::theProgramState.display.channelAmpCode;
std::array<int, 6>& g_ChannelScrollPos = state_detail::theProgramState.display.channelScrollPos;
int& g_PositionBarRange = state_detail::theProgramState.display.positionBarRange;
int& g_SliderMin = state_detail::theProgramState.display.sliderMin;
int& g_SliderMax = state_detail::theProgramState.display.sliderMax;
int& g_PaintersRestart = state_detail::theProgramState.display.paintersRestart;
int& g_PlotWithPoints = state_detail::theProgramState.display.plotWithPoints;
int& g_PlotWithLines = state_detail::theProgramState.display.plotWithLines;
int& g_FontHeightBold = state_detail::theProgramState.display.fontHeightBold;
int& g_FontHeightLarge = state_detail::theProgramState.display.fontHeightLarge;
int& g_FontHeightHuge = state_detail::theProgramState.display.fontHeightHuge;
int& g_LabelFontHeight = state_detail::theProgramState.display.labelFontHeight;
int& g_FontHeightCaption = state_detail::theProgramState.display.fontHeightCaption;
DrawingArea& g_DrawingArea = state_detail::theProgramState.display.drawingArea;
PlotRect& g_PlotRect = state_detail::theProgramState.display.plotRect;

// Assigns default values into the existing member instead of replacing the object, so references
// bound to it stay valid and read the restored values at once. User-chosen colours and scroll
// positions are overwritten too.
void RestoreDisplayGlobals() { Program().display = DisplayState{}; }
