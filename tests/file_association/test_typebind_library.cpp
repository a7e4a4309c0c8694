// libtypebind.so loaded with dlopen: its exports and what reg writes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/registry.h"
#include "platform/user_folders.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using platform::RegistryRoot;
using RegFunction = void (*)(char* const, char* const);

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The home is a member, so it is set up before SetUp loads the library and is removed only after
// TearDown has closed it.
class TypebindLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves every function at load time, so a missing one fails here and not in
        // the middle of a test. RTLD_LOCAL keeps the library's symbols from serving later loads.
        m_handle = ::dlopen(TYPEBIND_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_handle, nullptr) << ::dlerror();
    }
    void TearDown() override {
        // TearDown also runs after the assertion in SetUp has failed, and then there is no handle
        // to close.
        if (m_handle) ::dlclose(m_handle);
    }
    RegFunction Lookup(const char* name) { return reinterpret_cast<RegFunction>(::dlsym(m_handle, name)); }
    // Reads with the test's own registry code, not the library's, so a value seen here has really
    // reached the shared file.
    std::optional<std::string> Value(const std::string& key) {
        return platform::Registry::User().GetValue(RegistryRoot::ClassesRoot, key);
    }

    testing_support::IsolatedHome m_home;
    void* m_handle = nullptr;
};

// Taking the strings by value gives reg writable, null-terminated buffers, as its char* parameters
// ask, even when the caller passes literals.
void Call(RegFunction reg, std::string extension, std::string path) { reg(extension.data(), path.data()); }

TEST_F(TypebindLibrary, ExportsRegUnderItsCxxNameAndThePlainNameOnly) {
    // The C++ name of reg(char*, char*): "Pc" is the first pointer and "S_" repeats that type.
    EXPECT_NE(Lookup("_Z3regPcS_"), nullptr);
    EXPECT_NE(Lookup("reg"), nullptr);
    // Everything else stays inside the library.
    EXPECT_EQ(Lookup("_ZN8platform8Registry4UserEv"), nullptr);
    EXPECT_EQ(Lookup("_ZN16file_association27RegisterFileTypeAssociationERKNS_19FileTypeAssociationE"), nullptr);
}

TEST_F(TypebindLibrary, OneAndTwoCallsLeaveTheSameEntriesAndFiles) {
    RegFunction reg = Lookup("_Z3regPcS_");
    ASSERT_NE(reg, nullptr);
    const std::string program = "/opt/lab tools/vantiro";
    const fs::path dataHome = platform::DataHomeFolder();
    const fs::path mimeFile = dataHome / "mime/packages/vantiro-x-vq6.xml";
    const fs::path desktopFile = dataHome / "applications/vantiro-vq6file.desktop";

    Call(reg, ".vq6", program);
    // Snapshots of all three files after one call; the second call is compared with them byte for
    // byte, so a duplicated key or line would show.
    const std::string registryAfterOne = ReadText(platform::Registry::User().File());
    const std::string mimeAfterOne = ReadText(mimeFile);
    const std::string desktopAfterOne = ReadText(desktopFile);
    EXPECT_EQ(Value(".vq6"), "vq6file");
    // A path with blanks is stored as it is for the icon and quoted in the open command.
    EXPECT_EQ(Value("vq6file\\DefaultIcon"), program);
    EXPECT_EQ(Value("vq6file\\shell\\open\\command"), "\"/opt/lab tools/vantiro\" \"%1\"");
    // The print verb belongs to the main program's own registration.
    EXPECT_FALSE(platform::Registry::User().KeyExists(RegistryRoot::ClassesRoot, "vq6file\\shell\\print"));
    EXPECT_NE(mimeAfterOne.find("<mime-type type=\"application/x-vq6\">"), std::string::npos);
    EXPECT_NE(mimeAfterOne.find("<glob pattern=\"*.vq6\"/>"), std::string::npos);
    // The line breaks at both ends make this match a whole line, not a part of a longer one.
    EXPECT_NE(desktopAfterOne.find("\nExec=\"/opt/lab tools/vantiro\" %f\n"), std::string::npos);
    EXPECT_NE(desktopAfterOne.find("\nMimeType=application/x-vq6;\n"), std::string::npos);

    Call(reg, ".vq6", program);
    EXPECT_EQ(ReadText(platform::Registry::User().File()), registryAfterOne);
    EXPECT_EQ(ReadText(mimeFile), mimeAfterOne);
    EXPECT_EQ(ReadText(desktopFile), desktopAfterOne);
}

// Only the class name is shortened, to "bcfile". The extension's own key and the MIME package keep
// the full "abc", while the desktop entry follows the class name.
TEST_F(TypebindLibrary, AnExtensionWithoutADotLosesItsFirstLetter) {
    RegFunction reg = Lookup("reg");
    ASSERT_NE(reg, nullptr);
    Call(reg, "abc", "/usr/bin/lab");
    EXPECT_EQ(Value("abc"), "bcfile");
    EXPECT_EQ(Value("bcfile\\DefaultIcon"), "/usr/bin/lab");
    EXPECT_EQ(Value("bcfile\\shell\\open\\command"), "\"/usr/bin/lab\" \"%1\"");
    EXPECT_TRUE(fs::exists(platform::DataHomeFolder() / "mime/packages/vantiro-x-abc.xml"));
    EXPECT_TRUE(fs::exists(platform::DataHomeFolder() / "applications/vantiro-bcfile.desktop"));
}

TEST_F(TypebindLibrary, NullArgumentsRegisterNothing) {
    RegFunction reg = Lookup("reg");
    ASSERT_NE(reg, nullptr);
    std::string extension = ".vq6";
    // One null at a time, each with a valid partner, so that both parameters are tested on their
    // own.
    reg(extension.data(), nullptr);
    reg(nullptr, extension.data());
    // Neither call got as far as creating the registry file.
    EXPECT_FALSE(fs::exists(platform::Registry::User().File()));
}

// reg returns nothing, so the message on the error stream is how the caller learns of the refusal.
TEST_F(TypebindLibrary, AProgramPathThatIsNotUtf8IsRefusedWithAMessage) {
    RegFunction reg = Lookup("_Z3regPcS_");
    ASSERT_NE(reg, nullptr);
    ::testing::internal::CaptureStderr();
    Call(reg, ".vq6", "/opt/caf\xe9/vantiro");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("reg: the program path /opt/caf\xe9/vantiro is not UTF-8 text"), std::string::npos) << said;
    EXPECT_FALSE(Value(".vq6"));
    EXPECT_FALSE(fs::exists(platform::DataHomeFolder() / "applications/vantiro-vq6file.desktop"));
}

}  // namespace
