// The per-user program folder: seeded from the shipped data once, recorded in the registry store.
#include <cstdlib>
#include <gtest/gtest.h>
#include <climits>
#include <grp.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/registry.h"
#include "platform/user_data_folder.h"
#include "platform/user_folders.h"
#include "support/temp_folder.h"

namespace {

using platform::RegistryRoot;

// Gives each test its own home and a small set of shipped data, one file at the top and one in a
// sub-folder, so that the copying of nested folders is covered too. The tests call
// EnsureProgramFolder against these, once per simulated program start.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_shipped.Write("jw.ini", "[ON_RUN]\n");
        m_shipped.Write("kpx50/sensors.txt", "VR\t1\t0\t0\t0\n");
        ::setenv("VANTIRO_DATA_DIR", m_shipped.Path().c_str(), 1);
    }
    // The variable belongs to the whole process, so it is removed again before later tests run.
    void TearDown() override { ::unsetenv("VANTIRO_DATA_DIR"); }

    testing_support::IsolatedHome m_home;
    testing_support::TempFolder m_shipped;
};

TEST_F(ProgramFolderTest, FirstStartCopiesTheShippedFilesAndRecordsTheFolder) {
    const platform::ProgramFolderSetup setup = platform::EnsureProgramFolder(5);
    EXPECT_TRUE(setup.problems.empty());
    // The empty last part gives the expected path a separator at its end. Path comparison counts
    // that as an extra element, so the folder has to be returned, and recorded in the registry, in
    // the form ending with a slash.
    EXPECT_EQ(setup.folder, m_home.Root() / "data" / "vantiro" / "Vantiro_v60" / "");
    // Only copied files are counted here: jw.ini and kpx50/sensors.txt.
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
    // This folder has to exist during the second start, since a stored folder that is gone would
    // be replaced. The object therefore lives to the end of the test.
    testing_support::TempFolder elsewhere;
    platform::Registry::User().SetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir2.2", "", elsewhere.Path().string());

    const auto second = platform::EnsureProgramFolder(5);
    // Of the two shipped files only the deleted one is copied again. It is listed by its path
    // relative to the program folder, and the edited jw.ini is not touched.
    EXPECT_EQ(second.seeded, std::vector<std::string>{"kpx50/sensors.txt"});
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(first.folder / "jw.ini", bytes));
    EXPECT_EQ(bytes, "[ON_RUN]\nmine\n");
    EXPECT_EQ(platform::Registry::User().GetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir2.2"), elsewhere.Path().string());
    EXPECT_EQ(second.replacedFolder, "");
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
    // A shell would end the command at the semicolon and run what stands in the brackets. Passed
    // as one argument, the text comes back unchanged, with echo's newline at its end.
    EXPECT_EQ(platform::RunAndCapture({"echo", "a;b $(x)"}), "a;b $(x)\n");
    // A program that cannot be started and one that exits with an error without printing both give
    // an empty string, so callers cannot tell the two apart by the result.
    EXPECT_EQ(platform::RunAndCapture({"/nonexistent/program"}), "");
    EXPECT_EQ(platform::RunAndCapture({"false"}), "");
}

long MinorFaults() {
    // Counts only the calling thread's page faults that needed no disk access, so work on other
    // threads does not disturb the measurement.
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// The Documents lookup runs a program while the window's back buffer is in memory: afterwards the caller's
// pages take writes at once. A fork made each of them copy-on-write, and the next repaint paid a fault per
// page.
TEST(UserFoldersTest, RunningAProgramLeavesTheCallersMemoryWritableWithoutFaults) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    // 1024 pages, which is 4 MB where a page has 4096 bytes.
    const size_t bytes = 1024 * page;
    void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    // Small pages, so that each one written counts.
    ::madvise(mapped, bytes, MADV_NOHUGEPAGE);
    // Volatile keeps the compiler from dropping the writes, whose values are never read.
    auto* memory = static_cast<volatile unsigned char*>(mapped);
    // The first write to each page makes the kernel supply it, which costs a fault. Doing that now
    // leaves the second round to show only faults caused by running the program.
    for (size_t i = 0; i < bytes; i += page) memory[i] = 1;

    ASSERT_EQ(platform::RunAndCapture({"echo", "ok"}), "ok\n");
    const long before = MinorFaults();
    for (size_t i = 0; i < bytes; i += page) memory[i] = 2;
    const long faults = MinorFaults() - before;
    ::munmap(mapped, bytes);
    // Pages turned copy-on-write would cost about one fault each, so around 1024. The limit of 64
    // leaves room for a few unrelated faults.
    EXPECT_LT(faults, 64) << "of " << bytes / page << " pages written";
}

TEST_F(ProgramFolderTest, TheDataSubFolderIsMadeAtFirstStartAndWhenMissing) {
    const auto first = platform::EnsureProgramFolder(5);
    // Data is not among the shipped files of the fixture, so it is made by the setup itself and
    // not by the copying. A later start makes it again if the user has deleted it.
    EXPECT_TRUE(std::filesystem::is_directory(first.folder / "Data"));
    std::filesystem::remove_all(first.folder / "Data");
    EXPECT_TRUE(platform::EnsureProgramFolder(5).problems.empty());
    EXPECT_TRUE(std::filesystem::is_directory(first.folder / "Data"));
}

TEST_F(ProgramFolderTest, AFolderThatCannotBeMadeIsNamedWithItsCause) {
    // The first start succeeds, which shows that a setup without problems gives an empty text, and
    // creates the parent folders that the blocking file needs.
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
    // The system's own wording for a path that leads through a plain file.
    EXPECT_NE(text.find("Not a directory"), std::string::npos) << text;
    // The text ends with a count of further problems when there are several, as here, where one
    // file in the way makes more than one step fail.
    EXPECT_NE(text.find("more)"), std::string::npos) << text;
}

TEST(UserFoldersTest, AnAccountWithoutDocumentsKeepsItsDataInTheDataHome) {
    testing_support::IsolatedHome home;
    std::filesystem::remove_all(home.Root() / "home" / "Documents");
    // With ~/Documents gone, the lookup falls back to the program's folder in the data home. The
    // program folder passed below does not exist either, so no starter is found and only the
    // folder chain is made.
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
    // The environment counts only when it holds an absolute path: unset, empty and relative values
    // all fall through to the password database. When that has nothing either, the result is an
    // empty path, which a caller has to expect.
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
    // With the variables gone, the expected paths come from the account that really runs the test,
    // so an account without a password entry fails here.
    const struct passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(platform::HomeFolder(), std::filesystem::path(entry->pw_dir));
    // These are the defaults of the XDG base directory rules. ConfigFolder already includes the
    // program's own folder name, whereas DataHomeFolder is the bare root.
    EXPECT_EQ(platform::ConfigFolder(), std::filesystem::path(entry->pw_dir) / ".config" / "vantiro");
    EXPECT_EQ(platform::DataHomeFolder(), std::filesystem::path(entry->pw_dir) / ".local" / "share");
}

// A program folder that cannot be examined in part never stops the start: each fault names its folder
// and what could not be done, and everything else is still copied.
TEST_F(ProgramFolderTest, AFolderThatCannotBeExaminedIsReportedAndTheRestIsCopied) {
    const std::filesystem::path folder = m_home.Root() / "data" / "vantiro" / "Vantiro_v60";
    // The program folder is made in advance so that the link can be waiting in it before the first
    // start.
    std::filesystem::create_directories(folder);
    // A link to itself where a shipped sub-folder goes.
    std::filesystem::create_symlink("kpx50", folder / "kpx50");
    platform::ProgramFolderSetup setup;
    ASSERT_NO_THROW(setup = platform::EnsureProgramFolder(5));
    // The link's target is its own name, so following it never ends and the system gives up with
    // an error. The file next to it is still copied.
    EXPECT_EQ(setup.seeded, std::vector<std::string>{"jw.ini"});
    const std::string text = platform::ProgramFolderProblemText(setup);
    EXPECT_NE(text.find((folder / "kpx50").string() + ": cannot make the folder: Too many levels of symbolic links"),
              std::string::npos)
        << text;
    // The shipped file inside the sub-folder adds no second problem: the folder's fault is
    // reported once for everything below it.
    EXPECT_EQ(text.find("more)"), std::string::npos) << text;
}

TEST_F(ProgramFolderTest, ADataHomeLongerThanAPathMayBeIsReportedNotThrown) {
    // Each added part has 25 characters, well within the limit for a single name, so it is the
    // total length beyond PATH_MAX that the system refuses.
    std::string longer = (m_home.Root() / "data").string();
    while (longer.size() <= PATH_MAX) longer += "/folder-of-a-network-home";
    ::setenv("XDG_DATA_HOME", longer.c_str(), 1);
    platform::ProgramFolderSetup setup;
    ASSERT_NO_THROW(setup = platform::EnsureProgramFolder(5));
    ASSERT_FALSE(setup.problems.empty());
    EXPECT_NE(setup.problems.front().find("cannot make the folder: File name too long"), std::string::npos)
        << setup.problems.front();
    EXPECT_TRUE(setup.seeded.empty());
}

// As a user other than root, a sub-folder without search permission. Root passes every permission
// check, so the test runs in a child that gives up root, where it can.
TEST_F(ProgramFolderTest, ASubFolderWithoutSearchPermissionIsReportedOnce) {
    const std::filesystem::path folder = m_home.Root() / "data" / "vantiro" / "Vantiro_v60";
    ASSERT_TRUE(platform::EnsureProgramFolder(5).problems.empty());
    // With this file missing, the next start has something to copy into the sub-folder.
    std::filesystem::remove(folder / "kpx50" / "sensors.txt");
    // The child is a separate process, so what it finds reaches the test only through this pipe
    // and its exit status. It leaves through _exit at every point, so the fixture's destructors
    // and the test runner do not run a second time in it.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        if (::geteuid() == 0) {
            const uid_t nobody = 65534;
            // Both trees are handed over while the child is still root, otherwise the new user
            // could neither write to the home nor change modes in it. The iterator does not visit
            // its starting folder, hence the separate chown, and lchown changes a link itself and
            // not its target.
            for (const std::filesystem::path& top : {m_home.Root(), m_shipped.Path()}) {
                if (::chown(top.c_str(), nobody, nobody) != 0) ::_exit(77);
                for (const auto& entry : std::filesystem::recursive_directory_iterator(top))
                    if (::lchown(entry.path().c_str(), nobody, nobody) != 0) ::_exit(77);
            }
            // The order matters: dropping the groups needs root, so setuid comes last. Status 77
            // means that root could not be given up, which the parent turns into a skip.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(77);
        }
        // Taken away after the change of user, as the owner. Mode 0 also removes the search
        // permission, so names inside the folder can no longer be looked up.
        if (::chmod((folder / "kpx50").c_str(), 0) != 0) ::_exit(78);
        const std::string text = platform::ProgramFolderProblemText(platform::EnsureProgramFolder(5));
        if (::write(pipeFds[1], text.data(), text.size()) < 0) ::_exit(79);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[512];
    // Reads until the end of the pipe, which comes only because the parent has closed its own
    // writing end. Reading before waiting for the child also means that a long text cannot block
    // it on a full pipe.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Restored before any check that may leave the test, so that the temporary folder can be
    // cleared away.
    std::filesystem::permissions(folder / "kpx50", std::filesystem::perms::owner_all);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot give up root here";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(text.find((folder / "kpx50").string() + ": cannot look into the folder: Permission denied"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("more)"), std::string::npos) << text;
}

// A store copied from another account names a folder that is not there: the folder this start made
// takes its place in both keys, and the user is told which.
TEST_F(ProgramFolderTest, AStoredFolderThatIsGoneIsReplacedByTheOneMadeAndRecorded) {
    for (const char* key : {"NRQ\\Dir6.0", "NRQ\\Dir2.2"})
        platform::Registry::User().SetValue(RegistryRoot::ClassesRoot, key, "", "/home/someone-else/Vantiro_v60/");
    // Both keys name a folder that does not exist, unlike the earlier test where a key pointed to
    // a real one and was kept.
    const auto setup = platform::EnsureProgramFolder(5);
    EXPECT_TRUE(setup.problems.empty());
    // The old value is reported exactly as it was stored, with its slash at the end.
    EXPECT_EQ(setup.replacedFolder, "/home/someone-else/Vantiro_v60/");
    for (const char* key : {"NRQ\\Dir6.0", "NRQ\\Dir2.2"})
        EXPECT_EQ(platform::Registry::User().GetValue(RegistryRoot::ClassesRoot, key), setup.folder.string()) << key;
    EXPECT_EQ(platform::ProgramFolderReplacedText(setup),
              "The settings named the program folder /home/someone-else/Vantiro_v60/, which does not exist.\n"
              "Vantiro now uses " +
                  setup.folder.string() + " and has recorded it.");
    // Told once: the next start finds the store right.
    EXPECT_EQ(platform::EnsureProgramFolder(5).replacedFolder, "");
}

// When this start could not make its own folder either, the stored one stays (and box 014 names it).
TEST_F(ProgramFolderTest, AStoredFolderIsKeptWhenNoneCouldBeMade) {
    platform::Registry::User().SetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0", "", "/gone/");
    // The file takes the place of the program folder's parent, so no folder can be made below it.
    platform::WriteFileAtomically(m_home.Root() / "data" / "vantiro", "in the way");
    const auto setup = platform::EnsureProgramFolder(5);
    EXPECT_FALSE(setup.problems.empty());
    EXPECT_EQ(setup.replacedFolder, "");
    // A replacement is recorded only when there is a folder to record, so the old value survives
    // this failed start and replacedFolder stays empty.
    EXPECT_EQ(platform::Registry::User().GetValue(RegistryRoot::ClassesRoot, "NRQ\\Dir6.0"), "/gone/");
}

}  // namespace
