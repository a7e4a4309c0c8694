// Conversions between the Windows-1252 bytes that files keep and the text the desktop shows.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Windows-1252 bytes to UTF-8 (undefined bytes become U+FFFD).
std::string Windows1252ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1252 bytes; characters outside the code page become '?'.
std::string Utf8ToWindows1252(std::string_view utf8);
// UTF-16 code units to Windows-1252 bytes; characters outside the code page become '?'.
std::string Utf16ToWindows1252(std::u16string_view units);

// True when the bytes are well-formed UTF-8 (file names from the desktop usually are, but need not be).
bool IsUtf8(std::string_view bytes);
// A file name (the bytes the system uses, UTF-8 as a rule) as Windows-1252 text for a message.
inline std::string PathForMessage(std::string_view path) { return Utf8ToWindows1252(path); }

}  // namespace platform
