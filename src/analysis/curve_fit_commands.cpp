// The curve-fitting commands: the fit over time into the processed channel and the X-Y overlays.
#include "analysis/curve_fit_commands.h"

#include <algorithm>
#include <cmath>

#include "analysis/curve_fit.h"
#include "analysis/statistics.h"
#include "platform/message_box.h"
#include "state/acquisition_setup.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

constexpr size_t kProcessed = kProcessedSensor;

// A negative display count becomes 0 here, so the casts to size_t and the vector sizes built on it
// cannot wrap to huge numbers.
int Count(AnalysisHost& host) { return std::max(host.DisplaySampleCount(), 0); }
size_t Sensor(const ProgramState& state, int row) { return static_cast<size_t>(SensorOfRow(state.acquisition, row)); }
// Manual sampling has no time base, so each point counts as 1 and the fit's x is the sample index.
// The test is written as !(rate > 0) so that a NaN rate takes this path as well as 0 and
// negatives. A rate of 50 gives 0.02.
double SecondsPerSample(const DocumentState& document) {
    return document.manualSampling || !(document.samplingRateF > 0) ? 1.0
                                                                    : 1.0 / static_cast<double>(document.samplingRateF);
}

void Tell(const std::string& message) { platform::MessageBox(message, "", platform::MB_OK); }

// For refusals after EnterDataAnalysis has succeeded. Only a first operation (state 1) reloads the
// backup; a repeated one shows the message and leaves the data as it stands.
void RefuseAfterEntry(AnalysisHost& host, int analysisState, const std::string& message) {
    Tell(message);
    if (analysisState == 1) host.ReloadAnalysisBackup();
}

// Channels 1 to 3 map to m_ChannelData[0..2] and 4 to 6 to m_ProcessedData[0..2], so channel 5 is
// m_ProcessedData[1]. Any other number gives null, which ChannelValues turns into zeros.
const SampleBuffer* BufferOf(const DocumentData& document, int channel) {
    if (channel >= 1 && channel <= 3) return &document.m_ChannelData[static_cast<size_t>(channel - 1)];
    if (channel >= 4 && channel <= 6) return &document.m_ProcessedData[static_cast<size_t>(channel - 4)];
    return nullptr;
}

// The values of every channel row 1 to 3 that shows a sensor, so that a change of that sensor's range
// does not change what the channel holds: its codes are written again on the new scale.
class KeptValues {
public:
    // Build this before any sensor range is changed: the codes are decoded here on the scale in
    // force, and after the change the same codes would read as other values. Rows start at 1, so a
    // skipRow of 0 skips none. Pass the row that the caller will write from its own values.
    KeptValues(const ProgramState& state, DocumentData& document, size_t sensor, int count, int skipRow)
        : m_state(state), m_document(document) {
        for (int row = 1; row <= 3; ++row) {
            if (row == skipRow || Sensor(state, row) != sensor) continue;
            const SampleBuffer& buffer = ChannelBuffer(document, row);
            if (buffer.empty()) continue;
            // The buffer may be shorter than the displayed count, so only samples that exist are
            // read.
            const size_t n = std::min(buffer.size(), static_cast<size_t>(count));
            WorkArray values = RowValues(state.acquisition, buffer, row, 0, n);
            m_rows.push_back({row, std::vector<double>(values.begin(), values.end())});
        }
    }
    // After UpdateChannelScales.
    void WriteBack() {
        // The state is held by reference, so the codes are made on the scale of this moment and
        // not on that of construction. Called before UpdateChannelScales, it would write the old
        // codes back.
        for (const auto& [row, values] : m_rows) WriteRowCodes(m_state, ChannelBuffer(m_document, row), row, 0, values);
    }

private:
    // Both are references, so the object must not outlive the state and document it was built
    // from.
    const ProgramState& m_state;
    DocumentData& m_document;
    // Row number with its decoded values, starting at sample 0 of that row.
    std::vector<std::pair<int, std::vector<double>>> m_rows;
};

// Channel 2 takes channel 1's vertical place and amplitude step; the processed sensor its decimals and zero flag.
void TakeChannel1Look(ProgramState& state) {
    state.painters.channelSliderPos[1] = state.painters.channelSliderPos[0];
    state.display.channelAmpCode[1] = state.display.channelAmpCode[0];
    const size_t source = Sensor(state, 1);
    state.sensors.sensorDecimals[kProcessed] = state.sensors.sensorDecimals[source];
    state.channelCalibration.channelCalibration[kProcessed].zeroable =
        state.channelCalibration.channelCalibration[source].zeroable;
}

// Title of the processed data: the first operation copies channel 1's unit and range.
void TitleProcessed(ProgramState& state, const char* operation, int analysisState) {
    // Repeated operations nest in the title: a regression after a fit gives "Linear Regression(
    // Curve Fitting(Original Data) )". Unit and range stay those of the processed data, since
    // copying channel 1's again would drop what earlier operations set.
    if (analysisState == 2) {
        state.sensors.sensorName[kProcessed] =
            std::string(operation) + "( " + state.sensors.sensorName[kProcessed] + " )";
        return;
    }
    const size_t s1 = Sensor(state, 1);
    state.sensors.sensorName[kProcessed] = std::string(operation) + "(Original Data)";
    state.sensors.sensorUnit[kProcessed] = state.sensors.sensorUnit[s1];
    state.sensors.sensorMin[kProcessed] = state.sensors.sensorMin[s1];
    state.sensors.sensorMax[kProcessed] = state.sensors.sensorMax[s1];
}

// The fitted range: the processed sensor takes it, channel 1's sensor is widened to hold it (never
// narrowed) and the processed range takes channel 1's where that is wider. True when widened.
bool UnionWithChannel1(ProgramState& state, ValueRange fitted) {
    const size_t s1 = Sensor(state, 1);
    // Each end is settled on its own, and before the symmetric step both sensors share the same
    // range. With channel 1 at -10..10 and a fit of -2..14, the minimum stays -10 and is copied to
    // the processed sensor, while the maximum 14 is copied to channel 1, so both end at -10..14.
    state.sensors.sensorMin[kProcessed] = fitted.minimum;
    state.sensors.sensorMax[kProcessed] = fitted.maximum;
    bool widened = false;
    if (state.sensors.sensorMin[s1] > fitted.minimum) {
        state.sensors.sensorMin[s1] = fitted.minimum;
        widened = true;
    } else {
        state.sensors.sensorMin[kProcessed] = state.sensors.sensorMin[s1];
    }
    if (fitted.maximum > state.sensors.sensorMax[s1]) {
        state.sensors.sensorMax[s1] = fitted.maximum;
        widened = true;
    } else {
        state.sensors.sensorMax[kProcessed] = state.sensors.sensorMax[s1];
    }
    // Channel 1's range is left exactly as it was when the fit already lies inside it.
    if (widened) {
        MakeChannelRangeSymmetric(state, 1);
        MakeChannelRangeSymmetric(state, 2);
    }
    return widened;
}

// The fit range over time: the selected columns (moved on to the data when a part is selected, unless
// `shift` is false); in manual sampling every sampled point from start, clipped to the buffer.
SampleSpan FitRange(const ProgramState& state, AnalysisHost& host, int count, bool shift) {
    const int left = host.SelectionLeft(), right = host.SelectionRight();
    SampleSpan s =
        shift ? StatisticsSelection(state, left, right, count) : KinematicSelection(state, left, right, count);
    // Only the end is replaced; the start still comes from the selection. With 20 points and
    // columns starting at 5, the fit runs over samples 5 to 19.
    if (state.document.manualSampling) s.end = count;
    return s;
}

// Writes the fit over time: the source channel re-encoded (channel 1 on a first operation), channel 2 the
// fitted values over the range, both held flat outside it.
void WriteFitOverTime(const ProgramState& state, DocumentData& document, int analysisState, SampleSpan range,
                      std::span<const double> fitted, std::span<const double> source, bool rewriteSource, int count) {
    SampleBuffer& processed = ChannelBuffer(document, 2);
    WriteRowCodes(state, processed, 2, static_cast<size_t>(range.start), fitted);
    // A first operation may have widened channel 1's range, which makes its old codes wrong, so
    // they are made anew from the source values. In a repeated operation the source is the
    // processed channel, now overwritten, and channel 1 is looked after by KeptValues.
    if (rewriteSource && analysisState == 1)
        WriteRowCodes(state, ChannelBuffer(document, 1), 1, static_cast<size_t>(range.start), source);
    const int last = range.start + range.Size() - 1;
    // Copies codes, not values, so no second rounding occurs. Both edge codes are read before
    // either loop writes. With start 10, end 20, a size of 10 and 30 samples, samples 0 to 9 take
    // the code of sample 10 and samples 20 to 29 that of sample 19. This must run after
    // WriteRowCodes, or it would spread the old edge codes.
    auto holdFlat = [&](SampleBuffer& buffer) {
        if (buffer.empty() || range.Size() <= 0) return;
        // The clamps below need n of at least 1, which the check for an empty buffer provides as
        // long as count is positive.
        const int n = std::min(count, static_cast<int>(buffer.size()));
        const int16_t first = buffer[static_cast<size_t>(std::min(range.start, n - 1))];
        const int16_t end = buffer[static_cast<size_t>(std::clamp(last, 0, n - 1))];
        for (int i = 0; i < std::min(range.start, n); ++i) buffer[static_cast<size_t>(i)] = first;
        for (int i = range.end; i < n; ++i) buffer[static_cast<size_t>(i)] = end;
    };
    if (rewriteSource && analysisState == 1) holdFlat(ChannelBuffer(document, 1));
    holdFlat(processed);
}

// The times of n samples dt apart, from 0.
std::vector<double> SampleTimes(int n, double dt) {
    // Time 0 is the first sample of the fitted range, not of the record, so the coefficients and
    // the equation shown refer to the start of the selection. Multiplying the index avoids the
    // rounding that adding dt over and over would build up.
    std::vector<double> times(static_cast<size_t>(std::max(n, 0)));
    for (size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i) * dt;
    return times;
}

// A fitted range that the processed channel's scale can hold.
bool Representable(ValueRange range) {
    return std::isfinite(range.minimum) && std::isfinite(range.maximum) && std::abs(range.minimum) <= 1e300 &&
           std::abs(range.maximum) <= 1e300;
}

// Last step of the fits over time, once codes, scales and the equation text are in place, because
// it ends with a repaint.
void Finish(ProgramState& state, AnalysisHost& host) {
    state.painters.fitResult.equationShown = 1;
    state.display.displayMode = DisplayMode::OriginalAndProcessedOverlap;
    host.UpdateScaleControls();
    host.Repaint();
}

// Meant for a status other than Converged; NotFinite takes the default text.
std::string NonlinearFailure(NonlinearStatus status) {
    switch (status) {
        case NonlinearStatus::Singular: return kSingularMatrix;
        case NonlinearStatus::StepLimit:
            // The 1000 is written out in the text. It matches kMaxNonlinearSteps, which the fits
            // use as their default, so change the two together.
            return "The curve fitting did not settle within 1000 steps.\nNothing has been changed.";
        default: return "This curve cannot be fitted to your data.\nNothing has been changed.";
    }
}

bool InXYView(const ProgramState& state) { return XYChannelsOfMode(state, state.display.displayMode).has_value(); }

struct XYData {
    std::vector<double> x, y;
};
// Both vectors stay empty outside the X-Y modes or when no sample lies at or after `from`. The
// fits then get no points, so callers rely on the fit's own result for the refusal.
XYData XYValues(const ProgramState& state, const DocumentData& document, int from, int count) {
    const auto channels = XYChannelsOfMode(state, state.display.displayMode);
    XYData d;
    if (!channels || count <= from) return d;
    d.x = ChannelValues(state.acquisition, document, channels->first, from, count - from);
    d.y = ChannelValues(state.acquisition, document, channels->second, from, count - from);
    return d;
}

}  // namespace

// The pair is (x channel, y channel): "Channel2VsChannel1" draws channel 2 upwards over channel 1
// and so gives {1, 2}. Having no pair is also how InXYView tells a time view from an X-Y view.
std::optional<std::pair<int, int>> XYChannelsOfMode(const ProgramState& state, int displayMode) {
    switch (displayMode) {
        case DisplayMode::Channel2VsChannel1: return std::pair{1, 2};
        case DisplayMode::Channel1VsChannel2: return std::pair{2, 1};
        case DisplayMode::ChannelAVsB: return std::pair{state.painters.channelA, state.painters.channelB};
        default: return std::nullopt;
    }
}

// An unknown channel or an empty buffer gives `count` zeros instead of an empty vector, so callers
// can index the result by sample. A negative start is read as 0, and a negative count gives an
// empty vector.
std::vector<double> ChannelValues(const AcquisitionState& acquisition, const DocumentData& document, int channel,
                                  int start, int count) {
    const SampleBuffer* buffer = BufferOf(document, channel);
    if (!buffer || count <= 0 || buffer->empty())
        return std::vector<double>(static_cast<size_t>(std::max(count, 0)), 0.0);
    const WorkArray v =
        RowValues(acquisition, *buffer, channel, static_cast<size_t>(std::max(start, 0)), static_cast<size_t>(count));
    return std::vector<double>(v.begin(), v.end());
}

// Fits the pairs of the whole display, with degree + 1 terms: degree 2 means A+BX+CX^2. The fit
// result is written only after the solve succeeds, so a singular system leaves the overlay drawn
// before as it was. True tells the caller to repaint.
bool FitLeastSquaresOverlay(ProgramState& state, const DocumentData& document, AnalysisHost& host, int type,
                            int degree) {
    const XYData d = XYValues(state, document, 0, Count(host));
    const auto a = FitLinearModel(d.x, d.y, type, degree + 1);
    if (!a) {
        Tell(kSingularMatrix);
        return false;
    }
    state.painters.fitResult.linearType = type;
    state.painters.fitResult.termCount = degree + 1;
    state.painters.fitResult.coefficients = *a;
    state.painters.fitResult.correlation = Correlation(d.x, d.y);
    // LinearFitResultLines does not touch a line that the type has no text for, so without this
    // the second line of an earlier equation would stay on screen.
    state.painters.fitResult.equationLine2.clear();
    LinearFitResultLines(state.painters.fitResult.linearType, *a, state.painters.fitResult.correlation,
                         state.painters.fitResult.equationLine1, state.painters.fitResult.equationLine2);
    state.painters.fitResult.equationShown = 1;
    // The flags mark which X-Y overlays exist: [0] the regression line, [1] the non-linear curve,
    // [2] the least-squares curve. RefitLoadedOverlays reads them after loading.
    state.document.processedDataFlags[2] = 1;
    return true;
}

void FitLeastSquares(ProgramState& state, DocumentData& document, AnalysisHost& host, FitQuestions& questions,
                     int type) {
    const int count = Count(host);
    if (InXYView(state)) {
        // Cancel changes nothing, not even the type the drawn overlay has.
        const std::optional<int> degree = questions.AskDegree();
        if (degree && FitLeastSquaresOverlay(state, document, host, type, *degree)) host.Repaint();
        return;
    }
    state.painters.fitResult.linearType = type;
    const SampleSpan range = FitRange(state, host, count, true);
    // The result steers the rest: 0 ends the command, 1 is a first operation that reads channel 1,
    // and any other value works on the processed data already in channel 2.
    const int analysisState = EnterDataAnalysis(state, document, host);
    if (analysisState == 0) return;
    state.acquisition.channelSensor[1] = kProcessedSensor;
    const std::optional<int> degree = questions.AskDegree();
    if (!degree) return;
    const int sourceRow = analysisState == 1 ? 1 : 2;
    const int n = range.Size();
    const double dt = SecondsPerSample(state.document);
    const std::vector<double> v = ChannelValues(state.acquisition, document, sourceRow, range.start, n);
    const std::vector<double> x = SampleTimes(n, dt);
    const auto a = FitLinearModel(x, v, type, *degree + 1);
    if (!a) {
        RefuseAfterEntry(host, analysisState, kSingularMatrix);
        return;
    }
    std::vector<double> fitted(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) fitted[static_cast<size_t>(i)] = LinearModelValue(*a, type, x[static_cast<size_t>(i)]);
    const size_t skip = IsInverseFit(type) ? 1 : 0;
    // The first sample lies at x = 0, where the inverse terms 1/x^i have no finite value. It takes
    // its neighbour's value before the range is computed; otherwise an infinite first point would
    // make the whole fit look too large.
    if (skip && n >= 2) fitted[0] = fitted[1];
    const ValueRange fittedRange = RecentRange(fitted, static_cast<int>(fitted.size()));
    if (!Representable(fittedRange)) {
        RefuseAfterEntry(host, analysisState, "Your data cannot be processed.\n (Some of your data are too large.)");
        return;
    }
    const std::span<const double> xs(x), vs(v);
    // The inverse types leave the point at x = 0 out of the correlation just as out of the fit.
    // The std::min keeps the offset within an empty vector, since subspan must not start past the
    // end.
    state.painters.fitResult.correlation =
        Correlation(xs.subspan(std::min(skip, xs.size())), vs.subspan(std::min(skip, vs.size())));

    // The order from here on matters: keep the values on the old scale, change the ranges, update
    // the scales, then write codes. A first operation skips row 1 because WriteFitOverTime writes
    // it from v; a repeated one keeps row 1 too.
    KeptValues kept(state, document, Sensor(state, 1), count, analysisState == 1 ? 1 : 0);
    TitleProcessed(state, "Curve Fitting", analysisState);
    // The inverse types do not widen anything: the processed range stays as TitleProcessed left
    // it, which is channel 1's on a first operation.
    if (type == kPolynomialFit || type == kPowerTermFit) UnionWithChannel1(state, fittedRange);
    TakeChannel1Look(state);
    UpdateChannelScales(state);
    kept.WriteBack();
    WriteFitOverTime(state, document, analysisState, range, fitted, v, true, count);
    LinearFitResultLines(type, *a, state.painters.fitResult.correlation, state.painters.fitResult.equationLine1,
                         state.painters.fitResult.equationLine2);
    Finish(state, host);
}

// True when the fit converged and was stored. On failure the previous overlay and its equation
// stay, though the heat lines are already off and the frequency estimate may have changed. With
// `quiet` the refusals show no message.
bool FitNonlinearOverlay(ProgramState& state, const DocumentData& document, AnalysisHost& host, bool quiet) {
    state.interaction.mouseState.heatLinesOn = 0;
    // The model the user chose, with a known C taken off the ordinate as over time.
    const int model = state.painters.fitResult.nonlinearModel;
    if (ModelParameterCount(model) == 0) return false;
    XYData d = XYValues(state, document, 0, Count(host));
    // With a known C the model is fitted to y - C: for C = 20 a reading of 25 enters as 5. One
    // reading below C refuses the whole fit, because the remainder would be negative; a reading
    // equal to C passes as 0.
    const double c = state.painters.fitResult.cKnown ? state.painters.fitResult.cValue : 0.0;
    if (state.painters.fitResult.cKnown && std::any_of(d.y.begin(), d.y.end(), [c](double e) { return e < c; })) {
        if (!quiet) Tell(kInvalidData);
        return false;
    }
    for (double& e : d.y) e -= c;
    // The starting-value function updates a double while the state holds a float, hence the copy
    // in and out. It is stored back even if the fit then fails, and the next sine fit begins from
    // it.
    double frequency = state.painters.frequencyEstimate;
    const std::vector<double> start = NonlinearStartingValuesOfPairs(model, d.x, d.y, frequency);
    state.painters.frequencyEstimate = static_cast<float>(frequency);
    // The sine is compared with the chi-square of its own starting values, so a first accepted
    // step that gains at most 1e-8 ends the fit. For the other models 0 makes the first accepted
    // step always go on.
    const double reference = model == 5 ? ChiSquare(model, start, d.x, d.y) : 0;
    const NonlinearOutcome out = FitNonlinearModel(model, d.x, d.y, start, reference);
    if (out.status != NonlinearStatus::Converged) {
        if (!quiet) Tell(NonlinearFailure(out.status));
        return false;
    }
    state.painters.fitResult.overlayModel = model;
    state.painters.fitResult.overlayParameters = out.parameters;
    // The parameters describe y - C, so the curve in the data's own units is the model's value
    // plus this.
    state.painters.fitResult.overlayKnownC = c;
    state.painters.fitResult.equationShown = 1;
    state.painters.fitResult.equationLine1 = NonlinearResultLine(out.parameters);
    state.painters.fitResult.equationLine2.clear();
    state.document.processedDataFlags[1] = 1;
    return true;
}

namespace {

// The file keeps only the non-linear overlay's flag: a loaded overlay is the resonance curve, fitted to
// the pairs from their peak. When it does not fit, the flag stays as the file has it and no curve is drawn.
void RefitLoadedResonance(ProgramState& state, const DocumentData& document, AnalysisHost& host) {
    state.interaction.mouseState.heatLinesOn = 0;
    FitResultState& fit = state.painters.fitResult;
    // Cleared before the fit, unlike in FitNonlinearOverlay, so a fit that fails leaves no model
    // behind rather than one belonging to other data.
    fit.overlayModel = 0;
    fit.overlayParameters.clear();
    fit.overlayKnownC = 0;
    const XYData d = XYValues(state, document, 0, Count(host));
    const NonlinearOutcome out = FitNonlinearModel(kResonanceModel, d.x, d.y, ResonanceStartingValues(d.x, d.y), 0);
    if (out.status != NonlinearStatus::Converged) return;
    fit.overlayModel = kResonanceModel;
    fit.overlayParameters = out.parameters;
    fit.equationShown = 1;
    fit.equationLine1 = NonlinearResultLine(out.parameters);
    fit.equationLine2.clear();
}

}  // namespace

// The model and any known C must already be in fitResult, as OnFitNonlinearCommand puts them
// there. An X-Y view hands over to the overlay; otherwise the fit fills channel 2 and leaves
// channel 1's values alone.
void FitNonlinear(ProgramState& state, DocumentData& document, AnalysisHost& host) {
    const int count = Count(host);
    if (state.acquisition.sampleCount < count) {
        // The record's whole length.
        const int seconds =
            state.document.samplingRateF > 0
                ? static_cast<int>(std::lround(count / static_cast<double>(state.document.samplingRateF)))
                : 0;
        platform::MessageBox(FormatText("To perform this curve fitting function, please capture data for the full "
                                        "duration (%d s).",
                                        seconds),
                             "", platform::MB_OK);
        return;
    }
    if (InXYView(state)) {
        if (FitNonlinearOverlay(state, document, host)) host.Repaint();
        return;
    }
    const SampleSpan range = FitRange(state, host, count, false);
    const int analysisState = EnterDataAnalysis(state, document, host);
    if (analysisState == 0) return;
    state.acquisition.channelSensor[1] = kProcessedSensor;
    const int sourceRow = analysisState == 1 ? 1 : 2;
    const int n = range.Size();
    const double dt = SecondsPerSample(state.document);
    const bool cKnown = state.painters.fitResult.cKnown != 0;
    const double c = cKnown ? state.painters.fitResult.cValue : 0.0;
    std::vector<double> v = ChannelValues(state.acquisition, document, sourceRow, range.start, n);
    if (cKnown && std::any_of(v.begin(), v.end(), [c](double e) { return e < c; })) {
        RefuseAfterEntry(host, analysisState, kInvalidData);
        return;
    }
    for (double& e : v) e -= c;
    const std::vector<double> x = SampleTimes(n, dt);
    const int model = state.painters.fitResult.nonlinearModel;
    double frequency = state.painters.frequencyEstimate;
    const std::vector<double> start = NonlinearStartingValues(model, v, dt, frequency);
    state.painters.frequencyEstimate = static_cast<float>(frequency);
    const double reference = model == 5 ? ChiSquare(model, start, x, v) : 0;
    const NonlinearOutcome out = FitNonlinearModel(model, x, v, start, reference);
    std::vector<double> fitted(static_cast<size_t>(n));
    // C was taken off before the fit and is added back here, so the range check and channel 2 work
    // in the channel's own units.
    for (int i = 0; i < n; ++i)
        fitted[static_cast<size_t>(i)] = ModelValue(model, out.parameters, x[static_cast<size_t>(i)]) + c;
    const ValueRange fittedRange = RecentRange(fitted, static_cast<int>(fitted.size()));
    // A fit can converge and still give values too large for the scale. Such a fit is turned into
    // NotFinite so that one refusal path handles both cases, before any title or range is changed.
    NonlinearStatus status = out.status;
    if (status == NonlinearStatus::Converged && !Representable(fittedRange)) status = NonlinearStatus::NotFinite;
    if (status != NonlinearStatus::Converged) {
        RefuseAfterEntry(host, analysisState, NonlinearFailure(status));
        return;
    }
    // Channel 1's codes are not rewritten by the fit, so they are kept on its widened scale.
    KeptValues kept(state, document, Sensor(state, 1), count, 0);
    TitleProcessed(state, "Curve Fitting", analysisState);
    UnionWithChannel1(state, fittedRange);
    TakeChannel1Look(state);
    UpdateChannelScales(state);
    kept.WriteBack();
    // Channel 1 is not rewritten, so no source values are passed; with rewriteSource false the
    // empty span is never read.
    WriteFitOverTime(state, document, analysisState, range, fitted, {}, false, count);
    state.painters.fitResult.equationLine1 = NonlinearResultLine(out.parameters);
    Finish(state, host);
}

void OnFitNonlinearCommand(ProgramState& state, DocumentData& document, AnalysisHost& host, FitQuestions& questions,
                           int commandId) {
    switch (commandId) {
        case kCommandFitExponentialPlusC: {
            // A known C is subtracted and leaves the two-parameter model 1; an unknown C becomes
            // the third parameter of model 4. Cancel returns before the state is touched. When C
            // is unknown, cValue keeps its old number, which cKnown = 0 makes the fit ignore.
            const std::optional<FitQuestions::KnownC> answer = questions.AskKnownC();
            if (!answer) return;
            state.painters.fitResult.cKnown = answer->known ? 1 : 0;
            if (answer->known) state.painters.fitResult.cValue = answer->value;
            state.painters.fitResult.nonlinearModel = answer->known ? 1 : 4;
            break;
        }
        case kCommandFitExponential:
            // cKnown must be reset with the model, or a C entered for an earlier fit would still
            // be subtracted from the data.
            state.painters.fitResult.nonlinearModel = 1, state.painters.fitResult.cKnown = 0;
            break;
        case kCommandFitExponentialRise:
            state.painters.fitResult.nonlinearModel = 2, state.painters.fitResult.cKnown = 0;
            break;
        case kCommandFitSine: state.painters.fitResult.nonlinearModel = 5, state.painters.fitResult.cKnown = 0; break;
        default: return;
    }
    FitNonlinear(state, document, host);
}

bool FitRegressionOverlay(ProgramState& state, const DocumentData& document, AnalysisHost& host, bool quiet) {
    state.interaction.mouseState.heatLinesOn = 0;
    const int count = Count(host);
    // The sampled data sit at the end of the display: with 500 columns and 200 samples taken, the
    // first 300 are skipped. The clamp gives 0 when more samples than columns were taken, and with
    // no samples it skips all, so the fit gets no pairs and is refused.
    const int skip = state.document.manualSampling ? 0 : std::clamp(count - state.acquisition.sampleCount, 0, count);
    const XYData d = XYValues(state, document, skip, count);
    const auto line = FitStraightLine(d.x, d.y);
    if (!line) {
        if (!quiet) Tell(kNotEnoughData);
        return false;
    }
    state.painters.fitResult.regressionSlope = line->slope;
    state.painters.fitResult.regressionIntercept = line->intercept;
    state.painters.fitResult.correlation = Correlation(d.x, d.y);
    state.painters.fitResult.equationShown = 1;
    state.painters.fitResult.equationLine1 =
        RegressionResultLine(line->slope, line->intercept, state.painters.fitResult.correlation);
    state.painters.fitResult.equationLine2.clear();
    state.document.processedDataFlags[0] = 1;
    return true;
}

void OnLinearRegression(ProgramState& state, DocumentData& document, AnalysisHost& host) {
    if (InXYView(state)) {
        if (FitRegressionOverlay(state, document, host)) host.Repaint();
        return;
    }
    const int count = Count(host);
    const SampleSpan range = FitRange(state, host, count, true);
    const int analysisState = EnterDataAnalysis(state, document, host);
    if (analysisState == 0) return;
    state.acquisition.channelSensor[1] = kProcessedSensor;
    const int sourceRow = analysisState == 1 ? 1 : 2;
    const int n = range.Size();
    const double dt = SecondsPerSample(state.document);
    const std::vector<double> v = ChannelValues(state.acquisition, document, sourceRow, range.start, n);
    const std::vector<double> x = SampleTimes(n, dt);
    // x starts at 0 at the first selected sample, so the intercept is the line's value there. The
    // slope is per second, or per point in manual sampling. Fewer than two samples give no line.
    const auto line = FitStraightLine(x, v);
    if (!line) {
        RefuseAfterEntry(host, analysisState, kNotEnoughData);
        return;
    }
    std::vector<double> fitted(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        fitted[static_cast<size_t>(i)] = x[static_cast<size_t>(i)] * line->slope + line->intercept;
    state.painters.fitResult.correlation = Correlation(x, v);
    KeptValues kept(state, document, Sensor(state, 1), count, analysisState == 1 ? 1 : 0);
    TitleProcessed(state, "Linear Regression", analysisState);
    // A repeated operation keeps the ranges and look it has; only the title has changed by then.
    if (analysisState == 1) {
        UnionWithChannel1(state, RecentRange(fitted, static_cast<int>(fitted.size())));
        TakeChannel1Look(state);
    }
    UpdateChannelScales(state);
    kept.WriteBack();
    WriteFitOverTime(state, document, analysisState, range, fitted, v, true, count);
    state.painters.fitResult.equationLine1 =
        RegressionResultLine(line->slope, line->intercept, state.painters.fitResult.correlation);
    Finish(state, host);
}

// Run with the loaded data and display mode in place; outside an X-Y view it does nothing and the
// flags stay. The regression is refitted quietly and loses its flag when no line exists.
// Regression and resonance write the same equation line, so when both fit, the resonance text,
// written later, is the one that stays.
void RefitLoadedOverlays(ProgramState& state, const DocumentData& document, AnalysisHost& host) {
    if (!InXYView(state)) return;
    if (state.document.processedDataFlags[0] && !FitRegressionOverlay(state, document, host, true))
        state.document.processedDataFlags[0] = 0;
    if (state.document.processedDataFlags[1]) RefitLoadedResonance(state, document, host);
    // The least-squares overlay is not refitted here: it needs its coefficients, and without them
    // the flag is dropped.
    if (state.document.processedDataFlags[2] && state.painters.fitResult.coefficients.empty())
        state.document.processedDataFlags[2] = 0;
}
