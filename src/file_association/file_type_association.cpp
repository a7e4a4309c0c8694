// Registering a data-file extension for a program: the registry store and the desktop's MIME type and entry.
#include "file_association/file_type_association.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/registry.h"
#include "platform/text_encoding.h"
#include "platform/user_folders.h"

namespace file_association {
namespace fs = std::filesystem;
namespace {

// The bytes are taken as unsigned, so those of multi-byte UTF-8 characters, 0x80 and up, are not
// mistaken for control characters.
bool HasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

// Works in one pass over the input, so the ampersands it adds are not escaped again.
std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Backslashes are the one escape of a desktop entry's string values.
std::string DesktopStringEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// A path that ends in a slash has no file name; the whole path then serves as the name.
std::string ApplicationName(const FileTypeAssociation& association) {
    if (!association.applicationName.empty()) return association.applicationName;
    std::string name = fs::path(association.programPath).filename().string();
    return name.empty() ? association.programPath : name;
}

// Writes the file only when its contents differ; *changed says whether it did.
bool WriteWhenChanged(const fs::path& file, const std::string& contents, bool& changed,
                      std::vector<std::string>& problems) {
    changed = false;
    std::string existing;
    // Equal contents count as success with changed left false, which lets the caller skip
    // rebuilding the desktop's databases.
    if (platform::ReadWholeFile(file, existing) && existing == contents) return true;
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, the write below fails and
    // reports it.
    fs::create_directories(file.parent_path(), ec);
    std::string error;
    if (!platform::WriteFileAtomically(file, contents, &error)) {
        problems.push_back(error);
        return false;
    }
    changed = true;
    return true;
}

// The type and the pattern go in unescaped. That relies on MimeTypeForExtension having accepted
// the extension, which leaves only letters, digits and ". _ + -". The comment holds a free program
// name and is escaped.
std::string MimePackageXml(const std::string& mimeType, const std::string& pattern, const std::string& comment) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           mimeType +
           "\">\n"
           "    <comment>" +
           XmlEscaped(comment) +
           "</comment>\n"
           "    <glob pattern=\"" +
           pattern +
           "\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

// NoDisplay keeps the entry out of the application menus while the program can still be offered
// for the file type.
std::string DesktopEntryText(const FileTypeAssociation& association, const std::string& mimeType) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           DesktopStringEscaped(ApplicationName(association)) +
           "\n"
           "Exec=" +
           DesktopExecValue(association.programPath) +
           "\n"
           "MimeType=" +
           mimeType +
           ";\n"
           "NoDisplay=true\n"
           "Terminal=false\n";
}

// Takes off one dot at most: "..a" becomes ".a".
std::string WithoutLeadingDot(const std::string& extension) {
    return !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
}

}  // namespace

std::string ClassNameWithoutLeadingDot(const std::string& extension) { return WithoutLeadingDot(extension) + "file"; }

std::string ClassNameWithoutFirstCharacter(const std::string& extension) {
    // substr(1) throws on an empty string, hence the test. ".vq6" gives "vq6file" but "vq6" gives
    // "q6file", where ClassNameWithoutLeadingDot gives "vq6file" for both.
    return (extension.empty() ? std::string() : extension.substr(1)) + "file";
}

std::string MimeTypeForExtension(const std::string& extension) {
    std::string body = WithoutLeadingDot(extension);
    if (body.empty()) return {};
    for (char& c : body) {
        // isalnum and tolower are undefined for negative char values, so the byte is made unsigned
        // first. The limit of 0x80 keeps out letters that only some locales know.
        const unsigned char u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) && u < 0x80) && c != '.' && c != '_' && c != '+' && c != '-') return {};
        // Only the MIME type is lowered; the file pattern in RegisterFileTypeAssociation keeps the
        // extension's own case.
        c = static_cast<char>(std::tolower(u));
    }
    return "application/x-" + body;
}

std::string OpenCommand(const std::string& programPath) { return "\"" + programPath + "\" \"%1\""; }

std::string PrintCommand(const std::string& programPath) { return "\"" + programPath + "\" /p \"%1\""; }

std::string DesktopExecValue(const std::string& programPath) {
    // Quoting rules of the Exec key: inside double quotes, '"', '`', '$' and '\' take a backslash;
    // a percent sign is doubled so it is not read as a field code. The string-value escape of the
    // backslashes comes on top.
    std::string quoted = "\"";
    for (char c : programPath) {
        // The path /opt/a$b becomes "/opt/a\$b" here, and DesktopStringEscaped then doubles the
        // backslash to "/opt/a\\$b". Both layers are needed because a reader undoes the string
        // escape before the quoting.
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += "\"";
    // The field code is added last and outside the quotes; inside the loop its percent sign would
    // have been doubled.
    return DesktopStringEscaped(quoted) + " %f";
}

std::string MimePackageFileName(const std::string& mimeType) {
    const size_t slash = mimeType.find('/');
    return "vantiro-" + (slash == std::string::npos ? mimeType : mimeType.substr(slash + 1)) + ".xml";
}

std::string DesktopEntryFileName(const std::string& className) { return "vantiro-" + className + ".desktop"; }

// Checks the whole request before writing anything, then does the registry, the MIME type and the
// desktop entry in that order. A failed write is noted in problems and does not stop the later
// steps, so the three flags of the result can differ.
AssociationResult RegisterFileTypeAssociation(const FileTypeAssociation& association) {
    AssociationResult result;
    const std::string& extension = association.extension;
    // A desktop entry is UTF-8 text: a path of other bytes could be neither written nor run from it.
    if (!platform::IsUtf8(association.programPath)) {
        result.problems.push_back("the program path " + association.programPath +
                                  " is not UTF-8 text; nothing is registered for the extension \"" + extension + "\"");
        return result;
    }
    // A backslash would make nested keys, or with nothing else the root itself.
    if (extension.empty() || extension.find('\\') != std::string::npos || HasControlCharacter(extension) ||
        HasControlCharacter(association.programPath) || association.className.empty() ||
        association.className.find('\\') != std::string::npos || HasControlCharacter(association.className)) {
        result.problems.push_back("nothing registered for the extension \"" + extension + "\"");
        return result;
    }

    using platform::RegistryRoot;
    platform::Registry registry = platform::Registry::User();
    const std::string& className = association.className;
    const std::string& path = association.programPath;
    bool written = registry.SetValue(RegistryRoot::ClassesRoot, extension, "", className);
    // The call stands before "&& written" so that each value is still attempted after an earlier
    // one failed. The other way round, the first failure would skip the rest.
    written = registry.SetValue(RegistryRoot::ClassesRoot, className + "\\DefaultIcon", "", path) && written;
    written =
        registry.SetValue(RegistryRoot::ClassesRoot, className + "\\shell\\open\\command", "", OpenCommand(path)) &&
        written;
    if (association.printCommand) {
        written = registry.SetValue(RegistryRoot::ClassesRoot, className + "\\shell\\print\\command", "",
                                    PrintCommand(path)) &&
                  written;
    }
    result.registryWritten = written;
    if (!written) result.problems.push_back("registry store " + registry.File().string());

    const std::string mimeType = MimeTypeForExtension(extension);
    // An extension such as ".a b" passes the checks above but cannot name a MIME type. The
    // registry values written so far stay, and no desktop entry is made, as it would have no type
    // to list.
    if (mimeType.empty()) {
        result.problems.push_back("no MIME type for the extension \"" + extension + "\"");
        return result;
    }
    const fs::path dataHome = platform::DataHomeFolder();
    const fs::path mimeFolder = dataHome / "mime";
    const std::string pattern = "*." + WithoutLeadingDot(extension);
    bool mimeChanged = false;
    result.mimeTypeWritten = WriteWhenChanged(
        mimeFolder / "packages" / MimePackageFileName(mimeType),
        MimePackageXml(mimeType, pattern, ApplicationName(association) + " data file"), mimeChanged, result.problems);
    // The desktop reads the compiled database, not the package files; rebuild it when our type is
    // new or changed. Without the program there is nothing to rebuild.
    std::error_code ec;
    // For ".vq6" the file looked for is mime/application/x-vq6.xml, which update-mime-database
    // generates. Testing for it repeats the rebuild when an earlier one did not take place, even
    // though the package file is unchanged.
    if (result.mimeTypeWritten && (mimeChanged || !fs::exists(mimeFolder / (mimeType + ".xml"), ec))) {
        platform::RunAndCapture({"update-mime-database", mimeFolder.string()});
    }

    const fs::path applications = dataHome / "applications";
    bool desktopChanged = false;
    // The entry is written even when the MIME package could not be, as it needs only the type's
    // name.
    result.desktopEntryWritten =
        WriteWhenChanged(applications / DesktopEntryFileName(className), DesktopEntryText(association, mimeType),
                         desktopChanged, result.problems);
    // Runs after the write, since the tool builds its cache from the entries it finds in the
    // folder.
    if (desktopChanged) platform::RunAndCapture({"update-desktop-database", applications.string()});
    return result;
}

}  // namespace file_association
