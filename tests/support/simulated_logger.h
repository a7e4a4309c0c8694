// A simulated logger box that speaks the logger protocol, over a pseudo-terminal or behind the USB and HID drivers.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/ftdi_driver.h"
#include "acquisition/hid_link.h"
#include "acquisition/logger_frames.h"
#include "acquisition/usb_pipe_driver.h"

namespace testing_support {

struct SimulatedChannel {
    uint8_t group = 0;
    uint8_t index = 0;  // 0: no sensor
};

class SimulatedLogger {
public:
    // The fields below may be set directly before the box runs; once a link thread talks to it, change
    // them through Configure, which holds the box's lock.
    template <typename Change>
    void Configure(Change change) {
        std::lock_guard lock(m_Mutex);
        change(*this);
    }

    // What the box reports in its information reply.
    std::array<SimulatedChannel, 4> channels{};
    uint8_t recordedRateCode = 3;
    uint32_t samplesPerFrame = 10;
    uint8_t sensorSet = 50;
    uint8_t loggerType = 1;
    // The clock reply's seven BCD bytes: seconds, minutes, hours, weekday, day, month, year.
    std::array<uint8_t, 7> clock{0x30, 0x59, 0x23, 0x04, 0x14, 0x06, 0x25};
    // Each start sends this many stream frames (length byte 0) with this payload.
    std::vector<uint8_t> streamPayload;
    int framesPerStart = 1;
    // After this many stream frames of a start the box sends an information reply unasked, as a reply to
    // a status request sent before the start does when it comes late (-1: never).
    int infoReplyAfterFrames = -1;
    // An upload sends this payload as one stream frame, then the end-of-upload reply.
    std::vector<uint8_t> uploadPayload;
    // Firmware commands 0x0E, 0x0F and 0x10 go here; replies 11 and 12 are queued with QueueReply.
    std::function<void(const std::vector<uint8_t>& frame)> onFirmwareCommand;

    // Host to box: bytes as they arrive (any split, any filler between frames).
    void ReceiveFromHost(std::span<const uint8_t> bytes);
    // Box to host: up to capacity bytes (fewer when replies are being split), waiting up to timeoutMs
    // for something to send. 0 when silent, unplugged or nothing came.
    size_t TakeForHost(uint8_t* buffer, size_t capacity, int timeoutMs);

    void QueueReply(const LoggerReplyFrame& reply);
    void QueueRaw(std::span<const uint8_t> bytes);
    void QueueInformationReply();
    void QueueClockReply();
    bool HasOutput() const;

    // The payload of the information reply (19 bytes) from the fields above.
    std::vector<uint8_t> InformationPayload() const;

    // Complete command frames received, in order.
    std::vector<std::vector<uint8_t>> ReceivedFrames() const;
    // Waits until a frame with this command code has arrived.
    bool WaitForCommand(uint8_t code, int timeoutMs) const;
    int CountOf(uint8_t code) const;
    bool Streaming() const;

    // Misbehaviour on request.
    void SetSplitSize(size_t bytesPerRead);  // 0: whole
    void CorruptNextTrailer();               // the next reply ends with 0x54
    void SetSilent(bool silent);             // no replies at all
    void Unplug();
    void Replug();
    bool Plugged() const { return m_Plugged; }

private:
    void HandleFrame(const std::vector<uint8_t>& frame);
    void QueueLocked(std::vector<uint8_t> bytes);

    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Changed;
    std::deque<uint8_t> m_Output;
    std::vector<std::vector<uint8_t>> m_Received;
    std::vector<uint8_t> m_Assembling;
    size_t m_SplitSize = 0;
    bool m_CorruptTrailer = false;
    bool m_Silent = false;
    bool m_Streaming = false;
    std::atomic<bool> m_Plugged{true};
};

// The box behind the bulk-pipe driver.
class SimulatedUsbPipeDriver : public UsbPipeDriver {
public:
    explicit SimulatedUsbPipeDriver(SimulatedLogger& box, std::string deviceId = "vid_04d8&pid_fe5f")
        : m_Box(box), m_DeviceId(std::move(deviceId)) {}

    bool loadFails = false;
    bool denyPermission = false;
    bool shortWrites = false;  // every write moves one byte less than asked

    bool Load() override;
    bool IsLoaded() const override { return m_Loaded; }
    void Unload() override { m_Loaded = false; }
    std::string Error() const override { return loadFails ? "not found" : ""; }
    std::string LibraryName() const override { return "libsimulated-usb.so"; }
    int GetDeviceCount(const std::string& deviceId) override;
    int Open(int instance, const std::string& deviceId, const std::string& pipeName, int direction) override;
    bool Write(int pipe, const uint8_t* bytes, size_t length, size_t& sent, int timeoutMs) override;
    bool Read(int pipe, uint8_t* buffer, size_t length, size_t& received, int timeoutMs) override;
    void Close(int pipe) override;
    UsbError LastError() const override { return m_LastError; }

    // Device ids the transport asked to open, in order.
    std::vector<std::string> openedIds;

private:
    SimulatedLogger& m_Box;
    std::string m_DeviceId;
    bool m_Loaded = false;
    std::atomic<UsbError> m_LastError{UsbError::None};
};

// The box behind the FTDI driver; it answers to its description or to one serial number.
class SimulatedFtdiDriver : public FtdiDriver {
public:
    SimulatedFtdiDriver(SimulatedLogger& box, std::string serialNumber)
        : m_Box(box), m_Serial(std::move(serialNumber)) {}

    std::string missingFunction;     // the first function the library lacks, if any
    std::vector<std::string> opens;  // "description NAME" or "serial NAME", in order

    bool Load() override { return m_Loaded = true; }
    bool IsLoaded() const override { return m_Loaded; }
    void Unload() override { m_Loaded = false; }
    std::string Error() const override { return {}; }
    std::string LibraryName() const override { return "libsimulated-ftdi.so"; }
    std::string MissingFunction() const override { return missingFunction; }
    bool Has(const std::string& function) const override { return m_Loaded && function != missingFunction; }
    int OpenEx(const std::string& name, int flags) override;
    int Close() override;
    int ResetDevice() override { return m_Open ? kFtOk : kFtInvalidHandle; }
    int Purge(int) override { return m_Open ? kFtOk : kFtInvalidHandle; }
    int SetTimeouts(int, int) override { return kFtOk; }
    int SetUsbParameters(int, int) override { return m_Open ? kFtOk : kFtInvalidHandle; }
    int GetQueueStatus(size_t& waiting) override;
    int Read(uint8_t* buffer, size_t length, size_t& returned) override;
    int Write(const uint8_t* bytes, size_t length, size_t& written) override;
    bool LastOpenDenied() const override { return false; }

private:
    SimulatedLogger& m_Box;
    std::string m_Serial;
    bool m_Loaded = false;
    std::atomic<bool> m_Open{false};
    std::mutex m_Mutex;
    std::vector<uint8_t> m_Pending;
};

// The box behind the HID driver: 65-byte reports out, 64-byte reports in.
class SimulatedHidDriver : public HidDriver {
public:
    explicit SimulatedHidDriver(SimulatedLogger& box) : m_Box(box) {}

    bool present = true;  // the HID device exists (else only the serial port may answer)
    bool loadFails = false;
    bool denyPermission = false;

    bool Load() override { return !loadFails; }
    std::vector<std::string> Enumerate(uint16_t vendor, uint16_t product) override;
    int Open(const std::string& path) override;
    bool LastOpenDenied() const override { return denyPermission; }
    int Write(int handle, const uint8_t* report, size_t length) override;
    int Read(int handle, uint8_t* buffer, size_t length, int timeoutMs) override;
    void Close(int handle) override;

    std::vector<HidReport> Reports() const;
    int OpenCount() const { return m_Opens; }

private:
    SimulatedLogger& m_Box;
    mutable std::mutex m_Mutex;
    std::vector<HidReport> m_Reports;
    std::atomic<int> m_Opens{0};
    std::atomic<int> m_OpenHandle{-1};
};

// The box on a pseudo-terminal, reached through a stable link name that survives unplug and replug.
class SimulatedSerialBox {
public:
    SimulatedSerialBox(SimulatedLogger& box, std::filesystem::path linkPath);
    ~SimulatedSerialBox();
    SimulatedSerialBox(const SimulatedSerialBox&) = delete;
    SimulatedSerialBox& operator=(const SimulatedSerialBox&) = delete;

    const std::filesystem::path& LinkPath() const { return m_LinkPath; }
    // Hangs up the terminal (the box's end closes) and removes the link name.
    void Unplug();
    // A new terminal under the same link name.
    void Replug();

private:
    void Plug();
    void Pump();

    SimulatedLogger& m_Box;
    std::filesystem::path m_LinkPath;
    int m_Master = -1;
    int m_HeldSlave = -1;
    std::atomic<bool> m_Running{false};
    std::thread m_Thread;
};

// Channel-data payloads of the data modes.
// Mode 0: 2-byte samples, first byte channel x 16 + the value's high four bits.
std::vector<uint8_t> AnalogSamples(std::span<const std::pair<int, int>> channelAndValue);
// Mode 5: 2-byte samples of the one analog channel, with logic channels 3, 2 and 1 in bits 7, 6 and 5
// of the first byte.
struct MixedSample {
    int value = 0;
    bool logic1 = false, logic2 = false, logic3 = false;
};
std::vector<uint8_t> MixedSamples(std::span<const MixedSample> samples);
// Modes 1 to 4: packed logic bytes, 512 bytes long (bytes beyond those given are 0).
std::vector<uint8_t> LogicBytes(std::span<const uint8_t> bytes, size_t length = 512);

}  // namespace testing_support
