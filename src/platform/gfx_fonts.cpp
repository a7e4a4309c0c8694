// Font names and Symbol-font text as this desktop draws them.
#include <cctype>

#include "platform/gfx_dc.h"
#include "platform/text_encoding.h"

namespace gfx {

// The comparison uses a lower-cased copy, so "ARIAL" and "Arial" both match, while a face not
// listed comes back exactly as it was given. The cast to unsigned char is needed because tolower
// is undefined for negative values, which bytes from 0x80 up would be where char is signed.
std::string MapFaceName(std::string_view face) {
    std::string lower;
    for (char c : face) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "arial") return "Liberation Sans";
    if (lower == "ms sans serif") return "DejaVu Sans";
    if (lower == "symbol") return "DejaVu Sans";
    return std::string(face);
}

std::string SymbolTextToUtf8(std::string_view text) {
    // The Symbol font's letters: A-Z and a-z map to Greek capitals and small letters.
    static const char16_t kUpper[26] = {0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
                                        0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1,
                                        0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
    static const char16_t kLower[26] = {0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9,
                                        0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1,
                                        0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};
    std::string out;
    for (unsigned char c : text) {
        char16_t cp = 0;
        if (c >= 'A' && c <= 'Z')
            cp = kUpper[c - 'A'];
        else if (c >= 'a' && c <= 'z')
            cp = kLower[c - 'a'];
        else if (c == 0xB0)
            cp = 0x00B0;
        else if (c == 0xB1)
            cp = 0x00B1;
        // A zero cp marks a byte that no branch above took, such as a digit, a blank or
        // punctuation; it is converted alone as Windows-1252.
        if (cp == 0) {
            out += platform::Windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(&c), 1));
            continue;
        }
        // Two bytes are enough because each value set above lies between 0x80 and 0x7FF: 0x00B0
        // becomes 0xC2 0xB0. A table entry outside that range would need another encoding here.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace gfx
