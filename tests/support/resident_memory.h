// How much of a buffer the system holds in memory: pages never written, or given back, are not held.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

inline size_t ResidentBytes(const void* data, size_t bytes) {
    if (bytes == 0) return 0;
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(data) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(data) + bytes;
    std::vector<unsigned char> pages((end - start + page - 1) / page);
    if (::mincore(reinterpret_cast<void*>(start), end - start, pages.data()) != 0) return bytes;
    size_t resident = 0;
    for (unsigned char p : pages) resident += (p & 1) ? page : 0;
    return resident;
}

template <typename Buffer>
size_t ResidentBytes(const Buffer& buffer) {
    return ResidentBytes(buffer.data(), buffer.size() * sizeof(buffer[0]));
}

}  // namespace testing_support
