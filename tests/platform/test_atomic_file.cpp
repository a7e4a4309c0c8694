// Atomic writes: the target is replaced only by a complete file, and a failure leaves it as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "support/temp_folder.h"

namespace {

std::string Read(const std::filesystem::path& file) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(file, bytes));
    return bytes;
}

TEST(AtomicFileTest, ReplacesTheTargetAndLeavesNoTemporaryFiles) {
    testing_support::TempFolder folder;
    const auto target = folder.Write("data.vq6", "old contents");
    ASSERT_TRUE(platform::WriteFileAtomically(target, std::string("new\0bytes", 9)));
    EXPECT_EQ(Read(target), std::string("new\0bytes", 9));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// A save killed between writing and renaming leaves its temporary; the next save of that file removes
// ours from before this process started, and nothing of another file or another program.
TEST(AtomicFileTest, TheNextSaveRemovesOurOwnStaleTemporariesOnly) {
    testing_support::TempFolder folder;
    const auto target = folder.Write("data.vq6", "old contents");
    const auto makeOld = [](const std::filesystem::path& file) {
        const timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    struct Case {
        const char* name;
        bool old;
        bool removed;
    };
    const Case cases[] = {
        {".data.vq6.vantiro-a1B2c3", true, true},
        {".data.vq6.vantiro-a1B2c3x", true, false},  // not a name mkstemp gives
        {".data.vq6.vantiro-Zz9Zz9", false, false},  // another save of this process may be under way
        {".data.vq6.q1W2e3", true, false},           // rsync's and other programs' pattern
        {".other.vq6.vantiro-a1B2c3", true, false},  // another file's
    };
    for (const Case& c : cases) {
        const auto file = folder.Write(c.name, "half a save");
        if (c.old) makeOld(file);
    }
    ASSERT_TRUE(platform::WriteFileAtomically(target, "new contents"));
    EXPECT_EQ(Read(target), "new contents");
    for (const Case& c : cases) {
        EXPECT_EQ(std::filesystem::exists(folder.Path() / c.name), !c.removed) << c.name;
    }
}

TEST(AtomicFileTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    testing_support::TempFolder folder;
    folder.Write("blocker", "i am a file");
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(folder.Path() / "blocker" / "x.vq6", "data", &error));
    EXPECT_NE(error.find("blocker"), std::string::npos) << error;
    EXPECT_EQ(Read(folder.Path() / "blocker"), "i am a file");
}

TEST(AtomicFileTest, CopyNeedsAReadableRegularSource) {
    testing_support::TempFolder folder;
    const auto target = folder.Write("target", "keep me");
    std::filesystem::create_directory(folder.Path() / "a_folder");
    EXPECT_FALSE(platform::CopyFileAtomically(folder.Path() / "missing", target));
    EXPECT_FALSE(platform::CopyFileAtomically(folder.Path() / "a_folder", target));
    EXPECT_EQ(Read(target), "keep me");

    const auto source = folder.Write("source", "copied");
    EXPECT_TRUE(platform::CopyFileAtomically(source, target));
    EXPECT_EQ(Read(target), "copied");
}

// Any name the file system takes can be saved: the temporary's name stays within the limit too.
TEST(AtomicFileTest, NamesUpToTheSystemsLimitCanBeSaved) {
    struct Case {
        const char* what;
        std::string name;
    };
    std::string twoByte;
    while (twoByte.size() + 2 <= 250) twoByte += "\xc3\xa9";
    const Case cases[] = {
        {"240 bytes", std::string(236, 'a') + ".vq6"},
        {"255 bytes", std::string(251, 'b') + ".vq6"},
        {"two-byte characters to 254 bytes", twoByte + ".vq6"},
        {"short", "run.vq6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder folder;
        const auto target = folder.Path() / c.name;
        std::string error;
        ASSERT_TRUE(platform::WriteFileAtomically(target, "first", &error)) << error;
        EXPECT_EQ(Read(target), "first");
        ASSERT_TRUE(platform::WriteFileAtomically(target, "second", &error)) << error;
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            EXPECT_LE(entry.path().filename().string().size(), 255u);
            ++files;
        }
        EXPECT_EQ(files, 1);
        EXPECT_EQ(Read(target), "second");
    }
}

// Saving over a symbolic link writes the file it names and keeps the link.
TEST(AtomicFileTest, SavingOverALinkSavesIntoItsTarget) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link name, what it names
        std::string saved;                                       // the name saved over
        std::string written;                                     // the file that holds the new bytes
    };
    const Case cases[] = {
        {"relative link", {{"settings", "real/settings"}}, "settings", "real/settings"},
        {"link to a link", {{"a", "b"}, {"b", "real/settings"}}, "a", "real/settings"},
        {"link to a file not there yet", {{"new", "real/made"}}, "new", "real/made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder folder;
        folder.Write("real/settings", "old");
        for (const auto& [link, to] : c.links) std::filesystem::create_symlink(to, folder.Path() / link);
        std::string error;
        ASSERT_TRUE(platform::WriteFileAtomically(folder.Path() / c.saved, "new", &error)) << error;
        EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / c.saved));
        EXPECT_EQ(Read(folder.Path() / c.written), "new");
        EXPECT_EQ(Read(folder.Path() / c.saved), "new");
    }
    // An absolute link, and a loop that is refused with its reason.
    testing_support::TempFolder folder;
    const auto real = folder.Write("real.vq6", "old");
    std::filesystem::create_symlink(real, folder.Path() / "absolute.vq6");
    ASSERT_TRUE(platform::WriteFileAtomically(folder.Path() / "absolute.vq6", "new"));
    EXPECT_EQ(Read(real), "new");
    std::filesystem::create_symlink("loop.vq6", folder.Path() / "loop.vq6");
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(folder.Path() / "loop.vq6", "new", &error));
    EXPECT_NE(error.find("symbolic links"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "loop.vq6"));
}

}  // namespace
