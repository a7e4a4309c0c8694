// The row packer against an independent packing: literals, address instructions, pages, padding, progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware_download/row_packer.h"
#include "firmware_test_support.h"

namespace {

using namespace firmware_download;
using firmware_testing::HexLine;
using firmware_testing::HexText;
using firmware_testing::ImageBytes;
using firmware_testing::IndependentRows;
using firmware_testing::Row;

// Packs HEX text into program rows and compares them with rows that IndependentRows works out from
// the same image by its own route. An image from ImageBytes is turned into text, read back by
// ReadIntelHex and packed, and Pack copies the rows into plain byte vectors so that they can be
// compared directly. Tests that need the progress count or the end state of the packer use
// ProgramRow or FirmwareRowPacker themselves. The last test stands apart and covers the caption
// text, which is changed in place.
std::vector<Row> Pack(const std::string& text) {
    const HexImage image = ReadIntelHex(text);
    EXPECT_TRUE(image.ok()) << image.error;
    std::vector<Row> rows;
    for (const ProgramRow& row : PackProgramRows(image)) rows.emplace_back(row.bytes.begin(), row.bytes.end());
    return rows;
}

// The range is not checked: from + count must not exceed the size of bytes.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(from),
            bytes.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

TEST(RowPacker, MoveLiteralInstruction) {
    // The literal sits four bits up, between the opcode 0x200000 and the register number: 0x1234
    // becomes 0x12340, and with register 2 the result is 0x212342.
    EXPECT_EQ(MovInstruction(0x1234, 2), 0x212342u);
    EXPECT_EQ(MovInstruction(0xFFFF, 7), 0x2FFFF7u);
    EXPECT_EQ(MovInstruction(0, 0), 0x200000u);
}

TEST(RowPacker, SixtyFourWordsFromAddressZeroMakeOneRow) {
    const std::vector<uint8_t> image = ImageBytes(256, 1);
    const std::vector<Row> rows = Pack(HexText(image, 0));
    ASSERT_EQ(rows.size(), 1u);  // the end record finds an empty row
    // Instructions are stored low byte first: 0x200000 loads 0 into W0 and 0x200007 loads 0 into
    // W7.
    EXPECT_EQ(Slice(rows[0], 0, 6), (std::vector<uint8_t>{0x00, 0x00, 0x20, 0x07, 0x00, 0x20}));
    // The first group's first instruction: the low 16 bits of word 0 into W0.
    const uint32_t low = image[0] | image[1] << 8;
    // The same instruction built by hand, low byte first. A low half of 0x1234 would give 0x40,
    // 0x23, 0x21, which is 0x212340.
    EXPECT_EQ(Slice(rows[0], 6, 3),
              (std::vector<uint8_t>{static_cast<uint8_t>(low << 4), static_cast<uint8_t>(low >> 4),
                                    static_cast<uint8_t>(0x20 | low >> 12)}));
    EXPECT_EQ(rows, IndependentRows(image, 0));
}

// Images of many sizes, at several addresses (page changes included), in records of several sizes:
// records that end mid-row, span rows or leave an open group at the end.
TEST(RowPacker, MatchesTheIndependentPacking) {
    // Some images cross a 64 KiB boundary: 2048 bytes from 0x1FC00 end at 0x20400, and 768 from
    // 0x2FF00 end at 0x30200. The one at 0xFFFF00 ends exactly at the 24-bit limit. Records of 12
    // bytes do not divide a 256-byte row evenly, so they straddle its end.
    struct Case {
        size_t size;
        uint32_t address;
        size_t recordBytes;
    } cases[] = {
        {4, 0, 16},      {300, 0, 16},        {1000, 0x400, 16},  {4096, 0, 32},        {1000, 0, 12},
        {600, 0x100, 4}, {2048, 0x1FC00, 16}, {768, 0x2FF00, 64}, {65536 + 512, 0, 16}, {256, 0xFFFF00, 16},
    };
    for (const Case& c : cases) {
        // The seed depends on size and address, so the cases do not share one byte pattern.
        const std::vector<uint8_t> image = ImageBytes(c.size, static_cast<uint32_t>(c.size + c.address));
        EXPECT_EQ(Pack(HexText(image, c.address, c.recordBytes)), IndependentRows(image, c.address))
            << c.size << " bytes at " << c.address << " in records of " << c.recordBytes;
    }
}

TEST(RowPacker, ExtendedAddressRecordMidRowPadsTheRow) {
    const std::vector<uint8_t> low = ImageBytes(32, 2), high = ImageBytes(16, 3);
    const std::string text = HexLine(0, 0, Slice(low, 0, 16)) + HexLine(0, 0x10, Slice(low, 16, 16)) +
                             HexLine(4, 0, {0x00, 0x01}) + HexLine(0, 0, high) + ":00000001FF\r\n";
    const std::vector<Row> rows = Pack(text);
    // The first row holds 8 of its 64 words when the address changes; it must be padded and
    // closed, not filled up with data from 0x10000.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], IndependentRows(low, 0)[0]);
    EXPECT_EQ(rows[1], IndependentRows(high, 0x10000)[0]);
    EXPECT_EQ(Slice(rows[1], 0, 3), (std::vector<uint8_t>{0x10, 0x00, 0x20}));  // MOV #1, W0
}

TEST(RowPacker, GapInTheAddressesStartsANewRow) {
    const std::vector<uint8_t> first = ImageBytes(16, 4), second = ImageBytes(16, 5);
    // The first record ends at 0x10 and the next starts at 0x40. The hole is not padded over
    // within one row; the second row begins at 0x40 itself.
    const std::vector<Row> rows = Pack(HexLine(0, 0, first) + HexLine(0, 0x40, second) + ":00000001FF\r\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], IndependentRows(first, 0)[0]);
    EXPECT_EQ(rows[1], IndependentRows(second, 0x40)[0]);
}

TEST(RowPacker, LastPartialRowIsPaddedAndHandedOut) {
    // One full row of 64 words and 5 words of a second.
    const std::vector<uint8_t> image = ImageBytes(256 + 20, 6);
    const HexImage hex = ReadIntelHex(HexText(image, 0));
    FirmwareRowPacker packer(hex);
    ASSERT_TRUE(packer.ParseHexRows().has_value());
    // A full row was handed out, but 20 bytes and the end record are still to come.
    EXPECT_FALSE(packer.Finished());
    const auto last = packer.ParseHexRows();
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(packer.Finished());
    EXPECT_EQ(Row(last->bytes.begin(), last->bytes.end()), IndependentRows(image, 0)[1]);
    EXPECT_EQ(last->progressBytes, hex.records.back().progressBytes);  // the end record's line included
    // Once finished, a further call gives nothing rather than the last row again.
    EXPECT_FALSE(packer.ParseHexRows().has_value());
}

TEST(RowPacker, RowRecordsTheTextReadForIt) {
    const std::string text = HexText(ImageBytes(512, 7), 0);
    const HexImage hex = ReadIntelHex(text);
    const std::vector<ProgramRow> rows = PackProgramRows(hex);
    ASSERT_EQ(rows.size(), 2u);
    // Sixteen lines of 45 bytes ("\r\n" included), each counted with one more.
    EXPECT_EQ(rows[0].progressBytes, 16u * 46u);
    // The second row was full before the end record was reached, so that line is not counted,
    // unlike for a padded last row.
    EXPECT_EQ(rows[1].progressBytes, 32u * 46u);
}

TEST(ProgressCaption, DigitsOfThePercent) {
    struct Case {
        // The percentage is cut off, not rounded: 120 of 1001 is 11.98 and shows 11, 1000 of 1001
        // is 99.9 and shows 99.
        uint32_t bytes, size;
        std::string caption;
    } cases[] = {
        {46, 1001, "Download....  4%"},   {120, 1001, "Download.... 11%"},
        {1000, 1001, "Download.... 99%"}, {1001, 1001, "Download....  0%"},  // 100 % is never shown
        {0, 1001, "Download....  0%"},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh caption because the update writes its digits into the string it
        // is given.
        std::string caption = kDownloadCaptionStart;
        UpdateProgressCaption(caption, c.bytes, c.size);
        EXPECT_EQ(caption, c.caption) << c.bytes;
    }
    std::string caption = kDownloadCaptionStart;
    // One caption is used throughout: it goes to 4, then 49, and the step to 100 percent leaves it
    // as it was. That is also why a fresh caption stays at 0% in the table above.
    for (uint32_t bytes : {46u, 500u, 1001u}) UpdateProgressCaption(caption, bytes, 1001);
    EXPECT_EQ(caption, "Download.... 49%");
}

}  // namespace
