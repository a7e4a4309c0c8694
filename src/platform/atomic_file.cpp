// Writing a file so that a failure part-way never leaves a half-written file over a good one.
#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
}

bool WriteFileByRename(const std::filesystem::path& target, std::string_view bytes, std::string* error, bool flush) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        SetError(error, "cannot create a file in " + folder.string());
        return false;
    }
    const char* data = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, "cannot write " + target.string());
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (ok && flush && ::fsync(fd) != 0) {
        SetError(error, "cannot write " + target.string());
        ok = false;
    }
    // Keep the mode of the file we replace; a new file gets the usual 0644 less the umask.
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd, mode);
    if (::close(fd) != 0 && ok) {
        SetError(error, "cannot write " + target.string());
        ok = false;
    }
    if (ok && ::rename(pattern.c_str(), target.c_str()) != 0) {
        SetError(error, "cannot replace " + target.string());
        ok = false;
    }
    if (!ok) ::unlink(pattern.c_str());
    return ok;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error) {
    return WriteFileByRename(target, bytes, error, true);
}

bool WriteScratchFile(const std::filesystem::path& target, std::string_view bytes, std::string* error) {
    return WriteFileByRename(target, bytes, error, false);
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes) {
    bytes.clear();
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target,
                        std::string* error) {
    std::string bytes;
    if (!ReadWholeFile(source, bytes)) {
        errno = errno ? errno : ENOENT;
        SetError(error, "cannot read " + source.string());
        return false;
    }
    return WriteFileAtomically(target, bytes, error);
}

}  // namespace platform
