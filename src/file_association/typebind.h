// The one export of libtypebind.so: registering a data-file extension for a program.
#pragma once

#define TYPEBIND_EXPORT __attribute__((visibility("default")))

// Registers the extension (zero-terminated, normally with its leading dot) to open with the program
// path: the registry store's extension, class, default icon and open command, and the desktop's MIME
// type and entry. The class is the extension without its first character followed by "file". Nothing
// is reported to the caller; null pointers register nothing.
TYPEBIND_EXPORT void reg(char* const extension, char* const programPath);
