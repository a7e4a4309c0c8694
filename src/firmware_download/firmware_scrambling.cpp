// The firmware file's scrambling: the fixed key and check byte, and the descrambler and scrambler.
#include "firmware_download/firmware_scrambling.h"

namespace firmware_download {

void FirmwareDescrambler::Descramble(std::span<uint8_t> chunk) {
    for (uint8_t& byte : chunk) {
        byte = static_cast<uint8_t>(byte - kFirmwareKey[m_Position % kFirmwareKey.size()]);
        ++m_Position;
    }
}

std::vector<uint8_t> ScrambleFirmware(std::span<const uint8_t> clear) {
    std::vector<uint8_t> scrambled(clear.begin(), clear.end());
    for (size_t i = 0; i < scrambled.size(); ++i) {
        scrambled[i] = static_cast<uint8_t>(scrambled[i] + kFirmwareKey[i % kFirmwareKey.size()]);
    }
    return scrambled;
}

}  // namespace firmware_download
