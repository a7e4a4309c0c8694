// The firmware file: check byte, descrambling across chunks, and reading it without writing anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "firmware_download/firmware_file.h"
#include "firmware_download/firmware_scrambling.h"
#include "firmware_test_support.h"
#include "support/temp_folder.h"

namespace {

using namespace firmware_download;
using firmware_testing::ReadFile;
using Bytes = std::vector<uint8_t>;

// Checks the way from a scrambled firmware file to HEX records, in memory and on disk.
// ScrambleFirmware makes the inputs, FirmwareDescrambler must undo it piece by piece, and
// ReadFirmwareBytes and ReadFirmwareFile return either an image or a message for the user. The
// descrambler keeps its key position between calls, so one instance has to see the bytes of one
// text in order.
const std::filesystem::path kFixtures = FIRMWARE_FIXTURES_DIR;

Bytes AsBytes(const std::string& text) { return {text.begin(), text.end()}; }

// HEX text starts with a colon, so a proper file has the same first scrambled byte each time and a
// wrong file can be refused by it.
TEST(FirmwareScrambling, CheckByteIsTheScrambledColon) {
    EXPECT_EQ(ScrambleFirmware(AsBytes(":"))[0], kFirmwareCheckByte);
}

TEST(FirmwareScrambling, KeyPositionRunsOnAcrossChunks) {
    const Bytes clear = firmware_testing::ImageBytes(250, 7);
    const Bytes scrambled = ScrambleFirmware(clear);
    // Byte 100 uses key character 0 and byte 105 character 5, as the 100-byte chunks fall.
    EXPECT_EQ(static_cast<uint8_t>(scrambled[100] - clear[100]), kFirmwareKey[0]);
    // Scrambling adds the key byte modulo 256, and the cast undoes the wrap: 0xF0 plus 0x20 is
    // stored as 0x10, and 0x10 - 0xF0 cast to a byte is 0x20 again.
    EXPECT_EQ(static_cast<uint8_t>(scrambled[105] - clear[105]), kFirmwareKey[5]);

    for (size_t chunk : {size_t{1}, size_t{7}, size_t{100}, size_t{250}}) {
        // A fresh copy for each chunk size, since Descramble works in place.
        Bytes bytes = scrambled;
        FirmwareDescrambler descrambler;
        for (size_t at = 0; at < bytes.size(); at += chunk) {
            // The last chunk may be shorter: with chunks of 7, 245 bytes are done after 35 rounds
            // and 5 remain.
            descrambler.Descramble({bytes.data() + at, std::min(chunk, bytes.size() - at)});
        }
        EXPECT_EQ(bytes, clear) << "chunks of " << chunk;
        EXPECT_EQ(descrambler.Position(), clear.size());
    }
}

TEST(FirmwareFile, ReadsTheCommittedFixture) {
    const FirmwareFile file = ReadFirmwareFile(kFixtures / "two_rows.fw");
    ASSERT_TRUE(file.ok()) << file.message;
    // 300 bytes: 18 data records of 16 bytes, one of 12, and the end record.
    ASSERT_EQ(file.image.records.size(), 20u);
    // 18 x 16 = 288 bytes come before this record, which leaves 12 of the 300.
    EXPECT_EQ(file.image.records[18].data.size(), 12u);
    EXPECT_EQ(file.image.progressSize, ReadFile(kFixtures / "two_rows.hex").size() + 1);
}

TEST(FirmwareFile, WrongFirstByteIsAFormatError) {
    std::string hex = ReadFile(kFixtures / "two_rows.hex");
    // Clear HEX text, which starts with ':' itself, an empty file without a first byte, and a byte
    // one off the right one all get the same message.
    for (const Bytes& bytes : {AsBytes(hex), Bytes{}, Bytes{static_cast<uint8_t>(kFirmwareCheckByte + 1)}}) {
        EXPECT_EQ(ReadFirmwareBytes(bytes).message, "File Format Error!!\nDownload Aborted!!");
    }
}

TEST(FirmwareFile, BadRecordNamesItsLine) {
    // Scrambled properly, so the check byte passes and the error comes from the HEX reader, whose
    // line is set between the heading and the abort text.
    const Bytes scrambled = ScrambleFirmware(AsBytes(ReadFile(kFixtures / "bad_checksum.hex")));
    const FirmwareFile file = ReadFirmwareBytes(scrambled);
    EXPECT_EQ(file.message, "Firmware File Error!!\nLine 1: the checksum does not match\nDownload Aborted!!");
}

// The file is opened for reading only and the clear text is never written beside it.
TEST(FirmwareFile, ReadOnlyFileIsReadAndNothingIsWritten) {
    testing_support::TempFolder folder;
    const auto path = folder.Path() / "firmware.fw";
    std::filesystem::copy_file(kFixtures / "two_rows.fw", path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    const auto before = std::filesystem::last_write_time(path);
    testing_support::TempFolder current;
    const auto cwd = std::filesystem::current_path();
    // Working in an empty folder makes a file written under a relative name show up in the last
    // check.
    std::filesystem::current_path(current.Path());

    const FirmwareFile file = ReadFirmwareFile(path);

    // Put back before the checks and before the temporary folder is removed, so later tests do not
    // run in a deleted directory.
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(file.ok()) << file.message;
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
    EXPECT_EQ(ReadFile(path), ReadFile(kFixtures / "two_rows.fw"));
    // The one entry is the firmware copy itself; a clear text written beside it would make two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    EXPECT_TRUE(std::filesystem::is_empty(current.Path()));
}

TEST(FirmwareFile, MissingFileIsReported) {
    const FirmwareFile file = ReadFirmwareFile("/nonexistent/firmware.fw");
    EXPECT_FALSE(file.ok());
    // Compares the opening words alone, leaving the rest of the message free.
    EXPECT_NE(file.message.find("Cannot read the firmware file"), std::string::npos);
}

}  // namespace
