// Registering a data-file extension for a program: the registry store and the desktop's MIME type and entry.
#pragma once

#include <string>
#include <vector>

namespace file_association {

// What to register: the registry key of the extension, its class key and the program that opens it.
struct FileTypeAssociation {
    std::string extension;        // as the registry key, normally with its leading dot (".vq6")
    std::string className;        // the class key the extension points at ("vq6file")
    std::string programPath;      // the program that opens the files
    std::string applicationName;  // the desktop entry's name; empty gives the program's file name
    bool printCommand = false;    // also the "/p" print verb (only the main program understands it)
};

struct AssociationResult {
    bool registryWritten = false;
    bool mimeTypeWritten = false;  // the MIME package file is in place (written now or already equal)
    bool desktopEntryWritten = false;
    std::vector<std::string> problems;  // what could not be done, for a log; callers may ignore them
};

// The main program's class name: the extension without its leading dot, followed by "file".
std::string ClassNameWithoutLeadingDot(const std::string& extension);
// The exported registration's class name: the extension without its first character, whatever it
// is, followed by "file" ("abc" gives "bcfile"); callers outside the program may rely on that.
std::string ClassNameWithoutFirstCharacter(const std::string& extension);

// "application/x-vq6" for ".vq6" (and for "vq6"); empty when the extension cannot name a MIME type
// or a file pattern (empty, or holding characters other than letters, digits, '.', '_', '+', '-').
std::string MimeTypeForExtension(const std::string& extension);

// The open command of the registry: the program path quoted, a blank and "%1" quoted.
std::string OpenCommand(const std::string& programPath);
// The print command: the program path quoted, " /p " and "%1" quoted.
std::string PrintCommand(const std::string& programPath);

// The desktop entry's Exec line value: the program path quoted and escaped for a desktop entry, then %f.
std::string DesktopExecValue(const std::string& programPath);

// Where the desktop files of an association go, below $XDG_DATA_HOME.
std::string MimePackageFileName(const std::string& mimeType);    // "vantiro-x-vq6.xml"
std::string DesktopEntryFileName(const std::string& className);  // "vantiro-vq6file.desktop"

// Writes, under HKEY_CLASSES_ROOT of the user's registry store, extension -> class, class\DefaultIcon
// (the program path), class\shell\open\command and, when asked, class\shell\print\command; then the
// MIME type (mime/packages/, refreshing the MIME database with update-mime-database when that program
// exists) and a desktop entry (applications/) that opens the type with the program. Files are
// written atomically and only when their contents change. An empty extension, or one or a path with
// control characters, registers nothing.
AssociationResult RegisterFileTypeAssociation(const FileTypeAssociation& association);

}  // namespace file_association
