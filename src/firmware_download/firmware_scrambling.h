// The firmware file's scrambling: the fixed key and check byte, and the descrambler and scrambler.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace firmware_download {

// Every byte of a firmware file is its clear byte plus the key character at the byte's position in
// the file modulo 10. Firmware files made for this program must use the same two values.
inline constexpr std::array<uint8_t, 10> kFirmwareKey = {'K', 'z', '7', '#', 'V', 'q', '2', '!', 'L', 'p'};
// The first byte of every firmware file: the scrambled form of the ':' that opens a HEX file.
inline constexpr uint8_t kFirmwareCheckByte = 0x85;
static_assert(static_cast<uint8_t>(kFirmwareCheckByte - kFirmwareKey[0]) == ':');

// Descrambles a file chunk by chunk; the key position runs on from one chunk to the next.
class FirmwareDescrambler {
public:
    void Descramble(std::span<uint8_t> chunk);
    // Bytes taken so far: the file position of the next chunk.
    size_t Position() const { return m_Position; }

private:
    size_t m_Position = 0;
};

// The scrambled form of a clear HEX text (what the scrambler tool writes).
std::vector<uint8_t> ScrambleFirmware(std::span<const uint8_t> clear);

}  // namespace firmware_download
