#include "platform/zero_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/resident_memory.h"

namespace {

// Every size and alignment: the range reads as zeros and not a byte beside it changes.
TEST(ZeroPagesTest, ZeroesExactlyTheRange) {
    struct Case {
        size_t offset;
        size_t bytes;
    };
    for (const Case c : {Case{0, 0}, Case{3, 1}, Case{1, 4095}, Case{0, 65535}, Case{7, 65536}, Case{4095, 1 << 20},
                         Case{100, (3 << 20) + 123}}) {
        SCOPED_TRACE(testing::Message() << c.offset << " + " << c.bytes);
        constexpr size_t kGuard = 8192;
        std::vector<unsigned char> memory(c.offset + c.bytes + 2 * kGuard, 0x5a);
        unsigned char* range = memory.data() + kGuard + c.offset;
        platform::ZeroFill(range, c.bytes);
        EXPECT_TRUE(std::all_of(range, range + c.bytes, [](unsigned char b) { return b == 0; }));
        EXPECT_TRUE(std::all_of(memory.begin(), memory.begin() + static_cast<std::ptrdiff_t>(kGuard + c.offset),
                                [](unsigned char b) { return b == 0x5a; }));
        EXPECT_TRUE(
            std::all_of(range + c.bytes, memory.data() + memory.size(), [](unsigned char b) { return b == 0x5a; }));
    }
}

// A large buffer of zeros holds no more than its two partial pages, and takes data again afterwards.
TEST(ZeroPagesTest, ALargeRangeGivesItsPagesBack) {
    std::vector<unsigned char> memory(size_t{16} << 20, 0x5a);
    ASSERT_GE(testing_support::ResidentBytes(memory), memory.size() - 8192);
    platform::ZeroFill(memory.data(), memory.size());
    EXPECT_LE(testing_support::ResidentBytes(memory), 8192u);
    memory[5 << 20] = 9;
    EXPECT_EQ(memory[5 << 20], 9);
    EXPECT_EQ(std::count(memory.begin(), memory.end(), 0), static_cast<std::ptrdiff_t>(memory.size() - 1));
}

}  // namespace
