// The USB-input shut-down: the reader leaves its loop before anything it uses is released.
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "acquisition/logger_link.h"

namespace {

// Checks that shutting down the link stops the reader thread first and releases buffers and
// transport afterwards. The host stands in for the owner of the link: it logs the calls ShutDown
// makes and, with each one, whether the reader had finished by then. The threads share the run and
// finished flags with the link, and one reader is made deliberately slow so that a release that
// came too early would be caught.
class RecordingLinkHost : public LoggerLinkHost {
public:
    explicit RecordingLinkHost(LoggerLink& link) : m_link(link) {}
    std::vector<std::string> calls;
    std::vector<bool> readerFinishedAtCall;

    void EndLoggerStream() override { Record("end stream"); }
    void KillPollTimer() override { Record("kill timer 24"); }
    void FreeLoggerBuffers() override { Record("free buffers"); }
    void SendLoggerCloseCommand() override { Record("close frame"); }
    // Logs the pause without waiting, so the tests do not take the full second.
    void Sleep(int ms) override { Record("sleep " + std::to_string(ms)); }

private:
    // Both lists grow together, so entry n of one belongs to entry n of the other.
    void Record(const std::string& call) {
        calls.push_back(call);
        readerFinishedAtCall.push_back(m_link.m_ReaderFinished.load());
    }
    LoggerLink& m_link;
};

// A reader that keeps writing into the block arrays until it is told to stop, slowly.
std::function<void()> BusyReader(LoggerLink& link, std::atomic<long>& writes) {
    // The lambda holds references to the link and the counter, so both must outlive the thread
    // that runs it.
    return [&link, &writes] {
        while (link.m_ReaderRunning.load(std::memory_order_acquire)) {
            // The index is taken modulo the block size, so the arrays must be allocated before the
            // reader starts; an empty block would divide by zero.
            for (auto& block : link.BlockArrays()) block[writes % block.size()] = 0x55;
            ++writes;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Leaving takes a while, as a read with a time-out would.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // This last write happens after the stop request. If ShutDown freed the arrays on the
        // request alone, without waiting for the thread, it would land in released memory.
        for (auto& block : link.BlockArrays()) block[0] = 0xAA;
    };
}

TEST(LoggerLinkShutdownTest, NothingIsReleasedBeforeTheReaderHasLeftItsLoop) {
    LoggerLink link;
    link.AllocateBlockArrays();
    std::atomic<long> writes{0};
    ASSERT_TRUE(link.StartReader(BusyReader(link, writes)));
    while (writes.load() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    link.m_StreamRunning = true;
    link.m_pTransport = std::make_unique<CFTDIUSBIF>("logger");

    RecordingLinkHost host(link);
    // The arguments are variant 5 and Osc mode 0, the combination that takes the longest path
    // through the shut-down.
    link.ShutDown(host, 5, 0);

    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"end stream", "kill timer 24", "free buffers", "close frame", "sleep 1000"}));
    for (bool finished : host.readerFinishedAtCall) EXPECT_TRUE(finished);
    EXPECT_FALSE(link.BlockArraysAllocated());
    EXPECT_FALSE(link.m_pTransport);
    EXPECT_FALSE(link.ReaderStarted());
}

TEST(LoggerLinkShutdownTest, StreamEndAndCloseFrameDependOnModeAndVariant) {
    struct Case {
        bool streamRunning;
        int oscMode;
        int variant;
        std::vector<std::string> calls;
    };
    // The end step and the timer stop need a running stream and Osc off, so the first two cases
    // lack them for different reasons. The close frame and its pause are present for variant 5 and
    // absent for variant 3. No reader is started here, so ShutDown must cope with that too.
    const Case cases[] = {
        {false, 0, 5, {"free buffers", "close frame", "sleep 1000"}},
        {true, 1, 5, {"free buffers", "close frame", "sleep 1000"}},
        {true, 0, 3, {"end stream", "kill timer 24", "free buffers"}},
    };
    for (const Case& c : cases) {
        LoggerLink link;
        link.AllocateBlockArrays();
        link.m_StreamRunning = c.streamRunning;
        RecordingLinkHost host(link);
        link.ShutDown(host, c.variant, c.oscMode);
        EXPECT_EQ(host.calls, c.calls);
    }
}

TEST(LoggerLinkShutdownTest, ASecondStartKeepsTheOneReaderThread) {
    LoggerLink link;
    std::atomic<int> loops{0};
    auto reader = [&] {
        // Counted before the loop, so the reader registers even if the stop request arrives before
        // it first tests the flag.
        ++loops;
        while (link.m_ReaderRunning.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    EXPECT_TRUE(link.StartReader(reader));
    EXPECT_FALSE(link.StartReader(reader));
    // Returns once the thread has left, which makes the count below final.
    link.StopReader();
    EXPECT_EQ(loops.load(), 1);
    EXPECT_TRUE(link.m_ReaderFinished.load());
}

}  // namespace
