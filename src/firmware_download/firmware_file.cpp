// Reading a scrambled firmware file into a checked HEX image, in memory only.
#include "firmware_download/firmware_file.h"

#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "firmware_download/firmware_scrambling.h"

namespace firmware_download {

// Turns the scrambled bytes of a firmware file into a checked HEX image. The path version loads
// the whole file and hands its bytes to the byte version, which tests the first byte before it
// descrambles and parses. A file that cannot be opened, a wrong first byte and a bad record all
// come back as text in message.
FirmwareFile ReadFirmwareBytes(std::span<const uint8_t> scrambled) {
    FirmwareFile file;
    if (scrambled.empty() || scrambled[0] != kFirmwareCheckByte) {
        file.message = kFileFormatError;
        return file;
    }
    // Descrambling works in place, so it gets a copy and the caller's bytes stay as they were.
    std::vector<uint8_t> clear(scrambled.begin(), scrambled.end());
    FirmwareDescrambler descrambler;
    descrambler.Descramble(clear);
    file.image = ReadIntelHex(std::string_view(reinterpret_cast<const char*>(clear.data()), clear.size()));
    if (!file.image.ok()) file.message = "Firmware File Error!!\n" + file.image.error + "\nDownload Aborted!!";
    return file;
}

FirmwareFile ReadFirmwareFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        FirmwareFile file;
        file.message = "Cannot read the firmware file\n" + path.string();
        return file;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ReadFirmwareBytes(bytes);
}

}  // namespace firmware_download
