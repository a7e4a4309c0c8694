// Zero-filling large buffers without holding memory for the zeros.
#include "platform/zero_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

uintptr_t PageSize() {
    static const uintptr_t size = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

// Below this a plain memset is cheaper than the system call.
constexpr size_t kReleaseFrom = size_t{64} << 10;

}  // namespace

void ZeroFill(void* data, size_t bytes) {
    if (bytes == 0) return;
    auto* const bytesAt = static_cast<unsigned char*>(data);
    if (bytes < kReleaseFrom) {
        std::memset(bytesAt, 0, bytes);
        return;
    }
    const uintptr_t page = PageSize();
    const uintptr_t start = reinterpret_cast<uintptr_t>(bytesAt);
    const uintptr_t first = (start + page - 1) & ~(page - 1);
    const uintptr_t last = (start + bytes) & ~(page - 1);
    std::memset(bytesAt, 0, first - start);
    std::memset(reinterpret_cast<unsigned char*>(last), 0, start + bytes - last);
    // Private anonymous pages dropped this way read as zeros again.
    if (::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0)
        std::memset(reinterpret_cast<unsigned char*>(first), 0, last - first);
}

}  // namespace platform
