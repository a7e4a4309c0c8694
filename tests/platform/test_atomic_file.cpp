// Atomic writes: the target is replaced only by a complete file, and a failure leaves it as it was.
#include <gtest/gtest.h>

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

}  // namespace
