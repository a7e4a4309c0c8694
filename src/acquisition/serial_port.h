// The logger's virtual serial port on termios, and how its device is found.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The environment variable that names the logger's serial device instead of the search by USB ids.
inline constexpr const char* kLoggerSerialPortVariable = "VANTIRO_LOGGER_SERIAL_PORT";

// The last device under sysClassTty (as /sys/class/tty) whose USB parent carries vendor 04D8 and
// product 00DF or 000A, as a path in devFolder; nothing when there is none.
std::optional<std::string> FindLoggerSerialDevice(const std::filesystem::path& sysClassTty = "/sys/class/tty",
                                                  const std::filesystem::path& devFolder = "/dev");

class CSerialPort {
public:
    static constexpr size_t kReadSize = 256;
    static constexpr int kReadTimeoutMs = 100;
    static constexpr int kWriteTimeoutMs = 1000;

    CSerialPort() = default;
    ~CSerialPort() { Close(); }
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Finds, opens and sets up the port: 115200 8N1, raw, no flow control, DTR and RTS off.
    bool Open();
    // The device named by the environment, else the one the USB ids point at.
    bool FindPort();
    bool CreatePort(const std::string& portName);
    // Parity 0 none; stop bits 1 or 2.
    bool SetState(int baud, int dataBits, bool parityCheck, int parity, int stopBits);
    // Reads wait up to kReadTimeoutMs for the first byte; writes get the multiplier x length + constant
    // milliseconds, or kWriteTimeoutMs when both are 0.
    bool SetTimeouts(int writeMultiplier, int writeConstant);
    // Up to size bytes (at most kReadSize): the count, 0 when nothing came in time, -1 when the device is
    // gone (the port then reports IsLost()).
    int Read(uint8_t* buffer, size_t size);
    // True only when every byte was written in time.
    bool Write(const uint8_t* bytes, size_t length);
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    bool IsLost() const { return m_Lost; }
    const std::string& PortName() const { return m_PortName; }
    // Why the last open failed, for the link status; empty when it did not or there is nothing to say.
    const std::string& LastError() const { return m_LastError; }

private:
    std::atomic<int> m_fd{-1};
    std::atomic<bool> m_Lost{false};
    std::string m_PortName;
    std::string m_LastError;
    int m_WriteMultiplier = 0;
    int m_WriteConstant = 0;
};
