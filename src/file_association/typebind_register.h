// The registration behind both names of the export of libtypebind.so.
#pragma once

namespace typebind {

// Registers the extension for the program path with the class "extension without its first
// character" + "file"; null pointers register nothing.
void RegisterForCaller(const char* extension, const char* programPath);

}  // namespace typebind
