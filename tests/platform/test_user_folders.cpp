// The per-user program folder: seeded from the shipped data once, recorded in the registry store.
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "support/temp_folder.h"

namespace {

using platform::RegistryRoot;

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_shipped.Write("jw.ini", "[ON_RUN]\n");
        m_shipped.Write("kpx50/sensors.txt", "VR\t1\t0\t0\t0\n");
        ::setenv("VANTIRO_DATA_DIR", m_shipped.Path().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("VANTIRO_DATA_DIR"); }

    testing_support::IsolatedHome m_home;
    testing_support::TempFolder m_shipped;
};

TEST_F(ProgramFolderTest, FirstStartCopiesTheShippedFilesAndRecordsTheFolder) {
    const platform::ProgramFolderSetup setup = platform::EnsureProgramFolder(5);
    EXPECT_TRUE(setup.problems.empty());
    EXPECT_EQ(setup.folder, m_home.Root() / "data" / "vantiro" / "Vantiro_v60" / "");
    EXPECT_EQ(setup.seeded.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(setup.folder / "kpx50" / "sensors.txt"));

    const auto registry = platform::Registry::User();
    EXPECT_EQ(registry.GetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0"), setup.folder.string());
    EXPECT_EQ(registry.GetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir2.2"), setup.folder.string());
}

TEST_F(ProgramFolderTest, LaterStartsNeverOverwriteTheUsersFilesOrKeys) {
    const auto first = platform::EnsureProgramFolder(5);
    platform::WriteFileAtomically(first.folder / "jw.ini", "[ON_RUN]\nmine\n");
    std::filesystem::remove(first.folder / "kpx50" / "sensors.txt");
    platform::Registry::User().SetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir2.2", "", "/elsewhere/");

    const auto second = platform::EnsureProgramFolder(5);
    EXPECT_EQ(second.seeded, std::vector<std::string>{"kpx50/sensors.txt"});
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(first.folder / "jw.ini", bytes));
    EXPECT_EQ(bytes, "[ON_RUN]\nmine\n");
    EXPECT_EQ(platform::Registry::User().GetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir2.2"), "/elsewhere/");
}

TEST(UserFoldersTest, VariantSubKeysAndDocumentsFallback) {
    EXPECT_EQ(platform::ProgramFolderSubKey(5), "Dir6.0");
    EXPECT_EQ(platform::ProgramFolderSubKey(4), "DirDT3.0");
    EXPECT_EQ(platform::ProgramFolderSubKey(1), "Dir3.0");
    testing_support::IsolatedHome home;
    // No user-dirs file is configured in the fresh home: Documents is ~/Documents.
    EXPECT_EQ(platform::DocumentsFolder(), home.Root() / "home" / "Documents");
}

TEST(UserFoldersTest, RunAndCaptureTakesAnArgumentVectorNotAShellString) {
    EXPECT_EQ(platform::RunAndCapture({"echo", "a;b $(x)"}), "a;b $(x)\n");
    EXPECT_EQ(platform::RunAndCapture({"/nonexistent/program"}), "");
    EXPECT_EQ(platform::RunAndCapture({"false"}), "");
}

}  // namespace
