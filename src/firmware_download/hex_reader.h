// The Intel-HEX reader of the firmware-download program: validated records of a firmware text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace firmware_download {

enum HexRecordType : uint8_t {
    kHexData = 0x00,
    kHexEndOfFile = 0x01,
    kHexExtendedSegmentAddress = 0x02,
    kHexStartSegmentAddress = 0x03,
    kHexExtendedLinearAddress = 0x04,
    kHexStartLinearAddress = 0x05,
};

// The highest byte address a firmware record may reach: the row header carries 8 bits of page.
inline constexpr uint32_t kHexAddressLimit = 0x1000000;

struct HexRecord {
    uint8_t type = kHexData;
    uint32_t address = 0;  // data records: the full byte address of the first data byte
    std::vector<uint8_t> data;
    int lineNumber = 0;
    uint32_t progressBytes = 0;  // sum of (line length + 1) over the lines up to and including this one
};

// The records that shape the program rows (data, address changes, the end record) in file order.
struct HexImage {
    std::vector<HexRecord> records;
    uint32_t progressSize = 0;  // text length + 1
    std::string error;          // what is wrong with the text, naming its line; empty when sound

    bool ok() const { return error.empty(); }
};

// Two hexadecimal digits to a byte; the first is the high nibble. 'A'-'F' and 'a'-'f' give 10-15, any
// other character its low four bits (callers pass validated digits).
uint8_t HexPairToByte(char high, char low);

// Reads and checks a whole HEX text before anything is sent: every line a record of digit pairs with
// a matching byte count and checksum, data in whole 4-byte instruction words on word addresses below
// kHexAddressLimit, only record types 00 to 05, an end record, and some program data.
HexImage ReadIntelHex(std::string_view text);

}  // namespace firmware_download
