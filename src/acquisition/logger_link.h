// The logger link objects the view owns, the reader thread's life, and the order of their shut-down.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/driver_library.h"

// The USB transport of the logger link; it loads its driver libraries by name.
class CFTDIUSBIF {
public:
    explicit CFTDIUSBIF(std::string deviceName) : m_DeviceName(std::move(deviceName)) {}
    // Closes an open device and frees the driver libraries.
    void UnloadDrivers();
    const std::string& DeviceName() const { return m_DeviceName; }
    std::string m_StatusText;

private:
    std::string m_DeviceName;
    platform::DriverLibrary m_UsbLibrary;
    platform::DriverLibrary m_FtdiLibrary;
};

// The serial-port link object; constructed closed.
class CSerialPort {
public:
    ~CSerialPort() { Close(); }
    bool IsOpen() const { return m_fd >= 0; }
    void Close();

private:
    int m_fd = -1;
};

// The HID link of the logger, with the serial port as its fallback. The HID library is loaded by name
// when the link is made; the flag says whether it loaded.
class CHidLink {
public:
    CHidLink();
    bool LibraryLoaded() const { return m_LibraryLoaded; }
    // Closes the serial fallback and the HID handles; harmless on a closed link.
    void Close();
    CSerialPort& SerialPort() { return m_SerialPort; }

private:
    platform::DriverLibrary m_HidLibrary;
    bool m_LibraryLoaded = false;
    void* m_Enumerate = nullptr;
    void* m_OpenPath = nullptr;
    CSerialPort m_SerialPort;
};

// The run state of a logger run, embedded in the view.
struct LoggerRunState {
    std::array<int, 4> sensorCodes{};
    std::array<uint8_t, 4> channelEnables{};
    std::array<int, 4> sampleCounters{};
    double samplePeriod = 0;
    double runDuration = 0;
    int runCounter = 0;
    uint8_t running = 0;
    void Init() {
        sampleCounters.fill(0);
        runCounter = 0;
        running = 0;
    }
    void Reset() {}
};

inline constexpr int kLoggerBlockArrays = 10;
inline constexpr size_t kLoggerBlockBytes = 20000;

// What the shut-down asks of its owner (the view), in the order it asks.
class LoggerLinkHost {
public:
    virtual ~LoggerLinkHost() = default;
    virtual void EndLoggerStream() = 0;
    virtual void KillPollTimer() = 0;
    virtual void FreeLoggerBuffers() = 0;
    virtual void SendLoggerCloseCommand() = 0;
    virtual void Sleep(int milliseconds) = 0;
};

class LoggerLink {
public:
    LoggerLink();
    ~LoggerLink();
    LoggerLink(const LoggerLink&) = delete;
    LoggerLink& operator=(const LoggerLink&) = delete;

    // Allocates the ten zero-filled block arrays (kept when they exist).
    void AllocateBlockArrays();
    bool BlockArraysAllocated() const { return !m_BlockArrays[0].empty(); }
    std::array<std::vector<uint8_t>, kLoggerBlockArrays>& BlockArrays() { return m_BlockArrays; }

    // Starts the reader thread with the given loop; does nothing while one runs already. The loop must
    // return soon after m_ReaderRunning becomes false.
    bool StartReader(std::function<void()> loop);
    // Clears the run flag and waits until the reader has left its loop.
    void StopReader();
    bool ReaderStarted() const { return m_ReaderThread.joinable(); }

    // The USB-input branch of the view's destroy handler: the reader is stopped and joined before
    // anything it uses is released.
    void ShutDown(LoggerLinkHost& host, int loggerVariant, int loggerOscMode);

    std::atomic<bool> m_ReaderRunning{false};
    std::atomic<bool> m_ReaderFinished{true};
    std::atomic<bool> m_StreamRunning{false};
    bool m_HidPath = false;
    std::FILE* m_CaptureFile = nullptr;
    std::unique_ptr<CFTDIUSBIF> m_pTransport;
    CHidLink m_HidLink;
    LoggerRunState m_RunState;

private:
    std::array<std::vector<uint8_t>, kLoggerBlockArrays> m_BlockArrays;
    std::thread m_ReaderThread;
};
