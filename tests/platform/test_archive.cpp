// The archive stream: number layout, the string prefixes, the wide form and short reads.
#include <gtest/gtest.h>

#include "platform/archive.h"

namespace {

using platform::ArchiveException;
using platform::ArchiveReader;
using platform::ArchiveWriter;

TEST(ArchiveTest, NumbersAreLittleEndian) {
    ArchiveWriter w;
    w.WriteInt32(-2);
    w.WriteInt16(0x1234);
    w.WriteFloat(2009213.0f);
    w.WriteDouble(-1.5);
    EXPECT_EQ(w.Bytes(), std::string("\xFE\xFF\xFF\xFF\x34\x12\xE8\x43\xF5\x49\0\0\0\0\0\0\xF8\xBF", 18));
    ArchiveReader r(w.Bytes());
    EXPECT_EQ(r.ReadInt32(), -2);
    EXPECT_EQ(r.ReadInt16(), 0x1234);
    EXPECT_EQ(r.ReadFloat(), 2009213.0f);
    EXPECT_EQ(r.ReadDouble(), -1.5);
    EXPECT_TRUE(r.AtEnd());
}

TEST(ArchiveTest, StringPrefixByLength) {
    struct Case {
        size_t length;
        std::string prefix;
    };
    const Case cases[] = {
        {0, std::string("\0", 1)},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\0", 3)},
        {0xFFFD, "\xFF\xFD\xFF"},
        {0xFFFE, std::string("\xFF\xFF\xFF\xFE\xFF\0\0", 7)},
        {0x10000, std::string("\xFF\xFF\xFF\0\0\1\0", 7)},
    };
    for (const Case& c : cases) {
        ArchiveWriter w;
        w.WriteString(std::string(c.length, 'q'));
        EXPECT_EQ(w.Bytes().substr(0, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(w.Bytes().size(), c.prefix.size() + c.length) << c.length;
        ArchiveReader r(w.Bytes());
        EXPECT_EQ(r.ReadString().size(), c.length);
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(ArchiveTest, WideStringsAreNarrowedToWindows1252) {
    // 0xFF 0xFFFE marks the wide form; then a one-byte count of 16-bit units.
    const std::string bytes("\xFF\xFE\xFF\x03" "2\0\xB0\0\xAC\x20", 10);
    ArchiveReader r(bytes);
    EXPECT_EQ(r.ReadString(), "2\xB0\x80");
    EXPECT_TRUE(r.AtEnd());
}

TEST(ArchiveTest, ShortReadsThrowEndOfFileNamingTheFile) {
    const std::string cases[] = {
        std::string("\x05" "abc", 4),                 // text shorter than its count
        std::string("\xFF\x10", 2),                   // 16-bit count cut
        std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7),  // a 32-bit count far beyond the data
        std::string("\xFF\xFE\xFF\x02" "a", 5),       // wide text cut
    };
    for (const std::string& bytes : cases) {
        ArchiveReader r(bytes, "short.vq6");
        try {
            r.ReadString();
            ADD_FAILURE() << "read a string from " << bytes.size() << " bytes";
        } catch (const ArchiveException& e) {
            EXPECT_EQ(e.cause(), ArchiveException::Cause::EndOfFile);
            EXPECT_NE(std::string(e.what()).find("short.vq6"), std::string::npos);
        }
    }
    ArchiveReader r(std::string("\1\2\3", 3));
    EXPECT_THROW(r.ReadInt32(), ArchiveException);
}

}  // namespace
