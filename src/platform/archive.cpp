// A binary archive stream in the framework's layout: little-endian numbers and length-prefixed strings.
#include "platform/archive.h"

#include <cstring>

#include "platform/text_encoding.h"

namespace platform {

void ArchiveWriter::WriteBytes(const void* data, size_t size) {
    m_bytes.append(static_cast<const char*>(data), size);
}

void ArchiveWriter::WriteLittleEndian(uint64_t v, int size) {
    for (int i = 0; i < size; ++i) m_bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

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

ArchiveReader::ArchiveReader(std::string_view bytes, std::string name) : m_bytes(bytes), m_name(std::move(name)) {}

void ArchiveReader::ThrowEndOfFile() const {
    throw ArchiveException(ArchiveException::Cause::EndOfFile,
                           "An attempt was made to access " + m_name + " past its end.");
}

void ArchiveReader::ThrowBadFormat(const std::string& what) const {
    throw ArchiveException(ArchiveException::Cause::BadFormat,
                           "Unexpected file format in " + m_name + ": " + what);
}

void ArchiveReader::ReadBytes(void* data, size_t size) {
    if (size > Remaining()) {
        m_pos = m_bytes.size();
        ThrowEndOfFile();
    }
    if (size) std::memcpy(data, m_bytes.data() + m_pos, size);
    m_pos += size;
}

std::string_view ArchiveReader::ReadView(size_t size) {
    if (size > Remaining()) {
        m_pos = m_bytes.size();
        ThrowEndOfFile();
    }
    const std::string_view view = m_bytes.substr(m_pos, size);
    m_pos += size;
    return view;
}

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
    const uint64_t bytes = wide ? length * 2 : length;
    if (bytes > Remaining()) {
        m_pos = m_bytes.size();
        ThrowEndOfFile();
    }
    if (!wide) {
        std::string s(m_bytes.substr(m_pos, bytes));
        m_pos += bytes;
        return s;
    }
    std::u16string units;
    units.reserve(length);
    for (uint64_t i = 0; i < length; ++i) units.push_back(static_cast<char16_t>(ReadUInt16()));
    return Utf16ToWindows1252(units);
}

}  // namespace platform
