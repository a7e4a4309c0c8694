// The linear and two-channel transformations and the X-Y enlargement.
#include "analysis/channel_transformations.h"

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
#include "state/logger_service_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

// Computes new channel values as doubles from one or two channel rows, then stores them as 16-bit
// codes on a range fitted to the results. A code has a meaning only together with its sensor's
// scale, so the order is fixed: read the values, change the range, update the scales, write the
// codes. Rows that share the sensor are read before and rewritten after the change. The On...
// handlers ask the user and check the mode, then hand over to the calculation or do it themselves.
// The X-Y enlargement puts its points in a separate trace and leaves the channels' values as they
// are.
constexpr const char* kOutOfReach =
    "Your data cannot be processed.\n (Some of the results are beyond what the channel can hold.)";

int Count(AnalysisHost& host) { return std::max(host.DisplaySampleCount(), 0); }
size_t Sensor(const ProgramState& state, int row) { return static_cast<size_t>(SensorOfRow(state.acquisition, row)); }

// Rows count from 1 and buffers from 0. A row outside 1 to 5 is moved to the nearest one, so the
// index stays in range.
SampleBuffer& RowBuffer(DocumentData& document, int row) {
    return document.m_ChannelData[static_cast<size_t>(std::clamp(row, 1, 5) - 1)];
}

// The conversion uses the scales the state has at the moment of the call, so this must run before
// a range is changed. A negative start or count is taken as 0.
std::vector<double> Values(const ProgramState& state, DocumentData& document, int row, int start, int count) {
    const WorkArray v = RowValues(state.acquisition, RowBuffer(document, row), row,
                                  static_cast<size_t>(std::max(start, 0)), static_cast<size_t>(std::max(count, 0)));
    return {v.begin(), v.end()};
}

bool AllFinite(const std::vector<double>& v) {
    // The limit refuses finite values too near the top of the double range for further arithmetic.
    // NaN fails as well, and an empty list passes.
    return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d) && std::abs(d) < 1e300; });
}

// True when every value has a code on row's present scale.
bool FitsScale(const AcquisitionState& acquisition, int row, const std::vector<double>& values) {
    const size_t i = static_cast<size_t>(row - 1);
    // The code is value x scale + offset, and the half code of slack allows for rounding. With
    // scale 3276.7 and offset 0, the value 10 gives 32767 and fits, while 10.1 gives about 33095
    // and does not. A NaN fails the comparison.
    return std::all_of(values.begin(), values.end(), [&](double v) {
        return std::abs(v * acquisition.channelScale[i] + acquisition.channelOffset[i]) <= 32767.5;
    });
}

// A sensor entry's range, with the scale state it gives, that can be put back when a result is refused.
class RangeUndo {
public:
    // Takes its snapshot on construction, so it must be created before the range is touched. Names
    // and units are not part of it; a caller that changes them restores them itself.
    RangeUndo(ProgramState& state, std::vector<size_t> sensors) : m_state(state), m_sensors(std::move(sensors)) {
        for (size_t s : m_sensors) m_ranges.push_back({m_state.sensors.sensorMin[s], m_state.sensors.sensorMax[s]});
        m_slider = m_state.painters.channelSliderPos;
        m_amp = m_state.display.channelAmpCode;
    }
    void Undo() {
        for (size_t k = 0; k < m_sensors.size(); ++k) {
            m_state.sensors.sensorMin[m_sensors[k]] = m_ranges[k].first;
            m_state.sensors.sensorMax[m_sensors[k]] = m_ranges[k].second;
        }
        m_state.painters.channelSliderPos = m_slider;
        m_state.display.channelAmpCode = m_amp;
        // The scales are worked out last, from the ranges, slider positions and amplifier codes
        // just put back.
        UpdateChannelScales(m_state);
    }

private:
    ProgramState& m_state;
    std::vector<size_t> m_sensors;
    std::vector<std::pair<double, double>> m_ranges;
    std::array<int, 6> m_slider{};
    std::array<int, 6> m_amp{};
};

// The values of every channel row 1 to 5 that shows one of the sensors, kept across a change of range.
struct KeptRows {
    // Each entry is a row number and its values in physical units, which stay true when the scale
    // changes.
    std::vector<std::pair<int, std::vector<double>>> rows;
    // Must be built while the old scales still hold. The rows in skip are those the caller is
    // about to overwrite with results of its own.
    KeptRows(const ProgramState& state, DocumentData& document, const std::vector<size_t>& sensors, int count,
             std::vector<int> skip) {
        for (int row = 1; row <= 5; ++row) {
            if (std::find(skip.begin(), skip.end(), row) != skip.end()) continue;
            // Several rows can show the same sensor, and a new range for that sensor would change
            // what the codes in all of them mean.
            if (std::find(sensors.begin(), sensors.end(), Sensor(state, row)) == sensors.end()) continue;
            if (RowBuffer(document, row).empty()) continue;
            // A buffer shorter than the sample count is kept only as far as it goes.
            const int n = std::min(count, static_cast<int>(RowBuffer(document, row).size()));
            rows.push_back({row, Values(state, document, row, 0, n)});
        }
    }
    // On the scales the state has now.
    bool Fit(const ProgramState& state) const {
        return std::all_of(rows.begin(), rows.end(),
                           [&](const auto& r) { return FitsScale(state.acquisition, r.first, r.second); });
    }
    // Gives the same values new codes on the present scales. If the scale drops from 3276.7 to
    // 1638.35 with offset 0, the value 5 moves from a code near 16384 to one near 8192.
    void WriteBack(const ProgramState& state, DocumentData& document) const {
        for (const auto& [row, values] : rows) WriteRowCodes(state, RowBuffer(document, row), row, 0, values);
    }
};

void Refuse(const std::string& caption, const std::string& message) {
    platform::MessageBox(message, caption, platform::MB_OK | platform::MB_ICONWARNING);
}

// The window of the selection on row's time base: rows 3 to 5 use channel 3's.
SampleSpan CombinationWindow(const ProgramState& state, AnalysisHost& host, int row, int count) {
    const size_t base = static_cast<size_t>(std::min(row, 3) - 1);
    const PlotRect& p = state.display.plotRect;
    // Without a plot width a pixel cannot be turned into a sample, so all samples are taken.
    if (p.width <= 0) return {0, count};
    // The number of samples across the plot's width. A unit of 100 ms at 50 samples per second is
    // 5 samples, so a time span of 10 units is 50 samples.
    const double across = DurationUnitMs(state.acquisition.timeBaseIndex) *
                          static_cast<double>(state.document.samplingRateF) / 1000 *
                          state.display.channelTimeSpan[base];
    // Scales the pixel's distance from the left edge and adds the first sample shown. With 50
    // samples over 500 pixels, a point 250 pixels in is sample 25 after the start.
    auto at = [&](int x) {
        return static_cast<int>(
            std::trunc(static_cast<double>(x - p.left) / p.width * across + state.painters.channelStartSample[base]));
    };
    const int first = std::clamp(at(host.SelectionLeft()), 0, count);
    // The lower bound is first, so a selection whose right edge lies left of its left edge gives
    // an empty window, not a negative one.
    const int end = std::clamp(at(host.SelectionRight()), first, count);
    return {first, end};
}

}  // namespace

bool ApplyLinearTransformation(ProgramState& state, DocumentData& document, AnalysisHost& host, int sourceRow,
                               int destinationRow, double a, double b, const std::string& aText,
                               const std::string& bText) {
    // Only rows 1 and 2 take part; a number other than 2 counts as row 1.
    const int source = sourceRow == 2 ? 2 : 1, destination = destinationRow == 2 ? 2 : 1;
    const size_t sourceSensor = Sensor(state, source), destinationSensor = Sensor(state, destination);
    const int n = Count(host);
    // Read before anything is changed, since source and destination can share a buffer or a sensor
    // entry.
    std::vector<double> values = Values(state, document, source, 0, n);
    for (double& v : values) v = a * v + b;
    const ValueRange range = RecentRange(values, state.acquisition.sampleCount);
    // Refused before the first change to the state, so there is nothing to undo here.
    if (!AllFinite(values) || !std::isfinite(range.minimum) || !std::isfinite(range.maximum)) {
        Refuse("Linear Transformation", kOutOfReach);
        return false;
    }
    const int kind = SensorKind(state.channelCalibration, static_cast<int>(sourceSensor));
    // Kinds 13 and 16 are differentiated by decimation, so the kind goes along to row 2's sensor
    // for later calculations on the result.
    if (kind == 13 || kind == 16) state.channelCalibration.channelCalibration[Sensor(state, 2)].sensorType = kind;
    state.sensors.sensorName[destinationSensor] =
        "Linear Transformation( " + state.sensors.sensorName[sourceSensor] + " )";
    state.sensors.sensorUnit[destinationSensor] = state.sensors.sensorUnit[sourceSensor];
    state.sensors.sensorMin[destinationSensor] = range.minimum;
    state.sensors.sensorMax[destinationSensor] = range.maximum;
    // The next steps build on one another: the range is made symmetric, the slider and amplifier
    // code are reset, the scales are derived from all of these, and only then are the values
    // turned into codes.
    MakeChannelRangeSymmetric(state, destination);
    state.painters.channelSliderPos[static_cast<size_t>(destination - 1)] = 0;
    state.display.channelAmpCode[static_cast<size_t>(destination - 1)] = g_AmpDivSteps[0];
    UpdateChannelScales(state);
    WriteRowCodes(state, RowBuffer(document, destination), destination, 0, values);
    state.sensors.sensorDecimals[destinationSensor] = state.sensors.sensorDecimals[sourceSensor];
    state.channelCalibration.channelCalibration[destinationSensor].zeroable =
        state.channelCalibration.channelCalibration[sourceSensor].zeroable;
    if (state.acquisition.analysisMode != 0) {
        state.painters.fitResult.equationShown = 1;
        // Shows the coefficients as the texts passed in, not as reformatted numbers. The brackets
        // keep a minus sign readable, as in y = (2) x + (-3).
        state.painters.fitResult.equationLine1 =
            "Linear Transformation Equation: y = (" + aText + ") x + (" + bText + ")";
        state.painters.fitResult.equationLine2.clear();
    }
    host.UpdateScaleControls();
    host.Repaint();
    return true;
}

void OnLinearTransformation(ProgramState& state, DocumentData& document, AnalysisHost& host,
                            TransformQuestions& questions) {
    // Asked before analysis mode is entered, so cancelling leaves the state as it was.
    const auto answer = questions.AskLinearTransformation();
    if (!answer) return;
    // The return value does two jobs: 0 ends the command, and otherwise it is the source row of
    // the transformation.
    const int analysisState = EnterDataAnalysis(state, document, host);
    if (analysisState == 0) return;
    // Set before the transformation, which finds the destination's sensor entry through this
    // assignment. Name, unit and range of the result therefore go to the processed entry.
    state.acquisition.channelSensor[1] = kProcessedSensor;
    const int shown = state.display.displayMode;
    state.display.displayMode = DisplayMode::OriginalAndProcessedOverlap;
    if (!ApplyLinearTransformation(state, document, host, analysisState, 2, answer->a, answer->b, answer->aText,
                                   answer->bText)) {
        // A refusal puts back the display mode, and the backup is reloaded when the source was row
        // 1.
        state.display.displayMode = ToDisplayMode(shown);
        if (analysisState == 1) host.ReloadAnalysisBackup();
    }
}

bool CombineChannels(ProgramState& state, DocumentData& document, AnalysisHost& host, int rowA, int rowB, int resultRow,
                     int operation) {
    // Both operands are cut to one window, worked out on row A's time base.
    return CombineChannels(state, document, host, rowA, rowB, resultRow, operation,
                           CombinationWindow(state, host, rowA, Count(host)));
}

bool CombineChannels(ProgramState& state, DocumentData& document, AnalysisHost& host, int rowA, int rowB, int resultRow,
                     int operation, SampleSpan window) {
    const int count = Count(host);
    // The window comes from the caller, so it is fitted into the samples there are; an end before
    // the start gives an empty one.
    window.start = std::clamp(window.start, 0, count);
    window.end = std::clamp(window.end, window.start, count);
    const int n = window.Size();
    const size_t sa = Sensor(state, rowA), sb = Sensor(state, rowB), sr = Sensor(state, resultRow);
    static const char* const kSigns[] = {"+", "-", "x", "/"};
    const int op = std::clamp(operation, 0, 3);
    const std::string title = state.sensors.sensorName[sa] + kSigns[op] + state.sensors.sensorName[sb];
    // A sum or difference keeps A's unit, a product joins both units and a quotient puts a slash
    // between them: V and A give V, VA or V/A.
    const std::string unit = op < 2    ? state.sensors.sensorUnit[sa]
                             : op == 2 ? state.sensors.sensorUnit[sa] + state.sensors.sensorUnit[sb]
                                       : state.sensors.sensorUnit[sa] + "/" + state.sensors.sensorUnit[sb];
    // Both operands are copied out first, so the result row may be one of them.
    const std::vector<double> a = Values(state, document, rowA, window.start, n),
                              b = Values(state, document, rowB, window.start, n);
    std::vector<double> values(static_cast<size_t>(n));
    for (size_t i = 0; i < values.size(); ++i) {
        // One zero divisor refuses the whole operation, and nothing has been changed at this
        // point. A tiny divisor that makes the quotient overflow is caught by the finiteness check
        // below.
        if (op == 3 && b[i] == 0) {
            Refuse("Data Transformation", "Sorry! This action is not allowed.\n(Channel B is 0 at some samples.)");
            return false;
        }
        values[i] = op == 0 ? a[i] + b[i] : op == 1 ? a[i] - b[i] : op == 2 ? a[i] * b[i] : a[i] / b[i];
    }
    ValueRange range = RecentRange(values, static_cast<int>(values.size()));
    if (!AllFinite(values) || !std::isfinite(range.minimum) || !std::isfinite(range.maximum)) {
        Refuse("Data Transformation", kOutOfReach);
        return false;
    }
    // No values give no range of their own, so the sensor keeps its present one.
    if (values.empty()) range = {state.sensors.sensorMin[sr], state.sensors.sensorMax[sr]};
    // Other channels that show the result's sensor keep their values on its new range.
    KeptRows kept(state, document, {sr}, count, {resultRow});
    // Created before the range is overwritten, as it would otherwise remember the new one.
    RangeUndo undo(state, {sr});
    state.sensors.sensorMin[sr] = range.minimum;
    // The maximum takes the larger magnitude of the two ends: results from -8 to 3 give a maximum
    // of 8, so the negative side counts when the range is made symmetric.
    state.sensors.sensorMax[sr] =
        std::abs(range.minimum) > std::abs(range.maximum) ? std::abs(range.minimum) : range.maximum;
    // RangeUndo holds ranges only, so name and unit are saved here for the refusal below.
    const std::string oldName = state.sensors.sensorName[sr], oldUnit = state.sensors.sensorUnit[sr];
    state.sensors.sensorName[sr] = title;
    state.sensors.sensorUnit[sr] = unit;
    MakeChannelRangeSymmetric(state, resultRow);
    UpdateChannelScales(state);
    // Whether the values fit is known only once the new scales exist. No buffer has been written
    // yet, so putting back names, ranges and scales undoes everything.
    if (!FitsScale(state.acquisition, resultRow, values) || !kept.Fit(state)) {
        state.sensors.sensorName[sr] = oldName;
        state.sensors.sensorUnit[sr] = oldUnit;
        undo.Undo();
        Refuse("Data Transformation", kOutOfReach);
        return false;
    }
    // The result row is not among the kept rows, so this and the next write do not touch the same
    // row's codes.
    kept.WriteBack(state, document);
    WriteRowCodes(state, RowBuffer(document, resultRow), resultRow, static_cast<size_t>(window.start), values);
    state.sensors.sensorDecimals[sr] = state.sensors.sensorDecimals[sa];
    state.channelCalibration.channelCalibration[sr].zeroable = state.channelCalibration.channelCalibration[sa].zeroable;
    host.UpdateScaleControls();
    host.Repaint();
    return true;
}

void OnDataTransformation(ProgramState& state, DocumentData& document, AnalysisHost& host,
                          TransformQuestions& questions) {
    const auto c = questions.AskCombination();
    if (!c) return;
    // The answer counts channels from 0, hence the + 1 against the channel count. All three must
    // exist in the document.
    if (c->result + 1 > state.document.channelCount || c->a + 1 > state.document.channelCount ||
        c->b + 1 > state.document.channelCount) {
        platform::MessageBox("Sorry! This action is not allowed.", "Data Transformation", platform::MB_OK);
        return;
    }
    char question[160];
    std::snprintf(question, sizeof question,
                  "This action will permanently overwrite the original data in channel %d.\n\nDo you want to continue?",
                  c->result + 1);
    // No, Cancel and closing the box all leave the data alone.
    if (platform::MessageBox(question, "Data Transformation", platform::MB_YESNOCANCEL | platform::MB_ICONWARNING) !=
        platform::IDYES)
        return;
    const int previous = state.acquisition.channelSensor[static_cast<size_t>(c->result)];
    // The channel moves to the processed entry before the calculation, so that the result's name,
    // unit and range do not overwrite those of its former sensor. A refusal gives the old sensor
    // back.
    state.acquisition.channelSensor[static_cast<size_t>(c->result)] = kProcessedSensor;
    if (!CombineChannels(state, document, host, c->a + 1, c->b + 1, c->result + 1, c->operation)) {
        state.acquisition.channelSensor[static_cast<size_t>(c->result)] = previous;
        return;
    }
    // Reached only after the result has been written.
    state.files.dataTransformed = 1;
}

void OnReorientateGraph(ProgramState& state, DocumentData& document, AnalysisHost& host,
                        TransformQuestions& questions) {
    // The command works outside analysis mode; if that mode is not left, nothing is done.
    if (state.acquisition.analysisMode != 0 && !ExitDataAnalysis(state, host)) return;
    const auto answer = questions.AskReorientation();
    if (!answer) return;
    int channel = 1;
    // A mode that shows several channels needs the user to pick one, unless the document has a
    // single channel. The single-channel modes name theirs, and the remaining modes use channel 1.
    switch (state.display.displayMode) {
        case DisplayMode::DualOverlap:
        case DisplayMode::DualSeparate:
        case DisplayMode::ThreeOverlap:
        case DisplayMode::ThreeSeparate:
        case DisplayMode::Channel1VsChannel2:
        case DisplayMode::Channel2VsChannel1:
        case DisplayMode::MultiScope:
        case DisplayMode::DigitalMeters:
        case DisplayMode::LoggerMultiScope:
        case DisplayMode::LoggerDigitalMeters:
        case DisplayMode::FourChannelsOverlap:
            if (state.document.channelCount > 1) {
                channel = questions.AskReorientationChannel();
                // 0 means that no channel was picked.
                if (channel == 0) return;
            }
            break;
        case DisplayMode::Channel2: channel = 2; break;
        case DisplayMode::Channel3: channel = 3; break;
        case DisplayMode::Channel4: channel = 4; break;
        default: channel = 1; break;
    }
    const int n = Count(host);
    std::vector<double> values = Values(state, document, channel, 0, n);
    for (double& v : values) v = answer->a * v + answer->b;
    const ValueRange range = RecentRange(values, state.acquisition.sampleCount);
    if (!AllFinite(values) || !std::isfinite(range.minimum) || !std::isfinite(range.maximum)) {
        Refuse("Re-orientate Graph", kOutOfReach);
        return;
    }
    const size_t sensor = Sensor(state, channel);
    // The channel itself is skipped because it gets the transformed values, while other rows on
    // the same sensor must keep theirs.
    KeptRows kept(state, document, {sensor}, n, {channel});
    RangeUndo undo(state, {sensor});
    state.sensors.sensorMin[sensor] = range.minimum;
    state.sensors.sensorMax[sensor] = range.maximum;
    MakeChannelRangeSymmetric(state, channel);
    UpdateChannelScales(state);
    // As in CombineChannels, the check comes after the scales and before the first write, so a
    // refusal has only the state to restore.
    if (!FitsScale(state.acquisition, channel, values) || !kept.Fit(state)) {
        undo.Undo();
        Refuse("Re-orientate Graph", kOutOfReach);
        return;
    }
    kept.WriteBack(state, document);
    // Every sample from 0 on is replaced, whatever is selected.
    WriteRowCodes(state, RowBuffer(document, channel), channel, 0, values);
    host.UpdateScaleControls();
    host.Repaint();
}

EnlargedTrace EnlargeXYView(ProgramState& state, DocumentData& document, AnalysisHost& host, double factor,
                            double centreX, double centreY) {
    state.interaction.mouseState.heatLinesOn = 0;
    EnlargedTrace trace;
    // The channel named first in the mode is the vertical one, so channel 1 against channel 2 has
    // channel 2 on the x axis.
    trace.xChannel = state.display.displayMode == DisplayMode::Channel1VsChannel2 ? 2 : 1;
    trace.yChannel = state.display.displayMode == DisplayMode::Channel1VsChannel2 ? 1 : 2;
    const int n = Count(host);
    // Takes the last sampleCount samples: 1000 samples with a sampleCount of 400 start at 600.
    // Manual sampling uses them from 0.
    const int f = state.document.manualSampling ? 0 : std::clamp(n - state.acquisition.sampleCount, 0, n);
    trace.first = f;
    trace.count = n;
    const std::vector<double> xs = Values(state, document, trace.xChannel, f, n - f),
                              ys = Values(state, document, trace.yChannel, f, n - f);
    // Stretches the distance from the centre and leaves the centre in place: factor 2 about 3
    // moves 5 to 7.
    auto enlarge = [&](double v, double c) { return (v - c) * factor + c; };
    const size_t sx = Sensor(state, trace.xChannel), sy = Sensor(state, trace.yChannel);
    // Nothing is skipped here, because the two plotted channels must keep their own values as
    // well.
    KeptRows kept(state, document, {sx, sy}, n, {});
    for (size_t i = 0; i < xs.size(); ++i) {
        const double X = enlarge(xs[i], centreX), Y = enlarge(ys[i], centreY);
        // The ranges only ever widen, starting from the present ones, so they go on covering what
        // they covered before.
        state.sensors.sensorMin[sx] = std::min(state.sensors.sensorMin[sx], X);
        state.sensors.sensorMax[sx] = std::max(state.sensors.sensorMax[sx], X);
        state.sensors.sensorMin[sy] = std::min(state.sensors.sensorMin[sy], Y);
        state.sensors.sensorMax[sy] = std::max(state.sensors.sensorMax[sy], Y);
    }
    MakeChannelRangeSymmetric(state, trace.xChannel);
    MakeChannelRangeSymmetric(state, trace.yChannel);
    UpdateChannelScales(state);
    // The channels keep their values on the widened scales.
    kept.WriteBack(state, document);
    // The trace is indexed like the channels, so the samples before first stay 0.
    trace.x.assign(static_cast<size_t>(n), 0);
    trace.y.assign(static_cast<size_t>(n), 0);
    for (size_t i = 0; i < xs.size(); ++i) {
        // The points are encoded after UpdateChannelScales, on the same widened scales as the
        // channels.
        trace.x[static_cast<size_t>(f) + i] =
            static_cast<int16_t>(ValueToSampleCode(state.acquisition, enlarge(xs[i], centreX), trace.xChannel));
        trace.y[static_cast<size_t>(f) + i] =
            static_cast<int16_t>(ValueToSampleCode(state.acquisition, enlarge(ys[i], centreY), trace.yChannel));
    }
    // The centre maps onto itself, so it is encoded without enlarging it.
    trace.crossX = ValueToSampleCode(state.acquisition, centreX, trace.xChannel);
    trace.crossY = ValueToSampleCode(state.acquisition, centreY, trace.yChannel);
    host.UpdateScaleControls();
    host.Repaint();
    return trace;
}

void OnEnlargement(ProgramState& state, DocumentData& document, AnalysisHost& host, TransformQuestions& questions) {
    const char* caption = "Enlargement...";
    if (state.acquisition.inputType == InputType::SoundSensor ||
        state.acquisition.inputType == InputType::InducedEmfSensor ||
        state.acquisition.inputType == InputType::Stethoscope) {
        platform::MessageBox(
            "This function is not meant for use with Sound Sensor, Induced EMF Sensor and Stethoscope!", caption,
            platform::MB_OK);
        return;
    }
    // The factor and centre apply to a pair of axes, so one of the two X-Y views must be showing.
    if (state.display.displayMode != DisplayMode::Channel1VsChannel2 &&
        state.display.displayMode != DisplayMode::Channel2VsChannel1) {
        platform::MessageBox(
            "Please switch to Scope <View Channel 1 vs Channel 2> or <View Channel 2 vs Channel 1> "
            "before performing this function!",
            caption, platform::MB_OK);
        return;
    }
    const auto answer = questions.AskEnlargement();
    if (!answer) return;
    // The backup is the analysis backup, so that leaving analysis mode and "Clear Measurements" both
    // restore the data as it was. While analysis mode is on, that backup already holds it.
    if (state.acquisition.analysisMode == 0) {
        const std::string path = AnalysisBackupPath(state.acquisition);
        // Without a written backup the command stops here, before any range or code has changed.
        if (path.empty() || !host.SaveDocumentToPath(path)) {
            platform::MessageBox("The backup data file could not be written, so the graph has not been enlarged.",
                                 caption, platform::MB_OK | platform::MB_ICONWARNING);
            return;
        }
        // Set only once the backup exists. While the mode stays on, a second enlargement skips the
        // save and so does not replace the original data with re-encoded data.
        state.acquisition.analysisMode = 1;
    }
    state.interaction.enlargement = {answer->factor, answer->centreX, answer->centreY, 1};
    const EnlargedTrace trace = EnlargeXYView(state, document, host, answer->factor, answer->centreX, answer->centreY);
    // Drawn from the trace, since the channel buffers still hold the values that were not
    // enlarged.
    questions.DrawEnlargedXYTrace(trace);
}
