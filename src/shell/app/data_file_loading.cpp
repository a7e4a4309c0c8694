// Reading a data file into the program: header pre-read, checks and one read, then the state it gives.
#include "shell/app/data_file_loading.h"

#include <algorithm>
#include <system_error>

#include "display/graph_comments.h"
#include "platform/archive.h"
#include "state/data_file_format.h"
#include "state/format_codes.h"
#include "state/acquisition_state.h"
#include "state/input_type.h"
#include "state/display_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/text_state.h"
#include "state/reading_preset.h"
#include "state/samples_per_sweep.h"
#include "shell/app/program.h"

using platform::ArchiveException;
using platform::ArchiveReader;

namespace {

bool IsNewerCode(float code, int parameter) {
    for (float which : {kFormat200919, kFormat200921, kFormat2009211, kFormat2009212, kFormatSoundcard})
        if (IsSoundcardCode(code, parameter, which)) return true;
    return IsLoggerFamilyCode(code);
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

int DurationIndexOf(int duration, int fallback) {
    const auto found = std::find(kMonitorDurations.rbegin(), kMonitorDurations.rend(), duration);
    return found == kMonitorDurations.rend() ? fallback : static_cast<int>(kMonitorDurations.rend() - found) - 1;
}

}  // namespace

DataFileHeader ParseDataFileHeader(std::string_view bytes, bool openWithSettings) {
    ArchiveReader ar(bytes);
    return ParseDataFileHeader(ar, openWithSettings);
}

DataFileHeader ParseDataFileHeader(ArchiveReader& ar, bool openWithSettings) {
    DataFileHeader h;
    if (!openWithSettings) return h;  // such a file holds no settings header
    ar.ReadFloat();
    ar.ReadFloat();
    h.activeChannel = ar.ReadInt32();
    for (int i = 0; i < 6; ++i) ar.ReadInt32();  // scope 1 and 2 state
    h.displayMode = ar.ReadInt32();
    for (int& v : h.generator) v = ar.ReadInt32();
    h.formatParameter = ar.ReadInt32();
    h.formatCode = ar.ReadFloat();
    for (int i = 0; i < 5; ++i) h.input[static_cast<size_t>(i)] = ar.ReadInt32();
    for (int& v : h.harmonics) v = ar.ReadInt32();
    h.input[5] = ar.ReadInt32();
    h.settingsRead = true;
    h.newer = IsNewerCode(h.formatCode, h.formatParameter);
    if (IsRecognisedCode(h.formatCode, h.formatParameter))
        for (int i = 0; i < 4; ++i) ar.ReadInt32();  // mixer levels
    if (h.newer) {
        for (int i = 0; i < 9; ++i) ar.ReadInt32();  // third scope, vertical positions, sensors 1-3
        h.duration = ar.ReadInt32();
    }
    return h;
}

namespace {

// The ranges of the values that only choose a setting or a table entry.
int DisplayModeInRange(int mode) { return std::clamp(mode, 0, 67); }
int ActiveChannelInRange(int channel) { return std::clamp(channel, 0, 5); }
// An input type the program does not know is read as the single-channel layout of the sound sensor.
int InputTypeInRange(int type) { return KnownInputType(type) ? type : 0; }
int SensorInRange(int code) { return InRange(code, 0, kSensorCodeCount - 1) ? code : 0; }
void GeneratorInRange(std::array<int, 9>& generator) {
    generator[0] = std::clamp(generator[0], 0, 1);                                  // the output shown on the form
    for (size_t i = 1; i < 3; ++i) generator[i] = std::clamp(generator[i], 0, 1);   // "Sine", "Pulse"
    for (size_t i = 3; i < 5; ++i) generator[i] = std::clamp(generator[i], 0, 20);  // twentieths
}

}  // namespace

void BringHeaderIntoRange(DataFileHeader& h) {
    if (!h.settingsRead) return;
    h.activeChannel = ActiveChannelInRange(h.activeChannel);
    h.displayMode = DisplayModeInRange(h.displayMode);
    GeneratorInRange(h.generator);
    h.input[3] = std::clamp(h.input[3], 0, 3);
    h.input[4] = InputTypeInRange(h.input[4]);
}

void BringSettingsIntoRange(DocumentSettings& s) {
    s.m_ActiveChannel = ActiveChannelInRange(s.m_ActiveChannel);
    s.m_DisplayMode = DisplayModeInRange(s.m_DisplayMode);
    GeneratorInRange(s.m_GeneratorSettings);
    s.m_InputSettings[3] = std::clamp(s.m_InputSettings[3], 0, 3);
    s.SetInputType(InputTypeInRange(s.InputType()));
    for (int& code : s.m_ChannelSensor) code = SensorInRange(code);
    // A channel outside 1 to 6 (files written without the A/B views hold 0) takes the views' start value.
    const PainterState start;
    int& channelA = s.m_ViewGeometry.abChannels[0];
    int& channelB = s.m_ViewGeometry.abChannels[1];
    if (!InRange(channelA, 1, 6)) channelA = start.channelA;
    if (!InRange(channelB, 1, 6)) channelB = start.channelB;
    for (GraphComment& comment : s.m_Comments) BoundCommentPixels(comment);
}

std::string CheckDataFileHeader(const DataFileHeader& h) {
    if (!h.settingsRead) return {};
    if (h.newer && DurationIndexOf(h.duration, -1) < 0)
        return "its monitor duration of " + std::to_string(h.duration) + " s is not one the program offers.";
    if (IsLoggerFamilyCode(h.formatCode) && !InRange(h.formatParameter, 1, 200000))
        return "its sampling rate of " + std::to_string(h.formatParameter) + " Hz is out of range.";
    return {};
}

std::string CheckLoadedSettings(const DocumentSettings& s) {
    if (!InRange(s.m_FitState.termCount, 0, kMaxFitTerms)) return "it holds too many fit terms.";
    if (!InRange(s.m_CommentCount, 0, kMaxGraphComments)) return "it holds too many graph comments.";
    // The logger block's rate becomes the sampling rate: a file without manual sampling must carry one.
    if (IsLoggerFamilyCode(s.m_FormatCode) && !s.m_ManualSampling[0] && s.m_OpenWithSettings &&
        !InRange(s.m_LoggerState.samplingRate, 1, 200000))
        return "its logger sampling rate is out of range.";
    if (s.m_ManualSampling[1] < 0) return "its manual point count is negative.";
    return {};
}

namespace {

// The acquisition inputs that the header's globals will give AllocateAcquisitionBuffers.
AcquisitionInputs InputsForHeader(const DataFileHeader& h) {
    AcquisitionInputs in;
    in.inputType = h.settingsRead ? ToInputType(h.input[4]) : Program().acquisition.inputType;
    in.maxIndex = MaxDurationIndex(in.inputType);
    in.loggerVariant = Program().acquisition.loggerVariant;
    if (!h.settingsRead) {
        in.index = Program().acquisition.timeBaseIndex;
        in.rate = Program().acquisition.acqSettings[9];
        in.rateIndex = static_cast<int>(Program().acquisition.acqSettings[10]);
        in.usbInput = Program().acquisition.usbInput != 0;
        in.oscMode = Program().acquisition.loggerOscMode != 0;
        return in;
    }
    in.index = h.newer ? DurationIndexOf(h.duration, 0) : 0;
    in.rate = 22050;
    if (IsLoggerFamilyCode(h.formatCode)) {
        in.rate = h.formatParameter;
        in.rateIndex = LoggerRateIndex(h.formatParameter);
        in.usbInput = true;
        in.oscMode = h.formatCode == kFormatLoggerOsc;
    }
    return in;
}

}  // namespace

void ApplyDataFileHeader(const DataFileHeader& h, const DocumentSettings& loaded, DocumentData& document,
                         AcquisitionHost& acquisition, const std::array<bool, 5>& filledNext) {
    if (h.settingsRead) {
        Program().display.activeChannel = h.activeChannel;
        Program().display.displayMode = ToDisplayMode(h.displayMode);
        acquisition.KeepFileGeneratorSettings(h.generator[0], h.input[0]);
        Program().acquisition.generatorWaveform[0] = h.generator[1];
        Program().acquisition.generatorWaveform[1] = h.generator[2];
        Program().acquisition.generatorAmplitude = {h.generator[3], h.generator[4]};
        Program().acquisition.generatorFrequency = {h.generator[5], h.generator[6]};
        Program().files.monoFlag = h.input[1];
        Program().painters.thickTraces = h.input[2];
        Program().files.humFilterLevel = h.input[3];
        Program().acquisition.inputType = ToInputType(h.input[4]);
        Program().files.harmonicSettings = h.harmonics;
        if (!h.newer) {
            Program().acquisition.monitorDuration = 1;
            Program().acquisition.timeBaseIndex = 0;
        } else {
            Program().acquisition.monitorDuration = h.duration;
            document.m_Duration = h.duration;
            Program().acquisition.timeBaseIndex = DurationIndexOf(h.duration, Program().acquisition.timeBaseIndex);
        }
        if (h.newer && !IsLoggerFamilyCode(h.formatCode)) {
            Program().acquisition.usbInput = 0;
            Program().acquisition.loggerOscMode = 0;
            Program().acquisition.importRuns = 0;
        }
        if (IsLoggerFamilyCode(h.formatCode)) {
            // The logger block of the file, as the trial read found it.
            // Opening a file starts no import: the file's import flag only says how its samples were taken,
            // and the buffers take the file's own rate.
            if (!loaded.m_ManualSampling[0]) {
                Program().acquisition.acqSettings[9] = loaded.m_LoggerState.samplingRate;
                Program().acquisition.loggerOscMode = loaded.m_LoggerState.oscMode;
                Program().acquisition.importRuns = 0;
                Program().acquisition.usbInput = loaded.m_LoggerState.usbInput;
                Program().document.samplingRateF = static_cast<float>(Program().acquisition.acqSettings[9]);
            } else if (IsLoggerCode(h.formatCode)) {
                Program().acquisition.usbInput = 1;
            }
            Program().document.manualSampling = loaded.m_ManualSampling[0];
            Program().document.manualPointCount = loaded.m_ManualSampling[1];
            Program().acquisition.sampleCount = loaded.m_SampleCount;
        } else {
            Program().acquisition.acqSettings[9] = 22050;
        }
        Program().acquisition.acqSettings[10] = LoggerRateIndex(static_cast<int>(Program().acquisition.acqSettings[9]));
    }
    AllocateAcquisitionBuffers(Program(), document, acquisition, MaxDurationIndex(Program().acquisition.inputType),
                               Program().acquisition.timeBaseIndex, filledNext);
}

namespace {

// The reading takes the sampling rate that the allocation will set (a sensor-box file of more than 10 s
// without sample counts sizes its display by it); the program's own rate comes back afterwards.
class SamplingRateDuringRead {
public:
    explicit SamplingRateDuringRead(float rate) : m_held(Program().document.samplingRateF) {
        Program().document.samplingRateF = rate;
    }
    ~SamplingRateDuringRead() { Program().document.samplingRateF = m_held; }
    SamplingRateDuringRead(const SamplingRateDuringRead&) = delete;
    SamplingRateDuringRead& operator=(const SamplingRateDuringRead&) = delete;

private:
    float m_held;
};

// The reading of a file: the header's checks and a check of the whole file that passes over its samples;
// only when every check passed do the header's globals, the buffer allocation and the document change,
// and the file is read once more, into the document's own buffers. readerAtStart gives a reader at the
// file's first byte each time it is called.
template <typename ReaderAtStart>
LoadReport LoadThroughReader(DocumentData& document, AcquisitionHost& acquisition, const ReaderAtStart& readerAtStart,
                             const std::string& name, const std::function<void()>& beforeDocumentRead) {
    auto refused = [&](LoadOutcome outcome, const std::string& why) {
        return LoadReport{outcome, "The file " + name + " cannot be opened: " + why};
    };
    DataFileHeader header;
    DocumentSettings start = document;
    DocumentSettings checked;
    DocumentReadResult carried;
    float rateForRead = Program().document.samplingRateF;
    try {
        {
            ArchiveReader ar = readerAtStart();
            header = ParseDataFileHeader(ar, document.m_OpenWithSettings != 0);
        }
        BringHeaderIntoRange(header);
        if (std::string why = CheckDataFileHeader(header); !why.empty()) return refused(LoadOutcome::Refused, why);
        // The reading starts from the sizes the allocation will give.
        const AcquisitionBufferPlan plan = PlanAcquisitionBuffers(InputsForHeader(header));
        if (plan.allocates) {
            if (plan.channelBufferBytes)
                start.m_ChannelBufferBytes = static_cast<int>(std::min<int64_t>(*plan.channelBufferBytes, INT32_MAX));
            if (plan.loggerBufferBytes)
                start.m_LoggerBufferBytes = static_cast<int>(std::min<int64_t>(*plan.loggerBufferBytes, INT32_MAX));
            if (plan.displaySampleCount) start.m_DisplaySampleCount = *plan.displaySampleCount;
            rateForRead = plan.samplingRateF;
        }
        start.m_Duration = plan.duration;
        // The tail marker a file without an analysis block is read with: the program's own statistics
        // text (empty after start-up), not the "2" that the last save put into the document.
        start.m_AnalysisTexts.statistics[1] = Program().texts.statisticsTexts[1];
        checked = start;
        const SamplingRateDuringRead rate(rateForRead);
        ArchiveReader ar = readerAtStart();
        carried = CheckDocument(Program().document.samplingRateF, ar, checked);
    } catch (const ArchiveException& e) {
        return refused(LoadOutcome::Damaged, e.what());
    }
    BringSettingsIntoRange(checked);
    if (std::string why = CheckLoadedSettings(checked); !why.empty()) return refused(LoadOutcome::Refused, why);

    if (beforeDocumentRead) beforeDocumentRead();
    // The channels the file fills are not zeroed first: the read writes every sample of them.
    ApplyDataFileHeader(header, checked, document, acquisition, carried.channelsRead);
    static_cast<DocumentSettings&>(document) = start;
    DocumentReadResult read;
    try {
        const SamplingRateDuringRead rate(rateForRead);
        ArchiveReader ar = readerAtStart();
        read = ReadDocumentInPlace(Program().document.samplingRateF, ar, document);
    } catch (const ArchiveException& e) {
        // Only a file that changed since its check, or memory that ran out, ends here.
        return refused(LoadOutcome::Damaged, e.what());
    }
    // A logger block cut short leaves a channel unread that was not zeroed for it.
    for (size_t c = 0; c < read.channelsRead.size(); ++c) {
        SampleBuffer& buffer = document.m_ChannelData[c];
        if (carried.channelsRead[c] && !read.channelsRead[c])
            AllocateSampleBuffer(buffer, static_cast<int64_t>(buffer.size()) * 2);
    }
    BringSettingsIntoRange(document);
    return {};
}

}  // namespace

LoadReport LoadDataBytes(DocumentData& document, AcquisitionHost& acquisition, std::string_view bytes,
                         const std::string& name, const std::function<void()>& beforeDocumentRead) {
    return LoadThroughReader(
        document, acquisition, [&] { return ArchiveReader(bytes, name); }, name, beforeDocumentRead);
}

LoadReport LoadDataFile(DocumentData& document, AcquisitionHost& acquisition, const std::filesystem::path& path,
                        const std::function<void()>& beforeDocumentRead) {
    const std::string name = path.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (std::filesystem::exists(path, ec))
            return {LoadOutcome::Damaged, "The file " + name + " is not a data file."};
        return {LoadOutcome::Missing, "File not found!"};
    }
    const ReadableFile file(path);
    if (!file.IsRegular()) return {LoadOutcome::Damaged, "The file " + name + " cannot be read."};
    return LoadThroughReader(
        document, acquisition, [&] { return file.Reader(name); }, name, beforeDocumentRead);
}
