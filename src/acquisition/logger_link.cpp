// The logger link objects the view owns, the reader thread's life, and the order of their shut-down.
#include "acquisition/logger_link.h"

// Holds the link's objects, runs the reader thread and takes the link down in order. StartReader
// runs the caller's loop on a thread and StopReader clears the run flag and joins it. The
// destructor and ShutDown both begin with StopReader, because the loop may still be using the
// members they go on to release.
LoggerLink::LoggerLink() { m_RunState.Init(); }

LoggerLink::LoggerLink(std::unique_ptr<HidDriver> hidDriver) : m_HidLink(std::move(hidDriver)) { m_RunState.Init(); }

LoggerLink::~LoggerLink() { StopReader(); }

void LoggerLink::AllocateBlockArrays() {
    for (auto& block : m_BlockArrays) {
        if (block.empty()) block.assign(kLoggerBlockSamples, 0);
    }
}

std::span<int16_t> LoggerLink::BlockHalf(int half, int channel) {
    if (half < 0 || half > 1 || channel < 1 || channel > 5) return {};
    // Half 1, channel 3 gives 1 * 5 + 3 - 1 = 7: arrays 0 to 4 are the first half, 5 to 9 the
    // second.
    return m_BlockArrays[static_cast<size_t>(half * 5 + channel - 1)];
}

bool LoggerLink::StartReader(std::function<void()> loop) {
    // A loop that returned by itself leaves the thread joinable, so StopReader must come before
    // another start.
    if (m_ReaderThread.joinable()) return false;
    m_ReaderRunning.store(true, std::memory_order_release);
    m_ReaderFinished.store(false, std::memory_order_release);
    m_ReaderThread = std::thread([this, loop = std::move(loop)] {
        loop();
        m_ReaderFinished.store(true, std::memory_order_release);
    });
    return true;
}

void LoggerLink::StopReader() {
    m_ReaderRunning.store(false, std::memory_order_release);
    if (m_ReaderThread.joinable()) m_ReaderThread.join();
}

void LoggerLink::ShutDown(LoggerLinkHost& host, int loggerVariant, int loggerOscMode) {
    StopReader();
    if (m_StreamRunning.load(std::memory_order_acquire) && loggerOscMode == 0) {
        host.EndLoggerStream();
        host.KillPollTimer();
    }
    m_Recording.StopAndCloseUploadFile();
    // Swapping with an empty temporary releases the memory, which clear() need not do.
    for (auto& block : m_BlockArrays) std::vector<int16_t>().swap(block);
    host.FreeLoggerBuffers();
    if (loggerVariant == 5) {
        host.SendLoggerCloseCommand();
        host.Sleep(1000);
    }
    m_HidPath = false;
    m_HidLink.Close();
    if (m_pTransport) {
        m_pTransport->UnloadDrivers();
        m_pTransport.reset();
    }
}
