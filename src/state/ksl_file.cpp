// The KSL logger's recorded-data file: its layout, and a reader that checks the whole file before anything is used.
#include "state/ksl_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

// Little-endian fields over the file's bytes; a field that does not fit leaves the reader failed.
class FieldReader {
public:
    explicit FieldReader(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}
    // The subtraction cannot wrap because m_At never passes the end, as long as callers ask Has
    // before each read. Text, Int32 and Int16 check nothing themselves.
    bool Has(size_t count) const { return m_Bytes.size() - m_At >= count; }
    size_t Remaining() const { return m_Bytes.size() - m_At; }
    std::string Text(size_t count) {
        std::string text(reinterpret_cast<const char*>(m_Bytes.data() + m_At), count);
        m_At += count;
        return text;
    }
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more never
    // shifts into a sign bit. Bytes 10 27 00 00 (hex) give 10000.
    int32_t Int32() {
        const uint32_t v = static_cast<uint32_t>(m_Bytes[m_At]) | static_cast<uint32_t>(m_Bytes[m_At + 1]) << 8 |
                           static_cast<uint32_t>(m_Bytes[m_At + 2]) << 16 |
                           static_cast<uint32_t>(m_Bytes[m_At + 3]) << 24;
        m_At += 4;
        return static_cast<int32_t>(v);
    }
    int16_t Int16() {
        const uint16_t v = static_cast<uint16_t>(m_Bytes[m_At] | m_Bytes[m_At + 1] << 8);
        m_At += 2;
        return static_cast<int16_t>(v);
    }

private:
    std::span<const uint8_t> m_Bytes;
    size_t m_At = 0;
};

// Leaves recording empty, which is how a caller tells a refusal from a success.
KslReadResult Refuse(std::string text) {
    KslReadResult result;
    result.error = std::move(text);
    return result;
}

KslReadResult EndsBefore(const std::string& field) { return Refuse("This KSL file ends before its " + field + "."); }

KslReadResult NotValid(const std::string& field, int64_t value, const std::string& why) {
    return Refuse("This KSL file cannot be opened: its " + field + " (" + std::to_string(value) + ") " + why + ".");
}

}  // namespace

// The result is at least 1 for any code, negative ones included. From 12 up the code is itself the
// count, so a damaged file can ask for billions of records and the caller must compare with the
// bytes left before looping.
int KslRecordCount(int32_t n) {
    if (n < 0) return 2;
    if (n == 0) return 1;
    if (n <= 3) return 2;
    if (n == 4) return 3;
    if (n <= 7) return 2;
    if (n <= 10) return 3;
    if (n == 11) return 4;
    return n;
}

int KslDisplayMode(int32_t n, int firstChannel) {
    if (n == 0) return 2 + std::clamp(firstChannel, 0, 3);
    if (n == 1) return 1;
    if (n >= 2 && n <= 4) return 11;
    if (n >= 5 && n <= 11) return 56;
    return 2;
}

// The binary search needs kKslDurations in ascending order. 45 s gives index 5 (60 s), 60 s gives
// the same, and 864001 s gives -1. Zero or less would give index 0, so the reader refuses those
// first.
int KslDurationIndex(int32_t durationSeconds) {
    const auto found = std::lower_bound(kKslDurations.begin(), kKslDurations.end(), durationSeconds);
    return found == kKslDurations.end() ? -1 : static_cast<int>(found - kKslDurations.begin());
}

int32_t KslRecording::ShownDuration() const {
    const int index = KslDurationIndex(duration);
    return index < 0 ? duration : kKslDurations[static_cast<size_t>(index)];
}

// Fields are taken strictly in file order, each behind its own length check, and the first failure
// returns without handing out the partly filled recording.
KslReadResult ReadKslBytes(std::span<const uint8_t> bytes, const KslLimits& limits) {
    FieldReader in(bytes);
    KslRecording r;
    if (!in.Has(6)) return Refuse(kKslMagicError);
    r.magic = in.Text(6);
    if (r.magic != "QZRTFJ" && r.magic != "QZRTF2") return Refuse(kKslMagicError);

    if (!in.Has(4)) return EndsBefore("channel configuration");
    r.configuration = in.Int32();
    const int count = KslRecordCount(r.configuration);
    // Each record takes 4 bytes: a count the file cannot hold is a short file, whatever it says.
    if (in.Remaining() / 4 < static_cast<size_t>(count)) return EndsBefore("channel records");
    for (int i = 0; i < count; ++i) {
        KslChannelRecord record;
        record.channelIndex = in.Int16();
        record.sensorCode = in.Int16();
        if (record.channelIndex < 0 || record.channelIndex > 3)
            return NotValid("channel index", record.channelIndex, "is not one of the channels 1 to 4");
        if (record.sensorCode < 0 || record.sensorCode >= limits.sensorCodeCount)
            return NotValid("sensor code", record.sensorCode, "is not in the sensor list");
        // The range check above keeps this index inside the four-element arrays. When a channel
        // occurs twice, both records stay in the list, but its readings are taken from the file
        // once.
        r.present[static_cast<size_t>(record.channelIndex)] = true;
        r.sensor[static_cast<size_t>(record.channelIndex)] = record.sensorCode;
        r.records.push_back(record);
    }
    r.displayMode = KslDisplayMode(r.configuration, r.records.empty() ? 0 : r.records.front().channelIndex);

    if (!in.Has(4)) return EndsBefore("sampling rate");
    r.rate = in.Int32();
    if (r.rate <= 0) return NotValid("sampling rate", r.rate, "is not a rate");
    if (!in.Has(4)) return EndsBefore("duration");
    r.duration = in.Int32();
    if (r.duration <= 0) return NotValid("duration", r.duration, "is not a duration");
    if (KslDurationIndex(r.duration) < 0)
        return NotValid("duration", r.duration,
                        "is longer than the longest the program shows (" + std::to_string(kKslDurations.back()) +
                            " s)");
    // The limit applies to the shown duration, not the recorded one. With the default limits, 1000
    // samples per second for 20000 s is shown as 36000 s, so 72000000 bytes exceed 67108864 and
    // the file is refused. The 64-bit product cannot overflow here.
    if (r.ShownSamples() * 2 > limits.maxChannelBytes)
        return NotValid("sampling rate x duration", r.ShownSamples(), "is more samples than the program can hold");

    if (!in.Has(4) || in.Text(4) != "data") return Refuse(kKslTagError);
    if (!in.Has(4)) return EndsBefore("sample count");
    r.storedSamples = in.Int32();
    // Together with the size check above, this bounds the buffers allocated below.
    if (r.storedSamples < 0 || r.storedSamples > r.TotalSamples())
        return NotValid("sample count", r.storedSamples, "does not fit the sampling rate x duration");

    // Readings lie one whole channel after another, in channel order whatever the order of the
    // records.
    for (size_t c = 0; c < 4; ++c) {
        if (!r.present[c]) continue;
        std::vector<int16_t>& readings = r.readings[c];
        readings.assign(static_cast<size_t>(r.storedSamples), 0);
        // With 100 samples per channel, two channels and 150 readings left, the first gets 100,
        // the second 50 and missingReadings becomes 50. An odd last byte is ignored.
        const size_t available = std::min(readings.size(), in.Remaining() / 2);
        for (size_t i = 0; i < available; ++i) readings[i] = in.Int16();
        r.readingsInFile[c] = static_cast<int64_t>(available);
        r.missingReadings += static_cast<int64_t>(readings.size() - available);
    }
    KslReadResult result;
    result.recording = std::move(r);
    return result;
}

KslReadResult ReadKslFile(const std::filesystem::path& path, const KslLimits& limits) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refuse("The file " + path.string() + " cannot be opened: " + std::strerror(errno) + ".");
    // Bytes past four channels of the largest buffer (and a generous header) are never read.
    const int64_t cap = 4 * limits.maxChannelBytes + (int64_t{1} << 20);
    std::vector<uint8_t> bytes;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // When the size cannot be told the buffer stays empty, and the parser then refuses it with the
    // header error.
    bytes.resize(static_cast<size_t>(ec ? 0 : std::min<int64_t>(static_cast<int64_t>(size), cap)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return Refuse("The file " + path.string() + " cannot be read.");
    // A file that shrank after its size was taken gives a short read, which is not bad(). Trimming
    // to the bytes received keeps the unread tail from passing as zero readings.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return ReadKslBytes(bytes, limits);
}
