// The Intel-HEX reader of the firmware-download program: validated records of a firmware text.
#include "firmware_download/hex_reader.h"

#include <cctype>
#include <cstdio>

namespace firmware_download {

// Turns HEX text into checked records in one pass, line by line. Each line that is not blank is
// decoded to bytes and its length and checksum are verified, then it is handled by record type.
// Extended-address records set a base that is added to the offsets of the data records after them.
// The first bad line ends the pass with its number in error, and the records read before it stay
// in the image, so callers must test ok() first.
uint8_t HexPairToByte(char high, char low) {
    const auto nibble = [](char c) -> uint8_t {
        if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
        if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
        // The low four bits of '0' to '9' are the digit itself: '7' is 0x37 and gives 7.
        return static_cast<uint8_t>(c & 0x0F);
    };
    return static_cast<uint8_t>(nibble(high) << 4 | nibble(low));
}

namespace {

std::string LineError(int lineNumber, const std::string& what) {
    return "Line " + std::to_string(lineNumber) + ": " + what;
}

std::string TypeText(uint8_t type) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", type);
    return text;
}

bool IsBlank(std::string_view line) {
    for (char c : line) {
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// The record's bytes (count, address, type, data, checksum), or an error.
std::string DecodeRecordBytes(std::string_view line, std::vector<uint8_t>& bytes) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    if (line.empty() || line.front() != ':') return "a record must begin with ':'";
    line.remove_prefix(1);
    // Ten digits make the shortest record: count, two address bytes, type and checksum. The caller
    // relies on this when it reads bytes[0] to bytes[3].
    if (line.size() % 2 != 0 || line.size() < 10) return "not a record of hexadecimal digit pairs";
    for (char c : line) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return "not a record of hexadecimal digit pairs";
    }
    bytes.clear();
    for (size_t i = 0; i < line.size(); i += 2) bytes.push_back(HexPairToByte(line[i], line[i + 1]));
    // The count covers the data alone; the 5 stands for the other fields. A count of 0x10 needs 21
    // bytes.
    if (bytes.size() != static_cast<size_t>(bytes[0]) + 5) return "the byte count does not match the record's length";
    uint8_t sum = 0;
    // The checksum byte brings the sum of the whole record to 0 modulo 256: 00 00 00 01 FF adds up
    // to 0x100, which the cast cuts to 0.
    for (uint8_t b : bytes) sum = static_cast<uint8_t>(sum + b);
    if (sum != 0) return "the checksum does not match";
    return {};
}

}  // namespace

HexImage ReadIntelHex(std::string_view text) {
    HexImage image;
    image.progressSize = static_cast<uint32_t>(text.size()) + 1;
    uint32_t base = 0;  // from the last extended-address record
    uint32_t progress = 0;
    bool hasData = false;
    bool ended = false;
    std::vector<uint8_t> bytes;
    size_t at = 0;
    // An end record stops the loop, so text after it is neither checked nor counted.
    for (int lineNumber = 1; at < text.size() && !ended; ++lineNumber) {
        const size_t end = text.find('\n', at);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(at, next - at);
        at = next;
        // Counted before the blank test, so blank lines move the progress too. The line still
        // includes its '\n'.
        progress += static_cast<uint32_t>(line.size()) + 1;
        if (IsBlank(line)) continue;

        if (std::string problem = DecodeRecordBytes(line, bytes); !problem.empty()) {
            image.error = LineError(lineNumber, problem);
            return image;
        }
        const uint8_t count = bytes[0];
        const uint32_t offset = static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
        HexRecord record;
        record.type = bytes[3];
        record.lineNumber = lineNumber;
        record.progressBytes = progress;
        switch (record.type) {
            case kHexData:
                // The row packer divides the data size by 4 and would silently drop a remainder.
                if (count % 4 != 0) {
                    image.error = LineError(lineNumber, "the byte count " + std::to_string(count) +
                                                            " is not a whole number of 4-byte instruction words");
                    return image;
                }
                record.address = base + offset;
                if (record.address % 4 != 0) {
                    image.error = LineError(lineNumber, "the data does not start on an instruction word");
                    return image;
                }
                // Data may end exactly at the limit: 4 bytes at 0xFFFFFC pass. The sum cannot
                // overflow, because base is kept below the limit and offset has 16 bits.
                if (record.address + count > kHexAddressLimit) {
                    image.error = LineError(lineNumber, "the address lies beyond the program memory");
                    return image;
                }
                record.data.assign(bytes.begin() + 4, bytes.begin() + 4 + count);
                // A data record with a count of 0 is kept but does not count as program data.
                hasData = hasData || count > 0;
                break;
            case kHexEndOfFile: ended = true; break;
            case kHexExtendedSegmentAddress:
            case kHexExtendedLinearAddress: {
                if (count != 2) {
                    image.error = LineError(lineNumber, "an extended-address record must hold 2 bytes");
                    return image;
                }
                const uint32_t value = static_cast<uint32_t>(bytes[4]) << 8 | bytes[5];
                // A linear value is the upper half of the address, a segment value counts 16-byte
                // steps: linear 0x0001 and segment 0x1000 both give 0x10000.
                base = record.type == kHexExtendedLinearAddress ? value << 16 : value << 4;
                if (base >= kHexAddressLimit) {
                    image.error = LineError(lineNumber, "the address lies beyond the program memory");
                    return image;
                }
                record.address = base;
                break;
            }
            case kHexStartSegmentAddress:
            case kHexStartLinearAddress: continue;  // where execution starts: nothing to write
            default: image.error = LineError(lineNumber, "unknown record type " + TypeText(record.type)); return image;
        }
        image.records.push_back(std::move(record));
    }
    if (!ended) {
        image.error = "The file has no end record";
    } else if (!hasData) {
        image.error = "The file holds no program data";
    }
    return image;
}

}  // namespace firmware_download
