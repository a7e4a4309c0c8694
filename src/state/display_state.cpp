// Shared state of the scope picture: display mode, colours, time base and amplitude tables, geometry.
#include "state/display_state.h"

const std::array<int, 6> g_AmpDivSteps = {1600, 800, 400, 160, 80, 40};
