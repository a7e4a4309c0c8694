// The archive stream: number layout, the string prefixes, the wide form, short reads and reading a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "platform/archive.h"
#include "support/temp_folder.h"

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
    const std::string bytes(
        "\xFF\xFE\xFF\x03"
        "2\0\xB0\0\xAC\x20",
        10);
    ArchiveReader r(bytes);
    EXPECT_EQ(r.ReadString(), "2\xB0\x80");
    EXPECT_TRUE(r.AtEnd());
}

TEST(ArchiveTest, ShortReadsThrowEndOfFileNamingTheFile) {
    const std::string cases[] = {
        std::string("\x05"
                    "abc",
                    4),                                  // text shorter than its count
        std::string("\xFF\x10", 2),                      // 16-bit count cut
        std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7),  // a 32-bit count far beyond the data
        std::string("\xFF\xFE\xFF\x02"
                    "a",
                    5),  // wide text cut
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

// A file of the given bytes, open for reading while the object lives.
class OpenedFile {
public:
    explicit OpenedFile(const std::string& bytes) {
        m_fd = ::open(m_folder.Write("a.vq6", bytes).c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~OpenedFile() { ::close(m_fd); }
    int Descriptor() const { return m_fd; }

private:
    testing_support::TempFolder m_folder;
    int m_fd = -1;
};

// Fields laid across the reader's 64 KiB window of a file: a number split by its edge, a string longer
// than the window, runs read through the window, straight from the file and in place.
TEST(ArchiveTest, AFileReadsAsItsBytesDo) {
    std::string run(300000, '\0');
    for (size_t i = 0; i < run.size(); ++i) run[i] = static_cast<char>(i * 7 + i / 256);
    ArchiveWriter w;
    w.WriteBytes(run.data(), 65534);
    w.WriteInt32(-123456789);  // across the first window's end
    w.WriteString(std::string(70000, 'q'));
    w.WriteBytes(run.data(), run.size());
    w.WriteDouble(0.1);
    w.WriteBytes(run.data(), 100000);
    w.WriteString("end");
    const std::string& bytes = w.Bytes();
    const OpenedFile file(bytes);

    ArchiveReader fromMemory(bytes);
    ArchiveReader fromFile(file.Descriptor(), bytes.size(), "a.vq6");
    for (ArchiveReader* r : {&fromMemory, &fromFile}) {
        std::string head(65534, '\0');
        r->ReadBytes(head.data(), head.size());
        EXPECT_EQ(head, run.substr(0, 65534));
        EXPECT_EQ(r->ReadInt32(), -123456789);
        EXPECT_EQ(r->ReadString(), std::string(70000, 'q'));
        std::string got(run.size(), '\0');
        r->ReadBytes(got.data(), 10);                            // from the window
        r->ReadBytes(got.data() + 10, 200000);                   // the window's rest, then the file
        r->ReadBytes(got.data() + 200010, run.size() - 200010);  // through a new window
        EXPECT_TRUE(got == run);
        EXPECT_EQ(r->ReadDouble(), 0.1);
        EXPECT_EQ(r->Position(), bytes.size() - 100000 - 4);
        EXPECT_EQ(r->ReadView(100000), std::string_view(run.data(), 100000));  // the window grows to hold it
        EXPECT_EQ(r->ReadString(), "end");
        EXPECT_TRUE(r->AtEnd());
        EXPECT_THROW(r->ReadUInt8(), ArchiveException);
    }
}

TEST(ArchiveTest, AFileShorterThanItsSizeEndsWhereItEnds) {
    std::string bytes(100000, 'x');
    bytes.replace(90000, 3, "end");
    struct Case {
        size_t skip;  // read before the read that is looked at
        size_t read;
        bool ends;
    };
    // The file is 100000 bytes; the reader is told 200000.
    const Case cases[] = {
        {0, 150000, true}, {99998, 4, true},  {10, 99995, true},
        {0, 100001, true}, {90000, 3, false},  // the window reads ahead past the file's end but holds what is asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skip << " then " << c.read);
        const OpenedFile file(bytes);
        ArchiveReader r(file.Descriptor(), 200000, "grown.vq6");
        std::string sink(std::max(c.skip, c.read), '\0');
        r.ReadBytes(sink.data(), c.skip);
        try {
            r.ReadBytes(sink.data(), c.read);
            EXPECT_FALSE(c.ends) << "read past the file's end";
            EXPECT_EQ(sink.substr(0, 3), "end");
        } catch (const ArchiveException& e) {
            EXPECT_TRUE(c.ends) << e.what();
            EXPECT_EQ(e.cause(), ArchiveException::Cause::EndOfFile);
            EXPECT_NE(std::string(e.what()).find("grown.vq6"), std::string::npos);
            EXPECT_TRUE(r.AtEnd());
        }
    }
}

TEST(ArchiveTest, AFileThatCannotBeReadIsNotTakenForItsEnd) {
    testing_support::TempFolder folder;
    const int fd = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ArchiveReader r(fd, 16, "folder.vq6");
    try {
        r.ReadInt32();
        ADD_FAILURE() << "read a folder";
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.cause(), ArchiveException::Cause::BadFormat);
        EXPECT_NE(std::string(e.what()).find("Cannot read folder.vq6"), std::string::npos) << e.what();
    }
    ::close(fd);
}

}  // namespace
