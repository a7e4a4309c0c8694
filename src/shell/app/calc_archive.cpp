// The calculator archive zt_calc.dat: the function calculator's equations and the processed
// channels CH4 to CH6 with their pseudo-sensors, ranges, scales and samples.
#include "shell/app/calc_archive.h"

#include <algorithm>
#include <cstdint>

#include "platform/atomic_file.h"
#include "state/acquisition_state.h"
#include "state/document_state.h"
#include "state/sensor_catalogue.h"
#include "shell/app/program.h"

namespace {

// Moves the function calculator's state between the running program and its archive file, with
// CalcArchive as the step in between. Saving captures the state, serializes it in memory and
// writes the file in one go; loading reads the whole file, parses and checks it, and only then
// applies it. Besides the document and calculator passed in, the code reads and changes the global
// Program() state. The writing and reading overloads of SerializeCalcSettings must keep the same
// field order.
constexpr const char* kArchiveName = "zt_calc.dat";

// The first sample and the count of the stored range of every processed buffer.
std::pair<int64_t, int64_t> StoredRange(const CalcArchive& a) {
    // With manual sampling the samples sit at the start of the buffer, and length and stored play
    // no part.
    if (a.manual != 0) return {0, a.points};
    // Otherwise they are the last ones of the length: length 1000 and stored 200 give first sample
    // 800 and count 200.
    return {int64_t{a.length} - a.stored, a.stored};
}

}  // namespace

CalcArchive CaptureCalcArchive(const DocumentSamples& document, const CalculatorState& calculator,
                               int displaySampleCount) {
    CalcArchive a;
    a.saved = calculator.calcArchiveSaved;
    a.equations = calculator.calcEquations;
    a.manual = Program().document.manualSampling;
    a.points = std::max(Program().document.manualPointCount, 0);
    // The processed channels hold no more than their buffers: E and S never claim more, so the archive
    // always reads back.
    size_t held = document.m_ProcessedData[0].size();
    // One length serves all three channels, so the shortest buffer sets the limit: sizes 1000,
    // 1000 and 800 give 800.
    for (const SampleBuffer& buffer : document.m_ProcessedData) held = std::min(held, buffer.size());
    a.length = std::clamp(displaySampleCount, 0, static_cast<int>(std::min<size_t>(held, INT32_MAX)));
    // Needs the final a.length, as stored must not exceed it or the range would start below 0.
    // With length 800, a sampleCount of 900 becomes 800 and the range starts at 0.
    a.stored = std::clamp(Program().acquisition.sampleCount, 0, a.length);
    if (a.manual != 0) a.points = static_cast<int>(std::min<size_t>(static_cast<size_t>(a.points), held));
    for (size_t c = 0; c < 3; ++c) {
        // The processed channels are entries 3 to 5 in the acquisition arrays but 0 to 2 in the
        // archive and in m_ProcessedData.
        const int sensor = Program().acquisition.channelSensor[3 + c];
        const size_t entry = static_cast<size_t>(std::clamp(sensor, 0, kSensorCodeCount - 1));
        a.channels[c] = {sensor, Program().sensors.sensorMin[entry], Program().sensors.sensorMax[entry],
                         Program().acquisition.channelScale[3 + c], Program().acquisition.channelOffset[3 + c]};
        const auto [from, count] = StoredRange(a);
        const SampleBuffer& buffer = document.m_ProcessedData[c];
        // A buffer shorter than the range is written as if zero-filled.
        std::vector<int16_t>& out = a.samples[c];
        out.assign(static_cast<size_t>(count), 0);
        for (int64_t i = 0; i < count; ++i)
            if (from + i >= 0 && from + i < static_cast<int64_t>(buffer.size()))
                out[static_cast<size_t>(i)] = buffer[static_cast<size_t>(from + i)];
    }
    return a;
}

// The sample count is not written as a field of its own; the reader works it out from manual,
// points, length and stored, so these must precede the samples.
void SerializeCalcSettings(platform::ArchiveWriter& ar, const CalcArchive& a) {
    ar.WriteInt32(a.saved);
    for (const std::string& e : a.equations) ar.WriteString(e);
    ar.WriteInt32(a.manual);
    ar.WriteInt32(a.points);
    ar.WriteInt32(a.length);
    ar.WriteInt32(a.stored);
    for (const CalcArchive::Channel& c : a.channels) {
        ar.WriteInt32(c.sensor);
        ar.WriteDouble(c.minimum);
        ar.WriteDouble(c.maximum);
        ar.WriteDouble(c.scale);
        ar.WriteDouble(c.offset);
    }
    for (const std::vector<int16_t>& samples : a.samples)
        for (int16_t v : samples) ar.WriteInt16(v);
}

// Fills a separate CalcArchive and leaves the document untouched, using it only for its buffer
// sizes, so a throw at any point has changed nothing.
CalcArchive SerializeCalcSettings(platform::ArchiveReader& ar, const DocumentSamples& document) {
    CalcArchive a;
    a.saved = ar.ReadInt32();
    for (std::string& e : a.equations) e = ar.ReadString();
    a.manual = ar.ReadInt32();
    a.points = ar.ReadInt32();
    a.length = ar.ReadInt32();
    a.stored = ar.ReadInt32();
    for (CalcArchive::Channel& c : a.channels) {
        c.sensor = ar.ReadInt32();
        // ApplyCalcArchive uses this code as a table index without a further check.
        if (c.sensor < 0 || c.sensor >= kSensorCodeCount)
            ar.ThrowBadFormat("its processed channel's sensor " + std::to_string(c.sensor) +
                              " is outside the sensor tables.");
        c.minimum = ar.ReadDouble();
        c.maximum = ar.ReadDouble();
        c.scale = ar.ReadDouble();
        c.offset = ar.ReadDouble();
    }
    // Only the fields that StoredRange will use are checked. A negative count would turn into a
    // huge size in the resize below.
    if (a.manual != 0) {
        if (a.points < 0) ar.ThrowBadFormat("its manual point count " + std::to_string(a.points) + " is negative.");
    } else if (a.stored < 0 || a.length < 0 || a.stored > a.length) {
        ar.ThrowBadFormat("its " + std::to_string(a.stored) + " stored samples do not fit its " +
                          std::to_string(a.length) + " samples per channel.");
    }
    const auto [from, count] = StoredRange(a);
    for (size_t c = 0; c < 3; ++c) {
        // The end of the range is points with manual sampling and length otherwise. Length 1000
        // with 200 stored still needs a buffer of 1000, because the samples go back to positions
        // 800 to 999.
        if (from + count > static_cast<int64_t>(document.m_ProcessedData[c].size()))
            ar.ThrowBadFormat("its samples do not fit the processed channels of " +
                              std::to_string(document.m_ProcessedData[c].size()) + " samples.");
        // Checked before the resize, so a false count in a short file cannot cause a large
        // allocation. Each sample takes two bytes: 200 samples need 400 bytes for each channel.
        if (static_cast<int64_t>(ar.Remaining()) < count * 2) ar.ThrowEndOfFile();
        a.samples[c].resize(static_cast<size_t>(count));
        for (int16_t& v : a.samples[c]) v = ar.ReadInt16();
    }
    return a;
}

// Expects an archive that passed the reader's checks, since nothing is bounded here. The sampling
// mode and the counts only place the samples and are not put back into Program().
void ApplyCalcArchive(const CalcArchive& a, DocumentSamples& document, CalculatorState& calculator) {
    calculator.calcArchiveSaved = a.saved;
    calculator.calcEquations = a.equations;
    const int64_t from = a.manual != 0 ? 0 : int64_t{a.length} - a.stored;
    for (size_t c = 0; c < 3; ++c) {
        const CalcArchive::Channel& ch = a.channels[c];
        Program().acquisition.channelSensor[3 + c] = ch.sensor;
        // Ranges belong to the sensor code, not the channel: if two channels share a code, the
        // later one's range stays.
        Program().sensors.sensorMin[static_cast<size_t>(ch.sensor)] = ch.minimum;
        Program().sensors.sensorMax[static_cast<size_t>(ch.sensor)] = ch.maximum;
        Program().acquisition.channelScale[3 + c] = ch.scale;
        Program().acquisition.channelOffset[3 + c] = ch.offset;
        // Only the stored range is overwritten; samples outside it keep their values.
        std::copy(a.samples[c].begin(), a.samples[c].end(), document.m_ProcessedData[c].begin() + from);
    }
}

bool SaveCalcSettings(const DocumentSamples& document, CalculatorState& calculator, int displaySampleCount,
                      const std::filesystem::path& folder, std::string* error) {
    platform::ArchiveWriter ar;
    SerializeCalcSettings(ar, CaptureCalcArchive(document, calculator, displaySampleCount));
    if (!platform::WriteFileAtomically(folder / kArchiveName, ar.Bytes(), error)) return false;
    calculator.calcArchiveSaved = 1;
    return true;
}

CalcArchiveLoad LoadCalcSettings(DocumentSamples& document, CalculatorState& calculator,
                                 const std::filesystem::path& folder, std::string* message) {
    const std::filesystem::path path = folder / kArchiveName;
    std::string bytes;
    // Any failed read counts as Missing, and the message is then just the path.
    if (!platform::ReadWholeFile(path, bytes)) {
        if (message) *message = path.string();
        return CalcArchiveLoad::Missing;
    }
    try {
        platform::ArchiveReader ar(bytes, path.filename().string());
        // Parsing must finish before anything is applied, which is what keeps the old state when
        // the archive turns out damaged.
        const CalcArchive content = SerializeCalcSettings(ar, document);
        ApplyCalcArchive(content, document, calculator);
    } catch (const platform::ArchiveException& e) {
        if (message) *message = e.what();
        return CalcArchiveLoad::Damaged;
    }
    return CalcArchiveLoad::Loaded;
}
