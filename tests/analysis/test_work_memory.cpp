// The kept memory of the analysis work arrays: large blocks come back to the next command, small ones
// and surplus ones go to the system, and leaving analysis mode gives everything back.
#include <gtest/gtest.h>

#include <cstring>

#include "analysis/work_memory.h"

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;

class WorkMemoryTest : public testing::Test {
protected:
    void SetUp() override { work_memory::Release(); }
    void TearDown() override { work_memory::Release(); }
};

}  // namespace

TEST_F(WorkMemoryTest, ALargeBlockServesTheNextRequestThatFitsIt) {
    void* block = work_memory::Take(8 * MiB);
    std::memset(block, 1, 8 * MiB);
    work_memory::Give(block, 8 * MiB);
    EXPECT_EQ(work_memory::KeptBytes(), 8 * MiB);
    void* again = work_memory::Take(6 * MiB);  // smaller, but uses more than half of it
    EXPECT_EQ(again, block);
    EXPECT_EQ(work_memory::KeptBytes(), 0u);
    // Given back after serving the smaller request, it keeps its full size.
    work_memory::Give(again, 6 * MiB);
    EXPECT_EQ(work_memory::KeptBytes(), 8 * MiB);
    void* tiny = work_memory::Take(3 * MiB);  // would waste more than half: a fresh block
    EXPECT_NE(tiny, block);
    work_memory::Give(tiny, 3 * MiB);
    EXPECT_EQ(work_memory::KeptBytes(), 11 * MiB);
}

TEST_F(WorkMemoryTest, SmallBlocksAndSurplusBlocksGoToTheSystem) {
    work_memory::Give(work_memory::Take(1000), 1000);
    EXPECT_EQ(work_memory::KeptBytes(), 0u);
    std::vector<void*> blocks;
    for (int k = 1; k <= 10; ++k) blocks.push_back(work_memory::Take(static_cast<std::size_t>(k) * MiB));
    for (int k = 1; k <= 10; ++k)
        work_memory::Give(blocks[static_cast<size_t>(k - 1)], static_cast<std::size_t>(k) * MiB);
    // The eight largest stay.
    EXPECT_EQ(work_memory::KeptBytes(), (3 + 4 + 5 + 6 + 7 + 8 + 9 + 10) * MiB);
    work_memory::Release();
    EXPECT_EQ(work_memory::KeptBytes(), 0u);
}

TEST_F(WorkMemoryTest, WorkArraysBehaveAsVectors) {
    WorkArray a(300000, 1.5);
    a.resize(600000, 2.5);
    EXPECT_EQ(a[299999], 1.5);
    EXPECT_EQ(a[599999], 2.5);
    const double* data = a.data();
    a = WorkArray();
    WorkArray b(600000);
    EXPECT_EQ(b.data(), data);  // the same memory, handed on
    EXPECT_EQ(b[0], 0.0);       // and still value-initialised
}
