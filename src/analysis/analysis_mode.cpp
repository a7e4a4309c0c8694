// Analysis mode and the processed channel: entering, leaving, the view options and the shared steps.
#include "analysis/analysis_mode.h"

#include <algorithm>
#include <cmath>

#include "platform/message_box.h"
#include "state/acquisition_setup.h"
#include "state/display_mode.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/channel_calibration_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/interaction_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

// Rows count from 1. A row outside 1 to 6 is pulled to the nearer end, so row 0 gives index 0 and
// row 9 gives index 5, and the table lookups below stay within the first six entries.
size_t Index(int row) { return static_cast<size_t>(std::clamp(row, 1, 6) - 1); }

// The buffer a view of channel 2 to 6 draws, which analysis then takes as its original data.
SampleBuffer* ShownBuffer(const ProgramState& state, DocumentData& document, int channel) {
    switch (channel) {
        case 1:
        case 2:
        case 3: return &document.m_ChannelData[static_cast<size_t>(channel - 1)];
        case 4:
            // Channel 4 is drawn from the processed buffer only in its own view and when
            // loggerVariant is not 5; otherwise its samples are in the fourth channel buffer.
            return state.display.displayMode == DisplayMode::Channel4 && state.acquisition.loggerVariant != 5
                       ? &document.m_ProcessedData[0]
                       : &document.m_ChannelData[3];
        case 5:
            // Channel 5 follows the display mode alone; loggerVariant plays no part here.
            return state.display.displayMode == DisplayMode::Channel5 ? &document.m_ProcessedData[1]
                                                                      : &document.m_ChannelData[4];
        case 6: return &document.m_ProcessedData[2];
        default: return nullptr;
    }
}

}  // namespace

// The empty result is how callers learn that there is no data folder: EnterDataAnalysis then
// refuses to start, and ExitDataAnalysis skips the reload. Entering and leaving both build the
// path here, so they agree on the file as long as dataFolder and loggerVariant stay the same.
std::string AnalysisBackupPath(const AcquisitionState& acquisition) {
    if (acquisition.dataFolder.empty()) return {};
    std::string path = acquisition.dataFolder;
    if (path.back() != '/') path += '/';
    return path + (acquisition.loggerVariant == 5 ? "zt_da_00.vq6" : "zt_da_00.vq3");
}

// The two analysis views do not name a single channel, so they give 0 and leave the choice to the
// caller. Other modes are looked up by SingleViewChannel.
int ChannelOfDisplayMode(int displayMode) {
    if (displayMode == DisplayMode::AnalysisOriginalOnly || displayMode == DisplayMode::AnalysisProcessed) return 0;
    return SingleViewChannel(displayMode);
}

void ClearFitResultLines(ProgramState& state) {
    state.painters.fitResult.equationShown = 0;
    state.painters.fitResult.equationLine1.clear();
    state.painters.fitResult.equationLine2.clear();
}

void ClearStatisticsDisplay(ProgramState& state) {
    state.painters.statisticsShown = 0;
    for (int line = 1; line <= kStatisticsLineCount; ++line) StatisticsLine(state.texts, line).clear();
}

// A code outside the sensor table becomes 0, so the result can index tables of kSensorCodeCount
// entries without another check.
int SensorOfRow(const AcquisitionState& acquisition, int row) {
    const int code = acquisition.channelSensor[Index(row)];
    return code >= 0 && code < kSensorCodeCount ? code : 0;
}

int SensorKind(const ChannelCalibrationState& calibration, int sensor) {
    return sensor >= 0 && sensor < kSensorCodeCount
               ? calibration.channelCalibration[static_cast<size_t>(sensor)].sensorType
               : 0;
}

// Inverts the channel scale: value = (code - offset) / scale. The result has count entries in
// every case; an empty buffer or a zero scale leaves them all at 0 instead of dividing by zero.
WorkArray RowValues(const AcquisitionState& acquisition, std::span<const int16_t> codes, int row, size_t start,
                    size_t count) {
    WorkArray values(count, 0.0);
    if (codes.empty()) return values;
    const double scale = acquisition.channelScale[Index(row)], offset = acquisition.channelOffset[Index(row)];
    if (scale == 0) return values;
    const size_t last = codes.size() - 1;
    // Past the end the last code repeats: with 100 codes, start 98 and count 4, the codes read are
    // 98, 99, 99 and 99.
    for (size_t i = 0; i < count; ++i) values[i] = (codes[std::min(start + i, last)] - offset) / scale;
    return values;
}

// The codes are on the state's scales.
void WriteRowCodes(const ProgramState& state, SampleBuffer& buffer, int row, size_t start,
                   std::span<const double> values) {
    // Values that would land past the end of the buffer are dropped; the buffer does not grow.
    for (size_t i = 0; i < values.size() && start + i < buffer.size(); ++i)
        buffer[start + i] = static_cast<int16_t>(ValueToSampleCode(state.acquisition, values[i], row));
}

SampleBuffer& ChannelBuffer(DocumentData& document, int channel) {
    return document.m_ChannelData[static_cast<size_t>(std::clamp(channel, 1, 3) - 1)];
}

SampleBuffer& Ch4Buffer(DocumentData& document) { return document.m_ProcessedData[0]; }

// Maps a plot column linearly to a sample index. If the plot spans 5000 samples from start sample
// 200, with left 10 and width 500, column 110 gives 100 / 500 * 5000 + 200 = 1200. The result is
// not limited to the buffer, so the selection functions clamp it. A plot without width gives the
// start sample.
double SampleAtColumn(const ProgramState& state, int x) {
    const PlotRect& p = state.display.plotRect;
    if (p.width <= 0) return state.painters.channelStartSample[0];
    const double across = DurationUnitMs(state.acquisition.timeBaseIndex) *
                          static_cast<double>(state.document.samplingRateF) / 1000 * state.display.channelTimeSpan[0];
    return std::trunc(static_cast<double>(x - p.left) / p.width * across + state.painters.channelStartSample[0]);
}

// With a plot width of 500 and left at 10, right 509 is narrow and right 510 counts as the full
// width, which means no selection.
bool SelectionIsNarrow(const DisplayState& display, int left, int right) {
    return right < left + display.plotRect.width;
}

namespace {

int ClampIndex(double s, int count) {
    // Written as a negated test so that NaN also gives 0; the cast below then sees only positive
    // numbers smaller than count.
    if (!(s > 0)) return 0;
    // The result may equal count, because the spans use it as an exclusive end.
    return s < count ? static_cast<int>(s) : count;
}

// An end before the start gives an empty span at start, which keeps SampleSpan's rule and stops
// Size() from going negative.
SampleSpan Ordered(int start, int end) { return {start, std::max(start, end)}; }

}  // namespace

SampleSpan AnalysisSelection(const ProgramState& state, int left, int right, int count) {
    // The distance from the buffer's start to its last sampleCount samples. With count 10000 and
    // sampleCount 4000 it is 6000: no selection gives 6000 to 10000, and columns at samples 500
    // and 1500 give 6500 to 7500. If sampleCount is larger than count the offset is negative, and
    // ClampIndex brings the start up to 0.
    const double offset = static_cast<double>(count) - state.acquisition.sampleCount;
    if (!SelectionIsNarrow(state.display, left, right)) return Ordered(ClampIndex(offset, count), count);
    const double start = SampleAtColumn(state, left) + offset;
    const double end = std::min(SampleAtColumn(state, right), static_cast<double>(count)) + offset;
    return Ordered(ClampIndex(start, count), ClampIndex(end, count));
}

// Columns at samples 500 and 1500 give the span 500 to 1500 whatever sampleCount holds, and the
// full width has no special case.
SampleSpan KinematicSelection(const ProgramState& state, int left, int right, int count) {
    const double end = std::min(SampleAtColumn(state, right), static_cast<double>(count));
    return Ordered(ClampIndex(SampleAtColumn(state, left), count), ClampIndex(end, count));
}

SampleSpan StatisticsSelection(const ProgramState& state, int left, int right, int count) {
    double start = SampleAtColumn(state, left), end = SampleAtColumn(state, right);
    // Unlike AnalysisSelection, a full-width selection still goes through its columns here and is
    // not shifted.
    if (SelectionIsNarrow(state.display, left, right)) {
        start += static_cast<double>(count) - state.acquisition.sampleCount;
        end += static_cast<double>(count) - state.acquisition.sampleCount;
    }
    return Ordered(ClampIndex(start, count), ClampIndex(end, count));
}

void ShowRefusal(const std::string& caption, const std::string& message) {
    platform::MessageBox(message, caption, platform::MB_OK | platform::MB_ICONWARNING);
}

int EnterDataAnalysis(ProgramState& state, DocumentData& document, AnalysisHost& host) {
    // keepDiffSource works once: it protects diffSourceIsCopy for a single entry and is used up by
    // it. This comes before the checks, so a refused command uses it up too.
    if (host.Session().keepDiffSource == 1)
        host.Session().keepDiffSource = 0;
    else
        host.Session().diffSourceIsCopy = 0;
    if (state.acquisition.loggerOscMode != 0) {
        platform::MessageBox("Data Analysis is currently not available in Oscilloscope mode", "Vantiro",
                             platform::MB_OK);
        return 0;
    }
    if (state.acquisition.importRuns != 0 || state.document.importReplacedSetup != 0) {
        platform::MessageBox("Please save data before using Data Analysis", "Vantiro", platform::MB_OK);
        return 0;
    }
    const std::string backup = AnalysisBackupPath(state.acquisition);
    // Without a backup the original data could not come back: refuse before anything changes.
    if (state.acquisition.analysisMode == 0 && backup.empty()) {
        platform::MessageBox(
            "Data Analysis keeps a backup of your data in your data folder, and there is no data "
            "folder (no Documents folder was found).",
            "Vantiro", platform::MB_OK | platform::MB_ICONWARNING);
        return 0;
    }

    // From here the command is accepted as far as the checks go, so marks and results of the
    // previous command are cleared, also when the mode is already on.
    state.interaction.mouseState.heatLinesOn = 0;
    state.document.processedDataFlags.fill(0);
    ClearFitResultLines(state);
    ClearStatisticsDisplay(state);
    // A later command must stop here. Saving again would replace the backup of the original data
    // with the processed state, and the channel setup below would run twice.
    if (state.acquisition.analysisMode != 0) return 2;

    host.MakeInstallFolderCurrent();
    // The save comes before sensors, scales and buffers are changed, so the backup holds the data
    // as it was. If it fails, analysisMode is still 0.
    if (!host.SaveDocumentToPath(backup)) return 0;

    int channel = ChannelOfDisplayMode(state.display.displayMode);
    // A document with one channel takes channel 1 without asking. Cancelling the question gives 0,
    // which the next test turns into a refusal with the mode still off.
    if (channel == 0) channel = state.document.channelCount == 1 ? 1 : host.AskChannelToAnalyse();
    if (channel < 1 || channel > 6) return 0;
    // The mode flag doubles as the number of the analysed channel; other code here only tests it
    // against 0.
    state.acquisition.analysisMode = channel;

    // The sensors must be saved before the next line overwrites the one on row 1.
    for (size_t c = 0; c < 5; ++c) host.Session().savedChannelSensors[c] = state.acquisition.channelSensor[c];
    // Row 1 takes over the analysed channel's sensor, and below its slider position and amplitude
    // code, because the first command reads its data as channel 1.
    state.acquisition.channelSensor[0] = state.acquisition.channelSensor[static_cast<size_t>(channel - 1)];
    if (channel >= 2) {
        state.painters.channelSliderPos[0] = state.painters.channelSliderPos[static_cast<size_t>(channel - 1)];
        state.display.channelAmpCode[0] = state.display.channelAmpCode[static_cast<size_t>(channel - 1)];
    }
    // Must follow the changes to row 1, so that the scales are worked out from the new settings
    // before a command converts codes with them.
    UpdateChannelScales(state);

    switch (state.acquisition.inputType) {
        case InputType::SoundSensor:
        case InputType::InducedEmfSensor:
        case InputType::Stethoscope:
            // These inputs get a second channel buffer and a channel count of 2, so that the
            // result has a place beside the original.
            AllocateSampleBuffer(document.m_ChannelData[1], document.m_ChannelBufferBytes);
            state.document.channelCount = 2;
            break;
        case InputType::LineInput:
        case InputType::GeneratorDirect:
        case InputType::UsbLogger:
            if (channel >= 2) {
                const SampleBuffer* source = ShownBuffer(state, document, channel);
                SampleBuffer& target = document.m_ChannelData[0];
                // Copies no more than the shown samples, the source and the target all allow; a
                // negative display count becomes 0 and copies nothing. Channel 1's own samples are
                // overwritten, and the backup still holds them.
                const size_t n = std::min(
                    {static_cast<size_t>(std::max(host.DisplaySampleCount(), 0)), source->size(), target.size()});
                std::copy_n(source->begin(), n, target.begin());
            }
            break;
        default: break;
    }
    return 1;
}

// True means that the user did not decline. It is also returned when only an overlay was removed
// and when the reload failed, so true alone does not show that the mode has ended.
bool ExitDataAnalysis(ProgramState& state, AnalysisHost& host) {
    if (std::any_of(state.document.processedDataFlags.begin(), state.document.processedDataFlags.end(),
                    [](int f) { return f != 0; })) {
        if (state.painters.fitResult.equationShown) ClearFitResultLines(state);
        state.document.processedDataFlags.fill(0);
        host.Repaint();
        return true;
    }
    const int answer = platform::MessageBox(
        "This will exit Data Analysis Mode and \nyour processed data will be lost.\n\nAre you sure you want to exit?",
        "Exit Data Analysis Mode", platform::MB_YESNO | platform::MB_ICONWARNING);
    if (answer != platform::IDYES) return false;
    ClearFitResultLines(state);
    ClearStatisticsDisplay(state);
    // The reload may replace the zero settings, so they are copied first and put back afterwards,
    // whether or not it succeeded.
    const std::array<int, 5> armed = state.loggerServices.zeroArmed, states = state.files.zeroState;
    // The fixed scales of the instantaneous frequency end with the mode; the reload computes the scales.
    const int fixedScales = state.document.instantFrequencyShown;
    state.document.instantFrequencyShown = 0;
    host.MakeInstallFolderCurrent();
    const std::string backup = AnalysisBackupPath(state.acquisition);
    // A backup that cannot be read has said so in its own box; the mode then stays as it was.
    if (backup.empty() || !host.LoadSettingsFromPath(backup)) {
        // With the mode still on, the processed data is still shown, so its fixed scales are
        // switched back on.
        if (state.acquisition.analysisMode != 0) state.document.instantFrequencyShown = fixedScales;
    } else {
        // An enlargement wrote this backup too: it is undone now.
        state.interaction.enlargement.enlarged = 0;
    }
    state.loggerServices.zeroArmed = armed;
    state.files.zeroState = states;
    work_memory::Release();  // the analysis session's arrays
    return true;
}

// Each call removes one layer: first the heat lines, then the fit overlay, and only then the mode
// itself. The early returns mean that ExitDataAnalysis is reached with the overlay flags already
// clear and goes straight to its question.
void OnExitDataAnalysisMode(ProgramState& state, AnalysisHost& host) {
    if (state.interaction.mouseState.heatLinesOn) {
        state.interaction.mouseState.heatLinesOn = 0;
        host.Repaint();
        return;
    }
    if (std::any_of(state.document.processedDataFlags.begin(), state.document.processedDataFlags.end(),
                    [](int f) { return f != 0; })) {
        if (state.painters.fitResult.equationShown) ClearFitResultLines(state);
        state.document.processedDataFlags.fill(0);
        host.Repaint();
        return;
    }
    if (state.acquisition.analysisMode <= 0) {
        platform::MessageBox("You are currently not in Data Analysis Mode.", "Exit Data Analysis Mode",
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    if (!ExitDataAnalysis(state, host)) return;
    if (state.acquisition.channelSensor[0] == 83) {
        // The photogate's distance view comes back with it.
        state.acquisition.channelSensor[1] = 649;
        // The flags and the count below must agree: one logger channel in use, the first.
        state.files.loggerChannelInUse = {1, 0, 0, 0, 0};
        state.files.loggerEnabledCount = 1;
        state.bufferCycle.photogateTiming = 1;
    }
}

void OnAnalysisViewOption(ProgramState& state, AnalysisHost& host, int commandId) {
    struct Option {
        int command;
        int displayMode;
        const char* caption;
    };
    static constexpr Option kOptions[] = {
        {kCommandOriginalAndProcessedOverlap, 40, "View Original & Processed Data (Overlap)"},
        {kCommandOriginalAndProcessedSeparate, 44, "View Original & Processed Data (Separate)"},
        {kCommandOriginalDataOnly, 41, "View Original Data Only"},
        {kCommandProcessedDataOnly, 42, "View Processed Data Only"},
    };
    const Option* option = nullptr;
    for (const Option& o : kOptions)
        if (o.command == commandId) option = &o;
    // An unknown command is dropped silently. The lookup comes before the mode test because the
    // message box takes its caption from the option found.
    if (!option) return;
    if (state.acquisition.analysisMode == 0) {
        platform::MessageBox("You are currently not in Data Analysis Mode.", option->caption,
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    state.display.displayMode = ToDisplayMode(option->displayMode);
    // Measurements in progress belong to the previous view, so they are reset before the new one
    // is painted.
    ResetMeasurementState(state.interaction.mouseState);
    host.Repaint();
}
