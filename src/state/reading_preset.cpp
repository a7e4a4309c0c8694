// The document state that the header pre-read leaves before a data file is read: format and buffer sizes.
#include "state/reading_preset.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/archive.h"
#include "state/acquisition_setup.h"
#include "state/format_codes.h"
#include "state/document_state.h"

namespace {

// The position in this table is the rate index handed to the buffer planning, so the order
// matters: 1 gives 0, 50 gives 2 and 200000 gives 16.
constexpr std::array<int, kRateIndexCount> kLoggerRates = {
    1, 10, 50, 100, 1000, 4000, 8000, 10000, 16000, 20000, 24000, 48000, 50000, 96000, 100000, 160000, 200000};

// The plan's sizes are 64-bit and the preset's are int. A size of 3000000000 becomes INT_MAX here,
// where a plain cast would make it negative.
int SaturateToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

// Linear search for an exact match. A result of 0 stands both for rate 1 and for a rate not in the
// table, so a caller cannot tell the two apart.
int LoggerRateIndex(int rate) {
    for (size_t i = 0; i < kLoggerRates.size(); ++i)
        if (kLoggerRates[i] == rate) return static_cast<int>(i);
    return 0;
}

namespace {

// Fills the rate and buffer sizes that the acquisition set-up gives the preset's format, input type and duration.
void SizeBuffers(ReadingPreset& preset) {
    const float code = preset.formatCode;
    AcquisitionInputs in;
    in.inputType = preset.inputType;
    in.maxIndex = MaxDurationIndex(preset.inputType);
    // The search runs from the back, so a duration listed twice yields its last index. A match at
    // index 3 of a five-entry table leaves four steps to rend, and 4 - 1 gives 3 again; no match
    // gives 0.
    const auto found = std::find(kMonitorDurations.rbegin(), kMonitorDurations.rend(), preset.duration);
    preset.durationIndex =
        found == kMonitorDurations.rend() ? 0 : static_cast<int>(kMonitorDurations.rend() - found) - 1;
    in.index = preset.durationIndex;
    preset.rate = 22050;
    preset.usbInput = false;
    preset.oscMode = false;
    // For the logger family the format parameter is the sampling rate itself; other formats keep
    // the 22050 set above.
    if (IsLoggerFamilyCode(code)) {
        preset.rate = preset.formatParameter;
        preset.usbInput = true;
        preset.oscMode = code == kFormatLoggerOsc;
    }
    in.rate = preset.rate;
    in.rateIndex = LoggerRateIndex(preset.formatParameter);
    in.usbInput = preset.usbInput;
    in.oscMode = preset.oscMode;
    const AcquisitionBufferPlan plan = PlanAcquisitionBuffers(in);
    // A size the plan leaves out keeps what the preset already holds, which PresetForReading took
    // from the current document. The sampling rate likewise changes only when the plan allocates.
    if (plan.channelBufferBytes) preset.channelBufferBytes = SaturateToInt(*plan.channelBufferBytes);
    if (plan.loggerBufferBytes) preset.loggerBufferBytes = SaturateToInt(*plan.loggerBufferBytes);
    if (plan.allocates) preset.samplingRateF = plan.samplingRateF;
}

}  // namespace

ReadingPreset PresetForReading(const DocumentState& shared, std::string_view bytes, const DocumentSettings& current) {
    ReadingPreset preset;
    // The document's own values go in first, so they stand when the header is not wanted or ends
    // too early.
    preset.formatCode = current.m_FormatCode;
    preset.formatParameter = current.m_FormatParameter;
    preset.inputType = ToInputType(current.InputType());
    preset.duration = current.m_Duration;
    preset.channelBufferBytes = current.m_ChannelBufferBytes;
    preset.loggerBufferBytes = current.m_LoggerBufferBytes;
    preset.samplingRateF = shared.samplingRateF;
    if (current.m_OpenWithSettings) {
        // The header is read purely by position: every skipped value must still be read with its
        // own type, or all later fields shift.
        platform::ArchiveReader ar(bytes);
        try {
            ar.ReadFloat();
            ar.ReadFloat();
            for (int i = 0; i < 17; ++i) ar.ReadInt32();  // active channel to the generator's reserved word
            const int parameter = ar.ReadInt32();
            const float code = ar.ReadFloat();
            InputType inputType = InputType::SoundSensor;
            // Keeps only the last of the five integers, the input type; the four before it are
            // overwritten.
            for (int i = 0; i < 5; ++i) inputType = ToInputType(ar.ReadInt32());
            for (int i = 0; i < 8; ++i) ar.ReadInt32();  // harmonics and the input line's level
            // Stored only after the whole fixed part has been read, so a header cut short before
            // here changes nothing in the preset.
            preset.formatParameter = parameter;
            preset.formatCode = code;
            preset.inputType = inputType;
            preset.settingsRead = true;
            // Stands for layouts that carry no duration, and also when the header ends inside the
            // newer part below; settingsRead is then already true.
            preset.duration = 1;
            if (HasNewSampleLayout(code, parameter)) {
                for (int i = 0; i < 4; ++i) ar.ReadInt32();  // mixer levels
                for (int i = 0; i < 9; ++i) ar.ReadInt32();  // third scope, vertical positions, sensors
                preset.duration = ar.ReadInt32();
            }
        } catch (const platform::ArchiveException&) {
            // A header cut short: the reader will report it; size for what was read.
        }
    }
    SizeBuffers(preset);
    return preset;
}

void ApplyReadingPreset(DocumentState& shared, const ReadingPreset& preset, DocumentSettings& document) {
    // With a header read, the format, input type and duration are left out of the document here;
    // only the sizes and the sampling rate below are set in both cases.
    if (!preset.settingsRead) {
        document.m_FormatCode = preset.formatCode;
        document.m_FormatParameter = preset.formatParameter;
        document.SetInputType(InputCode(preset.inputType));
        document.m_Duration = preset.duration;
    }
    document.m_ChannelBufferBytes = preset.channelBufferBytes;
    document.m_LoggerBufferBytes = preset.loggerBufferBytes;
    shared.samplingRateF = preset.samplingRateF;
}

std::string ReadingPreset::Describe() const {
    // snprintf cuts the text at 511 characters, so a longer report loses its end and does not
    // overrun the array.
    char line[512];
    std::snprintf(
        line, sizeof line,
        "# preset for reading: %s\n"
        "#   format code %.0f, parameter %d, input type %d, duration %d s (index %d)\n"
        "#   rate %.0f, USB input %d, oscilloscope mode %d\n"
        "#   m_ChannelBufferBytes %d, m_LoggerBufferBytes %d, g_SamplingRateF %g\n",
        settingsRead ? "from the file's settings header" : "the document's own format (no settings header read)",
        static_cast<double>(formatCode), formatParameter, InputCode(inputType), duration, durationIndex, rate,
        usbInput ? 1 : 0, oscMode ? 1 : 0, channelBufferBytes, loggerBufferBytes, static_cast<double>(samplingRateF));
    return line;
}
