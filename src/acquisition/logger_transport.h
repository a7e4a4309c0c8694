// The USB transport of the logger link (bulk pipes on libusb, or an FTDI chip on libftdi1).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <span>
#include <string>
#include <vector>

#include "acquisition/ftdi_driver.h"
#include "acquisition/usb_pipe_driver.h"

// What the reader and the senders need of any link: whole frames out, bytes in.
class LoggerByteTransport {
public:
    virtual ~LoggerByteTransport() = default;
    // True only when every byte went out.
    virtual bool WriteFrame(std::span<const uint8_t> bytes) = 0;
    // Waits up to the link's read time-out: the count read, 0 when nothing came, -1 when the link is lost.
    virtual int ReadBytes(uint8_t* buffer, size_t capacity) = 0;
};

// The logger's USB ids and names.
inline constexpr const char* kLoggerDeviceId = "vid_04d8&pid_fe5f";
inline constexpr const char* kLoggerSecondDeviceId = "vid_04d8&pid_01f6";
inline constexpr const char* kLoggerPipeName = "\\MCHP_EP1";
inline constexpr const char* kLoggerUsbDescription = "Vantiro USB";

// The texts and device ids that differ between the main program and the firmware-download program.
struct UsbTransportOptions {
    std::vector<std::string> deviceIds{kLoggerDeviceId, kLoggerSecondDeviceId};
    std::string connectedText = "Connected";
    std::string notConnectedText = std::string(21, ' ');
};
// The main program's options for a build variant (variant 5 blanks the text of a missing device).
UsbTransportOptions MainProgramUsbOptions(int loggerVariant);

// The status text of a device that exists but may not be opened by this user.
std::string PermissionDeniedText(const std::string& what);

class CFTDIUSBIF : public LoggerByteTransport {
public:
    static constexpr int kReaderReadMs = 250;
    static constexpr int kSenderWriteMs = 1000;

    // Loads its libraries by soname (the variant's driver library, or libftdi1) when LoadDriver runs.
    explicit CFTDIUSBIF(std::string deviceName, int loggerVariant = 5);
    // With drivers of the caller's choice (a simulated box in tests).
    CFTDIUSBIF(std::string deviceName, UsbTransportOptions options, std::unique_ptr<UsbPipeDriver> pipes,
               std::unique_ptr<FtdiDriver> ftdi);
    ~CFTDIUSBIF() override;
    CFTDIUSBIF(const CFTDIUSBIF&) = delete;
    CFTDIUSBIF& operator=(const CFTDIUSBIF&) = delete;

    const std::string& DeviceName() const { return m_DeviceName; }

    // Loads the FTDI library (then time-outs 300/300 ms) or the pipe library.
    void LoadDriver(bool ftdi);
    // Whether the last LoadDriver found its library with every function it needs.
    bool DriverLoaded() const;
    void LoadMpusbDriver();
    void LoadFtdiDriver();
    // 0 when connected; else the FTDI status or 4.
    int Connect(bool ftdi);
    // 0 while the device is present; else nonzero, with the device closed.
    int CheckConnection(bool ftdi);
    bool OpenPipes();

    // 1 when the whole frame was written, else 0.
    int MpusbWrite(const uint8_t* bytes, size_t length, int timeoutMs);
    // 1 full length, 2 fewer bytes than asked, 0 failure; length holds the count read. With no open
    // pipe it waits out the time-out, so a reader loop never spins.
    int MpusbRead(uint8_t* buffer, size_t& length, int timeoutMs);
    void HandleWriteFailure();

    int FtWrite(const uint8_t* bytes, size_t length, size_t& written);
    int FtRead(uint8_t* buffer, size_t length, size_t& returned);
    int FtGetQueueStatus(size_t& waiting);
    int FtPurge(int mask);
    int FtResetDevice();
    int FtSetTimeouts(int readMs, int writeMs);
    int FtSetUsbParameters(int inSize, int outSize);
    int SetUsbBufferSizes();
    int FtOpenEx(const std::string& name, int flags);
    int OpenByName();
    int FtClose();

    // Closes an open device and frees the driver libraries.
    void UnloadDrivers();

    bool PipesOpen() const { return m_WritePipe >= 0 && m_ReadPipe >= 0; }
    bool UsesFtdi() const { return m_UseFtdi; }

    // The byte-moving form: the pipe with the sender's time-out, or FTDI, by the loaded back end.
    bool WriteFrame(std::span<const uint8_t> bytes) override;
    int ReadBytes(uint8_t* buffer, size_t capacity) override;

    // Shown by the view as the link status; written on the user-interface thread.
    std::string m_StatusText;

private:
    bool FtdiCallable(const char* function, bool showBox = true);
    void ClosePipesLocked();
    int PipesStatus();

    std::string m_DeviceName;
    UsbTransportOptions m_Options;
    std::unique_ptr<UsbPipeDriver> m_Pipes;
    std::unique_ptr<FtdiDriver> m_Ftdi;
    std::atomic<int> m_WritePipe{-1};
    std::atomic<int> m_ReadPipe{-1};
    std::atomic<bool> m_PipesLost{false};
    int m_DeviceCount = 0;
    bool m_PermissionDenied = false;
    bool m_FtdiOpen = false;
    bool m_UseFtdi = false;
    // Reads and writes share the pipes; opening and closing them waits for both to finish.
    std::shared_mutex m_PipeLock;
};
