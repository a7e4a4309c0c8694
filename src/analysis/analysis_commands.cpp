// The "&Data Analysis" commands that write the processed channel.
#include "analysis/analysis_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <span>

#include "analysis/calculus.h"
#include "analysis/statistics.h"
#include "platform/message_box.h"
#include "state/acquisition_setup.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

// Turns channel 1, or the already processed channel 2, into a new processed channel: transforms,
// slopes, integrals, statistics or a frequency trace; one command derives an acceleration channel
// 3 from channel 2. A command typically enters analysis mode, converts sample codes to physical
// values, computes, and refuses when data are too few or the result is not finite. It then sets
// the sensor's name, unit and range, calls UpdateChannelScales, and only then writes codes, since
// codes depend on those scales. The state from EnterDataAnalysis steers this: 0 stops, 1 reads
// channel 1, 2 chains on channel 2.
constexpr size_t kProcessed = kProcessedSensor;
constexpr size_t kAcceleration = kAccelerationSensor;
constexpr const char* kTooLarge = "Your data cannot be processed.\n (Some of your data are too large.)";

// Text beyond 255 characters is cut, because vsnprintf stays inside the buffer and ends it with a
// zero.
std::string Format(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// A negative count becomes 0, so the later casts to size_t cannot wrap to a huge size.
int Count(AnalysisHost& host) { return std::max(host.DisplaySampleCount(), 0); }

size_t Sensor(const ProgramState& state, int row) { return static_cast<size_t>(SensorOfRow(state.acquisition, row)); }

// The processed sensor takes the decimals and the zero flag of channel 1's sensor.
void TakeChannel1Look(ProgramState& state, size_t entry) {
    const size_t source = Sensor(state, 1);
    state.sensors.sensorDecimals[entry] = state.sensors.sensorDecimals[source];
    state.channelCalibration.channelCalibration[entry].zeroable =
        state.channelCalibration.channelCalibration[source].zeroable;
}

void SetRange(SensorCatalogue& sensors, size_t entry, ValueRange range) {
    sensors.sensorMin[entry] = range.minimum;
    sensors.sensorMax[entry] = range.maximum;
}

// False when either bound is infinite or NaN, which is how the commands notice overflow: the
// square of 1e200 becomes infinity.
bool Finite(ValueRange range) { return std::isfinite(range.minimum) && std::isfinite(range.maximum); }

// The processed channel's scale controls start at the first amp/div step and the centre.
void ResetScale(ProgramState& state, int row) {
    // Rows count from 1 and the arrays from 0, so row 2 resets index 1; row must be at least 1.
    state.painters.channelSliderPos[static_cast<size_t>(row - 1)] = 0;
    state.display.channelAmpCode[static_cast<size_t>(row - 1)] = g_AmpDivSteps[0];
}

// Manual points count as one unit apart, so a slope is per point; at 200 samples per second the
// step is 0.005. Call it only after RateUsable has passed, or a rate of 0 gives an infinite step.
double SecondsPerSample(const DocumentState& document) {
    return document.manualSampling ? 1.0 : 1.0 / static_cast<double>(document.samplingRateF);
}

// A time step the commands can divide by: any step in manual sampling, else a positive rate.
bool RateUsable(const DocumentState& document) {
    // The comparison with 0 also turns away NaN, and isfinite turns away an infinite rate, whose
    // time step would be 0.
    return document.manualSampling || (document.samplingRateF > 0 && std::isfinite(document.samplingRateF));
}

// Codes of a buffer over count samples; samples past the buffer repeat its last code.
int16_t CodeAt(std::span<const int16_t> buffer, long long i) {
    // Handled first because clamp needs an upper bound not below its lower one. With 100 codes,
    // index -3 reads entry 0 and index 250 reads entry 99.
    if (buffer.empty()) return 0;
    return buffer[static_cast<size_t>(std::clamp<long long>(i, 0, static_cast<long long>(buffer.size()) - 1))];
}

// Writes from up to but not including to, with both ends cut to the buffer, so a range wholly
// outside it writes nothing.
void FillCodes(SampleBuffer& buffer, long long from, long long to, int16_t code) {
    const long long end = std::min<long long>(to, static_cast<long long>(buffer.size()));
    for (long long i = std::max<long long>(from, 0); i < end; ++i) buffer[static_cast<size_t>(i)] = code;
}

// Reloads the backup only for state 1, the state in which a command reads channel 1; for state 2
// the message is all that happens.
void RefuseAfterEntry(AnalysisHost& host, int analysisState, const std::string& caption, const std::string& message) {
    ShowRefusal(caption, message);
    if (analysisState == 1) host.ReloadAnalysisBackup();
}

// Analysis mode for a command over the data that `enough` accepts: refused before entering when `usable`
// is false or the data falls short, and after entering (the backup reloaded) when the chosen data does.
// EnterDataAnalysis's state, 0 when refused.
int EnterWithEnoughData(ProgramState& state, DocumentData& document, AnalysisHost& host, const char* caption,
                        bool usable, const std::function<bool()>& enough) {
    // enough is a function and not a number because it must be asked twice: entering analysis mode
    // can change the sample count, so a pass before entry does not settle it.
    if (!usable || !enough()) {
        ShowRefusal(caption, kNotEnoughData);
        return 0;
    }
    const int analysisState = EnterDataAnalysis(state, document, host);
    if (analysisState != 0 && !enough()) {
        RefuseAfterEntry(host, analysisState, caption, kNotEnoughData);
        return 0;
    }
    return analysisState;
}

// The processed channel in channel 2, named after the operation: "Operation( name )" over processed
// data, else "Operation(Original Data)" with channel 1's unit; the unit takes the suffix.
void NameProcessed(ProgramState& state, const char* operation, bool chained, const std::string& unitSuffix) {
    state.acquisition.channelSensor[1] = kProcessedSensor;
    if (chained) {
        // An integration followed by a differentiation is named "Differentiation(
        // Integration(Original Data) )", and a unit "V" grows to "V*s" and then "V*s/s"; units are
        // appended, not simplified.
        state.sensors.sensorName[kProcessed] =
            std::string(operation) + "( " + state.sensors.sensorName[kProcessed] + " )";
        state.sensors.sensorUnit[kProcessed] += unitSuffix;
    } else {
        state.sensors.sensorName[kProcessed] = std::string(operation) + "(Original Data)";
        state.sensors.sensorUnit[kProcessed] = state.sensors.sensorUnit[Sensor(state, 1)] + unitSuffix;
    }
}

// Shows the processed channel in the display mode, with channel 1's look, and repaints.
void ShowProcessed(ProgramState& state, AnalysisHost& host, int displayMode = 40) {
    state.display.displayMode = ToDisplayMode(displayMode);
    TakeChannel1Look(state, kProcessed);
    host.UpdateScaleControls();
    host.Repaint();
}

}  // namespace

// Writes the squares of one row into another and shows them. Rows outside 1 to 3 count as row 1.
// On refusal it returns false before any sensor or channel setting has changed, and flag decides
// whether the backup is reloaded, so the caller has only its own changes to undo.
bool SquareChannel(ProgramState& state, DocumentData& document, AnalysisHost& host, int flag, int sourceRow,
                   int destinationRow) {
    const int source = sourceRow >= 1 && sourceRow <= 3 ? sourceRow : 1;
    const int destination = destinationRow >= 1 && destinationRow <= 3 ? destinationRow : 1;
    const int count = Count(host);
    const WorkArray values =
        RowValues(state.acquisition, ChannelBuffer(document, source), source, 0, static_cast<size_t>(count));
    const auto squares = TransformValues(TransformKind::Square, values);
    const ValueRange range = squares ? RecentRange(*squares, state.acquisition.sampleCount) : ValueRange{};
    if (!squares || !Finite(range)) {
        RefuseAfterEntry(host, flag, "Data Analysis - Exponent", kTooLarge);
        return false;
    }
    // The source's name, unit, decimals and zero flag are all read before anything is written,
    // because a source in channel 2 can be the processed sensor itself, whose entries are
    // overwritten below.
    const size_t sourceSensor = Sensor(state, source);
    const std::string title = TransformTitle(TransformKind::Square, false, state.sensors.sensorName[sourceSensor]);
    const std::string unit = TransformUnit(TransformKind::Square, false, state.sensors.sensorUnit[sourceSensor], "");
    const int decimals = state.sensors.sensorDecimals[sourceSensor];
    const int zeroable = state.channelCalibration.channelCalibration[sourceSensor].zeroable;
    state.acquisition.channelSensor[static_cast<size_t>(destination - 1)] = kProcessedSensor;
    state.sensors.sensorName[kProcessed] = title;
    state.sensors.sensorUnit[kProcessed] = unit;
    SetRange(state.sensors, kProcessed, range);
    MakeChannelRangeSymmetric(state, destination);
    ResetScale(state, destination);
    UpdateChannelScales(state);
    WriteRowCodes(state, ChannelBuffer(document, destination), destination, 0, *squares);
    state.sensors.sensorDecimals[kProcessed] = decimals;
    state.channelCalibration.channelCalibration[kProcessed].zeroable = zeroable;
    host.UpdateScaleControls();
    host.Repaint();
    return true;
}

// Runs one transform over the source channel into channel 2. Square has its own routine; the
// others take their range rule, display mode and refusal texts from the entry TransformOf gives.
void OnTransform(ProgramState& state, DocumentData& document, AnalysisHost& host, TransformKind kind) {
    const int analysisState = EnterDataAnalysis(state, document, host);
    if (analysisState == 0) return;
    if (kind == TransformKind::Square) {
        const int shown = state.display.displayMode;
        state.display.displayMode = DisplayMode::OriginalAndProcessedOverlap;
        // analysisState goes in twice: as the flag for reloading the backup and as the source row,
        // since state 1 reads row 1 and state 2 row 2. The display mode is set beforehand because
        // SquareChannel repaints, and is put back when it refuses.
        if (!SquareChannel(state, document, host, analysisState, analysisState, 2))
            state.display.displayMode = ToDisplayMode(shown);
        return;
    }
    const TransformSpec& transform = TransformOf(kind);
    const int sourceRow = analysisState == 1 ? 1 : 2;
    const int count = Count(host);
    const WorkArray values =
        RowValues(state.acquisition, ChannelBuffer(document, sourceRow), sourceRow, 0, static_cast<size_t>(count));
    const auto results = TransformValues(kind, values);
    const ValueRange data = results ? RecentRange(*results, state.acquisition.sampleCount) : ValueRange{};
    // Missing results and a range that is not finite are refused together, before the processed
    // sensor's name, unit and range are touched.
    if (!results || !Finite(data)) {
        RefuseAfterEntry(host, analysisState, transform.refusalCaption ? transform.refusalCaption : "Data Analysis",
                         transform.refusalMessage ? transform.refusalMessage : kTooLarge);
        return;
    }
    const bool chained = analysisState == 2;
    const size_t sensor1 = Sensor(state, 1);
    state.acquisition.channelSensor[1] = kProcessedSensor;
    state.sensors.sensorName[kProcessed] = TransformTitle(kind, chained, state.sensors.sensorName[kProcessed]);
    state.sensors.sensorUnit[kProcessed] =
        TransformUnit(kind, chained, state.sensors.sensorUnit[sensor1], state.sensors.sensorUnit[kProcessed]);
    switch (transform.range) {
        case RangeRule::Copied:
            // Chained data already sit in channel 2 under their own range; only data from channel
            // 1 need that sensor's range copied over.
            if (!chained)
                SetRange(state.sensors, kProcessed,
                         {state.sensors.sensorMin[sensor1], state.sensors.sensorMax[sensor1]});
            break;
        case RangeRule::Symmetric: {
            // Picks the bound that lies further from zero: data from -7 to 3 give -7 to 7, data
            // from 2 to 9 give -9 to 9.
            const double k = std::abs(data.minimum) > std::abs(data.maximum) ? std::abs(data.minimum) : data.maximum;
            SetRange(state.sensors, kProcessed, {-k, k});
            MakeChannelRangeSymmetric(state, 2);
            break;
        }
        case RangeRule::Data:
            SetRange(state.sensors, kProcessed, data);
            MakeChannelRangeSymmetric(state, 2);
            break;
        // The bounds are fixed, so results that span only -0.2 to 0.2 still get a range of -1 to
        // 1.
        case RangeRule::UnitCircle: SetRange(state.sensors, kProcessed, {-1, 1}); break;
    }
    // The absolute value keeps channel 1's slider and amp/div setting, so both traces start with
    // the same scale controls; the other transforms start from the reset ones.
    if (kind == TransformKind::Absolute) {
        state.painters.channelSliderPos[1] = state.painters.channelSliderPos[0];
        state.display.channelAmpCode[1] = state.display.channelAmpCode[0];
    } else {
        ResetScale(state, 2);
    }
    UpdateChannelScales(state);
    WriteRowCodes(state, ChannelBuffer(document, 2), 2, 0, *results);
    ShowProcessed(state, host, transform.displayMode);
}

// Stores channel 1's slopes in the session, where DifferentiateChannel picks them up for
// CorrectBounces, so it has to run first. The assign clears what an earlier run left, and every
// displayed sample has an entry even if no slope is computed for it.
void FitSlopeWindow(ProgramState& state, DocumentData& document, AnalysisHost& host, int step, int halfWidth) {
    const int count = Count(host);
    const WorkArray v = RowValues(state.acquisition, ChannelBuffer(document, 1), 1, 0, static_cast<size_t>(count));
    host.Session().bounceSlopes.assign(static_cast<size_t>(count), 0.0);
    SlidingWindowSlope(v, count - state.acquisition.sampleCount, step, halfWidth, SecondsPerSample(state.document),
                       host.Session().bounceSlopes);
    state.acquisition.channelSensor[1] = kProcessedSensor;
}

// Puts the slope of channel 1, or of the processed data when analysisState is 2, into channel 2,
// and keeps the selected part in the ch4 buffer for a later chained run. The kinematics graph
// passes 0: channel 1 is read although analysis mode was not entered.
void DifferentiateChannel(ProgramState& state, DocumentData& document, AnalysisHost& host, int step, int halfWidth,
                          int analysisState) {
    const int count = Count(host);
    // Repeats the test of CanDifferentiate because the count can change on entering analysis mode,
    // and because the kinematics graph calls straight in here.
    if (count < 2 || !RateUsable(state.document)) {
        ShowRefusal("Data Analysis - Differentiation", kNotEnoughData);
        return;
    }
    const double dt = SecondsPerSample(state.document);
    const bool chained = analysisState == 2;
    const int sourceRow = chained ? 2 : 1;
    // A chained run reads the ch4 copy once an earlier differentiation has filled it, else channel
    // 2. Row 2's scale suits both, since the ch4 codes are made with that row too.
    const SampleBuffer& source =
        chained ? (host.Session().diffSourceIsCopy ? Ch4Buffer(document) : ChannelBuffer(document, 2))
                : ChannelBuffer(document, 1);
    const WorkArray v = RowValues(state.acquisition, source, sourceRow, 0, static_cast<size_t>(count));
    // The offset handed to the slope routines: 1000 displayed samples with a sampleCount of 800
    // give 200.
    const int first = count - state.acquisition.sampleCount;
    WorkArray d(static_cast<size_t>(count), 0.0);
    SlidingWindowSlope(v, first, step, halfWidth, dt, d);
    const int kind = SensorKind(state.channelCalibration, SensorOfRow(state.acquisition, sourceRow));
    if (host.Session().bouncingMotion && (kind == 13 || kind == 16))
        CorrectBounces(host.Session().bounceSlopes, v, first, !chained, dt, d);
    // Measured after any bounce correction, so the channel's range is that of the slopes actually
    // written.
    const ValueRange range = RecentRange(d, state.acquisition.sampleCount);
    if (!Finite(range)) {
        ShowRefusal("Data Analysis - Differentiation", kTooLarge);
        return;
    }

    NameProcessed(state, "Differentiation", chained, "/s");
    SetRange(state.sensors, kProcessed, range);
    MakeChannelRangeSymmetric(state, 2);
    UpdateChannelScales(state);
    const SampleSpan selection = AnalysisSelection(state, host.SelectionLeft(), host.SelectionRight(), count);
    SampleBuffer& channel2 = ChannelBuffer(document, 2);
    SampleBuffer& ch4 = Ch4Buffer(document);
    WriteRowCodes(state, channel2, 2, 0, d);
    // Inside the selection ch4 gets the same values as channel 2, elsewhere 0: a selection from
    // 100 to 200 fills entries 100 to 199. The loop also stops at ch4's own end.
    for (int i = 0; i < count && static_cast<size_t>(i) < ch4.size(); ++i)
        ch4[static_cast<size_t>(i)] =
            i >= selection.start && i < selection.end
                ? static_cast<int16_t>(ValueToSampleCode(state.acquisition, d[static_cast<size_t>(i)], 2))
                : int16_t{0};
    host.SaveCalcSettings();
    state.display.channelAmpCode[1] = g_AmpDivSteps[0];
    state.painters.channelSliderPos[1] = 0;
    ShowProcessed(state, host);
    host.BestYScaleForDataComparison();
    // Set last, when ch4 holds the new derivative, so that the next chained differentiation takes
    // it as its source.
    host.Session().diffSourceIsCopy = 1;
}

namespace {

// Shows the refusal itself, so a caller only has to return on false.
bool CanDifferentiate(const ProgramState& state, AnalysisHost& host) {
    if (Count(host) >= 2 && RateUsable(state.document)) return true;
    ShowRefusal("Data Analysis - Differentiation", kNotEnoughData);
    return false;
}

// Step 3 of the differentiation commands: analysis mode, the processed sensor's kind and smoothing,
// then the window of the source channel.
void DifferentiateAnalysedData(ProgramState& state, DocumentData& document, AnalysisHost& host, bool slowVarying) {
    // Asked before analysis mode is entered, so this refusal has no backup to reload.
    if (!CanDifferentiate(state, host)) return;
    host.Session().keepDiffSource = 1;
    const int analysisState = EnterDataAnalysis(state, document, host);
    if (analysisState == 0) return;
    state.acquisition.channelSensor[1] = kProcessedSensor;
    state.display.displayMode = DisplayMode::OriginalAndProcessedOverlap;
    const int kind1 = SensorKind(state.channelCalibration, SensorOfRow(state.acquisition, 1));
    // Kinds 13 and 16 are handed on to the processed sensor, because a chained run asks for the
    // kind of row 2 and must choose its window and correction as for the original data.
    if (kind1 == 13 || kind1 == 16) {
        state.channelCalibration.channelCalibration[kProcessed].sensorType = kind1;
        state.acquisition.channelSmoothing[1] = kind1 == 13 ? 1 : 0;
    }
    // Smoothing on channel 1 overrides the value just set, so a later run on channel 2 chooses its
    // window as for unsmoothed data, even for kind 13.
    if (state.acquisition.channelSmoothing[0]) state.acquisition.channelSmoothing[1] = 0;
    const int sourceRow = analysisState == 2 ? 2 : 1;
    const SlopeWindow window =
        ChooseSlopeWindow(state.acquisition.channelSmoothing[static_cast<size_t>(sourceRow - 1)] == 1,
                          SensorKind(state.channelCalibration, SensorOfRow(state.acquisition, sourceRow)),
                          host.Session().bouncingMotion != 0, slowVarying, state.document.blockSamples);
    // Every bouncing-motion run takes the slopes of the data it corrects.
    if (host.Session().bouncingMotion) FitSlopeWindow(state, document, host, state.document.blockSamples / 10, 1);
    DifferentiateChannel(state, document, host, window.step, window.halfWidth, analysisState);
}

}  // namespace

// Graph mode 2 derives acceleration from channel 2. Mode 1 differentiates channel 1 directly,
// without analysis mode, and does nothing unless the sensor is of kind 13 or 16. The remaining
// case goes through analysis mode.
void OnDifferentiation(ProgramState& state, DocumentData& document, AnalysisHost& host) {
    if (state.tools.kinematicsGraphMode == 2) {
        DifferentiateKinematicChannel(state, document, host);
        return;
    }
    if (state.tools.kinematicsGraphMode == 1) {
        const int kind = SensorKind(state.channelCalibration, SensorOfRow(state.acquisition, 1));
        if (kind != 13 && kind != 16) return;
        state.acquisition.channelSmoothing[1] = kind == 13 ? 1 : 0;
        state.channelCalibration.channelCalibration[kProcessed].sensorType = kind;
        // The step scales with the block: 200 samples per block give a step of 20. The final 0
        // keeps the run from chaining, so the name becomes "Differentiation(Original Data)".
        DifferentiateChannel(state, document, host, state.document.blockSamples / 10, 1, 0);
        return;
    }
    DifferentiateAnalysedData(state, document, host, false);
}

void OnDifferentiationSlowVaryingRate(ProgramState& state, DocumentData& document, AnalysisHost& host) {
    if (state.tools.kinematicsGraphMode == 2) {
        DifferentiateKinematicChannel(state, document, host);
        return;
    }
    // Graph mode 1 has no slow-varying form, so the command does nothing there. The true reaches
    // ChooseSlopeWindow and changes nothing but the choice of window.
    if (state.tools.kinematicsGraphMode == 0) DifferentiateAnalysedData(state, document, host, true);
}

// The flag is raised for one run only. A refusal inside returns normally, so the flag is cleared
// then too and the next plain differentiation makes no bounce correction.
void OnDifferentiationBouncingMotion(ProgramState& state, DocumentData& document, AnalysisHost& host) {
    host.Session().bouncingMotion = 1;
    OnDifferentiation(state, document, host);
    host.Session().bouncingMotion = 0;
}

// Fills channel 3 from the selected part of channel 2 without entering analysis mode, so a refusal
// has no backup to reload. r stays empty when fewer than two samples are selected or the rate is
// unusable, and that decides which refusal text is shown.
void DifferentiateKinematicChannel(ProgramState& state, DocumentData& document, AnalysisHost& host) {
    const int count = Count(host);
    const SampleSpan selection = KinematicSelection(state, host.SelectionLeft(), host.SelectionRight(), count);
    const int n = selection.Size();
    const double rate = state.document.samplingRateF;
    std::optional<WorkArray> r;
    const int kind2 = SensorKind(state.channelCalibration, SensorOfRow(state.acquisition, 2));
    if (n >= 2 && RateUsable(state.document)) {
        const SampleBuffer& channel2 = ChannelBuffer(document, 2);
        const double scale = state.acquisition.channelScale[1], offset = state.acquisition.channelOffset[1];
        // The 1000 extra values give the derivative data past the selection. They are the samples
        // that follow it, then the last one repeated: with 100 to 300 selected out of 400, X[200]
        // to X[299] are samples 300 to 399, and the rest repeat sample 399.
        WorkArray X(static_cast<size_t>(n) + 1000);
        for (size_t i = 0; i < X.size(); ++i) {
            const long long index = std::min<long long>(selection.start + static_cast<long long>(i), count - 1);
            // Turns a code back into a value: with scale 20 and offset 100, code 300 gives 10. A
            // scale of 0 gives 0 instead of a division by zero.
            X[i] = scale == 0 ? 0 : (CodeAt(channel2, index) - offset) / scale;
        }
        r = KinematicDerivative(
            X, n,
            ChooseAccelerationMethod(state.document.manualSampling != 0, state.acquisition.inputType, kind2, rate),
            rate, kind2);
    }
    const ValueRange range = r ? RecentRange(*r, state.acquisition.sampleCount) : ValueRange{};
    if (!r || !Finite(range)) {
        ShowRefusal("Data Analysis - Differentiation", r ? kTooLarge : kNotEnoughData);
        return;
    }
    state.acquisition.channelSensor[2] = kAccelerationSensor;
    state.display.displayMode = DisplayMode::ThreeSeparate;
    if (kind2 == 13 || kind2 == 16) state.channelCalibration.channelCalibration[kAcceleration].sensorType = kind2;
    SetRange(state.sensors, kAcceleration, range);
    state.sensors.sensorName[kAcceleration] = "Acceleration";
    // Built from channel 1's unit and not channel 2's, because the result is two derivatives away
    // from channel 1: "m" gives "m/s2".
    state.sensors.sensorUnit[kAcceleration] = state.sensors.sensorUnit[Sensor(state, 1)] + "/s2";
    MakeChannelRangeSymmetric(state, 3);
    ResetScale(state, 3);
    UpdateChannelScales(state);
    SampleBuffer& channel3 = ChannelBuffer(document, 3);
    WriteRowCodes(state, channel3, 3, static_cast<size_t>(selection.start), *r);
    // Outside the selection the trace is held flat at its end values: with 100 to 300 selected,
    // samples 0 to 99 repeat the first code and those from 300 on the last.
    const int16_t first = static_cast<int16_t>(ValueToSampleCode(state.acquisition, r->front(), 3));
    const int16_t last = static_cast<int16_t>(ValueToSampleCode(state.acquisition, r->back(), 3));
    FillCodes(channel3, 0, selection.start, first);
    FillCodes(channel3, selection.end, count, last);
    state.sensors.sensorDecimals[kAcceleration] = 1;
    state.channelCalibration.channelCalibration[kAcceleration].zeroable =
        state.channelCalibration.channelCalibration[Sensor(state, 1)].zeroable;
    host.UpdateScaleControls();
    host.Repaint();
}

void OnIntegration(ProgramState& state, DocumentData& document, AnalysisHost& host) {
    // The edges are read once, before analysis mode is entered, and both span calls use them; only
    // the sample count is asked for again.
    const int left = host.SelectionLeft(), right = host.SelectionRight();
    auto span = [&](int count) {
        SampleSpan s = AnalysisSelection(state, left, right, count);
        if (state.document.manualSampling) s.end = count;  // every point from the start to the last
        return s;
    };
    // Two samples are the least that enclose an area, hence the test for 2.
    const int analysisState =
        EnterWithEnoughData(state, document, host, "Data Analysis - Integration", RateUsable(state.document),
                            [&] { return span(Count(host)).Size() >= 2; });
    if (analysisState == 0) return;
    const int count = Count(host);
    const SampleSpan selection = span(count);
    const int n = selection.Size();
    const bool chained = analysisState == 2;
    const int sourceRow = chained ? 2 : 1;
    const WorkArray v = RowValues(state.acquisition, ChannelBuffer(document, sourceRow), sourceRow,
                                  static_cast<size_t>(selection.start), static_cast<size_t>(n));
    // Each entry is the area so far, so the last is the area of the whole selection: values 2, 4,
    // 6 at a step of 0.5 add 1.5 and 2.5, which makes 4.
    const WorkArray I = RunningTrapezoid(v, SecondsPerSample(state.document));
    const ValueRange range = RecentRange(I, state.acquisition.sampleCount);
    if (!Finite(range)) {
        RefuseAfterEntry(host, analysisState, "Data Analysis - Integration", kTooLarge);
        return;
    }
    // Manual points have no time between them, so the unit then stays that of the source.
    NameProcessed(state, "Integration", chained, state.document.manualSampling ? "" : "*s");
    SetRange(state.sensors, kProcessed, range);
    MakeChannelRangeSymmetric(state, 2);
    ResetScale(state, 2);
    UpdateChannelScales(state);
    SampleBuffer& channel2 = ChannelBuffer(document, 2);
    WriteRowCodes(state, channel2, 2, static_cast<size_t>(selection.start), I);
    // Flat ends as in the acceleration trace; at least two samples were required, so front and
    // back exist.
    FillCodes(channel2, 0, selection.start, static_cast<int16_t>(ValueToSampleCode(state.acquisition, I.front(), 2)));
    FillCodes(channel2, selection.end, count, static_cast<int16_t>(ValueToSampleCode(state.acquisition, I.back(), 2)));
    ShowProcessed(state, host);
    // The area is signed: stretches below zero take away from it, so equal areas above and below
    // give 0.
    platform::MessageBox("Area under curve" + Format(" = %f", I.back()), "Vantiro", platform::MB_OK);
}

// Shows the selected samples as the processed channel and fills five text lines with their
// figures. One sample is enough, and no sampling rate is required, because only the frequency
// estimate uses time and it tests the rate itself.
void OnStatistics(ProgramState& state, DocumentData& document, AnalysisHost& host) {
    const int left = host.SelectionLeft(), right = host.SelectionRight();
    auto span = [&](int count) {
        SampleSpan s = StatisticsSelection(state, left, right, count);
        if (state.document.manualSampling) s.end = count;  // every point from the start on
        return s;
    };
    const int analysisState = EnterWithEnoughData(state, document, host, "Data Analysis - Statistics", true,
                                                  [&] { return span(Count(host)).Size() >= 1; });
    if (analysisState == 0) return;
    const int count = Count(host);
    const SampleSpan selection = span(count);
    const int n = selection.Size();
    const bool chained = analysisState == 2;
    const int sourceRow = chained ? 2 : 1;
    NameProcessed(state, "Statistics", chained, "");
    // The codes are copied further down without conversion, so channel 2 must have channel 1's
    // range for them to mean the same values. Chained data are already in channel 2's own range.
    if (!chained) {
        const size_t sensor1 = Sensor(state, 1);
        SetRange(state.sensors, kProcessed, {state.sensors.sensorMin[sensor1], state.sensors.sensorMax[sensor1]});
        state.display.channelAmpCode[1] = state.display.channelAmpCode[0];
        state.painters.channelSliderPos[1] = state.painters.channelSliderPos[0];
    }
    UpdateChannelScales(state);

    SampleBuffer& source = ChannelBuffer(document, sourceRow);
    SampleBuffer& channel2 = ChannelBuffer(document, 2);
    const WorkCodes sourceCodes(source.begin(), source.end());  // channel 2 may be its own source
    const WorkArray V = RowValues(state.acquisition, sourceCodes, sourceRow, static_cast<size_t>(selection.start),
                                  static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(selection.start + i);
        if (at < channel2.size()) channel2[at] = CodeAt(sourceCodes, selection.start + i);
    }
    // For a narrow selection of original data the rest of channel 2 is held flat: the code at the
    // start fills everything before it, the one at the end everything after. When the selection
    // reaches the last sample nothing is left to fill.
    if (!chained && SelectionIsNarrow(state.display, left, right)) {
        const SampleBuffer& channel1 = ChannelBuffer(document, 1);
        FillCodes(channel2, 0, selection.start + 1, CodeAt(channel1, selection.start));
        if (selection.end < count) FillCodes(channel2, selection.end, count, CodeAt(channel1, selection.end));
    }
    state.display.displayMode = DisplayMode::OriginalAndProcessedOverlap;
    TakeChannel1Look(state, kProcessed);
    host.UpdateScaleControls();

    const SelectionStatistics s = ComputeStatistics(V, state.acquisition.sampleCount);
    // Without a usable rate, or when no frequency comes back, the earlier estimate stays as it
    // was.
    if (RateUsable(state.document)) {
        if (const auto f =
                MeanCrossingFrequency(V, s.mean, state.acquisition.sampleCount, SecondsPerSample(state.document)))
            state.painters.frequencyEstimate = *f;
    }
    const std::string& unit = state.sensors.sensorUnit[kProcessed];
    StatisticsLine(state.texts, 1) = Format("%s = %.3f %s", "Mean", s.mean, unit.c_str());
    StatisticsLine(state.texts, 2) = Format("%s = %.3f %s", "Standard Deviation", s.deviation, unit.c_str());
    StatisticsLine(state.texts, 3) = Format("%s = %.3f %s", "Maximum", s.range.maximum, unit.c_str());
    StatisticsLine(state.texts, 4) = Format("%s = %.3f %s", "Minimum", s.range.minimum, unit.c_str());
    // The spread between the extremes: a maximum of 3 and a minimum of -2 give 5.
    StatisticsLine(state.texts, 5) =
        Format("%s - %s = %.3f %s", "Maximum", "Minimum", s.range.maximum - s.range.minimum, unit.c_str());
    state.painters.statisticsShown = 1;
    const PlotRect& p = state.display.plotRect;
    // A selection that covers the full width of the plot gets no time readout.
    if (left != p.left || right != p.left + p.width)
        host.DrawTimeSpanReadout(state.display.channelTimeSpan[0], left, right, p.top + 9 * host.ReadoutTextHeight());
    host.Repaint();
}

// Reworks the range of whatever sensor is on row 2, so that range has to be set before the call
// and the scales updated after it.
void CenterProcessedRange(ProgramState& state, double generatorFrequency) {
    const size_t s = Sensor(state, 2);
    SetRange(state.sensors, s,
             CenterRange({state.sensors.sensorMin[s], state.sensors.sensorMax[s]}, generatorFrequency));
}

// Uses the row's present range and offset, so both must be up to date before codes are made. The
// clamp holds the offset index within 0 to 5.
int FrequencyToSample(const ProgramState& state, double frequency, int row, double generatorFrequency) {
    const size_t s = Sensor(state, row);
    return FrequencyToCode(frequency, generatorFrequency, {state.sensors.sensorMin[s], state.sensors.sensorMax[s]},
                           state.acquisition.channelOffset[static_cast<size_t>(std::clamp(row, 1, 6) - 1)]);
}

// Makes a trace of how the sound's frequency changes around the generator's. Input type, duration
// and generator frequency are tested in that order before anything is changed, and the first
// failure ends the command with its own message.
void OnInstantaneousFrequency(ProgramState& state, DocumentData& document, AnalysisHost& host) {
    auto refuse = [](const char* text) {
        platform::MessageBox(text, "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
    };
    if (state.acquisition.inputType != InputType::SoundSensor)
        return refuse("This feature is temporary available for Sound sensor only!");
    if (state.acquisition.monitorDuration > 5) return refuse("This feature temporary supports up to 5sec only!");
    const double F = host.GeneratorFrequencyField();
    if (F < 4500 || F > 5500) return refuse("Please generate between 4500Hz and 5500Hz");
    // Truncated to whole points: a duration of 2 gives 40 and 0.12 gives 2, while anything below
    // 0.1 gives fewer than two and is refused.
    const int points = static_cast<int>(std::trunc(state.acquisition.monitorDuration * 1000 / 50));
    const int analysisState =
        EnterWithEnoughData(state, document, host, "Vantiro", points >= 2, [&] { return Count(host) >= points; });
    if (analysisState == 0) return;
    const int count = Count(host);
    state.document.instantFrequencyShown = 1;
    state.acquisition.channelSensor[1] = kProcessedSensor;
    state.sensors.sensorName[kProcessed] = "Instantaneous Frequency";
    if (!state.document.manualSampling) state.sensors.sensorUnit[kProcessed] = "Hz";
    // Channel 1 is read on the fixed scale from here on: a code's sign is the signal's.
    UpdateChannelScales(state);

    const SampleBuffer& channel1 = ChannelBuffer(document, 1);
    // Always holds count codes; if the buffer is shorter, CodeAt repeats its last code.
    WorkCodes raw(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) raw[static_cast<size_t>(i)] = CodeAt(channel1, i);
    const WorkCodes filtered = BandPassCodes(raw);
    host.Pause(50);
    const double scale = state.acquisition.channelScale[0], offset = state.acquisition.channelOffset[0];
    WorkFloats values(filtered.size());
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = scale == 0 ? 0.0f : static_cast<float>((filtered[i] - offset) / scale);
    // count cannot be 0 here, because at least points samples, and so at least 2, were required
    // after entry.
    const double msPerSample =
        1000.0 / DurationUnitMs(state.acquisition.timeBaseIndex) * state.acquisition.monitorDuration / count;
    const std::vector<double> out = WindowFrequencies(values, msPerSample, state.acquisition.monitorDuration, F);

    // The last window is left out when the range is sought, yet it is still converted and drawn
    // with the others.
    const auto [lowest, highest] = std::minmax_element(out.begin(), out.end() - 1);
    SetRange(state.sensors, kProcessed, {*lowest * 1.01, *highest * 1.01});
    CenterProcessedRange(state, F);
    ResetScale(state, 2);
    // The earlier call prepared channel 1 for reading; this one takes in the range just centred,
    // and FrequencyToSample needs the offset that results from it.
    UpdateChannelScales(state);
    std::vector<int16_t> codes(out.size());
    for (size_t j = 0; j < out.size(); ++j) codes[j] = static_cast<int16_t>(FrequencyToSample(state, out[j], 2, F));
    // There are far fewer window codes than samples, so the trace is stretched to count; the copy
    // stops at the shorter of trace and buffer.
    const WorkCodes trace = RampedTrace(codes, count);
    SampleBuffer& channel2 = ChannelBuffer(document, 2);
    std::copy_n(trace.begin(), std::min(trace.size(), channel2.size()), channel2.begin());

    state.painters.autoStatistics = 0;
    host.Pause(100);
    ShowProcessed(state, host);
}
