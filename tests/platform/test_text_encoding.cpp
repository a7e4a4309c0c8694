// Windows-1252 bytes, as files keep them, and the text the desktop shows.
#include <gtest/gtest.h>

#include "platform/gfx_dc.h"
#include "platform/text_encoding.h"

namespace {

TEST(TextEncodingTest, Windows1252RoundTrips) {
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"Temperature (\260C)", "Temperature (\u00b0C)"},
        {"\x80 \x93quoted\x94", "\u20ac \u201cquoted\u201d"},
        {"plain", "plain"},
    };
    // Each pair is checked in both directions, so only text that the code page can hold belongs in
    // the table. The bytes 0x80, 0x93 and 0x94 are the ones where Windows-1252 differs from
    // Latin-1.
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Windows1252ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(platform::Utf8ToWindows1252(c.utf8), c.bytes);
    }
}

TEST(TextEncodingTest, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
    // One question mark stands for a whole character, not for each of its bytes: the three UTF-8
    // bytes of U+4E2D give a single one, as do the two bytes left of a cut sequence.
    EXPECT_EQ(platform::Utf8ToWindows1252("\u4e2d x"), "? x");
    EXPECT_EQ(platform::Utf8ToWindows1252("cut \xe2\x82"), "cut ?");
    EXPECT_EQ(platform::Utf16ToWindows1252(u"\u00b5s \u03a9"), "\265s ?");
    // Windows-1252 assigns no character to 0x81, so it becomes the Unicode replacement character.
    EXPECT_EQ(platform::Windows1252ToUtf8("\x81"), "\ufffd");
}

TEST(TextEncodingTest, IsUtf8AcceptsOnlyWellFormedSequences) {
    struct Case {
        std::string bytes;
        bool utf8;
    };
    // The last entry would decode to U+110000, one past the highest code point.
    const Case cases[] = {
        {"", true},
        {"pendulum.vq6", true},
        {"caf\xc3\xa9.vq6", true},
        {"\xce\xa9mega2.vq6", true},
        {"\xf0\x9f\x93\x88", true},
        {"caf\xe9.vq6", false},       // Latin-1 bytes
        {"cut \xe2\x82", false},      // a sequence cut short
        {"\xc0\xaf", false},          // overlong '/'
        {"\xed\xa0\x80", false},      // a surrogate
        {"\xf4\x90\x80\x80", false},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(platform::IsUtf8(c.bytes), c.utf8) << c.bytes;
}

TEST(TextEncodingTest, FontNamesAndSymbolText) {
    EXPECT_EQ(gfx::MapFaceName("Arial"), "Liberation Sans");
    EXPECT_EQ(gfx::MapFaceName("MS Sans Serif"), "DejaVu Sans");
    EXPECT_EQ(gfx::MapFaceName("Courier New"), "Courier New");
    // In the Symbol font the letters m and W are drawn as Greek mu and omega, while byte 0xB0 is
    // the degree sign there too.
    EXPECT_EQ(gfx::SymbolTextToUtf8("mW"), "\u03bc\u03a9");
    EXPECT_EQ(gfx::SymbolTextToUtf8("(\260)"), "(\u00b0)");
}

}  // namespace
