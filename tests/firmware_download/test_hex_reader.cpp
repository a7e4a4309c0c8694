// The HEX reader: records and addresses it takes, and every malformed text refused with its line.
#include <gtest/gtest.h>

#include <string>

#include "firmware_download/hex_reader.h"

namespace {

using namespace firmware_download;

// A record with its checksum.
std::string Record(uint8_t type, uint16_t address, const std::string& dataHex) {
    std::string bytes;
    // Two digits and the terminating zero.
    char pair[3];
    const auto put = [&](unsigned value) {
        // The mask keeps each value to one byte, so put(address) writes the low half and a
        // checksum of 0x100 comes out as 00.
        std::snprintf(pair, sizeof pair, "%02X", value & 0xFF);
        bytes += pair;
    };
    // Two digits make a byte, so dataHex must have an even number of them.
    const unsigned count = static_cast<unsigned>(dataHex.size() / 2);
    unsigned sum = count + (address >> 8) + (address & 0xFF) + type;
    put(count);
    put(address >> 8);
    put(address);
    put(type);
    for (size_t i = 0; i < dataHex.size(); i += 2) sum += HexPairToByte(dataHex[i], dataHex[i + 1]);
    bytes += dataHex;
    // Chosen so that all bytes of the record add up to 0 modulo 256. For "00112233" at address 0
    // the sum is 4 + 0x66 = 0x6A, which gives the checksum 0x96.
    put(0x100 - (sum & 0xFF));
    return ":" + bytes + "\r\n";
}

// No data, type 1: the sum is 1, hence the checksum FF.
const std::string kEnd = ":00000001FF\r\n";

// Both letter cases count. The function does not refuse other characters: 'G' is 0x47 and gives 7,
// 'z' is 0x7A and gives A. The reader therefore has to check the digits itself, as the malformed
// "1122G3" line below shows.
TEST(HexReader, HexPairToByte) {
    EXPECT_EQ(HexPairToByte('A', 'f'), 0xAF);
    EXPECT_EQ(HexPairToByte('0', '9'), 0x09);
    EXPECT_EQ(HexPairToByte('f', 'F'), 0xFF);
    // Any other character gives its low four bits.
    EXPECT_EQ(HexPairToByte('G', 'z'), 0x7A);
}

TEST(HexReader, AddressesFromExtendedRecordsAndStartRecordsSkipped) {
    const std::string text = Record(0, 0x0010, "00112233") + Record(4, 0, "0002") + Record(0, 0x0100, "44556677") +
                             Record(2, 0, "1000") + Record(0, 0x0008, "8899AABB") + Record(5, 0, "00000200") +
                             Record(3, 0, "00000000") + kEnd + "\r\n";
    const HexImage image = ReadIntelHex(text);
    ASSERT_TRUE(image.ok()) << image.error;
    // Eight records go in and six come out, because the two start records (types 5 and 3) leave no
    // entry.
    ASSERT_EQ(image.records.size(), 6u);
    EXPECT_EQ(image.records[0].address, 0x10u);
    EXPECT_EQ(image.records[1].type, kHexExtendedLinearAddress);
    // The extended linear address 0x0002 supplies the upper 16 bits: 0x20000 + 0x0100.
    EXPECT_EQ(image.records[2].address, 0x20100u);
    // The segment replaces the earlier linear address; added to it, the result would be 0x30008.
    EXPECT_EQ(image.records[4].address, 0x10008u);  // segment 0x1000 x 16
    EXPECT_EQ(image.records[5].type, kHexEndOfFile);
    EXPECT_EQ(image.records[2].data, (std::vector<uint8_t>{0x44, 0x55, 0x66, 0x77}));
    // Skipped start records still count as lines, so the number fits what an editor shows.
    EXPECT_EQ(image.records[5].lineNumber, 8);
    EXPECT_EQ(image.progressSize, text.size() + 1);
    // Progress counts each line with its line end, plus one.
    EXPECT_EQ(image.records[0].progressBytes, Record(0, 0x10, "00112233").size() + 1);
}

TEST(HexReader, LinesEndingInLfAndBlankLinesAreTaken) {
    // A blank first line, a blank line between records and a last line without a line end, all in
    // one text.
    const HexImage image = ReadIntelHex("\n:040000000011223396\n\n:00000001FF");
    ASSERT_TRUE(image.ok()) << image.error;
    EXPECT_EQ(image.records.size(), 2u);
}

// Each text should break one rule, and the message shows which check comes first. The line with
// byte count 08 also has a wrong checksum, yet the count is reported. The limit is 24 bits of
// address: upper half 0x0100 is refused on its own line, while eight bytes at 0xFFFFFC start
// inside and run past 0x1000000.
TEST(HexReader, MalformedTextsAreRefusedWithTheirLine) {
    const std::string data = Record(0, 0, "00112233");
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {data + ":0400000000112233E7\r\n" + kEnd, "Line 2: the checksum does not match"},
        {data + Record(0, 4, "001122") + kEnd,
         "Line 2: the byte count 3 is not a whole number of 4-byte instruction words"},
        {Record(0, 2, "00112233") + kEnd, "Line 1: the data does not start on an instruction word"},
        {data + Record(6, 0, "") + kEnd, "Line 2: unknown record type 06"},
        {data + Record(0x21, 0, "") + kEnd, "Line 2: unknown record type 21"},
        {data, "The file has no end record"},
        {"", "The file has no end record"},
        {kEnd, "The file holds no program data"},
        {data + "0400000000112233E6\r\n" + kEnd, "Line 2: a record must begin with ':'"},
        {data + ":04000000001122G3E6\r\n" + kEnd, "Line 2: not a record of hexadecimal digit pairs"},
        {data + ":040000000011223\r\n" + kEnd, "Line 2: not a record of hexadecimal digit pairs"},
        {data + ":00000001\r\n", "Line 2: not a record of hexadecimal digit pairs"},
        {data + ":0800000000112233E4\r\n" + kEnd, "Line 2: the byte count does not match the record's length"},
        {data + Record(4, 0, "01") + kEnd, "Line 2: an extended-address record must hold 2 bytes"},
        {Record(4, 0, "0100") + data + kEnd, "Line 1: the address lies beyond the program memory"},
        {Record(4, 0, "00FF") + Record(0, 0xFFFC, "0011223344556677") + kEnd,
         "Line 2: the address lies beyond the program memory"},
    };
    for (const Case& c : cases) {
        const HexImage image = ReadIntelHex(c.text);
        // Compared as a whole, so the line number and the wording are both fixed by the table.
        EXPECT_EQ(image.error, c.error) << c.text;
    }
}

TEST(HexReader, RecordsAfterTheEndAreNotRead) {
    // Read as a record, the last line would fail for want of a ':'.
    const HexImage image = ReadIntelHex(Record(0, 0, "00112233") + kEnd + "garbage\r\n");
    ASSERT_TRUE(image.ok()) << image.error;
    EXPECT_EQ(image.records.back().type, kHexEndOfFile);
}

}  // namespace
