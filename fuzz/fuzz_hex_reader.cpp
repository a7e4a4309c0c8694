// Feeds arbitrary texts to the HEX reader and packs whatever it accepts; the same bytes also go through the firmware-file check and descrambler.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "firmware_download/firmware_file.h"
#include "firmware_download/hex_reader.h"
#include "firmware_download/row_packer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const firmware_download::HexImage image =
        firmware_download::ReadIntelHex(std::string_view(reinterpret_cast<const char*>(data), size));
    if (image.ok()) {
        const auto rows = firmware_download::PackProgramRows(image);
        if (rows.empty()) __builtin_trap();  // an accepted image always has program data
    }
    firmware_download::ReadFirmwareBytes({data, size});
    return 0;
}
