// Programs start by argument vector, never through a shell; documents open with the desktop's opener.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/desktop_open.h"
#include "support/recording_program_starter.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Looks every 10 ms, up to 500 times, so it gives up after about five seconds. The started program
// runs on its own, and its file may appear only after StartProgram has returned.
bool WaitForFile(const fs::path& file) {
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(file)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(DesktopOpen, AnArgumentWithShellSyntaxReachesTheProgramAsOneArgument) {
    testing_support::TempFolder folder;
    // A shell would touch the folder's "a" and a separate "b", then run a second touch with the
    // output of id. The file with the whole name would not appear, and WaitForFile would return
    // false.
    const fs::path odd = folder.Path() / "a b;touch pwned $(id).csv";
    ASSERT_TRUE(platform::StartProgram({"touch", odd.string()}));
    ASSERT_TRUE(WaitForFile(odd));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);  // nothing else was run
}

TEST(DesktopOpen, AMissingProgramIsReportedWithTheReason) {
    std::string error;
    EXPECT_FALSE(platform::StartProgram({"vantiro-no-such-program"}, &error));
    EXPECT_NE(error.find("vantiro-no-such-program"), std::string::npos);
    // An empty vector names no program, so it has to be refused; only the result is checked here.
    EXPECT_FALSE(platform::StartProgram({}, &error));
}

TEST(DesktopOpen, TheOpenerGetsTheAbsolutePathAsItsOneArgument) {
    testing_support::TempFolder folder;
    // The current folder belongs to the whole process. It is put back before the first ASSERT,
    // which could leave the test early.
    const fs::path saved = fs::current_path();
    fs::current_path(folder.Path());
    testing_support::RecordingProgramStarter starter;
    // Passed on as it stands, the leading dash could be taken for an option; an absolute path
    // begins with a slash.
    EXPECT_TRUE(platform::OpenWithDefaultProgram("-untitled.csv"));
    fs::current_path(saved);
    ASSERT_EQ(starter.Started().size(), 1u);
    const std::vector<std::string> expected = {"xdg-open", (folder.Path() / "-untitled.csv").string()};
    EXPECT_EQ(starter.Started()[0], expected);
}

TEST(DesktopOpen, ARefusedStartIsPassedOnToTheCaller) {
    testing_support::RecordingProgramStarter starter(false, "no desktop");
    std::string error;
    EXPECT_FALSE(platform::OpenWithDefaultProgram("/tmp/x.csv", &error));
    EXPECT_EQ(error, "no desktop");
    EXPECT_FALSE(platform::OpenWithDefaultProgram("", &error));
    // Still one: the refused start was recorded, while the empty path was turned down before any
    // start was tried.
    EXPECT_EQ(starter.Started().size(), 1u);
}

}  // namespace
