// Writing a file so that a failure part-way never leaves a half-written file over a good one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Writes the bytes to a temporary name in the target's folder (".name.vantiro-XXXXXX") and renames it
// over the target only when everything is on disk. Temporaries of that name older than this process,
// left by a save that was killed, are removed first. Returns false (and leaves the target untouched) on any failure; the
// reason goes to *error when given.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr);

// The same for a scratch file rewritten many times a second: still replaced whole, but not pushed to
// the disk on every write.
bool WriteScratchFile(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr);

// Copies a file the same way: the destination is replaced only by a complete copy.
bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target,
                        std::string* error = nullptr);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

}  // namespace platform
