// The HID link of the logger (hidapi, 65-byte reports) with the virtual serial port as its fallback.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <span>
#include <string>
#include <vector>

#include "acquisition/logger_transport.h"
#include "acquisition/serial_port.h"

// The HID library: an interface, and its form on hidapi (hidraw).
class HidDriver {
public:
    virtual ~HidDriver() = default;
    virtual bool Load() = 0;
    // Paths of the present devices with these ids, in enumeration order.
    virtual std::vector<std::string> Enumerate(uint16_t vendor, uint16_t product) = 0;
    // A handle (0 or more), or -1; LastOpenDenied() says whether permission was the reason.
    virtual int Open(const std::string& path) = 0;
    virtual bool LastOpenDenied() const = 0;
    // Bytes written, or -1.
    virtual int Write(int handle, const uint8_t* report, size_t length) = 0;
    // Bytes of one input report (without a report id), 0 when none came in time, -1 on error.
    virtual int Read(int handle, uint8_t* buffer, size_t length, int timeoutMs) = 0;
    virtual void Close(int handle) = 0;
};

std::unique_ptr<HidDriver> MakeHidApiDriver(std::string libraryName);

inline constexpr size_t kHidReportSize = 65;
inline constexpr size_t kHidReportData = 64;
using HidReport = std::array<uint8_t, kHidReportSize>;

// The output reports that carry a frame: report id 0, the next 64 bytes, 0xFF after the frame's end.
std::vector<HidReport> HidReportsOf(std::span<const uint8_t> frame);

class CHidLink : public LoggerByteTransport {
public:
    static constexpr uint16_t kVendor = 0x04D8;
    static constexpr uint16_t kProduct = 0x003C;
    static constexpr int kHidReadTimeoutMs = 100;

    enum Mode { kNoLink = 0, kHidDevice = 1, kSerialPort = 2 };

    // Loads the HID library by name; LibraryLoaded() says whether it loaded. The link starts closed.
    CHidLink();
    explicit CHidLink(std::unique_ptr<HidDriver> driver);
    ~CHidLink() override;
    CHidLink(const CHidLink&) = delete;
    CHidLink& operator=(const CHidLink&) = delete;

    bool LibraryLoaded() const { return m_LibraryLoaded; }

    // Keeps an open link, else opens the HID logger, else the virtual serial port.
    bool Open();
    // Up to size bytes (64 from the HID device, 256 from the serial port), waiting up to the link's
    // time-out: the count, 0 when nothing came, -1 when there is no link or it was just lost (the
    // link is then closed, so the poll can open it again).
    int Read(uint8_t* buffer, size_t size);
    // The frame in 64-byte reports on the HID device, or in one write on the serial port.
    bool Write(const uint8_t* bytes, size_t length);
    // Closes the serial fallback and the HID handles; harmless on a closed link.
    void Close();
    void CloseHid();
    bool FindDevice(uint16_t vendor, uint16_t product);
    int HidRead(uint8_t* buffer, size_t size);
    bool HidWrite(const uint8_t* bytes, size_t length);

    int GetMode() const { return m_Mode; }
    bool IsOpen() const { return m_Mode != kNoLink; }
    CSerialPort& SerialPort() { return m_SerialPort; }
    // Why the last open failed (permission), for the link status; empty otherwise.
    std::string StatusText() const;

    bool WriteFrame(std::span<const uint8_t> bytes) override { return Write(bytes.data(), bytes.size()); }
    int ReadBytes(uint8_t* buffer, size_t capacity) override { return Read(buffer, capacity); }

private:
    void CloseLocked();
    void MarkLost();

    std::unique_ptr<HidDriver> m_Driver;
    bool m_LibraryLoaded = false;
    std::atomic<int> m_Handle{-1};
    std::atomic<bool> m_DeviceFound{false};
    std::string m_DevicePath;
    std::atomic<int> m_Mode{kNoLink};
    CSerialPort m_SerialPort;
    std::string m_StatusText;
    // Reads and writes share the handles; opening and closing wait for both.
    mutable std::shared_mutex m_Lock;
};
