// Shared state of analysis mode: the sensors saved on entry and the differentiation's hand-over flags.
#include "state/globals_analysis.h"

#include "state/program_state.h"


void RestoreAnalysisGlobals() { Program().analysis = AnalysisState{}; }
