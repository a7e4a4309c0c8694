// A binary archive stream in the framework's layout: little-endian numbers and length-prefixed strings.
#include "platform/archive.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/text_encoding.h"

namespace platform {

// Turns numbers and strings into little-endian bytes and reads them back, from memory or a file
// descriptor. The writer appends everything to one byte string. The reader takes numbers and
// strings through ReadBytes and ReadView, which share one position, m_windowStart + m_pos. Bytes
// in memory form a single window over the whole input, while a file is seen through a buffer that
// Fill moves forward. Lengths are checked against what remains before data is taken, and running
// out moves the reader to the end before it throws.
void ArchiveWriter::WriteBytes(const void* data, size_t size) { m_bytes.append(static_cast<const char*>(data), size); }

// Shifting puts the lowest byte first whatever the host's own order: 0x1234 with size 2 gives 34
// 12.
void ArchiveWriter::WriteLittleEndian(uint64_t v, int size) {
    for (int i = 0; i < size; ++i) m_bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The bit pattern is copied, not the value converted: 1.0f goes out as 0x3F800000, bytes 00 00 80
// 3F.
void ArchiveWriter::WriteFloat(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    WriteUInt32(bits);
}

void ArchiveWriter::WriteDouble(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    WriteLittleEndian(bits, 8);
}

void ArchiveWriter::WriteString(std::string_view s) {
    const size_t n = s.size();
    // 254 is the last one-byte length; 300 goes out as FF 2C 01. A length of 0xFFFE must take the
    // 32-bit form, because ReadString takes that value as its wide marker.
    if (n < 0xFF) {
        WriteUInt8(static_cast<uint8_t>(n));
    } else if (n < 0xFFFE) {
        WriteUInt8(0xFF);
        WriteUInt16(static_cast<uint16_t>(n));
    } else {
        WriteUInt8(0xFF);
        WriteUInt16(0xFFFF);
        WriteUInt32(static_cast<uint32_t>(n));
    }
    WriteBytes(s.data(), n);
}

namespace {

// What the window of a file reads ahead; a read of more goes straight to its destination.
constexpr size_t kWindowBytes = 65536;

}  // namespace

// The window covers all the bytes at once, so Fill is never reached. The bytes are only viewed and
// must outlive the reader.
ArchiveReader::ArchiveReader(std::string_view bytes, std::string name)
    : m_bytes(bytes), m_window(bytes.size()), m_size(bytes.size()), m_name(std::move(name)) {}

ArchiveReader::ArchiveReader(int fd, uint64_t size, std::string name)
    : m_fd(fd), m_size(static_cast<size_t>(size)), m_name(std::move(name)) {}

void ArchiveReader::ThrowEndOfFile() const {
    throw ArchiveException(ArchiveException::Cause::EndOfFile,
                           "An attempt was made to access " + m_name + " past its end.");
}

void ArchiveReader::ThrowBadFormat(const std::string& what) const {
    throw ArchiveException(ArchiveException::Cause::BadFormat, "Unexpected file format in " + m_name + ": " + what);
}

// Leaves Position() equal to m_size, so a caller that catches the exception finds AtEnd() true.
void ArchiveReader::ThrowAtEnd() {
    m_windowStart = m_size;
    m_window = 0;
    m_pos = 0;
    ThrowEndOfFile();
}

// Repeats short reads until minimum is reached, but lets one call bring up to size bytes; a
// minimum of 0 reads nothing.
size_t ArchiveReader::ReadFile(char* data, size_t size, size_t offset, size_t minimum) {
    size_t got = 0;
    while (got < minimum) {
        const ssize_t n = ::pread(m_fd, data + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw ArchiveException(ArchiveException::Cause::BadFormat,
                                   "Cannot read " + m_name + ": " + std::strerror(errno) + ".");
        // The file became shorter since its size was taken.
        if (n == 0) ThrowAtEnd();
        got += static_cast<size_t>(n);
    }
    return got;
}

// With 10 bytes unread and 100 asked for in a large file, the 10 move to the front and between 90
// and 65526 more are read behind them.
void ArchiveReader::Fill(size_t size) {
    const size_t unread = m_window - m_pos;
    const size_t wanted = std::min(std::max(size, kWindowBytes), Remaining());
    if (m_buffer.size() < wanted) {
        std::string larger(wanted, '\0');
        std::memcpy(larger.data(), m_buffer.data() + m_pos, unread);
        m_buffer = std::move(larger);
    } else if (unread > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, unread);
    }
    // The start advances by what m_pos gives up, so Position() stays the same.
    m_windowStart += m_pos;
    m_pos = 0;
    // Set before the read, so that if ReadFile throws BadFormat the window still describes the
    // unread bytes it holds.
    m_window = unread;
    m_window += ReadFile(m_buffer.data() + unread, wanted - unread, m_windowStart + unread, size - unread);
}

void ArchiveReader::Require(size_t size) {
    // Comparing with what remains, instead of adding to the position, keeps a huge size from
    // overflowing.
    if (size > Remaining()) ThrowAtEnd();
}

void ArchiveReader::Skip(size_t size) {
    Require(size);
    if (size <= m_window - m_pos) {
        m_pos += size;
        return;
    }
    // Only a file's window runs out before the bytes do; the next read starts a new one.
    m_windowStart = Position() + size;
    m_window = 0;
    m_pos = 0;
}

void ArchiveReader::ReadBytes(void* data, size_t size) {
    Require(size);
    char* to = static_cast<char*>(data);
    const size_t inWindow = std::min(size, m_window - m_pos);
    if (inWindow > 0) std::memcpy(to, Window() + m_pos, inWindow);
    m_pos += inWindow;
    if (inWindow == size) return;
    // Only a file's window runs out before the bytes do.
    const size_t rest = size - inWindow;
    // The window is used up here, so after Fill the buffer begins with the missing bytes.
    if (rest < kWindowBytes) {
        Fill(rest);
        std::memcpy(to + inWindow, m_buffer.data(), rest);
        m_pos = rest;
        return;
    }
    // Taken before the window is emptied, since Position() depends on m_pos. The start moves past
    // the data only once the read has succeeded.
    const size_t at = Position();
    m_windowStart = at;
    m_window = 0;
    m_pos = 0;
    ReadFile(to + inWindow, rest, at, rest);
    m_windowStart = at + rest;
}

// For a file the view points into m_buffer, so it holds only until a later read refills or
// replaces that buffer.
std::string_view ArchiveReader::ReadView(size_t size) {
    Require(size);
    if (size > m_window - m_pos) Fill(size);
    const std::string_view view(Window() + m_pos, size);
    m_pos += size;
    return view;
}

// Starts from the last byte, the highest: 34 12 gives 0x12, then 0x1234. The size must not exceed
// 8.
uint64_t ArchiveReader::ReadLittleEndian(int size) {
    unsigned char raw[8];
    ReadBytes(raw, static_cast<size_t>(size));
    uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | raw[i];
    return v;
}

uint8_t ArchiveReader::ReadUInt8() { return static_cast<uint8_t>(ReadLittleEndian(1)); }
int16_t ArchiveReader::ReadInt16() { return static_cast<int16_t>(ReadLittleEndian(2)); }
uint16_t ArchiveReader::ReadUInt16() { return static_cast<uint16_t>(ReadLittleEndian(2)); }
int32_t ArchiveReader::ReadInt32() { return static_cast<int32_t>(ReadLittleEndian(4)); }
uint32_t ArchiveReader::ReadUInt32() { return static_cast<uint32_t>(ReadLittleEndian(4)); }

float ArchiveReader::ReadFloat() {
    uint32_t bits = ReadUInt32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

double ArchiveReader::ReadDouble() {
    uint64_t bits = ReadLittleEndian(8);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

std::string ArchiveReader::ReadString() {
    bool wide = false;
    uint64_t length = ReadUInt8();
    if (length == 0xFF) {
        length = ReadUInt16();
        if (length == 0xFFFE) {
            // Wide marker: the real length follows in the same short/long form.
            wide = true;
            length = ReadUInt8();
            if (length == 0xFF) {
                length = ReadUInt16();
                if (length == 0xFFFF) length = ReadUInt32();
            }
        } else if (length == 0xFFFF) {
            length = ReadUInt32();
        }
    }
    // Kept in 64 bits, since doubling a 32-bit count of units could overflow 32.
    const uint64_t bytes = wide ? length * 2 : length;
    // Checked before anything is reserved, so a damaged length cannot ask for a huge allocation.
    if (bytes > Remaining()) ThrowAtEnd();
    if (!wide) return std::string(ReadView(static_cast<size_t>(bytes)));
    std::u16string units;
    units.reserve(length);
    for (uint64_t i = 0; i < length; ++i) units.push_back(static_cast<char16_t>(ReadUInt16()));
    return Utf16ToWindows1252(units);
}

}  // namespace platform
