// Shared state of analysis mode: the sensors saved on entry and the differentiation's hand-over flags.
#include "state/globals_analysis.h"

std::array<int, 5> g_SavedChannelSensors;
int g_KeepDiffSource;
int g_DiffSourceIsCopy;
int g_BouncingMotion;
std::vector<double> g_BounceSlopes;

void RestoreAnalysisGlobals() {
    g_SavedChannelSensors.fill(0);
    g_KeepDiffSource = 0;
    g_DiffSourceIsCopy = 0;
    g_BouncingMotion = 0;
    std::vector<double>().swap(g_BounceSlopes);
}

namespace {
const bool kAnalysisGlobalsLoaded = (RestoreAnalysisGlobals(), true);
}  // namespace
