// firmware-scrambler: turns an Intel-HEX file into a firmware file that burnpad downloads.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "firmware_download/firmware_scrambling.h"
#include "firmware_download/hex_reader.h"
#include "platform/atomic_file.h"

// Reads the whole input, parses it as Intel HEX purely as a check, then scrambles and writes it.
// The output is written last, so a failure before that leaves an existing file alone. A wrong
// argument count returns 2; an input that cannot be read or parsed, or an output that cannot be
// written, returns 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: firmware-scrambler INPUT.hex OUTPUT\n");
        return 2;
    }
    std::string clear;
    if (!platform::ReadWholeFile(argv[1], clear)) {
        std::fprintf(stderr, "firmware-scrambler: cannot read %s\n", argv[1]);
        return 1;
    }
    // A file burnpad would refuse is refused here, before it reaches anyone.
    const firmware_download::HexImage image = firmware_download::ReadIntelHex(clear);
    if (!image.ok()) {
        std::fprintf(stderr, "firmware-scrambler: %s: %s\n", argv[1], image.error.c_str());
        return 1;
    }
    // The scrambler gets the HEX text as it was read, not the parsed image.
    const std::vector<uint8_t> scrambled =
        firmware_download::ScrambleFirmware({reinterpret_cast<const uint8_t*>(clear.data()), clear.size()});
    std::string error;
    if (!platform::WriteFileAtomically(argv[2], {reinterpret_cast<const char*>(scrambled.data()), scrambled.size()},
                                       &error)) {
        std::fprintf(stderr, "firmware-scrambler: cannot write %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
