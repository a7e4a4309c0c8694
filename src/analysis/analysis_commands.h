// The "&Data Analysis" commands that write the processed channel: the per-sample transforms and Square,
// differentiation (with the kinematics acceleration step), integration, statistics and the
// instantaneous frequency. Each tests its data before it changes anything.
#pragma once

#include <optional>

#include "analysis/analysis_mode.h"
#include "analysis/transforms.h"
#include "state/command_ids.h"

struct DocumentData;
struct ProgramState;

// One of the thirteen transforms (Square runs SquareChannel).
void OnTransform(ProgramState& state, DocumentData& document, AnalysisHost& host, TransformKind kind);
// Squares channel row sourceRow (1 to 3) into destinationRow under the processed sensor; flag 1 (a first
// analysis operation) reloads the backup after a refusal. False when refused.
bool SquareChannel(ProgramState& state, DocumentData& document, AnalysisHost& host, int flag, int sourceRow,
                   int destinationRow);

void OnDifferentiation(ProgramState& state, DocumentData& document, AnalysisHost& host);
void OnDifferentiationSlowVaryingRate(ProgramState& state, DocumentData& document, AnalysisHost& host);
void OnDifferentiationBouncingMotion(ProgramState& state, DocumentData& document, AnalysisHost& host);
// The sliding-window slope of the analysed data into channel 2; analysisState 1 or 2 as
// EnterDataAnalysis returned, 0 for the velocity step of the graph tools.
void DifferentiateChannel(ProgramState& state, DocumentData& document, AnalysisHost& host, int step, int halfWidth,
                          int analysisState);
// The same slope of channel 1 into g_BounceSlopes.
void FitSlopeWindow(ProgramState& state, DocumentData& document, AnalysisHost& host, int step, int halfWidth);
// The acceleration of the kinematics graph: the derivative of channel 2 over the selection into channel 3.
void DifferentiateKinematicChannel(ProgramState& state, DocumentData& document, AnalysisHost& host);

void OnIntegration(ProgramState& state, DocumentData& document, AnalysisHost& host);
void OnStatistics(ProgramState& state, DocumentData& document, AnalysisHost& host);
void OnInstantaneousFrequency(ProgramState& state, DocumentData& document, AnalysisHost& host);

// Centres the processed sensor's range on the generator frequency F.
void CenterProcessedRange(ProgramState& state, double generatorFrequency);
// The code of a frequency's deviation from F in channel row's range.
int FrequencyToSample(const ProgramState& state, double frequency, int row, double generatorFrequency);
