// Reading and writing the data/settings file: the document's serialized form.
#include "state/data_file_format.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <new>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/zero_pages.h"
#include "state/format_codes.h"
#include "state/samples_per_sweep.h"

using platform::ArchiveException;
using platform::ArchiveReader;
using platform::ArchiveWriter;

namespace {

// A pair is two 16-bit samples, so the sample part of such a file is 4 * 22050 = 88200 bytes long.
constexpr int kOldLayoutPairs = 22050;  // one second of stereo at 22050 samples per second

// Byte sizes are worked out in 64 bits and kept in int fields. Clamping keeps a long duration from
// wrapping to a negative size: 30000 s at 88200 bytes per second is 2646000000, which becomes
// INT_MAX.
int SaturateToInt(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The logger buffer size that a file of the document's code implies.
int64_t LoggerBufferBytesForCode(const DocumentSettings& s) {
    // The codes are tested from the special to the general, and each result is in bytes at two per
    // sample. A logger code with a duration of 20 and a format parameter of 100 gives 20 * 100 * 2
    // = 4000 bytes. For the remaining codes the size grows by 44100 bytes per second and stops at
    // 441000, the value a duration of 10 reaches as well, so there is no jump at the limit.
    const float code = s.m_FormatCode;
    if (IsLoggerCode(code) || code == kFormatReplay) return int64_t{s.m_Duration} * s.m_FormatParameter * 2;
    if (code == kFormatLoggerOsc) return int64_t{SamplesPerSweep(s.m_FormatParameter)} * 2;
    return s.m_Duration > 10 ? 441000 : int64_t{s.m_Duration} * 44100;
}

// ---- writing -------------------------------------------------------------------------------------

void WriteSampleRun(ArchiveWriter& ar, const SampleBuffer& buffer, int64_t from, int64_t count) {
    // The number of wanted samples the buffer really holds. With 100 samples in the buffer, from =
    // 80 and count = 50, 20 are copied and 30 zeros follow; a start past the end gives a negative
    // difference, which becomes 0. The clamp needs count >= 0, which WriteDocument checks before
    // it writes anything.
    const int64_t inside = std::clamp<int64_t>(static_cast<int64_t>(buffer.size()) - from, 0, count);
    // On a little-endian machine the samples already lie in memory as the file stores them, so the
    // run goes out as one block; elsewhere they go one by one through WriteInt16.
    if constexpr (std::endian::native == std::endian::little) {
        if (inside > 0) ar.WriteBytes(buffer.data() + from, static_cast<size_t>(inside) * 2);
    } else {
        for (int64_t i = 0; i < inside; ++i) ar.WriteInt16(buffer[static_cast<size_t>(from + i)]);
    }
    // A buffer shorter than the display is written as if zero-filled, never read past its end.
    for (int64_t i = inside; i < count; ++i) ar.WriteInt16(0);
}

// The last count samples of a buffer of display samples.
void WriteTail(ArchiveWriter& ar, const SampleBuffer& buffer, int display, int count) {
    // The run starts at display - count, so a display of 1000 samples with a count of 200 writes
    // samples 800 to 999. The start is not negative because WriteDocument refuses a count above
    // the display.
    WriteSampleRun(ar, buffer, int64_t{display} - count, count);
}

// The last byte of the field, the terminator, stays out of the file; ReadFixedText takes the same
// N - 1 bytes and puts the zero back. Changing an array's length therefore changes the file
// format.
template <size_t N>
void WriteFixedText(ArchiveWriter& ar, const std::array<char, N>& field) {
    ar.WriteBytes(field.data(), N - 1);
}

// There are no tags or lengths in the file: a value is known by its position alone.
// ReadCoreSettings has to take the same fields in the same order and widths, so a change here
// needs its twin there.
void WriteCoreSettings(ArchiveWriter& ar, const DocumentSettings& s) {
    ar.WriteInt32(s.m_ActiveChannel);
    ar.WriteFloat(s.m_XScope1);
    ar.WriteFloat(s.m_XScope2);
    ar.WriteInt32(s.m_YScope1);
    ar.WriteInt32(s.m_YScope2);
    ar.WriteInt32(s.m_ScrollP1);
    ar.WriteInt32(s.m_ScrollP2);
    ar.WriteInt32(s.m_DisplayMode);
    for (int v : s.m_GeneratorSettings) ar.WriteInt32(v);
    ar.WriteInt32(s.m_FormatParameter);
    ar.WriteFloat(s.m_FormatCode);
    // The sixth input setting is not written with the other five but after the harmonic settings.
    // The reader splits the array at the same place.
    for (int i = 0; i < 5; ++i) ar.WriteInt32(s.m_InputSettings[i]);
    for (int v : s.m_HarmonicSettings) ar.WriteInt32(v);
    ar.WriteInt32(s.m_InputSettings[5]);
}

// The ten display options a file carries (the smoothing words of channels 4 and 5 are not stored).
constexpr std::array<int, 10> kStoredDisplayOptions = {0, 1, 2, 3, 4, 7, 8, 9, 10, 11};

// This group covers channels 0 to 2. The values of channels 3 and 4 travel in WriteLoggerExtras,
// and those of channel 5 in the calculator block, so files of the other kinds do not carry them.
void WriteExtendedSettings(ArchiveWriter& ar, const DocumentSettings& s) {
    ar.WriteFloat(s.m_XScope3);
    ar.WriteInt32(s.m_YScope3);
    ar.WriteInt32(s.m_ScrollP3);
    for (int c = 0; c < 3; ++c) ar.WriteInt32(s.m_VerticalPos[c]);
    for (int c = 0; c < 3; ++c) ar.WriteInt32(s.m_ChannelSensor[c]);
    ar.WriteInt32(s.m_Duration);
    ar.WriteInt32(s.m_AnalysisMode);
    for (int i : kStoredDisplayOptions) ar.WriteInt32(s.m_DisplayOptions[i]);
    for (int c = 0; c < 3; ++c) WriteFixedText(ar, s.m_ChannelName[c]);
    for (int c = 0; c < 3; ++c) WriteFixedText(ar, s.m_ChannelUnit[c]);
    for (int c = 0; c < 3; ++c) ar.WriteInt32(s.m_ZeroState[c]);
    for (int c = 0; c < 3; ++c) ar.WriteDouble(s.m_ChannelMin[c]);
    for (int c = 0; c < 3; ++c) ar.WriteDouble(s.m_ChannelMax[c]);
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 3; ++c) ar.WriteDouble(s.m_MeterValues[row][c]);
    // The manual flag and the point count have to reach the reader before the samples, because it
    // chooses the sample layout by the flag and takes the length of the runs from the count.
    ar.WriteInt32(s.m_ManualSampling[0]);
    ar.WriteInt32(s.m_ManualSampling[1]);
    ar.WriteInt32(s.m_SaveAllSoundcard);
    // The snapshot has no length of its own; the flag just written tells the reader whether it
    // follows. Both sides test for nonzero, not for 1.
    if (s.m_SaveAllSoundcard != 0) {
        for (const auto& row : s.m_SaveAllSoundcardSnapshot)
            for (int v : row) ar.WriteInt32(v);
    }
}

// The samples of channels 3 and 4 come first and their settings after them. ReadLoggerExtras
// accepts a file that ends inside this group, so whatever stands earlier is what survives a short
// file.
void WriteLoggerExtras(ArchiveWriter& ar, const DocumentSettings& s, const DocumentSamples& samples) {
    WriteTail(ar, samples.m_ChannelData[3], s.m_DisplaySampleCount, s.m_SampleCount);
    WriteTail(ar, samples.m_ChannelData[4], s.m_DisplaySampleCount, s.m_SampleCount);
    ar.WriteInt32(s.m_LoggerState.samplingRate);
    ar.WriteInt32(s.m_LoggerState.oscMode);
    ar.WriteInt32(s.m_LoggerState.importRunning);
    ar.WriteInt32(s.m_LoggerState.usbInput);
    for (const ScopeScaleState& scale : s.m_ScaleState4) {
        ar.WriteFloat(scale.xScope);
        ar.WriteInt32(scale.yScope);
        ar.WriteInt32(scale.scrollPos);
    }
    for (int c = 3; c < 5; ++c) ar.WriteInt32(s.m_VerticalPos[c]);
    for (int c = 3; c < 5; ++c) ar.WriteInt32(s.m_ChannelSensor[c]);
    for (int c = 3; c < 5; ++c) ar.WriteInt32(s.m_ZeroState[c]);
    for (int c = 3; c < 5; ++c) {
        ar.WriteDouble(s.m_ChannelMin[c]);
        ar.WriteDouble(s.m_ChannelMax[c]);
    }
    for (int row = 0; row < 2; ++row)
        for (int c = 3; c < 5; ++c) ar.WriteDouble(s.m_MeterValues[row][c]);
    for (int c = 3; c < 5; ++c) WriteFixedText(ar, s.m_ChannelName[c]);
    for (int c = 3; c < 5; ++c) WriteFixedText(ar, s.m_ChannelUnit[c]);
}

void WriteInt32Pair(ArchiveWriter& ar, int32_t a, int32_t b) {
    ar.WriteInt32(a);
    ar.WriteInt32(b);
}

// The statistics texts have a second use: WriteDocument looks at the one with index 1 to decide
// how many generator modes end the file, and the reader does the same with the text it got from
// here.
void WriteAnalysisBlock(ArchiveWriter& ar, const DocumentSettings& s) {
    const AnalysisTexts& a = s.m_AnalysisTexts;
    ar.WriteInt32(a.equationShown);
    for (const std::string& t : a.equations) ar.WriteString(t);
    ar.WriteInt32(a.fitOverlay1);
    ar.WriteInt32(a.statisticsShown);
    for (const std::string& t : a.statistics) ar.WriteString(t);
    const ViewGeometryState& g = s.m_ViewGeometry;
    ar.WriteInt32(g.processedViewMode);
    // The two pairs put the four points out in index order, which is how ReadAnalysisBlock takes
    // them, one value at a time.
    WriteInt32Pair(ar, g.measurementPoints[0], g.measurementPoints[1]);
    WriteInt32Pair(ar, g.measurementPoints[2], g.measurementPoints[3]);
    for (int32_t v : g.mouseState) ar.WriteInt32(v);
    for (int v : g.plotRect) ar.WriteInt32(v);
}

void WriteAnnotationBlock(ArchiveWriter& ar, const DocumentSettings& s) {
    ar.WriteInt32(s.m_ViewGeometry.abChannels[0]);
    ar.WriteInt32(s.m_ViewGeometry.abChannels[1]);
    const FitState& f = s.m_FitState;
    ar.WriteInt32(f.model);
    ar.WriteInt32(f.fitOverlay2);
    ar.WriteInt32(f.fitOverlay3);
    // The document holds at most eight terms and ten comments; the counts written say what follows.
    const int terms = std::clamp(f.termCount, 0, kMaxFitTerms);
    // The clamped number is written, not f.termCount itself, so the count and the values after it
    // agree. A termCount of 12 is stored as 8 with eight terms, and a negative one as 0 with none.
    // ReadAnnotationBlock refuses a count outside this range.
    ar.WriteInt32(terms);
    for (int i = 0; i < terms; ++i) ar.WriteInt32(f.terms[i]);
    const int comments = std::clamp(s.m_CommentCount, 0, kMaxGraphComments);
    ar.WriteInt32(comments);
    for (int i = 0; i < comments; ++i) {
        const GraphComment& c = s.m_Comments[i];
        ar.WriteDouble(c.anchorX);
        ar.WriteDouble(c.anchorY);
        ar.WriteString(c.text);
        ar.WriteInt32(c.visible);
        ar.WriteInt32(c.displayMode);
        // The box travels as 16 bytes: four little-endian 32-bit values.
        for (int32_t v : c.box) ar.WriteInt32(v);
    }
}

}  // namespace

// Writes the sections in a fixed order: full scales, settings, samples, print texts, the blocks
// the format code calls for, and the generator modes. ReadDocumentIn walks the same order. The
// settings are not const because the two buffer sizes are brought up to date on the way. A
// document that cannot be written is refused with DataFileWriteError before the first byte goes
// out.
void WriteDocument(ArchiveWriter& ar, DocumentSettings& s, const DocumentSamples& samples) {
    const bool manual = s.m_ManualSampling[0] != 0;
    const int pointCount = s.m_ManualSampling[1];
    if (manual && pointCount < 0)
        throw DataFileWriteError("The document holds a negative number of manual points (" +
                                 std::to_string(pointCount) + ").");
    // With 0 <= count <= display, the start of each tail, display - count, lies inside the
    // display. A manual document skips this test since its runs start at sample 0 and use the
    // point count instead.
    if (!manual && (s.m_SampleCount < 0 || s.m_SampleCount > s.m_DisplaySampleCount))
        throw DataFileWriteError("The document's sample count " + std::to_string(s.m_SampleCount) +
                                 " does not fit its " + std::to_string(s.m_DisplaySampleCount) +
                                 " samples per channel.");

    ar.WriteFloat(s.m_FullScale[0]);
    ar.WriteFloat(s.m_FullScale[1]);

    // Without this group the file holds neither format code nor counts, and a reader has to work
    // from the settings it already has. Its m_OpenWithSettings must match, or it would take the
    // bytes of one section for another.
    if (s.m_SaveWithSettings) {
        WriteCoreSettings(ar, s);
        for (int v : s.m_MixerLevels) ar.WriteInt32(v);
        WriteExtendedSettings(ar, s);
        ar.WriteInt32(s.m_SampleCount);
        ar.WriteInt32(s.m_RefreshHigh);
    }

    const float code = s.m_FormatCode;
    if (manual) {
        // Always three arrays: the reader reads three whatever the channel count.
        for (int c = 0; c < 3; ++c) WriteSampleRun(ar, samples.m_ChannelData[c], 0, pointCount);
        // The decimals follow the first three runs, before the runs of channels 3 and 4.
        // ReadManualLayout depends on this interleaving: three runs, three values, then for a
        // logger code two runs and two values.
        for (int c = 0; c < 3; ++c) ar.WriteInt32(s.m_TwoDecimals[c]);
        if (IsLoggerCode(code)) {
            WriteSampleRun(ar, samples.m_ChannelData[3], 0, pointCount);
            WriteSampleRun(ar, samples.m_ChannelData[4], 0, pointCount);
            ar.WriteInt32(s.m_TwoDecimals[3]);
            ar.WriteInt32(s.m_TwoDecimals[4]);
        }
    } else {
        // The file does not carry the buffer sizes; ReadNewLayout derives them again from the
        // duration and the code by these same formulas. 88200 bytes are 44100 16-bit samples for
        // each second, so 10 s make 882000 bytes.
        s.m_ChannelBufferBytes = SaturateToInt(int64_t{s.m_Duration} * 88200);
        s.m_LoggerBufferBytes = SaturateToInt(LoggerBufferBytesForCode(s));
        const int display = s.m_DisplaySampleCount;
        const int count = s.m_SampleCount;
        const int type = s.InputType();
        // The input type alone fixes which channels follow, and nothing in the file says how many
        // there are. ReadNewLayout and StoredSampleChannels repeat these branches, so the three
        // have to change together.
        if (type == 10 || type == 11) {
            WriteTail(ar, samples.m_ChannelData[0], display, count);
            WriteTail(ar, samples.m_ChannelData[1], display, count);
        } else if (type == 30) {
            for (int c = 0; c < 3; ++c) WriteTail(ar, samples.m_ChannelData[c], display, count);
            if (IsLoggerFamilyCode(code)) WriteLoggerExtras(ar, s, samples);
        } else {
            WriteTail(ar, samples.m_ChannelData[0], display, count);
            if (s.m_AnalysisMode != 0) WriteTail(ar, samples.m_ChannelData[1], display, count);
        }
    }

    // A single zero byte stands between the samples and the print texts. The reader takes it and
    // drops its value, but it has to be there for the strings to start at the right place.
    ar.WriteUInt8(0);
    for (const std::string& t : s.m_PrintTexts) ar.WriteString(t);

    // The code decides which blocks are present, and no marker in the file announces them. The
    // reader asks the same three functions in the same order with the code it has in its settings.
    if (HasAnalysisBlock(code)) WriteAnalysisBlock(ar, s);
    if (HasAnnotationBlock(code)) WriteAnnotationBlock(ar, s);
    if (HasCalculatorBlock(code)) {
        ar.WriteInt32(s.m_CalcState.archiveSaved);
        for (const std::string& t : s.m_CalcState.equations) ar.WriteString(t);
        ar.WriteInt32(s.m_ProcessedValid);
        // The buffers follow for the value 1 alone; another nonzero value is stored as it is, with
        // no samples behind it. The reader makes the same comparison.
        if (s.m_ProcessedValid == 1) {
            // The reader fills these five through FurtherBuffers(), so the order of this list and
            // of that one must stay the same.
            const std::array<const SampleBuffer*, 5> further = {
                &samples.m_ProcessedData[0], &samples.m_ProcessedData[1], &samples.m_ProcessedData[2],
                &samples.m_CalcVariableX, &samples.m_CalcVariableY};
            for (const SampleBuffer* buffer : further) {
                if (manual)
                    WriteSampleRun(ar, *buffer, 0, pointCount);
                else
                    WriteTail(ar, *buffer, s.m_DisplaySampleCount, s.m_SampleCount);
            }
        }
        // The scale, position, sensor, range and texts with index 5 are stored for input type 30
        // whether or not processed samples came before them.
        if (s.InputType() == 30) {
            ar.WriteFloat(s.m_ScaleState6.xScope);
            ar.WriteInt32(s.m_ScaleState6.yScope);
            ar.WriteInt32(s.m_ScaleState6.scrollPos);
            ar.WriteInt32(s.m_VerticalPos[5]);
            ar.WriteInt32(s.m_ChannelSensor[5]);
            ar.WriteDouble(s.m_ChannelMin[5]);
            ar.WriteDouble(s.m_ChannelMax[5]);
            WriteFixedText(ar, s.m_ChannelName[5]);
            WriteFixedText(ar, s.m_ChannelUnit[5]);
        }
    }

    // This text sets the length of the file's end: "1" brings one generator mode, "2" brings
    // three, and another text none. The text itself is stored in the analysis block, ahead of
    // these values.
    const std::string& marker = s.m_AnalysisTexts.statistics[1];
    if (marker == "1" || marker == "2") ar.WriteInt32(s.m_GeneratorModes[0]);
    if (marker == "2") {
        ar.WriteInt32(s.m_GeneratorModes[1]);
        ar.WriteInt32(s.m_GeneratorModes[2]);
    }
}

// Counts the sample runs WriteDocument puts out for these settings, leaving aside the five
// processed buffers. Input type 30 gives 5 with a logger family code and 3 without; other types
// than 10, 11 and 30 give 1, or 2 when the analysis mode is nonzero.
int StoredSampleChannels(const DocumentSettings& s) {
    if (s.m_ManualSampling[0] != 0) return IsLoggerCode(s.m_FormatCode) ? 5 : 3;
    const int type = s.InputType();
    if (type == 10 || type == 11) return 2;
    if (type == 30) return IsLoggerFamilyCode(s.m_FormatCode) ? 5 : 3;
    return s.m_AnalysisMode != 0 ? 2 : 1;
}

// ---- reading -------------------------------------------------------------------------------------

namespace {

// One reading of a file: into the buffers, or a check that passes over the samples and touches no
// buffer; which channels it filled, and whether the processed buffers came with the file.
struct Reading {
    float samplingRate = 0;  // the rate a file without its sample count is sized with
    bool checkOnly = false;
    DocumentReadResult result;
};

// Reads straight into storage that already exists: the buffer must hold from + count samples, and
// its callers make sure of that beforehand, since nothing is checked or resized here.
void ReadSampleRun(ArchiveReader& ar, SampleBuffer& buffer, int64_t from, int64_t count) {
    ar.ReadBytes(buffer.data() + from, static_cast<size_t>(count) * 2);
    // On a big-endian machine the raw bytes land in the wrong order, so each sample is swapped in
    // place: the file's bytes 34 12 are first seen as 0x3412 and become 0x1234. The unsigned casts
    // keep the sign bit from spreading in the shift.
    if constexpr (std::endian::native != std::endian::little) {
        for (int64_t i = 0; i < count; ++i) {
            auto& v = buffer[static_cast<size_t>(from + i)];
            v = static_cast<int16_t>((static_cast<uint16_t>(v) >> 8) | (static_cast<uint16_t>(v) << 8));
        }
    }
}

// Zero-filled buffer of the given size, or a refusal naming the file. A check only checks the size.
void Allocate(ArchiveReader& ar, SampleBuffer& buffer, int64_t bytes, const Reading& reading = {}) {
    // The size can come from values in the file, so it is held against the document's limit before
    // memory is asked for. The same refusal applies in a check, which therefore rejects what a
    // real read would reject for its size.
    if (bytes < 0 || bytes > kMaxSampleBufferBytes)
        ar.ThrowBadFormat("it asks for channel buffers of " + std::to_string(bytes) +
                          " bytes, which the document cannot hold.");
    if (reading.checkOnly) return;
    if (!AllocateSampleBuffer(buffer, bytes))
        ar.ThrowBadFormat("there is not enough memory for channel buffers of " + std::to_string(bytes) + " bytes.");
}

// Appends count 16-bit little-endian samples from the file to a buffer whose capacity holds them. They
// go in pieces of 512 KiB, each read while it is still in the cache; a piece is larger than the reader's
// window, so a file's bytes go straight into it. The buffer is never reallocated.
void AppendSamples(ArchiveReader& ar, SampleBuffer& buffer, size_t count) {
    // A run of 600000 samples goes in pieces of 262144, 262144 and 75712.
    constexpr size_t kPiece = 262144;  // samples
    while (count > 0) {
        const size_t n = std::min(count, kPiece);
        const size_t at = buffer.size();
        // Growing stays within the capacity that ReadChannel reserved for the whole buffer, so the
        // samples read so far are not moved.
        buffer.resize(at + n);
        ar.ReadBytes(buffer.data() + at, n * 2);
        if constexpr (std::endian::native != std::endian::little) {
            for (size_t i = at; i < at + n; ++i) {
                const auto v = static_cast<uint16_t>(buffer[i]);
                buffer[i] = static_cast<int16_t>((v >> 8) | (v << 8));
            }
        }
        count -= n;
    }
}

// A channel buffer of bufferBytes filled in one pass: zeros, the last count samples of the display
// from the file, zeros after the display. A buffer of that size already is filled where it is; a check
// passes over the samples.
void ReadChannel(ArchiveReader& ar, SampleBuffer& buffer, int64_t bufferBytes, int display, int count,
                 const Reading& reading = {}) {
    // All the tests on sizes come before memory is set aside or the buffer is changed, and they
    // run in a check too. The order matters: display is known not to be negative before it is
    // converted to size_t and compared with the buffer's size.
    if (bufferBytes < 0 || bufferBytes > kMaxSampleBufferBytes)
        ar.ThrowBadFormat("it asks for channel buffers of " + std::to_string(bufferBytes) +
                          " bytes, which the document cannot hold.");
    const size_t size = static_cast<size_t>(bufferBytes / 2);
    if (count < 0 || display < 0 || count > display)
        ar.ThrowBadFormat("it carries " + std::to_string(count) + " samples per channel for a display of " +
                          std::to_string(display) + " samples.");
    if (static_cast<size_t>(display) > size)
        ar.ThrowBadFormat("its display of " + std::to_string(display) + " samples per channel does not fit the " +
                          std::to_string(size) + " samples of its channel buffers.");
    // The whole run is asked for here, ahead of the allocation, so that a short file is noticed
    // before a large buffer is made for it.
    ar.Require(static_cast<size_t>(count) * 2);
    if (reading.checkOnly) {
        // A check has to move past exactly the bytes a real read would take, or the fields behind
        // the samples would be read from the wrong place.
        ar.Skip(static_cast<size_t>(count) * 2);
        return;
    }
    // The buffer has three parts. With 1000 samples in the buffer, a display of 800 and a count of
    // 300, there are 500 zeros, the file's samples at 500 to 799, and 200 zeros.
    const size_t head = static_cast<size_t>(display - count);
    const size_t tail = size - static_cast<size_t>(display);
    // A buffer of the right size is reused without a new allocation. The zeros have to be written
    // here because it may still hold the samples of an earlier document. An exception during the
    // read leaves it partly overwritten.
    if (buffer.size() == size) {
        platform::ZeroFill(buffer.data(), head * 2);
        ReadSampleRun(ar, buffer, display - count, count);
        platform::ZeroFill(buffer.data() + display, tail * 2);
        return;
    }
    // Fresh memory: the zeros before and after the samples are pages nobody writes.
    try {
        // The samples are gathered in a local buffer that replaces the old one at the very end, so
        // an exception on this path leaves the caller's buffer as it was. Reserving the full size
        // first means neither AppendSamples nor the last resize has to allocate again.
        SampleBuffer filled;
        filled.reserve(size);
        filled.resize(head);
        AppendSamples(ar, filled, static_cast<size_t>(count));
        filled.resize(size);
        buffer = std::move(filled);
    } catch (const std::bad_alloc&) {
        ar.ThrowBadFormat("there is not enough memory for channel buffers of " + std::to_string(bufferBytes) +
                          " bytes.");
    }
}

// The first pointCount samples of a buffer of bufferBytes.
void ReadPoints(ArchiveReader& ar, SampleBuffer& buffer, int64_t bufferBytes, int pointCount,
                const Reading& reading = {}) {
    // The limit comes from bufferBytes and not from buffer.size(), so it also works in a check,
    // where the buffer is empty. In a real read the caller must have allocated that many bytes
    // first. 2000 bytes hold 1000 points; a count of 1001 is refused, and a negative size counts
    // as room for none.
    const size_t size = static_cast<size_t>(std::max<int64_t>(bufferBytes, 0) / 2);
    if (pointCount < 0 || static_cast<size_t>(pointCount) > size)
        ar.ThrowBadFormat("it carries " + std::to_string(pointCount) + " manual points, more than the " +
                          std::to_string(size) + " its channel buffers hold.");
    if (reading.checkOnly)
        ar.Skip(static_cast<size_t>(pointCount) * 2);
    else
        ReadSampleRun(ar, buffer, 0, pointCount);
}

// The file holds N - 1 bytes without a terminator. Setting the last byte ends the text even when
// the stored bytes fill the field completely.
template <size_t N>
void ReadFixedText(ArchiveReader& ar, std::array<char, N>& field) {
    ar.ReadBytes(field.data(), N - 1);
    field[N - 1] = 0;
}

// Takes the fields in the order WriteCoreSettings puts them out. The format parameter and code
// read here steer everything ReadDocumentIn does afterwards.
void ReadCoreSettings(ArchiveReader& ar, DocumentSettings& s) {
    s.m_ActiveChannel = ar.ReadInt32();
    s.m_XScope1 = ar.ReadFloat();
    s.m_XScope2 = ar.ReadFloat();
    s.m_YScope1 = ar.ReadInt32();
    s.m_YScope2 = ar.ReadInt32();
    s.m_ScrollP1 = ar.ReadInt32();
    s.m_ScrollP2 = ar.ReadInt32();
    s.m_DisplayMode = ar.ReadInt32();
    for (int& v : s.m_GeneratorSettings) v = ar.ReadInt32();
    s.m_FormatParameter = ar.ReadInt32();
    s.m_FormatCode = ar.ReadFloat();
    for (int i = 0; i < 5; ++i) s.m_InputSettings[i] = ar.ReadInt32();
    for (int& v : s.m_HarmonicSettings) v = ar.ReadInt32();
    s.m_InputSettings[5] = ar.ReadInt32();
}

void ReadExtendedSettings(ArchiveReader& ar, DocumentSettings& s) {
    s.m_XScope3 = ar.ReadFloat();
    s.m_YScope3 = ar.ReadInt32();
    s.m_ScrollP3 = ar.ReadInt32();
    for (int c = 0; c < 3; ++c) s.m_VerticalPos[c] = ar.ReadInt32();
    for (int c = 0; c < 3; ++c) s.m_ChannelSensor[c] = ar.ReadInt32();
    s.m_Duration = ar.ReadInt32();
    s.m_AnalysisMode = ar.ReadInt32();
    // The options with index 5 and 6 are not in the file and keep the values the settings already
    // had.
    for (int i : kStoredDisplayOptions) s.m_DisplayOptions[i] = ar.ReadInt32();
    for (int c = 0; c < 3; ++c) ReadFixedText(ar, s.m_ChannelName[c]);
    for (int c = 0; c < 3; ++c) ReadFixedText(ar, s.m_ChannelUnit[c]);
    for (int c = 0; c < 3; ++c) s.m_ZeroState[c] = ar.ReadInt32();
    for (int c = 0; c < 3; ++c) s.m_ChannelMin[c] = ar.ReadDouble();
    for (int c = 0; c < 3; ++c) s.m_ChannelMax[c] = ar.ReadDouble();
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 3; ++c) s.m_MeterValues[row][c] = ar.ReadDouble();
    // ReadDocumentIn picks the sample layout by the first of these two, and ReadManualLayout takes
    // its number of points from the second.
    s.m_ManualSampling[0] = ar.ReadInt32();
    s.m_ManualSampling[1] = ar.ReadInt32();
    s.m_SaveAllSoundcard = ar.ReadInt32();
    if (s.m_SaveAllSoundcard != 0) {
        for (auto& row : s.m_SaveAllSoundcardSnapshot)
            for (int& v : row) v = ar.ReadInt32();
    }
}

void ReadLoggerExtrasValues(ArchiveReader& ar, DocumentSettings& s, DocumentSamples& samples, Reading& reading) {
    for (size_t c = 3; c < 5; ++c) {
        // The logger buffer size and the display used here are those ReadNewLayout has just set,
        // so this cannot run ahead of it.
        ReadChannel(ar, samples.m_ChannelData[c], s.m_LoggerBufferBytes, s.m_DisplaySampleCount, s.m_SampleCount,
                    reading);
        // Set after the channel is complete. If the file ends within channel 4, channel 3 counts
        // as read and channel 4 does not.
        reading.result.channelsRead[c] = true;
    }
    s.m_LoggerState.samplingRate = ar.ReadInt32();
    s.m_LoggerState.oscMode = ar.ReadInt32();
    s.m_LoggerState.importRunning = ar.ReadInt32();
    s.m_LoggerState.usbInput = ar.ReadInt32();
    for (ScopeScaleState& scale : s.m_ScaleState4) {
        scale.xScope = ar.ReadFloat();
        scale.yScope = ar.ReadInt32();
        scale.scrollPos = ar.ReadInt32();
    }
    for (int c = 3; c < 5; ++c) s.m_VerticalPos[c] = ar.ReadInt32();
    for (int c = 3; c < 5; ++c) s.m_ChannelSensor[c] = ar.ReadInt32();
    for (int c = 3; c < 5; ++c) s.m_ZeroState[c] = ar.ReadInt32();
    for (int c = 3; c < 5; ++c) {
        s.m_ChannelMin[c] = ar.ReadDouble();
        s.m_ChannelMax[c] = ar.ReadDouble();
    }
    for (int row = 0; row < 2; ++row)
        for (int c = 3; c < 5; ++c) s.m_MeterValues[row][c] = ar.ReadDouble();
    for (int c = 3; c < 5; ++c) ReadFixedText(ar, s.m_ChannelName[c]);
    for (int c = 3; c < 5; ++c) ReadFixedText(ar, s.m_ChannelUnit[c]);
}

// The logger extras end early at an end of file; what was read stays and reading goes on. The box is
// the reading's: a check says nothing.
void ReadLoggerExtras(ArchiveReader& ar, DocumentSettings& s, DocumentSamples& samples, Reading& reading) {
    try {
        ReadLoggerExtrasValues(ar, s, samples, reading);
    } catch (const ArchiveException& e) {
        // An end of file is the one cause let through; a format error, such as a display that does
        // not fit the buffers, still stops the whole read.
        if (e.cause() != ArchiveException::Cause::EndOfFile) throw;
        if (!reading.checkOnly) platform::MessageBox("eof exception", "Vantiro", platform::MB_OK);
    }
}

void ReadOldLayout(ArchiveReader& ar, DocumentSettings& s, DocumentSamples& samples, Reading& reading) {
    const int m = kOldLayoutPairs;
    // 88200 bytes hold 44100 samples, twice the 22050 the file has per channel, which leaves room
    // for the doubling in place below.
    s.m_ChannelBufferBytes = 4 * m;
    reading.result.channelsRead[0] = reading.result.channelsRead[1] = true;
    if (reading.checkOnly) {
        ar.Skip(size_t{4} * m);
        return;
    }
    SampleBuffer& first = samples.m_ChannelData[0];
    SampleBuffer& second = samples.m_ChannelData[1];
    Allocate(ar, first, s.m_ChannelBufferBytes);
    Allocate(ar, second, s.m_ChannelBufferBytes);
    // The two channels lie interleaved in the file, so they are read whole into a temporary buffer
    // and then dealt out: even positions to the first channel, odd ones to the second.
    SampleBuffer pairs(static_cast<size_t>(2 * m));
    ReadSampleRun(ar, pairs, 0, 2 * m);
    for (int k = 0; k < m; ++k) {
        first[static_cast<size_t>(k)] = pairs[static_cast<size_t>(2 * k)];
        second[static_cast<size_t>(k + 1)] = pairs[static_cast<size_t>(2 * k + 1)];
    }
    // Doubles the rate in place, each new sample between two old ones their mean.
    for (SampleBuffer* channel : {&first, &second}) {
        SampleBuffer& x = *channel;
        // Going from the top down keeps each write at 2e and 2e + 1 above the old samples that the
        // later steps read. For e = 100, samples 100 and 101 are read and 200 and 201 written; a
        // rising loop would overwrite samples it still needs.
        for (int e = m - 1; e >= 1; --e) {
            x[static_cast<size_t>(2 * e)] = x[static_cast<size_t>(e)];
            // The sum is formed in 32 bits because two 16-bit samples can exceed the range of one,
            // as 30000 + 30000 does. The halving drops the fraction: 100 and 103 give 101.
            const int32_t sum = int32_t{x[static_cast<size_t>(e)]} + int32_t{x[static_cast<size_t>(e + 1)]};
            x[static_cast<size_t>(2 * e + 1)] = static_cast<int16_t>(sum / 2);
        }
    }
}

void ReadManualLayout(ArchiveReader& ar, DocumentSettings& s, DocumentSamples& samples, Reading& reading) {
    const int pointCount = s.m_ManualSampling[1];
    // The file does not carry this size, and no step before this one sets it: it is the value in
    // the settings the caller passed in. The point count has to fit it, or ReadPoints refuses the
    // file.
    const int64_t bytes = s.m_LoggerBufferBytes;
    // Each of the channels gets its buffer, including those the file has no points for. They are
    // then zero-filled and count as read, so the callers that complete a document do not go back
    // to the old buffers.
    for (SampleBuffer& channel : samples.m_ChannelData) Allocate(ar, channel, bytes, reading);
    reading.result.channelsRead.fill(true);
    for (int c = 0; c < 3; ++c) ReadPoints(ar, samples.m_ChannelData[c], bytes, pointCount, reading);
    // Counts the values that really arrived, since a file may end among them. If it ends after the
    // first, decimalsRead stays 1, and without a logger code the entries from 1 to 4 are set to 0
    // below.
    int decimalsRead = 0;
    try {
        for (; decimalsRead < 3; ++decimalsRead) s.m_TwoDecimals[decimalsRead] = ar.ReadInt32();
    } catch (const ArchiveException& e) {
        if (e.cause() != ArchiveException::Cause::EndOfFile) throw;
    }
    if (IsLoggerCode(s.m_FormatCode)) {
        ReadPoints(ar, samples.m_ChannelData[3], bytes, pointCount, reading);
        ReadPoints(ar, samples.m_ChannelData[4], bytes, pointCount, reading);
        s.m_TwoDecimals[3] = ar.ReadInt32();
        s.m_TwoDecimals[4] = ar.ReadInt32();
        // The manual layout has no logger state in it, so this field is set here instead of being
        // read.
        s.m_LoggerState.usbInput = 1;
    } else {
        for (int c = decimalsRead; c < 5; ++c) s.m_TwoDecimals[c] = 0;
    }
}

void ReadNewLayout(ArchiveReader& ar, DocumentSettings& s, DocumentSamples& samples, Reading& reading) {
    const float code = s.m_FormatCode;
    const int type = s.InputType();
    if (s.m_Duration < 0)
        ar.ThrowBadFormat("its monitor duration of " + std::to_string(s.m_Duration) + " s is negative.");
    // The file holds the sample count but not the display, which is derived here. The tests after
    // this line replace the general value for particular codes: a logger code with a format
    // parameter of 100 and a duration of 20 has a display of 2000 samples.
    int64_t display = s.SamplesToWrite(type, s.m_Duration, reading.samplingRate);
    if (IsLoggerCode(code)) display = int64_t{s.m_FormatParameter} * s.m_Duration;
    if (code == kFormatLoggerOsc) display = SamplesPerSweep(s.m_FormatParameter);
    // This uses the buffer size the settings came in with, as the new one is not computed until a
    // few lines further down.
    if (code == kFormatReplay) display = s.m_LoggerBufferBytes / 2;
    // The range is tested while the value still has 64 bits; after the conversion to int, an
    // oversized display could look like a valid one.
    if (display < 0 || display > kMaxSampleBufferBytes / 2)
        ar.ThrowBadFormat("its display of " + std::to_string(display) +
                          " samples per channel is more than the document can hold.");
    s.m_DisplaySampleCount = static_cast<int>(display);
    // The same formulas as in WriteDocument. They have to be in place before the first channel is
    // read, since ReadChannel makes its buffers this large and checks the display against them.
    s.m_ChannelBufferBytes = SaturateToInt(int64_t{s.m_Duration} * 88200);
    s.m_LoggerBufferBytes = SaturateToInt(LoggerBufferBytesForCode(s));

    const int count = s.m_SampleCount;
    auto channel = [&](size_t c, int64_t bytes) {
        ReadChannel(ar, samples.m_ChannelData[c], bytes, s.m_DisplaySampleCount, count, reading);
        reading.result.channelsRead[c] = true;
    };
    // Mirrors the branches WriteDocument takes. Types 10 and 11 and the single-channel types use
    // the channel buffer size, type 30 the logger buffer size.
    if (type == 10 || type == 11) {
        for (size_t c = 0; c < 2; ++c) channel(c, s.m_ChannelBufferBytes);
    } else if (type == 30) {
        for (size_t c = 0; c < 3; ++c) channel(c, s.m_LoggerBufferBytes);
        if (IsLoggerFamilyCode(code)) ReadLoggerExtras(ar, s, samples, reading);
    } else {
        channel(0, s.m_ChannelBufferBytes);
        if (s.m_AnalysisMode != 0) channel(1, s.m_ChannelBufferBytes);
    }
}

// Replaces the statistics texts as well, so the marker ReadDocumentIn looks at in the end is the
// file's own when this block is present.
void ReadAnalysisBlock(ArchiveReader& ar, DocumentSettings& s) {
    AnalysisTexts& a = s.m_AnalysisTexts;
    a.equationShown = ar.ReadInt32();
    for (std::string& t : a.equations) t = ar.ReadString();
    a.fitOverlay1 = ar.ReadInt32();
    a.statisticsShown = ar.ReadInt32();
    for (std::string& t : a.statistics) t = ar.ReadString();
    ViewGeometryState& g = s.m_ViewGeometry;
    g.processedViewMode = ar.ReadInt32();
    for (int32_t& v : g.measurementPoints) v = ar.ReadInt32();
    for (int32_t& v : g.mouseState) v = ar.ReadInt32();
    for (int& v : g.plotRect) v = ar.ReadInt32();
}

void ReadAnnotationBlock(ArchiveReader& ar, DocumentSettings& s) {
    s.m_ViewGeometry.abChannels[0] = ar.ReadInt32();
    s.m_ViewGeometry.abChannels[1] = ar.ReadInt32();
    FitState& f = s.m_FitState;
    f.model = ar.ReadInt32();
    f.fitOverlay2 = ar.ReadInt32();
    f.fitOverlay3 = ar.ReadInt32();
    const int terms = ar.ReadInt32();
    // The terms go into an array of fixed length, so the count is checked before it is stored or
    // used as a loop limit. Entries beyond the count keep what they held.
    if (terms < 0 || terms > kMaxFitTerms)
        ar.ThrowBadFormat("it holds " + std::to_string(terms) + " fit terms; at most 8 are possible.");
    f.termCount = terms;
    for (int i = 0; i < terms; ++i) f.terms[i] = ar.ReadInt32();
    const int comments = ar.ReadInt32();
    // The same rule as for the terms: a count beyond the fixed array, or a negative one, ends the
    // read before a comment is touched.
    if (comments < 0 || comments > kMaxGraphComments)
        ar.ThrowBadFormat("it holds " + std::to_string(comments) + " graph comments; at most 10 are possible.");
    s.m_CommentCount = comments;
    for (int i = 0; i < comments; ++i) {
        GraphComment& c = s.m_Comments[i];
        c.anchorX = ar.ReadDouble();
        c.anchorY = ar.ReadDouble();
        c.text = ar.ReadString();
        c.visible = ar.ReadInt32();
        c.displayMode = ar.ReadInt32();
        for (int32_t& v : c.box) v = ar.ReadInt32();
    }
}

// Returns true when the processed buffers were read.
bool ReadCalculatorBlock(ArchiveReader& ar, DocumentSettings& s, DocumentSamples& samples, const Reading& reading) {
    s.m_CalcState.archiveSaved = ar.ReadInt32();
    for (std::string& t : s.m_CalcState.equations) t = ar.ReadString();
    s.m_ProcessedValid = ar.ReadInt32();
    bool processedRead = false;
    // Any other value means that no samples follow and the five buffers are left alone; the return
    // value tells the callers so.
    if (s.m_ProcessedValid == 1) {
        const bool manual = s.m_ManualSampling[0] != 0;
        // Sized for the display as well, so the processed data of a soundcard file fit.
        const int64_t bytes = manual ? int64_t{s.m_LoggerBufferBytes}
                                     : std::max<int64_t>(s.m_LoggerBufferBytes, int64_t{s.m_DisplaySampleCount} * 2);
        for (SampleBuffer* buffer : samples.FurtherBuffers()) {
            // ReadPoints writes into storage that must already be there, hence the allocation
            // before it. ReadChannel provides its own buffer. For a display of 300000 samples and
            // a logger size of 441000 bytes, the display wins with 600000 bytes.
            if (manual) {
                Allocate(ar, *buffer, bytes, reading);
                ReadPoints(ar, *buffer, bytes, s.m_ManualSampling[1], reading);
            } else {
                ReadChannel(ar, *buffer, bytes, s.m_DisplaySampleCount, s.m_SampleCount, reading);
            }
        }
        processedRead = true;
    }
    if (s.InputType() == 30) {
        s.m_ScaleState6.xScope = ar.ReadFloat();
        s.m_ScaleState6.yScope = ar.ReadInt32();
        s.m_ScaleState6.scrollPos = ar.ReadInt32();
        s.m_VerticalPos[5] = ar.ReadInt32();
        s.m_ChannelSensor[5] = ar.ReadInt32();
        s.m_ChannelMin[5] = ar.ReadDouble();
        s.m_ChannelMax[5] = ar.ReadDouble();
        ReadFixedText(ar, s.m_ChannelName[5]);
        ReadFixedText(ar, s.m_ChannelUnit[5]);
    }
    return processedRead;
}

void ReadDocumentIn(ArchiveReader& ar, DocumentSettings& s, DocumentSamples& samples, Reading& reading) {
    // The full scales in use are put aside once, before the file's values replace them. Clearing
    // the flag keeps a second read from overwriting the saved pair with values that came from a
    // file.
    if (s.m_FullScaleCopyPending) {
        s.m_FullScaleCopyPending = 0;
        s.m_SavedFullScale[0] = s.m_FullScale[0];
        s.m_SavedFullScale[1] = s.m_FullScale[1];
    }
    s.m_FullScale[0] = ar.ReadFloat();
    s.m_FullScale[1] = ar.ReadFloat();

    // Without the settings group, the code, duration and counts already in s decide how the
    // remaining bytes are read.
    if (s.m_OpenWithSettings) {
        ReadCoreSettings(ar, s);
        // The code decides how much follows the core settings. An unrecognised one has neither
        // mixer levels nor extended settings, and kFormatOldest has the mixer levels alone.
        // Reading more than that would run into the samples.
        const bool recognised = IsRecognisedCode(s.m_FormatCode, s.m_FormatParameter);
        if (recognised) {
            for (int& v : s.m_MixerLevels) v = ar.ReadInt32();
            if (s.m_FormatCode != kFormatOldest) ReadExtendedSettings(ar, s);
        }
        if (HasSampleCounts(s.m_FormatCode, s.m_FormatParameter)) {
            s.m_SampleCount = ar.ReadInt32();
            s.m_RefreshHigh = ar.ReadInt32();
        } else {
            // A file without counts gets its sample count from the input type, the duration and
            // the caller's sampling rate. This has to come after the settings are read, because
            // the first two depend on them.
            s.m_SampleCount = s.SamplesToWrite(s.InputType(), s.m_Duration, reading.samplingRate);
        }
    }

    // The manual flag is tested first and overrides the code; the code then separates the old
    // interleaved layout from the new one with a run for each channel.
    if (s.m_ManualSampling[0]) {
        ReadManualLayout(ar, s, samples, reading);
    } else if (!HasNewSampleLayout(s.m_FormatCode, s.m_FormatParameter)) {
        ReadOldLayout(ar, s, samples, reading);
    } else {
        ReadNewLayout(ar, s, samples, reading);
    }

    // A file may end right after its samples. The print texts then keep what the settings held.
    if (!ar.AtEnd()) {
        ar.ReadUInt8();
        for (std::string& t : s.m_PrintTexts) t = ar.ReadString();
    }

    const float code = s.m_FormatCode;
    if (HasAnalysisBlock(code)) ReadAnalysisBlock(ar, s);
    if (HasAnnotationBlock(code)) ReadAnnotationBlock(ar, s);
    if (HasCalculatorBlock(code)) reading.result.processedRead = ReadCalculatorBlock(ar, s, samples, reading);

    // Tail values the marker asks for but the file does not hold end the read at the file's end: a
    // file without an analysis block takes the marker the document held, which its writer may not have.
    const std::string& marker = s.m_AnalysisTexts.statistics[1];
    // Values are stored as they arrive. With the marker "2" and just one value left in the file,
    // the first mode is replaced and the other two stay as they were.
    const int tailValues = marker == "2" ? 3 : marker == "1" ? 1 : 0;
    try {
        for (int i = 0; i < tailValues; ++i) s.m_GeneratorModes[static_cast<size_t>(i)] = ar.ReadInt32();
    } catch (const ArchiveException& e) {
        if (e.cause() != ArchiveException::Cause::EndOfFile) throw;
    }
}

}  // namespace

// Changes s and samples while it reads, so an exception leaves them partly filled.
// ReadLoadedDocument passes it a copy for that reason. The result says whether the processed
// buffers came with the file.
bool ReadDocument(float samplingRate, ArchiveReader& ar, DocumentSettings& s, DocumentSamples& samples) {
    Reading reading{samplingRate, false, {}};
    ReadDocumentIn(ar, s, samples, reading);
    return reading.result.processedRead;
}

// Goes the same way through the file as a real read, with the same size checks and the same
// exceptions, but skips the samples. The settings in s do take on the file's values, so pass a
// copy if the originals are still needed.
DocumentReadResult CheckDocument(float samplingRate, ArchiveReader& ar, DocumentSettings& s) {
    Reading reading{samplingRate, true, {}};
    DocumentSamples untouched;
    ReadDocumentIn(ar, s, untouched, reading);
    return reading.result;
}

// The document serves as both settings and samples, so buffers that already have the right size
// are filled where they are. The price is that an exception leaves the document partly changed;
// LoadDocument is the way to keep the old one on failure.
DocumentReadResult ReadDocumentInPlace(float samplingRate, ArchiveReader& ar, DocumentData& document) {
    Reading reading{samplingRate, false, {}};
    ReadDocumentIn(ar, document, document, reading);
    // A channel the file does not fill keeps its buffer when that holds the display, else gets an empty
    // one of the size of the channels it fills.
    const size_t needed =
        std::max(static_cast<size_t>(std::max(document.m_DisplaySampleCount, 0)), document.m_ChannelData[0].size());
    for (size_t c = 0; c < document.m_ChannelData.size(); ++c) {
        SampleBuffer& buffer = document.m_ChannelData[c];
        // With a display of 1000 samples, an unread channel of 1200 samples is left alone and one
        // of 800 is replaced by a buffer of 1000 or more.
        if (reading.result.channelsRead[c] || buffer.size() >= needed) continue;
        if (!AllocateSampleBuffer(buffer, static_cast<int64_t>(needed) * 2))
            ar.ThrowBadFormat("there is not enough memory for its channel buffers.");
    }
    return reading.result;
}

LoadedDocument ReadLoadedDocument(float samplingRate, ArchiveReader& ar, const DocumentSettings& start) {
    // The settings begin as a copy of start, so what the file does not store keeps its value. The
    // samples begin empty, which is how CommitLoadedDocument recognises the channels that the file
    // did not fill.
    LoadedDocument loaded{start, {}, false};
    loaded.processedRead = ReadDocument(samplingRate, ar, loaded.settings, loaded.samples);
    return loaded;
}

bool CommitLoadedDocument(DocumentData& document, LoadedDocument&& loaded) {
    // A channel the file does not fill keeps its buffer when that holds the display, else gets an
    // empty one of the size of the channels it fills; no channel is left shorter than the display.
    // Every allocation comes before the document changes, so a failure leaves it whole.
    DocumentSamples& samples = loaded.samples;
    const size_t channelSamples = samples.m_ChannelData[0].size();
    const size_t needed =
        std::max(static_cast<size_t>(std::max(loaded.settings.m_DisplaySampleCount, 0)), channelSamples);
    // Marks the channels whose old buffer stays in the document. The decision is made here, and
    // the moving below goes by it.
    std::array<bool, 5> keep{};
    for (size_t c = 0; c < samples.m_ChannelData.size(); ++c) {
        if (!samples.m_ChannelData[c].empty()) continue;
        keep[c] = document.m_ChannelData[c].size() >= needed;
        if (!keep[c] && !AllocateSampleBuffer(samples.m_ChannelData[c], static_cast<int64_t>(needed) * 2)) return false;
    }

    // The cast limits this to the settings part of the document; the sample buffers follow one by
    // one, because some of them are to stay. From here on buffers are moved and not allocated.
    static_cast<DocumentSettings&>(document) = std::move(loaded.settings);
    for (size_t c = 0; c < document.m_ChannelData.size(); ++c)
        if (!keep[c]) document.m_ChannelData[c] = std::move(samples.m_ChannelData[c]);
    // If the file had no processed buffers, the document keeps its own. Otherwise the two lists
    // are matched by position.
    if (loaded.processedRead) {
        auto from = samples.FurtherBuffers();
        auto to = document.FurtherBuffers();
        for (size_t i = 0; i < to.size(); ++i) *to[i] = std::move(*from[i]);
    }
    return true;
}

namespace {

// Reads the document through a fresh copy of its settings; it changes only when the whole file was read.
void LoadDocument(float samplingRate, DocumentData& document, ArchiveReader& ar) {
    // An exception thrown in here passes on before the document has been touched, and a failed
    // commit is turned into the same kind of error.
    LoadedDocument loaded = ReadLoadedDocument(samplingRate, ar, document);
    if (!CommitLoadedDocument(document, std::move(loaded)))
        ar.ThrowBadFormat("there is not enough memory for its channel buffers.");
}

}  // namespace

// Takes bytes in memory along the same path as a file; name is what the reader is given to call
// them by. Errors leave as exceptions, whereas LoadDocumentFile turns ArchiveException into a
// message.
void LoadDocumentBytes(float samplingRate, DocumentData& document, std::string_view bytes, const std::string& name) {
    ArchiveReader ar(bytes, name);
    LoadDocument(samplingRate, document, ar);
}

ReadableFile::ReadableFile(const std::filesystem::path& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    // The size is taken from the open descriptor and not from the path, so it belongs to the very
    // file that will be read. A directory or a pipe can be opened too, but is not marked as
    // regular and gets no size.
    struct stat st {};
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) {
        m_regular = true;
        m_size = static_cast<uint64_t>(st.st_size);
    }
}

ReadableFile::~ReadableFile() {
    // The descriptor is closed even if the file was not a regular one, since the constructor
    // leaves it open in that case.
    if (m_fd >= 0) ::close(m_fd);
}

// The reader gets the descriptor while this object goes on owning it, so the object has to outlive
// the reader.
ArchiveReader ReadableFile::Reader(std::string name) const { return ArchiveReader(m_fd, m_size, std::move(name)); }

bool LoadDocumentFile(float samplingRate, DocumentData& document, const std::filesystem::path& path,
                      std::string* message) {
    // Declared outside the try block so that the descriptor stays open for as long as the reader
    // below is in use.
    const ReadableFile file(path);
    if (!file.IsRegular()) {
        if (message) *message = "Cannot open " + path.string() + ".";
        return false;
    }
    try {
        ArchiveReader ar = file.Reader(path.filename().string());
        LoadDocument(samplingRate, document, ar);
    } catch (const ArchiveException& e) {
        // The message is optional, so the pointer is tested before each use. On failure the
        // document is as it was, because LoadDocument changes it last.
        if (message) *message = e.what();
        return false;
    }
    return true;
}

// The whole file is built in memory first and then handed over in one piece, so a document that
// WriteDocument refuses does not touch an existing file at the path. The document is not const
// because WriteDocument updates its buffer sizes.
bool SaveDocumentFile(DocumentData& document, const std::filesystem::path& path, std::string* message) {
    ArchiveWriter ar;
    size_t sampleBytes = 0;
    for (const auto& channel : document.m_ChannelData) sampleBytes += channel.size() * 2;
    for (SampleBuffer* buffer : document.FurtherBuffers()) sampleBytes += buffer->size() * 2;
    // An estimate to avoid repeated growth: two bytes for each sample in the buffers, plus 65536
    // bytes for settings and texts.
    ar.Reserve(sampleBytes + (size_t{1} << 16));
    try {
        // The document is passed twice, once as settings and once as samples.
        WriteDocument(ar, document, document);
    } catch (const DataFileWriteError& e) {
        if (message) *message = std::string("Cannot save ") + path.filename().string() + ": " + e.what();
        return false;
    }
    std::string error;
    if (!platform::WriteFileAtomically(path, ar.Bytes(), &error)) {
        if (message) *message = error;
        return false;
    }
    return true;
}
