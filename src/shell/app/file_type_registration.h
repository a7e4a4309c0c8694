// Registering the data-file type for the running program in the registry store.
#pragma once

#include <string>

// ".vq6" for build variant 5, else ".vq3".
std::string DataFileExtension(int loggerVariant);

// Writes, under HKEY_CLASSES_ROOT, the extension's class ("vq6file"), its default icon and its open and
// print commands for the program path. The path is quoted in the commands so that a folder with
// blanks still works. Failures are ignored: without rights there is simply no registration.
void RegisterFileType(const std::string& extension, const std::string& programPath);
