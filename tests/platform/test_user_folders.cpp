// The per-user program folder: seeded from the shipped data once, recorded in the registry store.
#include <cstdlib>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/registry.h"
#include "platform/user_data_folder.h"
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

TEST_F(ProgramFolderTest, TheDataSubFolderIsMadeAtFirstStartAndWhenMissing) {
    const auto first = platform::EnsureProgramFolder(5);
    EXPECT_TRUE(std::filesystem::is_directory(first.folder / "Data"));
    std::filesystem::remove_all(first.folder / "Data");
    EXPECT_TRUE(platform::EnsureProgramFolder(5).problems.empty());
    EXPECT_TRUE(std::filesystem::is_directory(first.folder / "Data"));
}

TEST_F(ProgramFolderTest, AFolderThatCannotBeMadeIsNamedWithItsCause) {
    EXPECT_EQ(platform::ProgramFolderProblemText(platform::EnsureProgramFolder(5)), "");
    // A file where the program folder belongs stops every copy.
    const std::filesystem::path folder = m_home.Root() / "data" / "vantiro" / "Vantiro_v60";
    std::filesystem::remove_all(folder);
    platform::WriteFileAtomically(folder, "in the way");
    const auto setup = platform::EnsureProgramFolder(5);
    ASSERT_FALSE(setup.problems.empty());
    const std::string text = platform::ProgramFolderProblemText(setup);
    EXPECT_NE(text.find("The program folder " + setup.folder.string() + " could not be set up"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Not a directory"), std::string::npos) << text;
    EXPECT_NE(text.find("more)"), std::string::npos) << text;
}

TEST(UserFoldersTest, AnAccountWithoutDocumentsKeepsItsDataInTheDataHome) {
    testing_support::IsolatedHome home;
    std::filesystem::remove_all(home.Root() / "home" / "Documents");
    const std::filesystem::path documents = platform::DocumentsFolder();
    EXPECT_EQ(documents, home.Root() / "data" / "vantiro");
    // The whole chain below a root that does not exist yet is made.
    const std::string folder = SetUpUserDataFolder(documents, home.Root() / "nowhere", 5);
    EXPECT_EQ(folder, (documents / "Kelvary" / "Vantiro_v60").string());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(UserFoldersTest, TheHomeComesFromTheEnvironmentElseThePasswordDatabaseNeverATemporaryFolder) {
    struct Case {
        const char* environment;
        const char* passwordDatabase;
        std::filesystem::path home;
    };
    const Case cases[] = {
        {"/home/ann", "/home/pw", "/home/ann"},
        {nullptr, "/home/pw", "/home/pw"},
        {"", "/home/pw", "/home/pw"},
        {"relative", "/home/pw", "/home/pw"},
        {nullptr, nullptr, {}},
        {nullptr, "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ChooseHomeFolder(c.environment, c.passwordDatabase), c.home)
            << (c.environment ? c.environment : "(unset)");
    }

    testing_support::IsolatedHome isolated;
    ::unsetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DATA_HOME");
    const struct passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(platform::HomeFolder(), std::filesystem::path(entry->pw_dir));
    EXPECT_EQ(platform::ConfigFolder(), std::filesystem::path(entry->pw_dir) / ".config" / "vantiro");
    EXPECT_EQ(platform::DataHomeFolder(), std::filesystem::path(entry->pw_dir) / ".local" / "share");
}

}  // namespace
