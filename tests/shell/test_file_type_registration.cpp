// The data-file type's four registry entries for the running program.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "shell/app/file_type_registration.h"
#include "support/temp_folder.h"

namespace {

using platform::RegistryRoot;

// Registers the data-file type inside an isolated home and reads the four entries back through the
// user registry. The program path contains a space, so the two commands must quote it, while the
// icon entry holds it bare.
TEST(FileTypeRegistrationTest, TheFourEntriesWithTheProgramPathQuoted) {
    testing_support::IsolatedHome home;
    RegisterFileType(DataFileExtension(5), "/opt/my programs/vantiro");
    const auto registry = platform::Registry::User();
    struct Entry {
        const char* key;
        const char* value;
    };
    const Entry entries[] = {
        {".vq6", "vq6file"},
        {"vq6file\\DefaultIcon", "/opt/my programs/vantiro"},
        {"vq6file\\shell\\open\\command", "\"/opt/my programs/vantiro\" \"%1\""},
        {"vq6file\\shell\\print\\command", "\"/opt/my programs/vantiro\" /p \"%1\""},
    };
    for (const Entry& e : entries) EXPECT_EQ(registry.GetValue(RegistryRoot::ClassesRoot, e.key), e.value) << e.key;
    // The digit is not simply the argument: 3 gives .vq3, yet 5 gave .vq6 above.
    EXPECT_EQ(DataFileExtension(3), ".vq3");
}

}  // namespace
