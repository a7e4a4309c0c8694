// Writing a file so that a failure part-way never leaves a half-written file over a good one.
#include "platform/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
}

// Our temporaries carry a mark of their own, so that those another program leaves (rsync's plain
// ".name.XXXXXX") are never taken for ours.
constexpr char kTemporaryMark[] = ".vantiro-";
constexpr size_t kTemporaryRandomLength = 6;

// A name may use the whole of the system's limit; the temporary's mark and random letters must still
// fit, so a long name is shortened (at a character's start) in the temporary's name.
constexpr size_t kNameLimit = NAME_MAX;
constexpr size_t kLongestKeptName = kNameLimit - 1 - (sizeof kTemporaryMark - 1) - kTemporaryRandomLength;

std::string TemporaryPrefix(const std::filesystem::path& target) {
    std::string name = target.filename().string();
    if (name.size() > kLongestKeptName) {
        size_t cut = kLongestKeptName;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return "." + name + kTemporaryMark;
}

// When this process started, in seconds since the epoch: a temporary older than that cannot belong to
// a write of ours still under way.
time_t ProcessStartTime() {
    static const time_t start = [] {
        const time_t now = ::time(nullptr);
        std::ifstream statFile("/proc/self/stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        // The command name may hold blanks: the fields are counted after its closing parenthesis.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) return now;
        std::istringstream fields(stat.substr(close + 1));
        std::string field;
        unsigned long long ticks = 0;
        for (int n = 3; n <= 22 && fields >> field; ++n) {
            if (n == 22) ticks = std::strtoull(field.c_str(), nullptr, 10);
        }
        std::ifstream kernelStat("/proc/stat");
        std::string line;
        long long boot = 0;
        while (std::getline(kernelStat, line)) {
            if (line.rfind("btime ", 0) == 0) boot = std::atoll(line.c_str() + 6);
        }
        const long perSecond = ::sysconf(_SC_CLK_TCK);
        if (boot <= 0 || ticks == 0 || perSecond <= 0) return now;
        return static_cast<time_t>(boot + static_cast<long long>(ticks / static_cast<unsigned long long>(perSecond)));
    }();
    return start;
}

// Removes the temporaries of earlier saves of target that never finished (the program was killed
// between writing and renaming).
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::filesystem::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const time_t start = ProcessStartTime();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + kTemporaryRandomLength || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (st.st_mtime >= start) continue;
        ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

// Saving over a symbolic link saves into the file it names, which the link keeps naming; the link
// itself is never replaced by a plain file. Empty for a loop of links.
std::filesystem::path ThroughLinks(const std::filesystem::path& target) {
    std::filesystem::path resolved = target;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(resolved, ec)) return resolved;
        const std::filesystem::path link = std::filesystem::read_symlink(resolved, ec);
        if (ec) return resolved;
        resolved = link.is_absolute() ? link : resolved.parent_path() / link;
    }
    return {};
}

bool WriteFileByRename(const std::filesystem::path& named, std::string_view bytes, std::string* error, bool flush) {
    const std::filesystem::path target = ThroughLinks(named);
    if (target.empty()) {
        errno = ELOOP;
        SetError(error, "cannot write " + named.string());
        return false;
    }
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    RemoveStaleTemporaries(folder, target);
    std::string pattern = (folder / (TemporaryPrefix(target) + "XXXXXX")).string();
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

bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target, std::string* error) {
    std::string bytes;
    if (!ReadWholeFile(source, bytes)) {
        errno = errno ? errno : ENOENT;
        SetError(error, "cannot read " + source.string());
        return false;
    }
    return WriteFileAtomically(target, bytes, error);
}

}  // namespace platform
