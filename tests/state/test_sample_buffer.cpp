// The sample buffer: zeros from the system for fresh room, zeros written again over room that held samples.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "state/document_data.h"
#include "state/sample_buffer.h"

namespace {

// Watches how a sample buffer gets its zeros by looking at memory itself: page faults counted
// around an allocation, and the data pointer compared before and after reuse. MinorFaults gives a
// running total for the whole process, so only the difference of two calls means anything. AllZero
// checks contents from a given index on, and the other tests treat the buffer as an ordinary
// container of 16-bit samples.
long MinorFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

bool AllZero(const SampleBuffer& buffer, size_t from = 0) {
    for (size_t i = from; i < buffer.size(); ++i)
        if (buffer[i] != 0) return false;
    return true;
}

TEST(SampleBuffer, GrowthGivesZerosAfterEveryWayOfDroppingSamples) {
    struct Case {
        const char* name;
        std::function<void(SampleBuffer&)> drop;
    };
    const std::vector<Case> cases = {
        {"shrunk by resize", [](SampleBuffer& b) { b.resize(3); }},
        {"cleared", [](SampleBuffer& b) { b.clear(); }},
        {"assigned fewer",
         [](SampleBuffer& b) {
             b.assign({1, 2});
         }},
        {"grown past its room", [](SampleBuffer& b) { b.resize(3), b.reserve(b.capacity() * 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleBuffer buffer(1000, 7);
        c.drop(buffer);
        // Read after the drop: 3, 0, 2 or 3 samples remain, and everything from there to 2000 must
        // be zero, not an old 7.
        const size_t kept = buffer.size();
        buffer.resize(2000);
        ASSERT_EQ(buffer.size(), 2000u);
        EXPECT_TRUE(AllZero(buffer, kept));
    }
}

TEST(SampleBuffer, KeepsValuesThroughCopiesMovesAndGrowth) {
    SampleBuffer buffer{1, -2, 3};
    for (int i = 0; i < 100; ++i) buffer.push_back(static_cast<int16_t>(i));
    ASSERT_EQ(buffer.size(), 103u);
    EXPECT_EQ(buffer[1], -2);
    EXPECT_EQ(buffer.back(), 99);

    SampleBuffer copy = buffer;
    EXPECT_EQ(copy, buffer);
    SampleBuffer moved = std::move(copy);
    EXPECT_EQ(moved, buffer);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from buffer is empty

    // Only the new places, 103 to 109, take the fill value; index 102 keeps its 99.
    buffer.resize(110, 5);
    EXPECT_EQ(buffer[109], 5);
    EXPECT_EQ(buffer[102], 99);
    const std::vector<int16_t> asVector(buffer);
    EXPECT_EQ(buffer, asVector);
    EXPECT_THROW(buffer.at(110), std::out_of_range);
}

// A fresh buffer of zeros costs no writes: its pages are not even faulted in. (Under AddressSanitizer
// the shadow of the block is, an eighth of its size.)
TEST(SampleBuffer, AFreshDocumentBufferFaultsInNoneOfItsPages) {
    constexpr int64_t kBytes = int64_t{32} << 20;
    // With 4 KiB pages this is 8192 pages, so fewer than 2048 faults are accepted.
    const long pages = static_cast<long>(kBytes / ::sysconf(_SC_PAGESIZE));
    SampleBuffer buffer;
    const long before = MinorFaults();
    ASSERT_TRUE(AllocateSampleBuffer(buffer, kBytes));
    // Counted before any element is read, because reading a page can fault it in as well.
    const long faults = MinorFaults() - before;
    EXPECT_LT(faults, pages / 4) << "of " << pages << " pages";
    EXPECT_EQ(buffer.size(), static_cast<size_t>(kBytes / 2));
    EXPECT_EQ(buffer[buffer.size() / 2], 0);
    EXPECT_EQ(buffer.back(), 0);
}

TEST(SampleBuffer, AReusedDocumentBufferIsZeroedWhereItStands) {
    SampleBuffer buffer;
    ASSERT_TRUE(AllocateSampleBuffer(buffer, 400000));
    const int16_t* memory = buffer.data();
    for (auto& v : buffer) v = 9;
    // 380000 bytes are 190000 samples and fit in the room for 200000, so the memory stays and the
    // nines must be overwritten.
    ASSERT_TRUE(AllocateSampleBuffer(buffer, 380000));
    EXPECT_EQ(buffer.data(), memory);
    EXPECT_EQ(buffer.size(), 190000u);
    EXPECT_TRUE(AllZero(buffer));
    ASSERT_TRUE(AllocateSampleBuffer(buffer, 100));  // far smaller: fresh memory
    EXPECT_TRUE(AllZero(buffer));
    // A negative size is refused and also empties the buffer, so old samples do not remain after a
    // failure.
    EXPECT_FALSE(AllocateSampleBuffer(buffer, -2));
    EXPECT_TRUE(buffer.empty());
}

}  // namespace
