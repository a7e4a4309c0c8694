// "Open Special...": one channel from each of up to four data files, shown together as graphs 1-4.
#include "shell/app/open_special.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "state/painter_state.h"
#include "state/mixer_copy.h"
#include "state/acquisition_setup.h"
#include "state/data_file_format.h"
#include "shell/app/data_file_loading.h"
#include "state/format_codes.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "shell/app/view_settings.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "state/reading_preset.h"
#include "state/settings_block.h"
#include "shell/app/program.h"

namespace {

// Builds one display out of single channels taken from several data files. ReadGraphFile loads and
// checks a file into a DocumentData of its own, and CompareWithFirstGraph tells whether a later
// file fits the first. ReadChannelFromDataFile then copies one channel into a graph's buffer,
// together with the file's settings, and FinishOpenSpecial cuts the graphs to a common length and
// refreshes the view. The last two work on the shared Program() state and the host.
// FinishOpenSpecial must come after the channel reads, because it uses the sample counts they
// leave in the host's result.
constexpr const char* kNoneSelected = "None Selected";

// True for the five soundcard codes listed and for the logger family. A file that fails this test
// is treated as the old format: its duration counts as 1, it is not manual, and its samples come
// from the first buffer whatever channel was chosen.
bool IsNewerCode(float code, int parameter) {
    for (float which : {kFormat200919, kFormat200921, kFormat2009211, kFormat2009212, kFormatSoundcard})
        if (IsSoundcardCode(code, parameter, which)) return true;
    return IsLoggerFamilyCode(code);
}

// Searches from the back, so a duration listed twice gives its highest index. The distance from
// the match to rend() is the index plus one: a match on the first entry gives 1 - 1 = 0. A
// duration that is not in the table returns the fallback, which callers set to the present index
// so that it stays as it is.
int DurationIndexOf(int duration, int fallback) {
    const auto found = std::find(kMonitorDurations.rbegin(), kMonitorDurations.rend(), duration);
    return found == kMonitorDurations.rend() ? fallback : static_cast<int>(kMonitorDurations.rend() - found) - 1;
}

// Takes the whole file into memory as raw bytes, replacing what the string held. An empty file is
// a success with no bytes; a file that cannot be opened returns false and leaves the string
// untouched.
bool ReadFileForReadingOnly(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::in);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// One channel's record of a file: its scale values, sensor, name, unit, range and readouts.
struct ChannelRecord {
    // These defaults are what a graph gets for a channel whose record the file's format does not
    // hold. RecordOf replaces the yScope and scrollPos defaults with the first amplitude step and
    // the middle of the position bar before it reads the file.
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

// Works in two stages, because the formats hold different amounts. Scale values exist for channels
// 1 and 2 in all formats, for channel 3 in the newer ones and for channels 4 and 5 in logger
// files. Sensor, name, unit, range and readouts need a newer file for channels 1 to 3 and a logger
// file above that. Channel 1 of an old file therefore brings its own scales but keeps the default
// name, unit and range. The channel must be 1 to 5, since it becomes an array index unchecked.
ChannelRecord RecordOf(const DocumentSettings& d, int channel, bool newer, bool logger) {
    ChannelRecord r;
    r.yScope = g_AmpDivSteps[0];
    r.scrollPos = Program().display.positionBarRange / 2;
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
                // The scales of channels 4 and 5 have an array of their own: channel 4 has c = 3
                // and reads entry 0, channel 5 reads entry 1.
                const ScopeScaleState& s = d.m_ScaleState4[c - 3];
                r.xScope = s.xScope;
                r.yScope = s.yScope;
                r.scrollPos = s.scrollPos;
            }
    }
    const bool stored = channel <= 3 ? newer : logger;
    if (!stored) return r;
    r.verticalPos = d.m_VerticalPos[c];
    r.sensor = d.m_ChannelSensor[c];
    r.name = FixedText(d.m_ChannelName[c]);
    r.unit = FixedText(d.m_ChannelUnit[c]);
    r.minimum = d.m_ChannelMin[c];
    r.maximum = d.m_ChannelMax[c];
    // Channels 1 to 5 read display options 2 to 6 in order; channel 4, for example, has c = 3 and
    // reads 5 + 3 - 3 = 5.
    r.smoothing = channel <= 3 ? d.m_DisplayOptions[2 + c] : d.m_DisplayOptions[5 + c - 3];
    r.meter = d.m_MeterValues[0][c];
    r.panel = d.m_MeterValues[1][c];
    return r;
}

}  // namespace

// Input types without a fixed name, the USB logger among them, give an empty string. The channel
// copy asks for a name here just for non-logger inputs and takes the logger's names from the file.
std::string GetInputSourceName(InputType inputType) {
    switch (inputType) {
        case InputType::SoundSensor: return "Sound Sensor";
        case InputType::InducedEmfSensor: return "Induced E.M.F. Sensor";
        case InputType::Stethoscope: return "Stethoscope";
        case InputType::LineInput: return "Line Input";
        case InputType::GeneratorDirect: return "Generator Direct";
        default: return {};
    }
}

// For the input types listed, the first label comes from the input and not from the stored name,
// and graphs 3 and 4 are marked as empty. Other types use the four stored names, where an unused
// channel shows itself by its "None Selected" text.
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

// The comparison is exact, so the text ReadGraphFile puts into the name fields before loading must
// stay the same constant as the one tested here.
bool IsEmptyChannelLabel(const std::string& label) { return label == kNoneSelected || label == "None"; }

// Returns the channel number, 1 to 4, when exactly one label is in use, and 0 both for none and
// for several. Labels with channels 2 and 3 in use set found to 2, then return 0 at the third.
int OnlyChannelWithData(const std::array<std::string, 4>& labels) {
    int found = 0;
    for (int k = 1; k <= 4; ++k) {
        if (IsEmptyChannelLabel(labels[static_cast<size_t>(k - 1)])) continue;
        if (found) return 0;
        found = k;
    }
    return found;
}

// Fills the GraphFile after the last check has passed, so a refused file leaves the caller's
// object as it was. The message pointer may be null when the caller wants no text.
bool ReadGraphFile(const std::string& path, const DocumentSettings& current, GraphFile& file, std::string* message) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::string bytes;
    if (!ReadFileForReadingOnly(path, bytes)) {
        if (message) *message = "The file " + path + " cannot be opened.";
        return false;
    }
    // Read without its settings block, a file that has one would show that block as samples.
    const bool holdsSettings = HoldsSettingsBlock(bytes);
    if (!current.m_OpenWithSettings && holdsSettings) {
        if (message) *message = SettingsBlockRefusal(name);
        return false;
    }
    auto document = std::make_unique<DocumentData>();
    document->m_OpenWithSettings = current.m_OpenWithSettings;
    // Files of the old format name no channel: theirs stay unused.
    for (ChannelNameField& name : document->m_ChannelName) SetFixedText(name, kNoneSelected);
    // The reading sizes the document's buffers for the file, as the program's own loads do; the
    // sampling rate the preset sets is the view's and goes back afterwards.
    const float rate = Program().document.samplingRateF;
    // The program's sampling rate was saved just before this call, which may change it. Both the
    // failed and the successful load put it back, and a new way out between here and the restore
    // must do so too.
    ApplyReadingPreset(Program().document, PresetForReading(Program().document, bytes, current), *document);
    try {
        LoadDocumentBytes(Program().document.samplingRateF, *document, bytes, name);
    } catch (const platform::ArchiveException& e) {
        Program().document.samplingRateF = rate;
        // The hint is added when settings were expected but the file has no settings block, as
        // that mismatch may be what made the load fail.
        if (message) *message = e.what() + (current.m_OpenWithSettings && !holdsSettings ? NoSettingsBlockHint() : "");
        return false;
    }
    Program().document.samplingRateF = rate;
    // File > Open's checks: the values that only choose a setting come into range, and what it
    // refuses is refused here.
    BringSettingsIntoRange(*document);
    std::string problem = CheckLoadedSettings(*document);
    // The header is parsed and checked once the settings have passed, so the message names the
    // first problem found.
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
    file.inputType = ToInputType(document->InputType());
    const bool newer = IsNewerCode(document->m_FormatCode, document->m_FormatParameter);
    // Old-format files get duration 1, so one can stand beside a newer file of duration 1 with the
    // same input type.
    file.duration = newer ? document->m_Duration : 1;
    file.manual = newer && document->m_ManualSampling[0] != 0;
    file.labels = GraphChannelLabels(*document);
    // The move hands the loaded data to the GraphFile and leaves the local pointer null, so
    // everything read through it has to come before this line.
    file.document = std::move(document);
    return true;
}

// An empty string means the files fit together. When the first graph is manual, the other must be
// manual too, and durations and input types are not compared. Otherwise both must be equal:
// durations 5 and 10 give the mismatch message even for the same input.
std::string CompareWithFirstGraph(const GraphFile& first, const GraphFile& other) {
    if (first.manual) return other.manual ? std::string() : kOpenSpecialTypeMessage;
    if (other.duration != first.duration || other.inputType != first.inputType) return kOpenSpecialMismatchMessage;
    return {};
}

// Copies one file channel into the buffer of the given graph and the file's settings into the
// program's state. Settings that are not kept per graph are overwritten by each call, so the file
// read last decides them. Graph and channel count from 1; a number out of range or a file without
// a document returns with nothing changed.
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
    // The target document's flag decides, not the file's. The block must run before the rest,
    // because the input type it sets chooses the rate, the buffer sizes and the sensor names
    // below.
    if (document.m_OpenWithSettings) {
        Program().display.activeChannel = d.m_ActiveChannel;
        Program().display.displayMode = ToDisplayMode(d.m_DisplayMode);
        host.LoadedSettings().generatorChannel = d.m_GeneratorSettings[0];
        Program().acquisition.generatorWaveform = {d.m_GeneratorSettings[1], d.m_GeneratorSettings[2]};
        Program().acquisition.generatorAmplitude = {d.m_GeneratorSettings[3], d.m_GeneratorSettings[4]};
        Program().acquisition.generatorFrequency = {d.m_GeneratorSettings[5], d.m_GeneratorSettings[6]};
        Program().acquisition.waveformMode = d.m_GeneratorSettings[7] ? 1 : 0;
        host.LoadedSettings().sincInt = d.m_InputSettings[0];
        Program().files.monoFlag = d.m_InputSettings[1];
        Program().painters.thickTraces = d.m_InputSettings[2];
        Program().files.humFilterLevel = d.m_InputSettings[3];
        Program().acquisition.inputType = ToInputType(d.m_InputSettings[4]);
        Program().files.harmonicSettings = d.m_HarmonicSettings;
    }
    // Starting value for the number of samples to copy. It stands for kFormat200919 files, while
    // the other formats replace it with a count of their own; the clamp further down keeps it
    // within what the file holds.
    int stored = host.DisplaySampleCount();
    if (newer) {
        document.m_Duration = d.m_Duration;
        Program().acquisition.monitorDuration = d.m_Duration;
        Program().acquisition.timeBaseIndex = DurationIndexOf(d.m_Duration, Program().acquisition.timeBaseIndex);
        // Graph 1 sizes the buffers for its input as an open does: a soundcard file leaves the logger's
        // modes and rate, which would otherwise give the sound rate and the time axis.
        if (graph == 1) {
            if (Program().acquisition.inputType == InputType::UsbLogger) {
                Program().acquisition.acqSettings[9] = d.m_FormatParameter;
            } else {
                Program().acquisition.usbInput = 0;
                Program().acquisition.importRuns = 0;
                Program().acquisition.loggerOscMode = 0;
                Program().acquisition.acqSettings[9] = 22050;
            }
            // Both branches above leave the rate in acqSettings[9], and it has to reach
            // samplingRateF before the buffers are allocated.
            Program().document.samplingRateF = static_cast<float>(Program().acquisition.acqSettings[9]);
            host.AllocateAcquisitionBuffers(MaxDurationIndex(Program().acquisition.inputType),
                                            Program().acquisition.timeBaseIndex);
        }
        Program().painters.showGrid = d.m_DisplayOptions[0];
        Program().painters.autoStatistics = d.m_DisplayOptions[1];
        Program().files.fadeOut = d.m_DisplayOptions[7];
        host.LoadedSettings().autoStop = d.m_DisplayOptions[9];
        Program().display.plotWithPoints = d.m_DisplayOptions[10];
        Program().display.plotWithLines = d.m_DisplayOptions[11];
        Program().document.manualSampling = d.m_ManualSampling[0];
        Program().files.saveAllSoundcard = d.m_SaveAllSoundcard;
        if (Program().files.saveAllSoundcard) host.LoadedSettings().mixerSettingsCopy = d.m_SaveAllSoundcardSnapshot;
        if (IsSoundcardCode(code, d.m_FormatParameter, kFormat200919)) {
            Program().files.refreshHigh = 1;
        } else {
            // Manual runs hold their number of points in the second manual-sampling value; timed
            // runs use the sample count.
            stored = d.m_ManualSampling[0] ? d.m_ManualSampling[1] : d.m_SampleCount;
        }
    } else {
        stored = static_cast<int>(d.m_ChannelData[0].size());
    }
    if (!logger) {
        // A soundcard graph's buffer is made for the file's duration, as the capture would make it.
        document.m_ChannelBufferBytes = std::max(d.m_Duration, 1) * 88200;
        // Replaces the size from the line before, whatever m_Duration says. A newer soundcard file
        // of duration 5 gets 5 * 88200 = 441000 bytes, and a duration of 0 counts as 1.
        if (!newer) document.m_ChannelBufferBytes = 88200;
    }

    // The stored samples of the chosen channel (the old format's interpolated channel 1) go to the end
    // of the display; the positions before them take the first stored sample.
    const SampleBuffer& source = d.m_ChannelData[static_cast<size_t>(newer ? fileChannel - 1 : 0)];
    const int64_t available = static_cast<int64_t>(source.size());
    // Keeps the reads inside the source buffer: a negative count becomes 0, and one above the
    // buffer's size is cut to that size.
    stored = static_cast<int>(std::clamp<int64_t>(stored, 0, available));
    // Manual runs are read from the start of the buffer, others from its end. With 1000 samples
    // available and 800 stored, a timed run starts at 200.
    const int64_t from = d.m_ManualSampling[0] && newer ? 0 : available - stored;
    // Never less than stored, so display - stored cannot be negative in the fill and the copy.
    // With display 1000 and stored 800, positions 0 to 199 get the first sample and 200 to 999 the
    // stored ones.
    const int display = std::max(host.DisplaySampleCount(), stored);
    SampleBuffer& target = document.m_ChannelData[k];
    if (static_cast<int>(target.size()) < display) target.resize(static_cast<size_t>(display), 0);
    // With nothing stored the source may be empty, so no sample is read and the display is filled
    // with 0.
    const int16_t first = stored > 0 ? source[static_cast<size_t>(from)] : 0;
    std::fill(target.begin(), target.begin() + (display - stored), first);
    std::copy(source.begin() + from, source.begin() + from + stored, target.begin() + (display - stored));
    host.OpenSpecialResult().openSpecialSampleCount[k] = stored;

    // The equation and the statistics were worked out from the data just replaced, so they are
    // hidden and their texts emptied.
    Program().painters.fitResult.equationShown = 0;
    Program().painters.statisticsShown = 0;
    Program().painters.fitResult.equationLine1.clear();
    Program().painters.fitResult.equationLine2.clear();
    for (std::string& t : Program().texts.statisticsTexts) t.clear();

    const ChannelRecord r = RecordOf(d, fileChannel, newer, logger);
    // The sensor code comes from a file and is clamped before it indexes the sensor tables, while
    // channelSensor keeps it unclamped. The tables go by sensor, not by graph: two graphs with the
    // same sensor share an entry, and the later call sets its name, unit and range.
    const size_t entry = static_cast<size_t>(std::clamp(r.sensor, 0, kSensorCodeCount - 1));
    Program().acquisition.channelSensor[k] = r.sensor;
    Program().sensors.sensorName[entry] = Program().acquisition.inputType == InputType::UsbLogger
                                              ? r.name
                                              : GetInputSourceName(Program().acquisition.inputType);
    Program().sensors.sensorUnit[entry] = r.unit;
    Program().acquisition.channelSmoothing[k] = r.smoothing;
    Program().files.meterValues[0][k] = r.meter;
    Program().files.meterValues[1][k] = r.panel;
    Program().sensors.sensorMin[entry] = r.minimum;
    Program().sensors.sensorMax[entry] = r.maximum;
    Program().files.zeroState[k] = 0;
    Program().display.channelTimeSpan[k] = r.xScope;
    Program().display.channelAmpCode[k] = r.yScope;
    Program().display.channelScrollPos[k] = r.scrollPos;
    Program().painters.channelSliderPos[k] = r.verticalPos;
    host.OpenSpecialResult().openSpecialData = 1;
    if (newer) host.SelectSamplingRadio(d.m_DisplayOptions[8] != 0);
    // Takes the largest count, so a shorter manual run read later does not cut off the points of a
    // longer one.
    if (newer && d.m_ManualSampling[0])
        Program().document.manualPointCount = std::max(Program().document.manualPointCount, d.m_ManualSampling[1]);

    std::copy_n(Program().display.channelTimeSpan.begin(), 3, host.LoadedSettings().savedXScope.begin());
    Program().files.meterValues = {};
}

// Brings the placed graphs to the length of the shortest, then sets the time base, channel count,
// start positions and display mode before the view is drawn. The placed array says which graphs
// hold data; if none does, nothing is changed.
void FinishOpenSpecial(const std::array<bool, kOpenSpecialGraphs>& placed, DocumentData& document,
                       OpenSpecialHost& host, int loggerVariant) {
    int graphs = 0;
    int shortest = -1;
    for (int k = 0; k < kOpenSpecialGraphs; ++k) {
        if (!placed[static_cast<size_t>(k)]) continue;
        // Ends as the highest graph number in use, not as a count: with graphs 1 and 3 placed it
        // is 3, which leaves room for the gap at 2.
        graphs = k + 1;
        const int count = host.OpenSpecialResult().openSpecialSampleCount[static_cast<size_t>(k)];
        // The -1 marks that no graph has been seen, so a graph with 0 samples still counts as the
        // shortest. Counts of 800 and 500 give 500.
        shortest = shortest < 0 ? count : std::min(shortest, count);
    }
    if (graphs == 0) return;
    Program().acquisition.sampleCount = std::max(shortest, 0);
    const int m = host.DisplaySampleCount();
    for (int k = 0; k < graphs; ++k) {
        if (!placed[static_cast<size_t>(k)] || (Program().acquisition.inputType == InputType::UsbLogger &&
                                                Program().acquisition.channelSensor[static_cast<size_t>(k)] == 0))
            continue;
        SampleBuffer& buffer = document.m_ChannelData[static_cast<size_t>(k)];
        const int count = host.OpenSpecialResult().openSpecialSampleCount[static_cast<size_t>(k)];
        // The first g_SampleCount stored samples end the display, moved from the highest down.
        const int fromStart = m - count;
        const int toStart = m - Program().acquisition.sampleCount;
        // Skips a graph whose samples would not fit in the display or whose buffer is shorter than
        // it, so the indices in the loop stay inside the buffer.
        if (fromStart < 0 || toStart < 0 || m > static_cast<int>(buffer.size())) continue;
        // With m = 1000, count = 800 and a sample count of 500, positions 200 to 699 move to 500
        // to 999. The two ranges overlap and the target lies higher, so an ascending loop would
        // overwrite samples 500 to 699 before they were moved.
        for (int i = Program().acquisition.sampleCount - 1; i >= 0; --i)
            buffer[static_cast<size_t>(toStart + i)] = buffer[static_cast<size_t>(fromStart + i)];
    }

    Program().acquisition.monitorDuration = document.m_Duration;
    Program().acquisition.timeBaseIndex = DurationIndexOf(document.m_Duration, Program().acquisition.timeBaseIndex);
    host.UpdateChannelScales();
    host.SetChannelCountForInput();
    // Set after the host's own channel-count call, so this value is the one that stands. A logger
    // of variant 1 or 5 has 5 channels and other variants 3; other inputs use the highest graph
    // number.
    Program().document.channelCount = Program().acquisition.inputType == InputType::UsbLogger
                                          ? (loggerVariant == 1 || loggerVariant == 5 ? 5 : 3)
                                          : graphs;
    if (Program().acquisition.sampleCount < host.DisplaySampleCount()) host.PadChannelBufferStarts();
    host.RefreshGeneratorControls(1);
    host.LoadTimeBasePresets(Program().acquisition.timeBaseIndex);

    const double n = host.DisplaySampleCount();
    // The fallbacks for range and t keep the division below from having a zero divisor.
    const double range = Program().display.positionBarRange > 0 ? Program().display.positionBarRange : 10000;
    const double t = Program().display.timeBaseSteps[0] > 0 ? Program().display.timeBaseSteps[0] : 1000;
    // Turns each scroll position into the first sample to draw, scaled by the part of the time
    // base that lies outside the visible span. With position 5000 of 10000, n = 1000, t = 1000 and
    // a span of 500, this gives 0.5 * 500 = 250. A span equal to t gives 0, as there is nothing to
    // scroll.
    for (size_t k = 0; k < 4; ++k)
        Program().painters.channelStartSample[k] = static_cast<float>(
            Program().display.channelScrollPos[k] * n / (range * t) * (t - Program().display.channelTimeSpan[k]));

    // Channel 1 mode would leave the second graph out of sight. The mode is changed before the
    // controls are updated and the view is drawn.
    if (Program().document.channelCount == 2 && Program().display.displayMode == DisplayMode::Channel1)
        Program().display.displayMode = DisplayMode::DualOverlap;
    host.UpdateScaleControls();
    host.SyncChannelRadios();
    host.DrawView();
    host.LookUpChannelSensorSlots();
    if (Program().acquisition.inputType == InputType::InducedEmfSensor)
        host.LoadedSettings().serialBoxPresent = host.DetectSerialBox() ? 1 : 0;

    Program().files.meterValues = {};
    host.LoadedSettings().readoutRefreshCounter = 9999;
    std::copy_n(Program().display.channelTimeSpan.begin(), 3, host.LoadedSettings().savedXScope.begin());
    if (Program().display.displayMode == DisplayMode::Channel1VsChannel2 ||
        Program().display.displayMode == DisplayMode::Channel2VsChannel1)
        host.LoadedSettings().scaleRedraw = 1;
    // The samples shown came from files, so they are marked as having nothing to save. This comes
    // last, so it holds whatever the calls above did to the flag.
    Program().acquisition.unsavedData = 0;
}
