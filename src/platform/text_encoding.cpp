// Conversions between the Windows-1252 bytes that files keep and the text the desktop shows.
#include "platform/text_encoding.h"

#include <cstdint>

namespace platform {
namespace {

// Code points of bytes 0x80-0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr char16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80-0x9F a Windows-1252 byte has the same value as its code point, so only that range
// goes through the table. Byte 0x80 reads entry 0 and gives U+20AC; byte 0x81 reads a 0 entry and
// gives U+FFFD.
char32_t ByteToCodePoint(unsigned char b) {
    if (b < 0x80 || b >= 0xA0) return b;
    char16_t c = kHighControls[b - 0x80];
    return c ? c : 0xFFFD;
}

// Inverse of ByteToCodePoint, by a linear search of the table: U+20AC matches entry 0 and gives
// 0x80. U+FFFD has no entry, so an undefined byte taken to UTF-8 and back ends up as '?'.
char CodePointToByte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] && kHighControls[i] == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// The lead byte marks the length and holds the top bits; each following byte holds six more.
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Only a lower bound: each byte from 0x80 up grows to two or three bytes.
    out.reserve(bytes.size());
    for (unsigned char b : bytes) AppendUtf8(out, ByteToCodePoint(b));
    return out;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        // Where char is signed, a byte from 0x80 up would be negative and pass the ASCII test
        // below.
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        size_t extra;
        if (b < 0x80) {
            cp = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            // A continuation byte without a lead, or 0xF8-0xFF, cannot start a character; it costs
            // one '?' and one byte.
            out += '?';
            ++i;
            continue;
        }
        // The sequence would run past the end, so the whole remaining tail gives a single '?' and
        // the loop below never reads out of range.
        if (i + extra >= utf8.size() && extra > 0) {
            out += '?';
            break;
        }
        bool valid = true;
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        out += valid ? CodePointToByte(cp) : '?';
        // After a bad sequence only the lead byte is skipped, so the byte that broke it is read
        // afresh: C3 41 gives "?A".
        i += valid ? extra + 1 : 1;
    }
    return out;
}

// Stops at the first malformed sequence instead of substituting for it; empty input counts as
// UTF-8.
bool IsUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        size_t extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this sequence length: C0 80 decodes to 0, below 0x80,
        // and is refused as overlong.
        char32_t least = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= bytes.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if (cp < least || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) return false;
        i += extra + 1;
    }
    return true;
}

std::string Utf16ToWindows1252(std::u16string_view units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size()) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            // Skipping the second unit makes the pair one '?' rather than two.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        out += CodePointToByte(cp);
    }
    return out;
}

}  // namespace platform
