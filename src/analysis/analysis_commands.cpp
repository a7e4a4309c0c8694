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

constexpr size_t kProcessed = kProcessedSensor;
constexpr size_t kAcceleration = kAccelerationSensor;
constexpr const char* kTooLarge = "Your data cannot be processed.\n (Some of your data are too large.)";

std::string Format(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

int Count(AnalysisHost& host) { return std::max(host.DisplaySampleCount(), 0); }

size_t Sensor(int row) { return static_cast<size_t>(SensorOfRow(row)); }

// The processed sensor takes the decimals and the zero flag of channel 1's sensor.
void TakeChannel1Look(size_t entry) {
    const size_t source = Sensor(1);
    Program().sensors.sensorDecimals[entry] = Program().sensors.sensorDecimals[source];
    Program().channelCalibration.channelCalibration[entry].zeroable =
        Program().channelCalibration.channelCalibration[source].zeroable;
}

void SetRange(size_t entry, ValueRange range) {
    Program().sensors.sensorMin[entry] = range.minimum;
    Program().sensors.sensorMax[entry] = range.maximum;
}

bool Finite(ValueRange range) { return std::isfinite(range.minimum) && std::isfinite(range.maximum); }

// The processed channel's scale controls start at the first amp/div step and the centre.
void ResetScale(int row) {
    Program().painters.channelSliderPos[static_cast<size_t>(row - 1)] = 0;
    Program().display.channelAmpCode[static_cast<size_t>(row - 1)] = g_AmpDivSteps[0];
}

double SecondsPerSample() {
    return Program().document.manualSampling ? 1.0 : 1.0 / static_cast<double>(Program().document.samplingRateF);
}

// A time step the commands can divide by: any step in manual sampling, else a positive rate.
bool RateUsable() {
    return Program().document.manualSampling ||
           (Program().document.samplingRateF > 0 && std::isfinite(Program().document.samplingRateF));
}

// Codes of a buffer over count samples; samples past the buffer repeat its last code.
int16_t CodeAt(std::span<const int16_t> buffer, long long i) {
    if (buffer.empty()) return 0;
    return buffer[static_cast<size_t>(std::clamp<long long>(i, 0, static_cast<long long>(buffer.size()) - 1))];
}

void FillCodes(SampleBuffer& buffer, long long from, long long to, int16_t code) {
    const long long end = std::min<long long>(to, static_cast<long long>(buffer.size()));
    for (long long i = std::max<long long>(from, 0); i < end; ++i) buffer[static_cast<size_t>(i)] = code;
}

void RefuseAfterEntry(AnalysisHost& host, int analysisState, const std::string& caption, const std::string& message) {
    ShowRefusal(caption, message);
    if (analysisState == 1) host.ReloadAnalysisBackup();
}

// Analysis mode for a command over the data that `enough` accepts: refused before entering when `usable`
// is false or the data falls short, and after entering (the backup reloaded) when the chosen data does.
// EnterDataAnalysis's state, 0 when refused.
int EnterWithEnoughData(DocumentData& document, AnalysisHost& host, const char* caption, bool usable,
                        const std::function<bool()>& enough) {
    if (!usable || !enough()) {
        ShowRefusal(caption, kNotEnoughData);
        return 0;
    }
    const int state = EnterDataAnalysis(document, host);
    if (state != 0 && !enough()) {
        RefuseAfterEntry(host, state, caption, kNotEnoughData);
        return 0;
    }
    return state;
}

// The processed channel in channel 2, named after the operation: "Operation( name )" over processed
// data, else "Operation(Original Data)" with channel 1's unit; the unit takes the suffix.
void NameProcessed(const char* operation, bool chained, const std::string& unitSuffix) {
    Program().acquisition.channelSensor[1] = kProcessedSensor;
    if (chained) {
        Program().sensors.sensorName[kProcessed] =
            std::string(operation) + "( " + Program().sensors.sensorName[kProcessed] + " )";
        Program().sensors.sensorUnit[kProcessed] += unitSuffix;
    } else {
        Program().sensors.sensorName[kProcessed] = std::string(operation) + "(Original Data)";
        Program().sensors.sensorUnit[kProcessed] = Program().sensors.sensorUnit[Sensor(1)] + unitSuffix;
    }
}

// Shows the processed channel in the display mode, with channel 1's look, and repaints.
void ShowProcessed(AnalysisHost& host, int displayMode = 40) {
    Program().display.displayMode = ToDisplayMode(displayMode);
    TakeChannel1Look(kProcessed);
    host.UpdateScaleControls();
    host.Repaint();
}

}  // namespace

bool SquareChannel(DocumentData& document, AnalysisHost& host, int flag, int sourceRow, int destinationRow) {
    const int source = sourceRow >= 1 && sourceRow <= 3 ? sourceRow : 1;
    const int destination = destinationRow >= 1 && destinationRow <= 3 ? destinationRow : 1;
    const int count = Count(host);
    const WorkArray values = RowValues(ChannelBuffer(document, source), source, 0, static_cast<size_t>(count));
    const auto squares = TransformValues(TransformKind::Square, values);
    const ValueRange range = squares ? RecentRange(*squares, Program().acquisition.sampleCount) : ValueRange{};
    if (!squares || !Finite(range)) {
        RefuseAfterEntry(host, flag, "Data Analysis - Exponent", kTooLarge);
        return false;
    }
    const size_t sourceSensor = Sensor(source);
    const std::string title = TransformTitle(TransformKind::Square, false, Program().sensors.sensorName[sourceSensor]);
    const std::string unit =
        TransformUnit(TransformKind::Square, false, Program().sensors.sensorUnit[sourceSensor], "");
    const int decimals = Program().sensors.sensorDecimals[sourceSensor];
    const int zeroable = Program().channelCalibration.channelCalibration[sourceSensor].zeroable;
    Program().acquisition.channelSensor[static_cast<size_t>(destination - 1)] = kProcessedSensor;
    Program().sensors.sensorName[kProcessed] = title;
    Program().sensors.sensorUnit[kProcessed] = unit;
    SetRange(kProcessed, range);
    MakeChannelRangeSymmetric(Program(), destination);
    ResetScale(destination);
    UpdateChannelScales(Program());
    WriteRowCodes(ChannelBuffer(document, destination), destination, 0, *squares);
    Program().sensors.sensorDecimals[kProcessed] = decimals;
    Program().channelCalibration.channelCalibration[kProcessed].zeroable = zeroable;
    host.UpdateScaleControls();
    host.Repaint();
    return true;
}

void OnTransform(DocumentData& document, AnalysisHost& host, TransformKind kind) {
    const int state = EnterDataAnalysis(document, host);
    if (state == 0) return;
    if (kind == TransformKind::Square) {
        const int shown = Program().display.displayMode;
        Program().display.displayMode = DisplayMode::OriginalAndProcessedOverlap;
        if (!SquareChannel(document, host, state, state, 2)) Program().display.displayMode = ToDisplayMode(shown);
        return;
    }
    const TransformSpec& transform = TransformOf(kind);
    const int sourceRow = state == 1 ? 1 : 2;
    const int count = Count(host);
    const WorkArray values = RowValues(ChannelBuffer(document, sourceRow), sourceRow, 0, static_cast<size_t>(count));
    const auto results = TransformValues(kind, values);
    const ValueRange data = results ? RecentRange(*results, Program().acquisition.sampleCount) : ValueRange{};
    if (!results || !Finite(data)) {
        RefuseAfterEntry(host, state, transform.refusalCaption ? transform.refusalCaption : "Data Analysis",
                         transform.refusalMessage ? transform.refusalMessage : kTooLarge);
        return;
    }
    const bool chained = state == 2;
    const size_t sensor1 = Sensor(1);
    Program().acquisition.channelSensor[1] = kProcessedSensor;
    Program().sensors.sensorName[kProcessed] = TransformTitle(kind, chained, Program().sensors.sensorName[kProcessed]);
    Program().sensors.sensorUnit[kProcessed] =
        TransformUnit(kind, chained, Program().sensors.sensorUnit[sensor1], Program().sensors.sensorUnit[kProcessed]);
    switch (transform.range) {
        case RangeRule::Copied:
            if (!chained)
                SetRange(kProcessed, {Program().sensors.sensorMin[sensor1], Program().sensors.sensorMax[sensor1]});
            break;
        case RangeRule::Symmetric: {
            const double k = std::abs(data.minimum) > std::abs(data.maximum) ? std::abs(data.minimum) : data.maximum;
            SetRange(kProcessed, {-k, k});
            MakeChannelRangeSymmetric(Program(), 2);
            break;
        }
        case RangeRule::Data:
            SetRange(kProcessed, data);
            MakeChannelRangeSymmetric(Program(), 2);
            break;
        case RangeRule::UnitCircle: SetRange(kProcessed, {-1, 1}); break;
    }
    if (kind == TransformKind::Absolute) {
        Program().painters.channelSliderPos[1] = Program().painters.channelSliderPos[0];
        Program().display.channelAmpCode[1] = Program().display.channelAmpCode[0];
    } else {
        ResetScale(2);
    }
    UpdateChannelScales(Program());
    WriteRowCodes(ChannelBuffer(document, 2), 2, 0, *results);
    ShowProcessed(host, transform.displayMode);
}

void FitSlopeWindow(DocumentData& document, AnalysisHost& host, int step, int halfWidth) {
    const int count = Count(host);
    const WorkArray v = RowValues(ChannelBuffer(document, 1), 1, 0, static_cast<size_t>(count));
    host.Session().bounceSlopes.assign(static_cast<size_t>(count), 0.0);
    SlidingWindowSlope(v, count - Program().acquisition.sampleCount, step, halfWidth, SecondsPerSample(),
                       host.Session().bounceSlopes);
    Program().acquisition.channelSensor[1] = kProcessedSensor;
}

void DifferentiateChannel(DocumentData& document, AnalysisHost& host, int step, int halfWidth, int analysisState) {
    const int count = Count(host);
    if (count < 2 || !RateUsable()) {
        ShowRefusal("Data Analysis - Differentiation", kNotEnoughData);
        return;
    }
    const double dt = SecondsPerSample();
    const bool chained = analysisState == 2;
    const int sourceRow = chained ? 2 : 1;
    const SampleBuffer& source =
        chained ? (host.Session().diffSourceIsCopy ? Ch4Buffer(document) : ChannelBuffer(document, 2))
                : ChannelBuffer(document, 1);
    const WorkArray v = RowValues(source, sourceRow, 0, static_cast<size_t>(count));
    const int first = count - Program().acquisition.sampleCount;
    WorkArray d(static_cast<size_t>(count), 0.0);
    SlidingWindowSlope(v, first, step, halfWidth, dt, d);
    const int kind = SensorKind(SensorOfRow(sourceRow));
    if (host.Session().bouncingMotion && (kind == 13 || kind == 16))
        CorrectBounces(host.Session().bounceSlopes, v, first, !chained, dt, d);
    const ValueRange range = RecentRange(d, Program().acquisition.sampleCount);
    if (!Finite(range)) {
        ShowRefusal("Data Analysis - Differentiation", kTooLarge);
        return;
    }

    NameProcessed("Differentiation", chained, "/s");
    SetRange(kProcessed, range);
    MakeChannelRangeSymmetric(Program(), 2);
    UpdateChannelScales(Program());
    const SampleSpan selection = AnalysisSelection(host.SelectionLeft(), host.SelectionRight(), count);
    SampleBuffer& channel2 = ChannelBuffer(document, 2);
    SampleBuffer& ch4 = Ch4Buffer(document);
    WriteRowCodes(channel2, 2, 0, d);
    for (int i = 0; i < count && static_cast<size_t>(i) < ch4.size(); ++i)
        ch4[static_cast<size_t>(i)] =
            i >= selection.start && i < selection.end
                ? static_cast<int16_t>(ValueToSampleCode(Program().acquisition, d[static_cast<size_t>(i)], 2))
                : int16_t{0};
    host.SaveCalcSettings();
    Program().display.channelAmpCode[1] = g_AmpDivSteps[0];
    Program().painters.channelSliderPos[1] = 0;
    ShowProcessed(host);
    host.BestYScaleForDataComparison();
    host.Session().diffSourceIsCopy = 1;
}

namespace {

bool CanDifferentiate(AnalysisHost& host) {
    if (Count(host) >= 2 && RateUsable()) return true;
    ShowRefusal("Data Analysis - Differentiation", kNotEnoughData);
    return false;
}

// Step 3 of the differentiation commands: analysis mode, the processed sensor's kind and smoothing,
// then the window of the source channel.
void DifferentiateAnalysedData(DocumentData& document, AnalysisHost& host, bool slowVarying) {
    if (!CanDifferentiate(host)) return;
    host.Session().keepDiffSource = 1;
    const int state = EnterDataAnalysis(document, host);
    if (state == 0) return;
    Program().acquisition.channelSensor[1] = kProcessedSensor;
    Program().display.displayMode = DisplayMode::OriginalAndProcessedOverlap;
    const int kind1 = SensorKind(SensorOfRow(1));
    if (kind1 == 13 || kind1 == 16) {
        Program().channelCalibration.channelCalibration[kProcessed].sensorType = kind1;
        Program().acquisition.channelSmoothing[1] = kind1 == 13 ? 1 : 0;
    }
    if (Program().acquisition.channelSmoothing[0]) Program().acquisition.channelSmoothing[1] = 0;
    const int sourceRow = state == 2 ? 2 : 1;
    const SlopeWindow window =
        ChooseSlopeWindow(Program().acquisition.channelSmoothing[static_cast<size_t>(sourceRow - 1)] == 1,
                          SensorKind(SensorOfRow(sourceRow)), host.Session().bouncingMotion != 0, slowVarying,
                          Program().document.blockSamples);
    // Every bouncing-motion run takes the slopes of the data it corrects.
    if (host.Session().bouncingMotion) FitSlopeWindow(document, host, Program().document.blockSamples / 10, 1);
    DifferentiateChannel(document, host, window.step, window.halfWidth, state);
}

}  // namespace

void OnDifferentiation(DocumentData& document, AnalysisHost& host) {
    if (Program().tools.kinematicsGraphMode == 2) {
        DifferentiateKinematicChannel(document, host);
        return;
    }
    if (Program().tools.kinematicsGraphMode == 1) {
        const int kind = SensorKind(SensorOfRow(1));
        if (kind != 13 && kind != 16) return;
        Program().acquisition.channelSmoothing[1] = kind == 13 ? 1 : 0;
        Program().channelCalibration.channelCalibration[kProcessed].sensorType = kind;
        DifferentiateChannel(document, host, Program().document.blockSamples / 10, 1, 0);
        return;
    }
    DifferentiateAnalysedData(document, host, false);
}

void OnDifferentiationSlowVaryingRate(DocumentData& document, AnalysisHost& host) {
    if (Program().tools.kinematicsGraphMode == 2) {
        DifferentiateKinematicChannel(document, host);
        return;
    }
    if (Program().tools.kinematicsGraphMode == 0) DifferentiateAnalysedData(document, host, true);
}

void OnDifferentiationBouncingMotion(DocumentData& document, AnalysisHost& host) {
    host.Session().bouncingMotion = 1;
    OnDifferentiation(document, host);
    host.Session().bouncingMotion = 0;
}

void DifferentiateKinematicChannel(DocumentData& document, AnalysisHost& host) {
    const int count = Count(host);
    const SampleSpan selection = KinematicSelection(host.SelectionLeft(), host.SelectionRight(), count);
    const int n = selection.Size();
    const double rate = Program().document.samplingRateF;
    std::optional<WorkArray> r;
    const int kind2 = SensorKind(SensorOfRow(2));
    if (n >= 2 && RateUsable()) {
        const SampleBuffer& channel2 = ChannelBuffer(document, 2);
        const double scale = Program().acquisition.channelScale[1], offset = Program().acquisition.channelOffset[1];
        WorkArray X(static_cast<size_t>(n) + 1000);
        for (size_t i = 0; i < X.size(); ++i) {
            const long long index = std::min<long long>(selection.start + static_cast<long long>(i), count - 1);
            X[i] = scale == 0 ? 0 : (CodeAt(channel2, index) - offset) / scale;
        }
        r = KinematicDerivative(X, n,
                                ChooseAccelerationMethod(Program().document.manualSampling != 0,
                                                         Program().acquisition.inputType, kind2, rate),
                                rate, kind2);
    }
    const ValueRange range = r ? RecentRange(*r, Program().acquisition.sampleCount) : ValueRange{};
    if (!r || !Finite(range)) {
        ShowRefusal("Data Analysis - Differentiation", r ? kTooLarge : kNotEnoughData);
        return;
    }
    Program().acquisition.channelSensor[2] = kAccelerationSensor;
    Program().display.displayMode = DisplayMode::ThreeSeparate;
    if (kind2 == 13 || kind2 == 16) Program().channelCalibration.channelCalibration[kAcceleration].sensorType = kind2;
    SetRange(kAcceleration, range);
    Program().sensors.sensorName[kAcceleration] = "Acceleration";
    Program().sensors.sensorUnit[kAcceleration] = Program().sensors.sensorUnit[Sensor(1)] + "/s2";
    MakeChannelRangeSymmetric(Program(), 3);
    ResetScale(3);
    UpdateChannelScales(Program());
    SampleBuffer& channel3 = ChannelBuffer(document, 3);
    WriteRowCodes(channel3, 3, static_cast<size_t>(selection.start), *r);
    const int16_t first = static_cast<int16_t>(ValueToSampleCode(Program().acquisition, r->front(), 3));
    const int16_t last = static_cast<int16_t>(ValueToSampleCode(Program().acquisition, r->back(), 3));
    FillCodes(channel3, 0, selection.start, first);
    FillCodes(channel3, selection.end, count, last);
    Program().sensors.sensorDecimals[kAcceleration] = 1;
    Program().channelCalibration.channelCalibration[kAcceleration].zeroable =
        Program().channelCalibration.channelCalibration[Sensor(1)].zeroable;
    host.UpdateScaleControls();
    host.Repaint();
}

void OnIntegration(DocumentData& document, AnalysisHost& host) {
    const int left = host.SelectionLeft(), right = host.SelectionRight();
    auto span = [&](int count) {
        SampleSpan s = AnalysisSelection(left, right, count);
        if (Program().document.manualSampling) s.end = count;  // every point from the start to the last
        return s;
    };
    const int state = EnterWithEnoughData(document, host, "Data Analysis - Integration", RateUsable(),
                                          [&] { return span(Count(host)).Size() >= 2; });
    if (state == 0) return;
    const int count = Count(host);
    const SampleSpan selection = span(count);
    const int n = selection.Size();
    const bool chained = state == 2;
    const int sourceRow = chained ? 2 : 1;
    const WorkArray v = RowValues(ChannelBuffer(document, sourceRow), sourceRow, static_cast<size_t>(selection.start),
                                  static_cast<size_t>(n));
    const WorkArray I = RunningTrapezoid(v, SecondsPerSample());
    const ValueRange range = RecentRange(I, Program().acquisition.sampleCount);
    if (!Finite(range)) {
        RefuseAfterEntry(host, state, "Data Analysis - Integration", kTooLarge);
        return;
    }
    NameProcessed("Integration", chained, Program().document.manualSampling ? "" : "*s");
    SetRange(kProcessed, range);
    MakeChannelRangeSymmetric(Program(), 2);
    ResetScale(2);
    UpdateChannelScales(Program());
    SampleBuffer& channel2 = ChannelBuffer(document, 2);
    WriteRowCodes(channel2, 2, static_cast<size_t>(selection.start), I);
    FillCodes(channel2, 0, selection.start,
              static_cast<int16_t>(ValueToSampleCode(Program().acquisition, I.front(), 2)));
    FillCodes(channel2, selection.end, count,
              static_cast<int16_t>(ValueToSampleCode(Program().acquisition, I.back(), 2)));
    ShowProcessed(host);
    platform::MessageBox("Area under curve" + Format(" = %f", I.back()), "Vantiro", platform::MB_OK);
}

void OnStatistics(DocumentData& document, AnalysisHost& host) {
    const int left = host.SelectionLeft(), right = host.SelectionRight();
    auto span = [&](int count) {
        SampleSpan s = StatisticsSelection(left, right, count);
        if (Program().document.manualSampling) s.end = count;  // every point from the start on
        return s;
    };
    const int state = EnterWithEnoughData(document, host, "Data Analysis - Statistics", true,
                                          [&] { return span(Count(host)).Size() >= 1; });
    if (state == 0) return;
    const int count = Count(host);
    const SampleSpan selection = span(count);
    const int n = selection.Size();
    const bool chained = state == 2;
    const int sourceRow = chained ? 2 : 1;
    NameProcessed("Statistics", chained, "");
    if (!chained) {
        const size_t sensor1 = Sensor(1);
        SetRange(kProcessed, {Program().sensors.sensorMin[sensor1], Program().sensors.sensorMax[sensor1]});
        Program().display.channelAmpCode[1] = Program().display.channelAmpCode[0];
        Program().painters.channelSliderPos[1] = Program().painters.channelSliderPos[0];
    }
    UpdateChannelScales(Program());

    SampleBuffer& source = ChannelBuffer(document, sourceRow);
    SampleBuffer& channel2 = ChannelBuffer(document, 2);
    const WorkCodes sourceCodes(source.begin(), source.end());  // channel 2 may be its own source
    const WorkArray V = RowValues(sourceCodes, sourceRow, static_cast<size_t>(selection.start), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(selection.start + i);
        if (at < channel2.size()) channel2[at] = CodeAt(sourceCodes, selection.start + i);
    }
    if (!chained && SelectionIsNarrow(left, right)) {
        const SampleBuffer& channel1 = ChannelBuffer(document, 1);
        FillCodes(channel2, 0, selection.start + 1, CodeAt(channel1, selection.start));
        if (selection.end < count) FillCodes(channel2, selection.end, count, CodeAt(channel1, selection.end));
    }
    Program().display.displayMode = DisplayMode::OriginalAndProcessedOverlap;
    TakeChannel1Look(kProcessed);
    host.UpdateScaleControls();

    const SelectionStatistics s = ComputeStatistics(V, Program().acquisition.sampleCount);
    if (RateUsable()) {
        if (const auto f = MeanCrossingFrequency(V, s.mean, Program().acquisition.sampleCount, SecondsPerSample()))
            Program().painters.frequencyEstimate = *f;
    }
    const std::string& unit = Program().sensors.sensorUnit[kProcessed];
    StatisticsLine(Program().texts, 1) = Format("%s = %.3f %s", "Mean", s.mean, unit.c_str());
    StatisticsLine(Program().texts, 2) = Format("%s = %.3f %s", "Standard Deviation", s.deviation, unit.c_str());
    StatisticsLine(Program().texts, 3) = Format("%s = %.3f %s", "Maximum", s.range.maximum, unit.c_str());
    StatisticsLine(Program().texts, 4) = Format("%s = %.3f %s", "Minimum", s.range.minimum, unit.c_str());
    StatisticsLine(Program().texts, 5) =
        Format("%s - %s = %.3f %s", "Maximum", "Minimum", s.range.maximum - s.range.minimum, unit.c_str());
    Program().painters.statisticsShown = 1;
    const PlotRect& p = Program().display.plotRect;
    if (left != p.left || right != p.left + p.width)
        host.DrawTimeSpanReadout(Program().display.channelTimeSpan[0], left, right,
                                 p.top + 9 * host.ReadoutTextHeight());
    host.Repaint();
}

void CenterProcessedRange(double generatorFrequency) {
    const size_t s = Sensor(2);
    SetRange(s, CenterRange({Program().sensors.sensorMin[s], Program().sensors.sensorMax[s]}, generatorFrequency));
}

int FrequencyToSample(double frequency, int row, double generatorFrequency) {
    const size_t s = Sensor(row);
    return FrequencyToCode(frequency, generatorFrequency,
                           {Program().sensors.sensorMin[s], Program().sensors.sensorMax[s]},
                           Program().acquisition.channelOffset[static_cast<size_t>(std::clamp(row, 1, 6) - 1)]);
}

void OnInstantaneousFrequency(DocumentData& document, AnalysisHost& host) {
    auto refuse = [](const char* text) {
        platform::MessageBox(text, "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
    };
    if (Program().acquisition.inputType != InputType::SoundSensor)
        return refuse("This feature is temporary available for Sound sensor only!");
    if (Program().acquisition.monitorDuration > 5) return refuse("This feature temporary supports up to 5sec only!");
    const double F = host.GeneratorFrequencyField();
    if (F < 4500 || F > 5500) return refuse("Please generate between 4500Hz and 5500Hz");
    const int points = static_cast<int>(std::trunc(Program().acquisition.monitorDuration * 1000 / 50));
    const int state =
        EnterWithEnoughData(document, host, "Vantiro", points >= 2, [&] { return Count(host) >= points; });
    if (state == 0) return;
    const int count = Count(host);
    Program().document.instantFrequencyShown = 1;
    Program().acquisition.channelSensor[1] = kProcessedSensor;
    Program().sensors.sensorName[kProcessed] = "Instantaneous Frequency";
    if (!Program().document.manualSampling) Program().sensors.sensorUnit[kProcessed] = "Hz";
    // Channel 1 is read on the fixed scale from here on: a code's sign is the signal's.
    UpdateChannelScales(Program());

    const SampleBuffer& channel1 = ChannelBuffer(document, 1);
    WorkCodes raw(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) raw[static_cast<size_t>(i)] = CodeAt(channel1, i);
    const WorkCodes filtered = BandPassCodes(raw);
    host.Pause(50);
    const double scale = Program().acquisition.channelScale[0], offset = Program().acquisition.channelOffset[0];
    WorkFloats values(filtered.size());
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = scale == 0 ? 0.0f : static_cast<float>((filtered[i] - offset) / scale);
    const double msPerSample =
        1000.0 / DurationUnitMs(Program().acquisition.timeBaseIndex) * Program().acquisition.monitorDuration / count;
    const std::vector<double> out = WindowFrequencies(values, msPerSample, Program().acquisition.monitorDuration, F);

    const auto [lowest, highest] = std::minmax_element(out.begin(), out.end() - 1);
    SetRange(kProcessed, {*lowest * 1.01, *highest * 1.01});
    CenterProcessedRange(F);
    ResetScale(2);
    UpdateChannelScales(Program());
    std::vector<int16_t> codes(out.size());
    for (size_t j = 0; j < out.size(); ++j) codes[j] = static_cast<int16_t>(FrequencyToSample(out[j], 2, F));
    const WorkCodes trace = RampedTrace(codes, count);
    SampleBuffer& channel2 = ChannelBuffer(document, 2);
    std::copy_n(trace.begin(), std::min(trace.size(), channel2.size()), channel2.begin());

    Program().painters.autoStatistics = 0;
    host.Pause(100);
    ShowProcessed(host);
}
