// The install folder becomes the current folder; the text-field reader splits fields as it always did.
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/registry.h"
#include "sensors/install_folder.h"
#include "state/acquisition_state.h"
#include "support/message_box_recorder.h"
#include "support/temp_folder.h"
#include "state/program_state.h"

namespace {

namespace fs = std::filesystem;
using platform::RegistryRoot;

// Checks how text files are split into fields, and how the install folder is found and made
// current. Fields reads a given number of fields from one open file, each call going on where the
// last one stopped. The folder tests store a path under a registry key, or leave the key out, then
// call ChangeToInstallFolder and compare its result, the process's current folder and any message
// box. That current folder is shared by the whole process, so a test sets or records the starting
// folder when it depends on it.
std::vector<std::string> Fields(const std::string& bytes, int count) {
    testing_support::TempFolder folder;
    const auto file = folder.Write("fields.txt", bytes);
    std::FILE* f = std::fopen(file.c_str(), "rb");
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i) fields.push_back(ReadTextField(f));
    std::fclose(f);
    return fields;
}

TEST(ReadTextFieldTest, SplitsAtTabsAndLineEnds) {
    const std::string s60(60, 'a');
    const std::string s61 = s60 + "b";
    const std::string s65 = s60 + "bcdef";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> expected;
    };
    // A field holds 60 characters, and the next one is read and lost. With 65 characters the b
    // disappears and cdef becomes the next field; with 61 the b disappears and the tab behind it
    // ends an empty field.
    const Case cases[] = {
        {"tab and LF", "Name\tUnit\nNext", {"Name", "Unit", "Next"}},
        {"CRLF is a line end", "Name\r\nNext\r\n", {"Name", "Next", ""}},
        {"a lone CR stays in the field", "A\rB\tC", {"A\rB", "C", ""}},
        {"60 characters fit", s60 + "\tx", {s60, "x", ""}},
        {"the 61st character is dropped; its tab ends an empty field", s61 + "\tx", {s60, "", "x"}},
        {"65 characters: the rest is the next field", s65 + "\tx", {s60, "cdef", "x"}},
        {"the last field needs no newline", "last", {"last", "", ""}},
        {"at the end of the file the field is empty", "", {"", "", ""}},
    };
    for (const Case& c : cases) {
        // The expected list also sets how many fields are read, so its empty entries at the end
        // check reading past the end of the file.
        EXPECT_EQ(Fields(c.bytes, static_cast<int>(c.expected.size())), c.expected) << c.what;
    }
}

class InstallFolderTest : public ::testing::Test {
protected:
    ProgramState state{};

    std::string Current() const { return fs::current_path().string(); }
    testing_support::IsolatedHome m_home;
    testing_support::TempFolder m_install;
};

TEST_F(InstallFolderTest, TheRegistryValueIsMadeCurrentOnceAndThenLeftAlone) {
    // The stored path ends in a slash and the system's current path does not, yet the second call
    // below must see them as the same folder.
    platform::Registry::User().SetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0", "", m_install.Path().string() + "/");
    testing_support::MessageBoxRecorder boxes;
    EXPECT_EQ(ChangeToInstallFolder(state), InstallFolderChange::Changed);
    EXPECT_EQ(Current(), m_install.Path().string());
    EXPECT_EQ(ChangeToInstallFolder(state), InstallFolderChange::Unchanged);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(InstallFolderTest, EachVariantReadsItsOwnSubKey) {
    testing_support::TempFolder other;
    platform::Registry::User().SetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0", "", other.Path().string());
    platform::Registry::User().SetValue(RegistryRoot::ClassesRoot, "NRQ\\DirDT3.0", "", m_install.Path().string());
    // Both keys hold an existing folder, so reading the wrong one gives a wrong path and not an
    // error. Variant 4 reads DirDT3.0, while the default state reads Dir6.0.
    state.acquisition.loggerVariant = 4;
    EXPECT_EQ(InstallFolderPath(state), m_install.Path().string());
}

TEST_F(InstallFolderTest, WithoutTheKeyTheDefaultProgramFolderIsUsed) {
    // This is where the default folder lies inside the test's own home. It has to exist before the
    // call, because the code under test is expected to enter it.
    const fs::path program = m_home.Root() / "data" / "vantiro" / "Vantiro_v60";
    fs::create_directories(program);
    testing_support::MessageBoxRecorder boxes;
    EXPECT_EQ(ChangeToInstallFolder(state), InstallFolderChange::Changed);
    EXPECT_EQ(Current(), program.string());
    // The folder is also remembered in the state, with a slash at the end so that a file name can
    // be added directly.
    EXPECT_EQ(state.acquisition.installFolder, program.string() + "/");
}

TEST_F(InstallFolderTest, AMissingFolderGivesErrorCode014AndKeepsTheCurrentFolder) {
    const std::string before = Current();
    // The stored folder does not exist, and no default program folder was made in this test, so
    // there is nothing to fall back on.
    const std::string missing = (m_install.Path() / "gone").string();
    platform::Registry::User().SetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0", "", missing);
    testing_support::MessageBoxRecorder boxes;
    EXPECT_EQ(ChangeToInstallFolder(state), InstallFolderChange::ChangeFailed);
    EXPECT_EQ(Current(), before);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Installation of Vantiro Software v6.0 is not properly done! - ERROR CODE 014");
    EXPECT_EQ(boxes.Boxes()[0].text, "Vantiro cannot find " + missing + " directory for Vantiro version 6.0!");
    EXPECT_EQ(boxes.Boxes()[0].flags, platform::MB_OK | platform::MB_ICONWARNING);
}

// A store copied from another account: the folder start-up made is used instead, without box 014.
TEST_F(InstallFolderTest, AStoredFolderThatIsGoneGivesWayToTheProgramFolderMade) {
    const fs::path program = m_home.Root() / "data" / "vantiro" / "Vantiro_v60";
    fs::create_directories(program);
    platform::Registry::User().SetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0", "", "/home/someone-else/v60/");
    // The fallback path comes with a slash at the end, unlike the stored path in the variant test,
    // which comes back as it was stored.
    EXPECT_EQ(InstallFolderPath(state), program.string() + "/");
    testing_support::MessageBoxRecorder boxes;
    EXPECT_EQ(ChangeToInstallFolder(state), InstallFolderChange::Changed);
    EXPECT_EQ(Current(), program.string());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(InstallFolderTest, TheComparisonIsExactSoAnotherLetterCaseStillChangesFolder) {
    const fs::path upper = m_install.Path() / "Prog";
    fs::create_directories(upper);
    // Two folders whose names differ in case alone can exist side by side here because the file
    // system tells the cases apart.
    fs::create_directories(m_install.Path() / "prog");
    // Starting in Prog makes the test meaningful: a comparison that ignored case would take prog
    // for the current folder and answer Unchanged.
    ASSERT_EQ(::chdir(upper.c_str()), 0);
    platform::Registry::User().SetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0", "",
                                        (m_install.Path() / "prog").string());
    EXPECT_EQ(ChangeToInstallFolder(state), InstallFolderChange::Changed);
    EXPECT_EQ(Current(), (m_install.Path() / "prog").string());
}

}  // namespace
