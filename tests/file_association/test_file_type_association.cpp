// The shared registration: registry entries, the MIME package, the desktop entry and what is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "file_association/file_type_association.h"
#include "platform/registry.h"
#include "platform/user_folders.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using namespace file_association;
using platform::RegistryRoot;

// Binary mode keeps every byte as stored, so line ends are part of what is compared. A file that
// cannot be opened gives an empty string, which makes the comparison with the expected text fail
// instead of throwing.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The result stays an optional: a key without a value compares unequal to every string, the empty
// one included, so a missing entry cannot pass for an empty one.
std::optional<std::string> Value(const std::string& key) {
    return platform::Registry::User().GetValue(RegistryRoot::ClassesRoot, key);
}

// The class name is derived here from ".vq6", not from the extension a test may set later. A test
// that changes the extension and wants the class name to follow must set className again.
FileTypeAssociation MainProgramAssociation(const std::string& path) {
    FileTypeAssociation association;
    association.extension = ".vq6";
    association.className = ClassNameWithoutLeadingDot(".vq6");
    association.programPath = path;
    association.applicationName = "Vantiro";
    association.printCommand = true;
    return association;
}

// The two rules agree as long as the extension starts with a dot. Without one, the first keeps the
// whole text ("vq3" gives "vq3file") while the second drops a real letter ("abc" gives "bcfile").
TEST(FileTypeAssociationNames, ClassNamesOfBothCallers) {
    EXPECT_EQ(ClassNameWithoutLeadingDot(".vq6"), "vq6file");
    EXPECT_EQ(ClassNameWithoutLeadingDot("vq3"), "vq3file");
    EXPECT_EQ(ClassNameWithoutFirstCharacter(".vq6"), "vq6file");
    EXPECT_EQ(ClassNameWithoutFirstCharacter("abc"), "bcfile");
    // Empty input has no first character to drop; the bare suffix comes back.
    EXPECT_EQ(ClassNameWithoutFirstCharacter(""), "file");
}

// One leading dot is dropped and letters are lowered, so "VQ3" gives "application/x-vq3", while
// inner dots stay. An empty result means that no MIME type can be formed, as for a lone dot, a
// slash, a blank, angle brackets or bytes outside ASCII.
TEST(FileTypeAssociationNames, MimeTypesOnlyForPlainExtensions) {
    const struct {
        const char* extension;
        const char* mimeType;
    } cases[] = {
        {".vq6", "application/x-vq6"},
        {"VQ3", "application/x-vq3"},
        {".tar.gz", "application/x-tar.gz"},
        {".", ""},
        {"", ""},
        {".a/b", ""},
        {".a b", ""},
        {".<x>", ""},
        {".\xE9t\xE9", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MimeTypeForExtension(c.extension), c.mimeType) << c.extension;
}

// Two escapes are applied in turn. A '$' becomes \$ for the quotes and then \\$ for the string,
// which is four backslashes in the C++ literal. A single backslash grows to two and then four, so
// eight in the literal. A '%' is doubled because a single one starts a field code such as %f.
TEST(FileTypeAssociationNames, ExecQuotesAndEscapesThePath) {
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/vantiro", "\"/usr/bin/vantiro\" %f"},
        {"/opt/lab tools/vantiro", "\"/opt/lab tools/vantiro\" %f"},
        // '"', '`' and '$' get a backslash inside the quotes, '\' two more for the string escape.
        {"/opt/a\"b`c$d/v", "\"/opt/a\\\\\"b\\\\`c\\\\$d/v\" %f"},
        {"/opt/back\\slash/v", "\"/opt/back\\\\\\\\slash/v\" %f"},
        {"/opt/100%/v", "\"/opt/100%%/v\" %f"},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopExecValue(c.path), c.exec) << c.path;
}

TEST(FileTypeAssociation, MainProgramRegistrationWritesFourKeysAndTheDesktopFiles) {
    // Must stand before the first registration, so that the registry file and the data folder used
    // below belong to this test alone.
    testing_support::IsolatedHome home;
    const AssociationResult result = RegisterFileTypeAssociation(MainProgramAssociation("/opt/lab tools/vantiro"));
    EXPECT_TRUE(result.registryWritten);
    EXPECT_TRUE(result.mimeTypeWritten);
    EXPECT_TRUE(result.desktopEntryWritten);
    EXPECT_EQ(Value(".vq6"), "vq6file");
    // The icon value is the bare path. The commands below put it in quotes, since the blank in
    // "lab tools" would otherwise split it into two arguments.
    EXPECT_EQ(Value("vq6file\\DefaultIcon"), "/opt/lab tools/vantiro");
    EXPECT_EQ(Value("vq6file\\shell\\open\\command"), "\"/opt/lab tools/vantiro\" \"%1\"");
    // Present because the association sets printCommand.
    EXPECT_EQ(Value("vq6file\\shell\\print\\command"), "\"/opt/lab tools/vantiro\" /p \"%1\"");

    const fs::path dataHome = platform::DataHomeFolder();
    EXPECT_EQ(ReadText(dataHome / "mime/packages/vantiro-x-vq6.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-vq6\">\n"
              "    <comment>Vantiro data file</comment>\n"
              "    <glob pattern=\"*.vq6\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
    // The whole text is compared, so a changed order of lines fails too. The file is named after
    // the class, and its Exec line takes the file as %f where the registry command has "%1".
    EXPECT_EQ(ReadText(dataHome / "applications/vantiro-vq6file.desktop"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Vantiro\n"
              "Exec=\"/opt/lab tools/vantiro\" %f\n"
              "MimeType=application/x-vq6;\n"
              "NoDisplay=true\n"
              "Terminal=false\n");
    // The MIME database is rebuilt where its program is installed.
    if (!platform::RunAndCapture({"sh", "-c", "command -v update-mime-database"}).empty()) {
        // Only the update program makes this file from the package above, so its presence shows
        // that the program was run on the right folder.
        EXPECT_TRUE(fs::exists(dataHome / "mime/application/x-vq6.xml"));
    }
}

TEST(FileTypeAssociation, ASecondProgramReplacesTheFirst) {
    testing_support::IsolatedHome home;
    RegisterFileTypeAssociation(MainProgramAssociation("/old/vantiro"));
    RegisterFileTypeAssociation(MainProgramAssociation("/new/vantiro"));
    EXPECT_EQ(Value("vq6file\\shell\\open\\command"), "\"/new/vantiro\" \"%1\"");
    const std::string desktop = ReadText(platform::DataHomeFolder() / "applications/vantiro-vq6file.desktop");
    EXPECT_NE(desktop.find("Exec=\"/new/vantiro\" %f"), std::string::npos);
    // Finding the new path is not enough: an entry with a second Exec line appended would pass
    // that check as well.
    EXPECT_EQ(desktop.find("/old/"), std::string::npos);
}

TEST(FileTypeAssociation, UnsafeExtensionsAndPathsRegisterNothing) {
    testing_support::IsolatedHome home;
    const char* extensions[] = {"", "\\", "\\.vq6", ".v\nq6"};
    for (const char* extension : extensions) {
        // Only the extension is spoiled; class name and path stay valid, so the refusal must come
        // from the extension.
        FileTypeAssociation association = MainProgramAssociation("/usr/bin/vantiro");
        association.extension = extension;
        const AssociationResult result = RegisterFileTypeAssociation(association);
        EXPECT_FALSE(result.registryWritten) << extension;
        EXPECT_FALSE(result.problems.empty()) << extension;
    }
    // Written unchecked into a text file, the part after the line break would stand on a line of
    // its own and look like another key.
    FileTypeAssociation association = MainProgramAssociation("/usr/bin/vantiro\n[HKEY_CLASSES_ROOT\\x]");
    EXPECT_FALSE(RegisterFileTypeAssociation(association).registryWritten);
    // A program path that is not UTF-8 cannot go into a desktop entry.
    const AssociationResult latin1 = RegisterFileTypeAssociation(MainProgramAssociation("/opt/caf\xe9/vantiro"));
    EXPECT_FALSE(latin1.registryWritten);
    // One problem, not one for each output: the path is refused once, before the separate steps
    // begin.
    ASSERT_EQ(latin1.problems.size(), 1u);
    EXPECT_NE(latin1.problems[0].find("is not UTF-8 text; nothing is registered"), std::string::npos)
        << latin1.problems[0];
    // After six refused registrations not even an empty registry file exists, so the checks come
    // before the first write.
    EXPECT_FALSE(fs::exists(platform::Registry::User().File()));
    EXPECT_FALSE(fs::exists(platform::DataHomeFolder() / "applications"));
}

TEST(FileTypeAssociation, AnExtensionWithoutAFilePatternGetsRegistryEntriesOnly) {
    testing_support::IsolatedHome home;
    FileTypeAssociation association = MainProgramAssociation("/usr/bin/vantiro");
    association.extension = ".a b";
    // Set again to match the new extension. The blank is acceptable in a key and a class name but
    // not in a MIME type, and without a MIME type neither desktop file is written.
    association.className = ClassNameWithoutLeadingDot(association.extension);
    const AssociationResult result = RegisterFileTypeAssociation(association);
    EXPECT_TRUE(result.registryWritten);
    EXPECT_FALSE(result.mimeTypeWritten);
    EXPECT_FALSE(result.desktopEntryWritten);
    EXPECT_EQ(Value(".a b"), "a bfile");
    EXPECT_FALSE(fs::exists(platform::DataHomeFolder() / "applications"));
}

TEST(FileTypeAssociation, AnUnwritableDataFolderStillLeavesTheRegistryEntries) {
    testing_support::IsolatedHome home;
    // A data folder below a regular file cannot be made, even by root.
    const fs::path blocker = home.Root() / "blocker";
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // registration runs.
    std::ofstream(blocker) << "x";
    ::setenv("XDG_DATA_HOME", (blocker / "data").c_str(), 1);
    const AssociationResult result = RegisterFileTypeAssociation(MainProgramAssociation("/usr/bin/vantiro"));
    // Each output reports its own success, and the failure of the desktop files does not take back
    // the registry entries.
    EXPECT_TRUE(result.registryWritten);
    EXPECT_FALSE(result.mimeTypeWritten);
    EXPECT_FALSE(result.desktopEntryWritten);
    EXPECT_EQ(Value(".vq6"), "vq6file");
}

}  // namespace
