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

int Count(AnalysisHost& host) { return std::max(host.DisplaySampleCount(), 0); }
size_t Sensor(int row) { return static_cast<size_t>(SensorOfRow(row)); }
double SecondsPerSample() {
    return Program().document.manualSampling || !(Program().document.samplingRateF > 0)
               ? 1.0
               : 1.0 / static_cast<double>(Program().document.samplingRateF);
}

void Tell(const std::string& message) { platform::MessageBox(message, "", platform::MB_OK); }

void RefuseAfterEntry(AnalysisHost& host, int analysisState, const std::string& message) {
    Tell(message);
    if (analysisState == 1) host.ReloadAnalysisBackup();
}

const SampleBuffer* BufferOf(const DocumentData& document, int channel) {
    if (channel >= 1 && channel <= 3) return &document.m_ChannelData[static_cast<size_t>(channel - 1)];
    if (channel >= 4 && channel <= 6) return &document.m_ProcessedData[static_cast<size_t>(channel - 4)];
    return nullptr;
}

// The values of every channel row 1 to 3 that shows a sensor, so that a change of that sensor's range
// does not change what the channel holds: its codes are written again on the new scale.
class KeptValues {
public:
    KeptValues(DocumentData& document, size_t sensor, int count, int skipRow) : m_document(document) {
        for (int row = 1; row <= 3; ++row) {
            if (row == skipRow || Sensor(row) != sensor) continue;
            const SampleBuffer& buffer = ChannelBuffer(document, row);
            if (buffer.empty()) continue;
            const size_t n = std::min(buffer.size(), static_cast<size_t>(count));
            WorkArray values = RowValues(buffer, row, 0, n);
            m_rows.push_back({row, std::vector<double>(values.begin(), values.end())});
        }
    }
    // After UpdateChannelScales.
    void WriteBack() {
        for (const auto& [row, values] : m_rows) WriteRowCodes(ChannelBuffer(m_document, row), row, 0, values);
    }

private:
    DocumentData& m_document;
    std::vector<std::pair<int, std::vector<double>>> m_rows;
};

// Channel 2 takes channel 1's vertical place and amplitude step; the processed sensor its decimals and zero flag.
void TakeChannel1Look() {
    Program().painters.channelSliderPos[1] = Program().painters.channelSliderPos[0];
    Program().display.channelAmpCode[1] = Program().display.channelAmpCode[0];
    const size_t source = Sensor(1);
    Program().sensors.sensorDecimals[kProcessed] = Program().sensors.sensorDecimals[source];
    Program().channelCalibration.channelCalibration[kProcessed].zeroable =
        Program().channelCalibration.channelCalibration[source].zeroable;
}

// Title of the processed data: the first operation copies channel 1's unit and range.
void TitleProcessed(const char* operation, int analysisState) {
    if (analysisState == 2) {
        Program().sensors.sensorName[kProcessed] =
            std::string(operation) + "( " + Program().sensors.sensorName[kProcessed] + " )";
        return;
    }
    const size_t s1 = Sensor(1);
    Program().sensors.sensorName[kProcessed] = std::string(operation) + "(Original Data)";
    Program().sensors.sensorUnit[kProcessed] = Program().sensors.sensorUnit[s1];
    Program().sensors.sensorMin[kProcessed] = Program().sensors.sensorMin[s1];
    Program().sensors.sensorMax[kProcessed] = Program().sensors.sensorMax[s1];
}

// The fitted range: the processed sensor takes it, channel 1's sensor is widened to hold it (never
// narrowed) and the processed range takes channel 1's where that is wider. True when widened.
bool UnionWithChannel1(ValueRange fitted) {
    const size_t s1 = Sensor(1);
    Program().sensors.sensorMin[kProcessed] = fitted.minimum;
    Program().sensors.sensorMax[kProcessed] = fitted.maximum;
    bool widened = false;
    if (Program().sensors.sensorMin[s1] > fitted.minimum) {
        Program().sensors.sensorMin[s1] = fitted.minimum;
        widened = true;
    } else {
        Program().sensors.sensorMin[kProcessed] = Program().sensors.sensorMin[s1];
    }
    if (fitted.maximum > Program().sensors.sensorMax[s1]) {
        Program().sensors.sensorMax[s1] = fitted.maximum;
        widened = true;
    } else {
        Program().sensors.sensorMax[kProcessed] = Program().sensors.sensorMax[s1];
    }
    if (widened) {
        MakeChannelRangeSymmetric(Program(), 1);
        MakeChannelRangeSymmetric(Program(), 2);
    }
    return widened;
}

// The fit range over time: the selected columns (moved on to the data when a part is selected, unless
// `shift` is false); in manual sampling every sampled point from start, clipped to the buffer.
SampleSpan FitRange(AnalysisHost& host, int count, bool shift) {
    const int left = host.SelectionLeft(), right = host.SelectionRight();
    SampleSpan s = shift ? StatisticsSelection(left, right, count) : KinematicSelection(left, right, count);
    if (Program().document.manualSampling) s.end = count;
    return s;
}

// Writes the fit over time: the source channel re-encoded (channel 1 on a first operation), channel 2 the
// fitted values over the range, both held flat outside it.
void WriteFitOverTime(DocumentData& document, int analysisState, SampleSpan range, std::span<const double> fitted,
                      std::span<const double> source, bool rewriteSource, int count) {
    SampleBuffer& processed = ChannelBuffer(document, 2);
    WriteRowCodes(processed, 2, static_cast<size_t>(range.start), fitted);
    if (rewriteSource && analysisState == 1)
        WriteRowCodes(ChannelBuffer(document, 1), 1, static_cast<size_t>(range.start), source);
    const int last = range.start + range.Size() - 1;
    auto holdFlat = [&](SampleBuffer& buffer) {
        if (buffer.empty() || range.Size() <= 0) return;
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
    std::vector<double> times(static_cast<size_t>(std::max(n, 0)));
    for (size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i) * dt;
    return times;
}

// A fitted range that the processed channel's scale can hold.
bool Representable(ValueRange range) {
    return std::isfinite(range.minimum) && std::isfinite(range.maximum) && std::abs(range.minimum) <= 1e300 &&
           std::abs(range.maximum) <= 1e300;
}

void Finish(AnalysisHost& host) {
    Program().painters.fitResult.equationShown = 1;
    Program().display.displayMode = DisplayMode::OriginalAndProcessedOverlap;
    host.UpdateScaleControls();
    host.Repaint();
}

std::string NonlinearFailure(NonlinearStatus status) {
    switch (status) {
        case NonlinearStatus::Singular: return kSingularMatrix;
        case NonlinearStatus::StepLimit:
            return "The curve fitting did not settle within 1000 steps.\nNothing has been changed.";
        default: return "This curve cannot be fitted to your data.\nNothing has been changed.";
    }
}

bool InXYView() { return XYChannelsOfMode(Program().display.displayMode).has_value(); }

struct XYData {
    std::vector<double> x, y;
};
XYData XYValues(const DocumentData& document, int from, int count) {
    const auto channels = XYChannelsOfMode(Program().display.displayMode);
    XYData d;
    if (!channels || count <= from) return d;
    d.x = ChannelValues(document, channels->first, from, count - from);
    d.y = ChannelValues(document, channels->second, from, count - from);
    return d;
}

}  // namespace

std::optional<std::pair<int, int>> XYChannelsOfMode(const ProgramState& state, int displayMode) {
    switch (displayMode) {
        case DisplayMode::Channel2VsChannel1: return std::pair{1, 2};
        case DisplayMode::Channel1VsChannel2: return std::pair{2, 1};
        case DisplayMode::ChannelAVsB: return std::pair{state.painters.channelA, state.painters.channelB};
        default: return std::nullopt;
    }
}

std::optional<std::pair<int, int>> XYChannelsOfMode(int displayMode) {
    return XYChannelsOfMode(Program(), displayMode);
}

std::vector<double> ChannelValues(const DocumentData& document, int channel, int start, int count) {
    const SampleBuffer* buffer = BufferOf(document, channel);
    if (!buffer || count <= 0 || buffer->empty())
        return std::vector<double>(static_cast<size_t>(std::max(count, 0)), 0.0);
    const WorkArray v =
        RowValues(*buffer, channel, static_cast<size_t>(std::max(start, 0)), static_cast<size_t>(count));
    return std::vector<double>(v.begin(), v.end());
}

bool FitLeastSquaresOverlay(const DocumentData& document, AnalysisHost& host, int type, int degree) {
    const XYData d = XYValues(document, 0, Count(host));
    const auto a = FitLinearModel(d.x, d.y, type, degree + 1);
    if (!a) {
        Tell(kSingularMatrix);
        return false;
    }
    Program().painters.fitResult.linearType = type;
    Program().painters.fitResult.termCount = degree + 1;
    Program().painters.fitResult.coefficients = *a;
    Program().painters.fitResult.correlation = Correlation(d.x, d.y);
    Program().painters.fitResult.equationLine2.clear();
    LinearFitResultLines(Program().painters.fitResult.linearType, *a, Program().painters.fitResult.correlation,
                         Program().painters.fitResult.equationLine1, Program().painters.fitResult.equationLine2);
    Program().painters.fitResult.equationShown = 1;
    Program().document.processedDataFlags[2] = 1;
    return true;
}

void FitLeastSquares(DocumentData& document, AnalysisHost& host, FitQuestions& questions, int type) {
    const int count = Count(host);
    if (InXYView()) {
        // Cancel changes nothing, not even the type the drawn overlay has.
        const std::optional<int> degree = questions.AskDegree();
        if (degree && FitLeastSquaresOverlay(document, host, type, *degree)) host.Repaint();
        return;
    }
    Program().painters.fitResult.linearType = type;
    const SampleSpan range = FitRange(host, count, true);
    const int state = EnterDataAnalysis(document, host);
    if (state == 0) return;
    Program().acquisition.channelSensor[1] = kProcessedSensor;
    const std::optional<int> degree = questions.AskDegree();
    if (!degree) return;
    const int sourceRow = state == 1 ? 1 : 2;
    const int n = range.Size();
    const double dt = SecondsPerSample();
    const std::vector<double> v = ChannelValues(document, sourceRow, range.start, n);
    const std::vector<double> x = SampleTimes(n, dt);
    const auto a = FitLinearModel(x, v, type, *degree + 1);
    if (!a) {
        RefuseAfterEntry(host, state, kSingularMatrix);
        return;
    }
    std::vector<double> fitted(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) fitted[static_cast<size_t>(i)] = LinearModelValue(*a, type, x[static_cast<size_t>(i)]);
    const size_t skip = IsInverseFit(type) ? 1 : 0;
    if (skip && n >= 2) fitted[0] = fitted[1];
    const ValueRange fittedRange = RecentRange(fitted, static_cast<int>(fitted.size()));
    if (!Representable(fittedRange)) {
        RefuseAfterEntry(host, state, "Your data cannot be processed.\n (Some of your data are too large.)");
        return;
    }
    const std::span<const double> xs(x), vs(v);
    Program().painters.fitResult.correlation =
        Correlation(xs.subspan(std::min(skip, xs.size())), vs.subspan(std::min(skip, vs.size())));

    KeptValues kept(document, Sensor(1), count, state == 1 ? 1 : 0);
    TitleProcessed("Curve Fitting", state);
    if (type == kPolynomialFit || type == kPowerTermFit) UnionWithChannel1(fittedRange);
    TakeChannel1Look();
    UpdateChannelScales(Program());
    kept.WriteBack();
    WriteFitOverTime(document, state, range, fitted, v, true, count);
    LinearFitResultLines(type, *a, Program().painters.fitResult.correlation, Program().painters.fitResult.equationLine1,
                         Program().painters.fitResult.equationLine2);
    Finish(host);
}

bool FitNonlinearOverlay(const DocumentData& document, AnalysisHost& host, bool quiet) {
    Program().interaction.mouseState.heatLinesOn = 0;
    // The model the user chose, with a known C taken off the ordinate as over time.
    const int model = Program().painters.fitResult.nonlinearModel;
    if (ModelParameterCount(model) == 0) return false;
    XYData d = XYValues(document, 0, Count(host));
    const double c = Program().painters.fitResult.cKnown ? Program().painters.fitResult.cValue : 0.0;
    if (Program().painters.fitResult.cKnown && std::any_of(d.y.begin(), d.y.end(), [c](double e) { return e < c; })) {
        if (!quiet) Tell(kInvalidData);
        return false;
    }
    for (double& e : d.y) e -= c;
    double frequency = Program().painters.frequencyEstimate;
    const std::vector<double> start = NonlinearStartingValuesOfPairs(model, d.x, d.y, frequency);
    Program().painters.frequencyEstimate = static_cast<float>(frequency);
    const double reference = model == 5 ? ChiSquare(model, start, d.x, d.y) : 0;
    const NonlinearOutcome out = FitNonlinearModel(model, d.x, d.y, start, reference);
    if (out.status != NonlinearStatus::Converged) {
        if (!quiet) Tell(NonlinearFailure(out.status));
        return false;
    }
    Program().painters.fitResult.overlayModel = model;
    Program().painters.fitResult.overlayParameters = out.parameters;
    Program().painters.fitResult.overlayKnownC = c;
    Program().painters.fitResult.equationShown = 1;
    Program().painters.fitResult.equationLine1 = NonlinearResultLine(out.parameters);
    Program().painters.fitResult.equationLine2.clear();
    Program().document.processedDataFlags[1] = 1;
    return true;
}

namespace {

// The file keeps only the non-linear overlay's flag: a loaded overlay is the resonance curve, fitted to
// the pairs from their peak. When it does not fit, the flag stays as the file has it and no curve is drawn.
void RefitLoadedResonance(const DocumentData& document, AnalysisHost& host) {
    Program().interaction.mouseState.heatLinesOn = 0;
    FitResultState& fit = Program().painters.fitResult;
    fit.overlayModel = 0;
    fit.overlayParameters.clear();
    fit.overlayKnownC = 0;
    const XYData d = XYValues(document, 0, Count(host));
    const NonlinearOutcome out = FitNonlinearModel(kResonanceModel, d.x, d.y, ResonanceStartingValues(d.x, d.y), 0);
    if (out.status != NonlinearStatus::Converged) return;
    fit.overlayModel = kResonanceModel;
    fit.overlayParameters = out.parameters;
    fit.equationShown = 1;
    fit.equationLine1 = NonlinearResultLine(out.parameters);
    fit.equationLine2.clear();
}

}  // namespace

void FitNonlinear(DocumentData& document, AnalysisHost& host) {
    const int count = Count(host);
    if (Program().acquisition.sampleCount < count) {
        // The record's whole length.
        const int seconds =
            Program().document.samplingRateF > 0
                ? static_cast<int>(std::lround(count / static_cast<double>(Program().document.samplingRateF)))
                : 0;
        platform::MessageBox(FormatText("To perform this curve fitting function, please capture data for the full "
                                        "duration (%d s).",
                                        seconds),
                             "", platform::MB_OK);
        return;
    }
    if (InXYView()) {
        if (FitNonlinearOverlay(document, host)) host.Repaint();
        return;
    }
    const SampleSpan range = FitRange(host, count, false);
    const int state = EnterDataAnalysis(document, host);
    if (state == 0) return;
    Program().acquisition.channelSensor[1] = kProcessedSensor;
    const int sourceRow = state == 1 ? 1 : 2;
    const int n = range.Size();
    const double dt = SecondsPerSample();
    const bool cKnown = Program().painters.fitResult.cKnown != 0;
    const double c = cKnown ? Program().painters.fitResult.cValue : 0.0;
    std::vector<double> v = ChannelValues(document, sourceRow, range.start, n);
    if (cKnown && std::any_of(v.begin(), v.end(), [c](double e) { return e < c; })) {
        RefuseAfterEntry(host, state, kInvalidData);
        return;
    }
    for (double& e : v) e -= c;
    const std::vector<double> x = SampleTimes(n, dt);
    const int model = Program().painters.fitResult.nonlinearModel;
    double frequency = Program().painters.frequencyEstimate;
    const std::vector<double> start = NonlinearStartingValues(model, v, dt, frequency);
    Program().painters.frequencyEstimate = static_cast<float>(frequency);
    const double reference = model == 5 ? ChiSquare(model, start, x, v) : 0;
    const NonlinearOutcome out = FitNonlinearModel(model, x, v, start, reference);
    std::vector<double> fitted(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        fitted[static_cast<size_t>(i)] = ModelValue(model, out.parameters, x[static_cast<size_t>(i)]) + c;
    const ValueRange fittedRange = RecentRange(fitted, static_cast<int>(fitted.size()));
    NonlinearStatus status = out.status;
    if (status == NonlinearStatus::Converged && !Representable(fittedRange)) status = NonlinearStatus::NotFinite;
    if (status != NonlinearStatus::Converged) {
        RefuseAfterEntry(host, state, NonlinearFailure(status));
        return;
    }
    // Channel 1's codes are not rewritten by the fit, so they are kept on its widened scale.
    KeptValues kept(document, Sensor(1), count, 0);
    TitleProcessed("Curve Fitting", state);
    UnionWithChannel1(fittedRange);
    TakeChannel1Look();
    UpdateChannelScales(Program());
    kept.WriteBack();
    WriteFitOverTime(document, state, range, fitted, {}, false, count);
    Program().painters.fitResult.equationLine1 = NonlinearResultLine(out.parameters);
    Finish(host);
}

void OnFitNonlinearCommand(DocumentData& document, AnalysisHost& host, FitQuestions& questions, int commandId) {
    switch (commandId) {
        case kCommandFitExponentialPlusC: {
            const std::optional<FitQuestions::KnownC> answer = questions.AskKnownC();
            if (!answer) return;
            Program().painters.fitResult.cKnown = answer->known ? 1 : 0;
            if (answer->known) Program().painters.fitResult.cValue = answer->value;
            Program().painters.fitResult.nonlinearModel = answer->known ? 1 : 4;
            break;
        }
        case kCommandFitExponential:
            Program().painters.fitResult.nonlinearModel = 1, Program().painters.fitResult.cKnown = 0;
            break;
        case kCommandFitExponentialRise:
            Program().painters.fitResult.nonlinearModel = 2, Program().painters.fitResult.cKnown = 0;
            break;
        case kCommandFitSine:
            Program().painters.fitResult.nonlinearModel = 5, Program().painters.fitResult.cKnown = 0;
            break;
        default: return;
    }
    FitNonlinear(document, host);
}

bool FitRegressionOverlay(const DocumentData& document, AnalysisHost& host, bool quiet) {
    Program().interaction.mouseState.heatLinesOn = 0;
    const int count = Count(host);
    const int skip =
        Program().document.manualSampling ? 0 : std::clamp(count - Program().acquisition.sampleCount, 0, count);
    const XYData d = XYValues(document, skip, count);
    const auto line = FitStraightLine(d.x, d.y);
    if (!line) {
        if (!quiet) Tell(kNotEnoughData);
        return false;
    }
    Program().painters.fitResult.regressionSlope = line->slope;
    Program().painters.fitResult.regressionIntercept = line->intercept;
    Program().painters.fitResult.correlation = Correlation(d.x, d.y);
    Program().painters.fitResult.equationShown = 1;
    Program().painters.fitResult.equationLine1 =
        RegressionResultLine(line->slope, line->intercept, Program().painters.fitResult.correlation);
    Program().painters.fitResult.equationLine2.clear();
    Program().document.processedDataFlags[0] = 1;
    return true;
}

void OnLinearRegression(DocumentData& document, AnalysisHost& host) {
    if (InXYView()) {
        if (FitRegressionOverlay(document, host)) host.Repaint();
        return;
    }
    const int count = Count(host);
    const SampleSpan range = FitRange(host, count, true);
    const int state = EnterDataAnalysis(document, host);
    if (state == 0) return;
    Program().acquisition.channelSensor[1] = kProcessedSensor;
    const int sourceRow = state == 1 ? 1 : 2;
    const int n = range.Size();
    const double dt = SecondsPerSample();
    const std::vector<double> v = ChannelValues(document, sourceRow, range.start, n);
    const std::vector<double> x = SampleTimes(n, dt);
    const auto line = FitStraightLine(x, v);
    if (!line) {
        RefuseAfterEntry(host, state, kNotEnoughData);
        return;
    }
    std::vector<double> fitted(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        fitted[static_cast<size_t>(i)] = x[static_cast<size_t>(i)] * line->slope + line->intercept;
    Program().painters.fitResult.correlation = Correlation(x, v);
    KeptValues kept(document, Sensor(1), count, state == 1 ? 1 : 0);
    TitleProcessed("Linear Regression", state);
    if (state == 1) {
        UnionWithChannel1(RecentRange(fitted, static_cast<int>(fitted.size())));
        TakeChannel1Look();
    }
    UpdateChannelScales(Program());
    kept.WriteBack();
    WriteFitOverTime(document, state, range, fitted, v, true, count);
    Program().painters.fitResult.equationLine1 =
        RegressionResultLine(line->slope, line->intercept, Program().painters.fitResult.correlation);
    Finish(host);
}

void RefitLoadedOverlays(const DocumentData& document, AnalysisHost& host) {
    if (!InXYView()) return;
    if (Program().document.processedDataFlags[0] && !FitRegressionOverlay(document, host, true))
        Program().document.processedDataFlags[0] = 0;
    if (Program().document.processedDataFlags[1]) RefitLoadedResonance(document, host);
    if (Program().document.processedDataFlags[2] && Program().painters.fitResult.coefficients.empty())
        Program().document.processedDataFlags[2] = 0;
}
