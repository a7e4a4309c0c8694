// Reading a scrambled firmware file into a checked HEX image, in memory only.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "firmware_download/hex_reader.h"

namespace firmware_download {

inline const std::string kFileFormatError = "File Format Error!!\nDownload Aborted!!";

struct FirmwareFile {
    HexImage image;
    // Empty when the image can be sent; else the whole text of the message box.
    std::string message;
    bool ok() const { return message.empty(); }
};

// Checks the first byte, descrambles the file and reads its records. The file is only read, and the
// clear text never leaves memory.
FirmwareFile ReadFirmwareFile(const std::filesystem::path& path);
// The same for the bytes of a file already read.
FirmwareFile ReadFirmwareBytes(std::span<const uint8_t> scrambled);

}  // namespace firmware_download
