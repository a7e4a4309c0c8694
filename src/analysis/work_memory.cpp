// Memory for the work arrays of the analysis commands, kept between commands.
#include "analysis/work_memory.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace work_memory {
namespace {

struct Block {
    void* pointer;
    std::size_t bytes;
};

// Blocks below this size come and go through the system allocator as usual.
constexpr std::size_t kSmallest = std::size_t{1} << 20;
constexpr std::size_t kMaxKeptBlocks = 8;
constexpr std::size_t kMaxKeptBytes = std::size_t{512} << 20;

std::mutex g_mutex;
std::vector<Block> g_kept;
std::size_t g_keptBytes = 0;
// The real size of each large block handed out (a kept block may be larger than the request it serves).
std::unordered_map<void*, std::size_t> g_handedOut;

void* SystemBlock(std::size_t bytes) {
    if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* Take(std::size_t bytes) {
    if (bytes >= kSmallest) {
        std::lock_guard lock(g_mutex);
        // The smallest kept block that holds the request and wastes at most half of itself.
        auto best = g_kept.end();
        for (auto it = g_kept.begin(); it != g_kept.end(); ++it)
            if (it->bytes >= bytes && it->bytes / 2 <= bytes && (best == g_kept.end() || it->bytes < best->bytes))
                best = it;
        void* p;
        std::size_t size = bytes;
        if (best != g_kept.end()) {
            p = best->pointer;
            size = best->bytes;
            g_keptBytes -= best->bytes;
            g_kept.erase(best);
        } else {
            p = SystemBlock(bytes);
        }
        g_handedOut[p] = size;
        return p;
    }
    return SystemBlock(bytes);
}

void Give(void* block, std::size_t bytes) {
    if (!block) return;
    if (bytes < kSmallest) {
        std::free(block);
        return;
    }
    std::lock_guard lock(g_mutex);
    const auto found = g_handedOut.find(block);
    if (found != g_handedOut.end()) {
        bytes = found->second;
        g_handedOut.erase(found);
    }
    g_kept.push_back({block, bytes});
    g_keptBytes += bytes;
    std::sort(g_kept.begin(), g_kept.end(), [](const Block& a, const Block& b) { return a.bytes > b.bytes; });
    while (g_kept.size() > kMaxKeptBlocks || g_keptBytes > kMaxKeptBytes) {
        std::free(g_kept.back().pointer);
        g_keptBytes -= g_kept.back().bytes;
        g_kept.pop_back();
    }
}

void Release() {
    std::lock_guard lock(g_mutex);
    for (const Block& b : g_kept) std::free(b.pointer);
    g_kept.clear();
    g_keptBytes = 0;
}

std::size_t KeptBytes() {
    std::lock_guard lock(g_mutex);
    return g_keptBytes;
}

}  // namespace work_memory
