// A binary archive stream in the framework's layout: little-endian numbers and length-prefixed strings.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Thrown when a read runs past the end of the data or meets a layout it cannot take; the message is
// meant for the user.
class ArchiveException : public std::runtime_error {
public:
    enum class Cause { EndOfFile, BadFormat };
    ArchiveException(Cause cause, const std::string& message) : std::runtime_error(message), m_cause(cause) {}
    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

// Writes into a byte string; the caller saves it (atomically) once the whole document is written.
class ArchiveWriter {
public:
    void WriteBytes(const void* data, size_t size);
    void WriteUInt8(uint8_t v) { WriteBytes(&v, 1); }
    void WriteInt16(int16_t v) { WriteLittleEndian(static_cast<uint16_t>(v), 2); }
    void WriteUInt16(uint16_t v) { WriteLittleEndian(v, 2); }
    void WriteInt32(int32_t v) { WriteLittleEndian(static_cast<uint32_t>(v), 4); }
    void WriteUInt32(uint32_t v) { WriteLittleEndian(v, 4); }
    void WriteFloat(float v);
    void WriteDouble(double v);
    // The framework's string: a one-byte length below 255, else 0xFF and a 16-bit length below
    // 0xFFFE, else 0xFF 0xFFFF and a 32-bit length; then the bytes.
    void WriteString(std::string_view s);

    // Makes room for n more bytes, so a large document is built without copying.
    void Reserve(size_t n) { m_bytes.reserve(m_bytes.size() + n); }

    const std::string& Bytes() const { return m_bytes; }
    std::string TakeBytes() { return std::move(m_bytes); }

private:
    void WriteLittleEndian(uint64_t v, int size);
    std::string m_bytes;
};

// Reads from bytes held in memory or from an open file; every short read throws
// ArchiveException(EndOfFile).
class ArchiveReader {
public:
    // name is used in messages ("zt_da_00.vq6").
    ArchiveReader(std::string_view bytes, std::string name = "the file");
    // Reads the first size bytes of an open file through a window of them, so that a run of many bytes
    // goes from the file straight to where ReadBytes puts it. The descriptor stays open and unchanged
    // while the reader is used (reads give their offset). A file that turns out shorter reads as ending
    // there; one that cannot be read throws ArchiveException(BadFormat).
    ArchiveReader(int fd, uint64_t size, std::string name);

    void ReadBytes(void* data, size_t size);
    // The next size bytes in place, without copying; a short read throws as ReadBytes does.
    std::string_view ReadView(size_t size);
    // Throws EndOfFile, and moves to the end, when fewer than size bytes remain; reads nothing.
    void Require(size_t size);
    // Passes over the next size bytes without reading them; a short file throws as ReadBytes does.
    void Skip(size_t size);
    uint8_t ReadUInt8();
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    float ReadFloat();
    double ReadDouble();
    // Reads the framework's string, also in its wide form (0xFF 0xFFFE marker, then UTF-16 units),
    // which is narrowed to Windows-1252 bytes ('?' for characters outside it).
    std::string ReadString();

    size_t Position() const { return m_windowStart + m_pos; }
    size_t Remaining() const { return m_size - Position(); }
    bool AtEnd() const { return Position() >= m_size; }
    const std::string& Name() const { return m_name; }

    [[noreturn]] void ThrowEndOfFile() const;
    [[noreturn]] void ThrowBadFormat(const std::string& what) const;

private:
    uint64_t ReadLittleEndian(int size);
    const char* Window() const { return m_fd < 0 ? m_bytes.data() : m_buffer.data(); }
    // Makes the window hold at least size unread bytes (size <= Remaining()); from the file only.
    void Fill(size_t size);
    // Reads at least minimum and at most size bytes at a file offset into data; returns how many.
    size_t ReadFile(char* data, size_t size, size_t offset, size_t minimum);
    [[noreturn]] void ThrowAtEnd();

    std::string_view m_bytes;  // the bytes, when read from memory
    int m_fd = -1;             // the file, when read from a file
    std::string m_buffer;      // the window of the file
    size_t m_window = 0;       // bytes in the window, which starts at m_windowStart
    size_t m_windowStart = 0;
    size_t m_pos = 0;  // within the window
    size_t m_size = 0;
    std::string m_name;
};

}  // namespace platform
