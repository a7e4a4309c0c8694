// "Open Special...": one channel from each of up to four data files, shown together as graphs 1-4.
#include "shell/open_special.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "state/globals_painters.h"
#include "state/globals_mixer.h"
#include "state/acquisition_state.h"
#include "state/data_file_format.h"
#include "shell/data_file_loading.h"
#include "state/format_codes.h"
#include "state/globals_acquisition.h"
#include "state/globals_display.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_open_special.h"
#include "state/globals_sensors.h"
#include "state/globals_texts.h"
#include "state/reading_preset.h"

namespace {

// IsEmptyChannelLabel compares labels with this exact text, and the same constant fills the names
// of files that store none, so unused channels stay recognisable throughout.
constexpr const char* kNoneSelected = "None Selected";

// True for the formats that carry the fuller set of channel fields: five soundcard codes, or the
// logger family. Callers fall back to defaults for the rest, so a format missing here would be
// read as an old one.
bool IsNewerCode(float code, int parameter) {
    for (float which : {kFormat200919, kFormat200921, kFormat2009211, kFormat2009212, kFormatSoundcard})
        if (IsSoundcardCode(code, parameter, which)) return true;
    return IsLoggerFamilyCode(code);
}

// Searches from the back, so a duration listed twice gives its last index. With ten entries and a
// match on the last, rend minus found is 10 and the result is 9. A duration not in the list leaves
// the caller's fallback in force.
int DurationIndexOf(int duration, int fallback) {
    const auto found = std::find(kMonitorDurations.rbegin(), kMonitorDurations.rend(), duration);
    return found == kMonitorDurations.rend() ? fallback : static_cast<int>(kMonitorDurations.rend() - found) - 1;
}

// The bytes are left untouched when the file does not open; an empty file succeeds with empty
// bytes.
bool ReadFileForReadingOnly(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::in);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// One channel's record of a file: its scale values, sensor, name, unit, range and readouts.
struct ChannelRecord {
    // These defaults are what a graph gets when the file's format does not store the channel.
    std::string name = kNoneSelected;
    std::string unit = "V";
    float xScope = 1000;
    int yScope = 0;
    int scrollPos = 5000;
    int verticalPos = 0;
    int sensor = 0;
    double minimum = -1.0;
    double maximum = 1.0;
    int smoothing = 0;
    double meter = 0;
    double panel = 0;
};

// Takes a channel counted from 1. The scales of channels 1 and 2 are read from every format,
// channel 3 needs a newer one and channels 4 and 5 a logger file. An old file's channel 1
// therefore keeps its own scales but has the default name, unit and range.
ChannelRecord RecordOf(const DocumentSettings& d, int channel, bool newer, bool logger) {
    ChannelRecord r;
    r.yScope = g_AmpDivSteps[0];
    r.scrollPos = g_PositionBarRange / 2;
    const size_t c = static_cast<size_t>(channel - 1);
    switch (channel) {
        case 1:
            r.xScope = d.m_XScope1;
            r.yScope = d.m_YScope1;
            r.scrollPos = d.m_ScrollP1;
            break;
        case 2:
            r.xScope = d.m_XScope2;
            r.yScope = d.m_YScope2;
            r.scrollPos = d.m_ScrollP2;
            break;
        case 3:
            if (newer) {
                r.xScope = d.m_XScope3;
                r.yScope = d.m_YScope3;
                r.scrollPos = d.m_ScrollP3;
            }
            break;
        default:
            if (logger) {
                // Channel 4 has c = 3 and uses entry 0, channel 5 uses entry 1.
                const ScopeScaleState& s = d.m_ScaleState4[c - 3];
                r.xScope = s.xScope;
                r.yScope = s.yScope;
                r.scrollPos = s.scrollPos;
            }
    }
    // The fields below are meaningful only when the format stores this channel, so the defaults
    // are returned before any of them is read.
    const bool stored = channel <= 3 ? newer : logger;
    if (!stored) return r;
    r.verticalPos = d.m_VerticalPos[c];
    r.sensor = d.m_ChannelSensor[c];
    r.name = FixedText(d.m_ChannelName[c]);
    r.unit = FixedText(d.m_ChannelUnit[c]);
    r.minimum = d.m_ChannelMin[c];
    r.maximum = d.m_ChannelMax[c];
    // Smoothing for channels 1 to 3 sits in options 2 to 4, and for channels 4 and 5 in options 5
    // and 6.
    r.smoothing = channel <= 3 ? d.m_DisplayOptions[2 + c] : d.m_DisplayOptions[5 + c - 3];
    r.meter = d.m_MeterValues[0][c];
    r.panel = d.m_MeterValues[1][c];
    return r;
}

}  // namespace

// Gives an empty text for any other input, logger input 30 included; callers take the name from
// the file there.
std::string GetInputSourceName(int inputType) {
    switch (inputType) {
        case 0: return "Sound Sensor";
        case 1: return "Induced E.M.F. Sensor";
        case 4: return "Stethoscope";
        case 10: return "Line Input";
        case 11: return "Generator Direct";
        default: return {};
    }
}

// Inputs 0, 1 and 4 fix the first label and take the second from the file; 10 and 11 fix both. Any
// other input uses the file's first four names, so a fifth channel gets no label.
std::array<std::string, 4> GraphChannelLabels(const DocumentSettings& d) {
    auto name = [&d](int channel) { return FixedText(d.m_ChannelName[static_cast<size_t>(channel - 1)]); };
    switch (d.InputType()) {
        case 0: return {"Sound Sensor       ", name(2), kNoneSelected, kNoneSelected};
        case 1: return {"Induced E.M.F. Sensor", name(2), kNoneSelected, kNoneSelected};
        case 4: return {"Stethoscope", name(2), kNoneSelected, kNoneSelected};
        case 10: return {"Line In", "Line In", kNoneSelected, kNoneSelected};
        case 11: return {"Generator Direct", "Generator Direct", kNoneSelected, kNoneSelected};
        default: return {name(1), name(2), name(3), name(4)};
    }
}

bool IsEmptyChannelLabel(const std::string& label) { return label == kNoneSelected || label == "None"; }

// Returns the channel counted from 1, or 0 both when no channel has data and when several do. Data
// in channel 3 alone gives 3; data in 1 and 3 gives 0.
int OnlyChannelWithData(const std::array<std::string, 4>& labels) {
    int found = 0;
    for (int k = 1; k <= 4; ++k) {
        if (IsEmptyChannelLabel(labels[static_cast<size_t>(k - 1)])) continue;
        if (found) return 0;
        found = k;
    }
    return found;
}

// Loads a file into a document of its own and fills the GraphFile only after all checks pass, so a
// failure leaves the caller's entry as it was. The message pointer may be null.
bool ReadGraphFile(const std::string& path, const DocumentSettings& current, GraphFile& file, std::string* message) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::string bytes;
    if (!ReadFileForReadingOnly(path, bytes)) {
        if (message) *message = "The file " + path + " cannot be opened.";
        return false;
    }
    auto document = std::make_unique<DocumentData>();
    document->m_OpenWithSettings = current.m_OpenWithSettings;
    // Files of the old format name no channel: theirs stay unused.
    for (ChannelNameField& name : document->m_ChannelName) SetFixedText(name, kNoneSelected);
    // The reading sizes the document's buffers for the file, as the program's own loads do; the
    // sampling rate the preset sets is the view's and goes back afterwards.
    const float rate = g_SamplingRateF;
    ApplyReadingPreset(PresetForReading(bytes, current), *document);
    try {
        LoadDocumentBytes(*document, bytes, name);
    } catch (const platform::ArchiveException& e) {
        // The rate goes back here too, because this return skips the restoring line below.
        g_SamplingRateF = rate;
        if (message) *message = e.what();
        return false;
    }
    g_SamplingRateF = rate;
    // File > Open's checks: the values that only choose a setting come into range, and what it
    // refuses is refused here.
    BringSettingsIntoRange(*document);
    // The header is parsed and checked only when the settings pass, so the message names the first
    // problem found.
    std::string problem = CheckLoadedSettings(*document);
    if (problem.empty()) {
        DataFileHeader header = ParseDataFileHeader(bytes, current.m_OpenWithSettings);
        BringHeaderIntoRange(header);
        problem = CheckDataFileHeader(header);
    }
    if (!problem.empty()) {
        if (message) *message = "The file " + name + " cannot be used: " + problem;
        return false;
    }
    file.path = path;
    file.inputType = document->InputType();
    const bool newer = IsNewerCode(document->m_FormatCode, document->m_FormatParameter);
    // Old files count as duration 1 and not manual, which gives CompareWithFirstGraph definite
    // values for them.
    file.duration = newer ? document->m_Duration : 1;
    file.manual = newer && document->m_ManualSampling[0] != 0;
    file.labels = GraphChannelLabels(*document);
    // The move comes last, since the labels and settings above are still read through the local
    // pointer.
    file.document = std::move(document);
    return true;
}

// An empty result means the two can be shown together. When the first graph is manual, only the
// other's manual flag counts; otherwise duration and input type must both match, so durations 1
// and 5 give the mismatch message.
std::string CompareWithFirstGraph(const GraphFile& first, const GraphFile& other) {
    if (first.manual) return other.manual ? std::string() : g_OpenSpecialTypeMessage;
    if (other.duration != first.duration || other.inputType != first.inputType) return g_OpenSpecialMismatchMessage;
    return {};
}

// Copies one file channel into one graph of the view's document and sets the globals that describe
// it. Graph 1 should be read first, as it alone sets the sampling rate and sizes the buffers;
// FinishOpenSpecial then aligns the graphs. Settings that are not per graph are overwritten by
// each call, so the last file read decides them.
void ReadChannelFromDataFile(const GraphFile& file, int graph, int fileChannel, DocumentData& document,
                             OpenSpecialHost& host) {
    if (graph < 1 || graph > kOpenSpecialGraphs || fileChannel < 1 || fileChannel > 5 || !file.document) return;
    const DocumentData& d = *file.document;
    const float code = d.m_FormatCode;
    const bool newer = IsNewerCode(code, d.m_FormatParameter);
    const bool logger = IsLoggerFamilyCode(code);
    const size_t k = static_cast<size_t>(graph - 1);

    document.m_FullScale[0] = d.m_FullScale[0];
    document.m_FullScale[1] = d.m_FullScale[1];
    // Sets g_InputType before the buffer sizing and sensor naming below test it. Without the flag,
    // those tests use the view's present input.
    if (document.m_OpenWithSettings) {
        g_ActiveChannel = d.m_ActiveChannel;
        g_DisplayMode = d.m_DisplayMode;
        g_GeneratorChannel = d.m_GeneratorSettings[0];
        g_GeneratorWaveform = {d.m_GeneratorSettings[1], d.m_GeneratorSettings[2]};
        g_GeneratorAmplitude = {d.m_GeneratorSettings[3], d.m_GeneratorSettings[4]};
        g_GeneratorFrequency = {d.m_GeneratorSettings[5], d.m_GeneratorSettings[6]};
        g_WaveformMode = d.m_GeneratorSettings[7] ? 1 : 0;
        g_FormatParameter = d.m_FormatParameter;
        g_FormatCode = code;
        g_SincInt = d.m_InputSettings[0];
        g_MonoFlag = d.m_InputSettings[1];
        g_ThickTraces = d.m_InputSettings[2];
        g_HumFilterLevel = d.m_InputSettings[3];
        g_InputType = d.m_InputSettings[4];
        g_HarmonicSettings = d.m_HarmonicSettings;
    }
    // This starting value stands only for kFormat200919 files; the other formats replace it with
    // their own count.
    int stored = host.DisplaySampleCount();
    if (newer) {
        document.m_Duration = d.m_Duration;
        g_MonitorDuration = d.m_Duration;
        g_TimeBaseIndex = DurationIndexOf(d.m_Duration, g_TimeBaseIndex);
        // Graph 1 sizes the buffers for its input as an open does: a soundcard file leaves the logger's
        // modes and rate, which would otherwise give the sound rate and the time axis.
        if (graph == 1) {
            if (g_InputType == 30) {
                g_AcqSettings[9] = d.m_FormatParameter;
            } else {
                g_LoggerFlags[14] = 0;
                g_LoggerFlags[13] = 0;
                g_LoggerOscMode = 0;
                g_AcqSettings[9] = 22050;
            }
            g_SamplingRateF = static_cast<float>(g_AcqSettings[9]);
            // The modes, rate and time-base index are set beforehand so that the allocation works
            // with this file's values.
            host.AllocateAcquisitionBuffers(MaxDurationIndex(g_InputType), g_TimeBaseIndex);
        }
        g_ShowGrid = d.m_DisplayOptions[0];
        g_AutoStatistics = d.m_DisplayOptions[1];
        g_FadeOut = d.m_DisplayOptions[7];
        g_AutoStop = d.m_DisplayOptions[9];
        g_PlotWithPoints = d.m_DisplayOptions[10];
        g_PlotWithLines = d.m_DisplayOptions[11];
        g_ManualSampling = d.m_ManualSampling[0];
        g_SaveAllSoundcard = d.m_SaveAllSoundcard;
        // The copy is replaced only when the file holds a snapshot; otherwise the previous one
        // stays.
        if (g_SaveAllSoundcard) g_MixerSettingsCopy = d.m_SaveAllSoundcardSnapshot;
        if (IsSoundcardCode(code, d.m_FormatParameter, kFormat200919)) {
            g_RefreshHigh = 1;
        } else {
            stored = d.m_ManualSampling[0] ? d.m_ManualSampling[1] : d.m_SampleCount;
        }
    } else {
        stored = static_cast<int>(d.m_ChannelData[0].size());
    }
    if (!logger) {
        // A soundcard graph's buffer is made for the file's duration, as the capture would make it.
        document.m_ChannelBufferBytes = std::max(d.m_Duration, 1) * 88200;
        if (!newer) document.m_ChannelBufferBytes = 88200;
    }

    // The stored samples of the chosen channel (the old format's interpolated channel 1) go to the end
    // of the display; the positions before them take the first stored sample.
    const std::vector<int16_t>& source = d.m_ChannelData[static_cast<size_t>(newer ? fileChannel - 1 : 0)];
    const int64_t available = static_cast<int64_t>(source.size());
    // A count beyond what the file holds is cut to the available samples, and a negative one
    // becomes 0, which keeps both copy ranges inside the source.
    stored = static_cast<int>(std::clamp<int64_t>(stored, 0, available));
    // Manual points are taken from the front, other recordings from the back: with 1000 available
    // and 800 stored, reading starts at 0 or at 200.
    const int64_t from = d.m_ManualSampling[0] && newer ? 0 : available - stored;
    // At least the stored count, so the offset display - stored cannot go negative.
    const int display = std::max(host.DisplaySampleCount(), stored);
    std::vector<int16_t>& target = document.m_ChannelData[k];
    if (static_cast<int>(target.size()) < display) target.resize(static_cast<size_t>(display), 0);
    // With nothing stored the fill value is 0 and the empty source is not read. For a display of
    // 1000 and 800 stored, positions 0 to 199 take the first sample and 200 to 999 the copy.
    const int16_t first = stored > 0 ? source[static_cast<size_t>(from)] : 0;
    std::fill(target.begin(), target.begin() + (display - stored), first);
    std::copy(source.begin() + from, source.begin() + from + stored, target.begin() + (display - stored));
    // FinishOpenSpecial needs this count to find where the graph's samples begin.
    g_OpenSpecialSampleCount[k] = stored;

    FitResult.equationShown = 0;
    g_StatisticsShown = 0;
    FitResult.equationLine1.clear();
    FitResult.equationLine2.clear();
    for (std::string& t : g_StatisticsTexts) t.clear();

    const ChannelRecord r = RecordOf(d, fileChannel, newer, logger);
    // Clamped to index the sensor tables. Name, unit and range are kept by sensor code rather than
    // by graph, so a later graph with the same code replaces them.
    const size_t entry = static_cast<size_t>(std::clamp(r.sensor, 0, kSensorCodeCount - 1));
    g_ChannelSensor[k] = r.sensor;
    g_SensorName[entry] = g_InputType == 30 ? r.name : GetInputSourceName(g_InputType);
    g_SensorUnit[entry] = r.unit;
    g_ChannelSmoothing[k] = r.smoothing;
    g_MeterValues[0][k] = r.meter;
    g_MeterValues[1][k] = r.panel;
    g_SensorMin[entry] = r.minimum;
    g_SensorMax[entry] = r.maximum;
    g_ZeroState[k] = 0;
    g_ChannelTimeSpan[k] = r.xScope;
    g_ChannelAmpCode[k] = r.yScope;
    g_ChannelScrollPos[k] = r.scrollPos;
    g_ChannelSliderPos[k] = r.verticalPos;
    g_OpenSpecialData = 1;
    if (newer) host.SelectSamplingRadio(d.m_DisplayOptions[8] != 0);
    // Keeps the largest count over the graphs: 10 points and then 25 leave 25.
    if (newer && d.m_ManualSampling[0]) g_ManualPointCount = std::max(g_ManualPointCount, d.m_ManualSampling[1]);

    std::copy_n(g_ChannelTimeSpan.begin(), 3, g_SavedXScope.begin());
    g_MeterValues = {};
}

// Call once after the chosen channels are read. It cuts the graphs to the shortest one's sample
// count, then brings scales, controls and view into line with the result.
void FinishOpenSpecial(const std::array<bool, kOpenSpecialGraphs>& placed, DocumentData& document,
                       OpenSpecialHost& host, int loggerVariant) {
    int graphs = 0;
    int shortest = -1;
    for (int k = 0; k < kOpenSpecialGraphs; ++k) {
        if (!placed[static_cast<size_t>(k)]) continue;
        // The highest placed position, not the number placed: graphs 1 and 3 give 3.
        graphs = k + 1;
        const int count = g_OpenSpecialSampleCount[static_cast<size_t>(k)];
        shortest = shortest < 0 ? count : std::min(shortest, count);
    }
    if (graphs == 0) return;
    g_SampleCount = std::max(shortest, 0);
    const int m = host.DisplaySampleCount();
    for (int k = 0; k < graphs; ++k) {
        if (!placed[static_cast<size_t>(k)] || (g_InputType == 30 && g_ChannelSensor[static_cast<size_t>(k)] == 0))
            continue;
        std::vector<int16_t>& buffer = document.m_ChannelData[static_cast<size_t>(k)];
        const int count = g_OpenSpecialSampleCount[static_cast<size_t>(k)];
        // The first g_SampleCount stored samples end the display, moved from the highest down.
        const int fromStart = m - count;
        // With m = 1000, count = 800 and g_SampleCount = 500, samples 200 to 699 move to 500 to
        // 999. The ranges overlap and the target lies higher, so copying upwards would overwrite
        // samples not yet moved.
        const int toStart = m - g_SampleCount;
        if (fromStart < 0 || toStart < 0 || m > static_cast<int>(buffer.size())) continue;
        for (int i = g_SampleCount - 1; i >= 0; --i)
            buffer[static_cast<size_t>(toStart + i)] = buffer[static_cast<size_t>(fromStart + i)];
    }

    g_MonitorDuration = document.m_Duration;
    g_TimeBaseIndex = DurationIndexOf(document.m_Duration, g_TimeBaseIndex);
    host.UpdateChannelScales();
    host.SetChannelCountForInput();
    // Logger input has a fixed channel count by variant, however many graphs were placed.
    g_ChannelCount = g_InputType == 30 ? (loggerVariant == 1 || loggerVariant == 5 ? 5 : 3) : graphs;
    if (g_SampleCount < host.DisplaySampleCount()) host.PadChannelBufferStarts();
    host.RefreshGeneratorControls(1);
    host.LoadTimeBasePresets(g_TimeBaseIndex);

    const double n = host.DisplaySampleCount();
    // The fallbacks keep the division below from meeting a zero range or time base.
    const double range = g_PositionBarRange > 0 ? g_PositionBarRange : 10000;
    const double t = g_TimeBaseSteps[0] > 0 ? g_TimeBaseSteps[0] : 1000;
    // Turns a scroll position into the first sample shown. Position 5000 of 10000, n = 2000, t =
    // 1000 and a span of 500 give 1 * 500 = 500; a span equal to t always starts at 0.
    for (size_t k = 0; k < 4; ++k)
        g_ChannelStartSample[k] =
            static_cast<float>(g_ChannelScrollPos[k] * n / (range * t) * (t - g_ChannelTimeSpan[k]));

    // Must precede UpdateScaleControls, which is passed the corrected mode.
    if (g_ChannelCount == 2 && g_DisplayMode == 2) g_DisplayMode = 1;
    host.UpdateScaleControls(g_DisplayMode);
    host.SyncChannelRadios();
    host.DrawView();
    host.LookUpChannelSensorSlots();
    if (g_InputType == 1) g_SerialBoxPresent = host.DetectSerialBox() ? 1 : 0;

    g_MeterValues = {};
    g_ReadoutRefreshCounter = 9999;
    std::copy_n(g_ChannelTimeSpan.begin(), 3, g_SavedXScope.begin());
    if (g_DisplayMode == 21 || g_DisplayMode == 22) g_ScaleRedraw = 1;
    g_UnsavedData = 0;
}
