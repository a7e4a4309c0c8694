// The logger link objects the view owns, the reader thread's life, and the order of their shut-down.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/hid_link.h"
#include "acquisition/logger_recording.h"
#include "acquisition/logger_reply_parser.h"
#include "acquisition/logger_run_state.h"
#include "acquisition/logger_transport.h"
#include "acquisition/serial_port.h"
#include "platform/view_services.h"
#include "state/logger_handover.h"

// Two halves of five channels: the reader fills one half while the view draws the other.
inline constexpr int kLoggerBlockArrays = 10;
inline constexpr size_t kLoggerBlockBytes = 20000;
inline constexpr size_t kLoggerBlockSamples = kLoggerBlockBytes / sizeof(int16_t);
// The parser never expects more samples per channel than one block array holds.
static_assert(kMaxStreamSamplesPerChannel <= kLoggerBlockSamples);

// What the shut-down asks of its owner (the view), in the order it asks.
class LoggerLinkHost : public WaitHost {
public:
    virtual ~LoggerLinkHost() = default;
    virtual void EndLoggerStream() = 0;
    virtual void KillPollTimer() = 0;
    virtual void FreeLoggerBuffers() = 0;
    virtual void SendLoggerCloseCommand() = 0;
};

class LoggerLink {
public:
    LoggerLink();
    // With the HID library of the caller's choice (a simulated box in tests).
    explicit LoggerLink(std::unique_ptr<HidDriver> hidDriver);
    ~LoggerLink();
    LoggerLink(const LoggerLink&) = delete;
    LoggerLink& operator=(const LoggerLink&) = delete;

    // Allocates the ten zero-filled block arrays of sample codes (kept when they exist).
    void AllocateBlockArrays();
    bool BlockArraysAllocated() const { return !m_BlockArrays[0].empty(); }
    std::array<std::vector<int16_t>, kLoggerBlockArrays>& BlockArrays() { return m_BlockArrays; }
    // The block array of a half (0 first, 1 second) and a channel (1 to 5); empty when not allocated
    // or out of range.
    std::span<int16_t> BlockHalf(int half, int channel);

    // Starts the reader thread with the given loop; does nothing while one runs already. The loop must
    // return soon after m_ReaderRunning becomes false.
    bool StartReader(std::function<void()> loop);
    // Clears the run flag and waits until the reader has left its loop.
    void StopReader();
    bool ReaderStarted() const { return m_ReaderThread.joinable(); }

    // The USB-input branch of the view's destroy handler: the reader is stopped and joined before
    // anything it uses is released.
    void ShutDown(LoggerLinkHost& host, int loggerVariant, int loggerOscMode);

    // What the reader thread and the user-interface thread hand each other; lent by reference.
    LoggerHandover m_Handover;
    std::atomic<bool> m_ReaderRunning{false};
    std::atomic<bool> m_ReaderFinished{true};
    std::atomic<bool> m_StreamRunning{false};
    // Set by the link set-up on the user-interface thread, read by the reader at every read.
    std::atomic<bool> m_HidPath{false};
    std::unique_ptr<CFTDIUSBIF> m_pTransport;
    CHidLink m_HidLink;
    LoggerRunState m_RunState;
    // The receive buffer and the link state the reply parser shares with the timer and the senders.
    ReceiveRing m_ReceiveRing;
    LoggerLinkState m_LinkState;
    // The arrays of a recorded-data import with the recording ring, and the thread that saves the ring.
    LoggerChannelBuffers m_ChannelBuffers;
    LoggerRecording m_Recording{m_ChannelBuffers.ring};

private:
    std::array<std::vector<int16_t>, kLoggerBlockArrays> m_BlockArrays;
    std::thread m_ReaderThread;
};
