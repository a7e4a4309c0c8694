// The curve-fitting commands of the "&Data Analysis" menu: the linear and non-linear fits and the linear
// regression. Over time each writes the fitted curve into the processed channel (display mode 40) with
// its equation; in the X-Y views (modes 21, 22, 66) each fits an overlay once into FitResult, which the
// X-Y painters draw from.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "analysis/analysis_mode.h"
#include "state/command_ids.h"

struct AcquisitionState;
struct DocumentData;
struct ProgramState;

inline constexpr const char* kInvalidData = "Invalid Data";

// What the fits ask of the user.
class FitQuestions {
public:
    virtual ~FitQuestions() = default;
    // "Curve Fitting": the degree 1 to 10, nothing after Cancel.
    virtual std::optional<int> AskDegree() = 0;
    // "Formula: A * exp (B * x ) + C": nothing after Cancel, else whether C is known and its value.
    struct KnownC {
        bool known = false;
        double value = 0;
    };
    virtual std::optional<KnownC> AskKnownC() = 0;
};

// The X-Y views and their channels (x, y); nothing for the other display modes.
std::optional<std::pair<int, int>> XYChannelsOfMode(const ProgramState& state, int displayMode);
// The values of samples [start, start + count) of channel 1 to 6 (4 to 6 the processed buffers).
std::vector<double> ChannelValues(const AcquisitionState& acquisition, const DocumentData& document, int channel,
                                  int start, int count);

// Linear fit of type 1 to 4 (the four commands store the type first).
void FitLeastSquares(ProgramState& state, DocumentData& document, AnalysisHost& host, FitQuestions& questions,
                     int type);
// The non-linear fit of FitResult.nonlinearModel.
void FitNonlinear(ProgramState& state, DocumentData& document, AnalysisHost& host);
// The four non-linear commands; "A exp ( B X ) + C" asks for C first, the others clear a known C.
void OnFitNonlinearCommand(ProgramState& state, DocumentData& document, AnalysisHost& host, FitQuestions& questions,
                           int commandId);
// "Linear Regression".
void OnLinearRegression(ProgramState& state, DocumentData& document, AnalysisHost& host);

// The X-Y overlays fitted once (flag 0); false, after a message when `quiet` is false, when no overlay
// can be fitted. Each sets its element of g_ProcessedDataFlags on success.
bool FitRegressionOverlay(ProgramState& state, const DocumentData& document, AnalysisHost& host, bool quiet = false);
bool FitNonlinearOverlay(ProgramState& state, const DocumentData& document, AnalysisHost& host, bool quiet = false);
bool FitLeastSquaresOverlay(ProgramState& state, const DocumentData& document, AnalysisHost& host, int type,
                            int degree);
// After a load in an X-Y view: the regression and the non-linear overlay are fitted again. A regression
// that cannot be fitted is switched off; the non-linear overlay is the resonance curve, whatever model
// the session used last, and when it does not fit its flag stays and no curve is drawn.
void RefitLoadedOverlays(ProgramState& state, const DocumentData& document, AnalysisHost& host);
