// The USB transport of the logger link (bulk pipes on libusb, or an FTDI chip on libftdi1).
#include "acquisition/logger_transport.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "acquisition/usb_driver_library.h"
#include "platform/message_box.h"

// Moves logger bytes over one of two back ends, bulk pipes or an FTDI chip. LoadDriver comes first
// and records the choice that WriteFrame and ReadBytes follow; Connect then opens the device, and
// CheckConnection tests it later. Pipe transfers hold m_PipeLock shared, so a read and a write can
// overlap, while opening and closing hold it exclusively. A read that finds the device gone only
// sets m_PipesLost, and the next OpenPipes discards the stale handles.
UsbTransportOptions MainProgramUsbOptions(int loggerVariant) {
    UsbTransportOptions options;
    if (loggerVariant != 5) options.notConnectedText = "USB not Connected !!";
    return options;
}

std::string PermissionDeniedText(const std::string& what) {
    return "No permission to open " + what + " (install 60-vantiro-logger.rules)";
}

namespace {

// For these variants the variant's own library goes to the pipe driver and the FTDI driver gets
// its default one; for the others it is the reverse.
bool UsesPipes(int loggerVariant) { return loggerVariant == 4 || loggerVariant == 5; }

}  // namespace

// The variant's driver library (which a setting may replace) is the one its back end loads.
CFTDIUSBIF::CFTDIUSBIF(std::string deviceName, int loggerVariant)
    : CFTDIUSBIF(std::move(deviceName), MainProgramUsbOptions(loggerVariant),
                 MakeLibUsbPipeDriver(UsesPipes(loggerVariant) ? UsbDriverLibraryName(loggerVariant) : kLibUsbLibrary),
                 MakeLibFtdiDriver(UsesPipes(loggerVariant) ? kFtdiLibrary : UsbDriverLibraryName(loggerVariant))) {}

// Takes ownership of both drivers. Either may be null, so the methods test for that before they
// use one.
CFTDIUSBIF::CFTDIUSBIF(std::string deviceName, UsbTransportOptions options, std::unique_ptr<UsbPipeDriver> pipes,
                       std::unique_ptr<FtdiDriver> ftdi)
    : m_DeviceName(std::move(deviceName)), m_Options(std::move(options)), m_Pipes(std::move(pipes)),
      m_Ftdi(std::move(ftdi)) {}

CFTDIUSBIF::~CFTDIUSBIF() { UnloadDrivers(); }

void CFTDIUSBIF::LoadDriver(bool ftdi) {
    // Set before loading and kept when loading fails, so DriverLoaded reports on the back end last
    // asked for.
    m_UseFtdi = ftdi;
    if (ftdi) {
        LoadFtdiDriver();
        FtSetTimeouts(300, 300);
    } else {
        LoadMpusbDriver();
    }
}

bool CFTDIUSBIF::DriverLoaded() const {
    if (m_UseFtdi) return m_Ftdi && m_Ftdi->IsLoaded() && m_Ftdi->MissingFunction().empty();
    return m_Pipes && m_Pipes->IsLoaded();
}

void CFTDIUSBIF::LoadMpusbDriver() {
    if (!m_Pipes) return;
    // A pipe library that fails to load shows only in the status text, while the FTDI loader
    // raises a message box.
    if (!m_Pipes->Load()) m_StatusText = "Error loading " + m_Pipes->LibraryName();
}

void CFTDIUSBIF::LoadFtdiDriver() {
    if (!m_Ftdi) return;
    if (!m_Ftdi->Load()) {
        platform::MessageBox("Error: Can't Load " + m_Ftdi->LibraryName(), "Vantiro");
        return;
    }
    // The library stays loaded, so the functions it does have remain callable through
    // FtdiCallable, but DriverLoaded returns false.
    if (!m_Ftdi->MissingFunction().empty()) {
        platform::MessageBox("Error: Can't Find " + m_Ftdi->MissingFunction(), "Vantiro");
    }
}

// The caller must hold m_PipeLock exclusively. The handles are tested one by one because a failed
// open can leave just one of them valid. Clearing m_PipesLost lets transfers run again once new
// pipes are open.
void CFTDIUSBIF::ClosePipesLocked() {
    if (m_WritePipe >= 0) m_Pipes->Close(m_WritePipe);
    if (m_ReadPipe >= 0) m_Pipes->Close(m_ReadPipe);
    m_WritePipe = -1;
    m_ReadPipe = -1;
    m_PipesLost = false;
}

// Doubles as the presence check: devices are counted even when the pipes are open, so a missing
// device gets its handles closed. It ends with both pipes open or neither.
bool CFTDIUSBIF::OpenPipes() {
    std::unique_lock lock(m_PipeLock);
    if (!m_Pipes || !m_Pipes->IsLoaded()) return false;
    // Pipes of a device that went away are stale even when it is back.
    if (m_PipesLost) ClosePipesLocked();
    // Reset here so that PipesStatus never reports a refusal left over from an earlier attempt.
    m_PermissionDenied = false;
    std::string deviceId;
    // The ids are tried in order and the first one with a device present wins.
    for (const auto& id : m_Options.deviceIds) {
        m_DeviceCount = m_Pipes->GetDeviceCount(id);
        if (m_DeviceCount > 0) {
            deviceId = id;
            break;
        }
    }
    if (deviceId.empty()) {
        ClosePipesLocked();
        return false;
    }
    if (m_WritePipe >= 0 && m_ReadPipe >= 0) return true;
    ClosePipesLocked();
    // The last argument is the direction: 0 for the write pipe, 1 for the read pipe.
    m_WritePipe = m_Pipes->Open(0, deviceId, kLoggerPipeName, 0);
    m_ReadPipe = m_Pipes->Open(0, deviceId, kLoggerPipeName, 1);
    if (m_WritePipe >= 0 && m_ReadPipe >= 0) return true;
    // Read before ClosePipesLocked makes further driver calls, so it describes the failed open.
    m_PermissionDenied = m_Pipes->LastError() == UsbError::Permission;
    ClosePipesLocked();
    m_StatusText = "Failed to Open Data pipes.";
    return false;
}

int CFTDIUSBIF::Connect(bool ftdi) {
    if (ftdi) {
        // Lets go of a device still held from an earlier connection before it is opened again.
        FtResetDevice();
        FtClose();
        int status = OpenByName();
        if (status != kFtOk) {
            FtClose();
            m_StatusText = m_Ftdi && m_Ftdi->LastOpenDenied() ? PermissionDeniedText("the logger's FTDI device")
                                                              : std::string(20, ' ');
        } else {
            FtResetDevice();
            FtPurge(1);
            FtResetDevice();
            // These longer time-outs hold only for the pause and the buffer setup; both outcomes
            // end with 300 ms.
            FtSetTimeouts(3000, 3000);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            m_StatusText = std::string(9, ' ');
            // Runs after the status is blanked so that its failure text stays visible. Such a
            // failure does not change the returned status.
            SetUsbBufferSizes();
        }
        FtSetTimeouts(300, 300);
        return status;
    }
    {
        // Closing first forces a fresh open. The lock must be released before PipesStatus, because
        // OpenPipes takes the same non-recursive mutex.
        std::unique_lock lock(m_PipeLock);
        if (m_Pipes && m_WritePipe >= 0 && m_ReadPipe >= 0) ClosePipesLocked();
    }
    return PipesStatus();
}

int CFTDIUSBIF::CheckConnection(bool ftdi) {
    if (ftdi) {
        size_t waiting = 0;
        // Asks the driver directly instead of through FtGetQueueStatus, so a missing function
        // gives an error status without a message box.
        const int status =
            m_Ftdi && m_Ftdi->Has("FT_GetQueueStatus") ? m_Ftdi->GetQueueStatus(waiting) : kFtInvalidHandle;
        if (status == kFtOk) return 0;
        FtClose();
        m_StatusText = std::string(21, ' ');
        return status;
    }
    // Unlike the FTDI branch, this also reconnects: the pipes are reopened when the device is
    // back.
    return PipesStatus();
}

int CFTDIUSBIF::PipesStatus() {
    if (OpenPipes()) {
        m_StatusText = m_Options.connectedText;
        return 0;
    }
    // A refusal for want of permission stays visible rather than passing for "not connected".
    m_StatusText = m_PermissionDenied ? PermissionDeniedText("the logger's USB device") : m_Options.notConnectedText;
    return 4;
}

int CFTDIUSBIF::MpusbWrite(const uint8_t* bytes, size_t length, int timeoutMs) {
    bool failed = false;
    {
        std::shared_lock lock(m_PipeLock);
        if (!m_Pipes || m_WritePipe < 0 || m_ReadPipe < 0 || m_PipesLost) return 0;
        size_t sent = 0;
        const bool ran = m_Pipes->Write(m_WritePipe, bytes, length, sent, timeoutMs);
        // A frame that went out in part is as good as lost: the box cannot use it.
        if (ran && sent == length) return 1;
        failed = !ran;
    }
    // Called after the shared lock has ended, because HandleWriteFailure may need the exclusive
    // one and would otherwise wait for its own thread.
    if (failed) HandleWriteFailure();
    return 0;
}

int CFTDIUSBIF::MpusbRead(uint8_t* buffer, size_t& length, int timeoutMs) {
    const size_t requested = length;
    {
        std::shared_lock lock(m_PipeLock);
        if (m_Pipes && m_WritePipe >= 0 && m_ReadPipe >= 0 && !m_PipesLost) {
            size_t received = 0;
            if (m_Pipes->Read(m_ReadPipe, buffer, requested, received, timeoutMs)) {
                length = received;
                // With 64 bytes asked for and 10 received, length becomes 10 and the result is 2.
                return received < requested ? 2 : 1;
            }
            // The pipes cannot be closed under the shared lock. The flag makes further transfers
            // refuse until they are closed.
            if (m_Pipes->LastError() == UsbError::NoDevice) m_PipesLost = true;
            length = 0;
            return 0;
        }
    }
    length = 0;
    // Sleeps outside the lock so that OpenPipes can run in the meantime.
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return 0;
}

void CFTDIUSBIF::HandleWriteFailure() {
    // Other write errors, such as a time-out, leave the pipes open for the next frame.
    if (m_Pipes && m_Pipes->LastError() == UsbError::NoDevice) {
        std::unique_lock lock(m_PipeLock);
        ClosePipesLocked();
    }
}

// Guards the FTDI wrappers: with no driver or no such function they return 1, which callers see as
// a failed status.
bool CFTDIUSBIF::FtdiCallable(const char* function, bool showBox) {
    if (m_Ftdi && m_Ftdi->Has(function)) return true;
    if (showBox) platform::MessageBox(std::string(function) + " is not valid!", "Vantiro");
    return false;
}

int CFTDIUSBIF::FtWrite(const uint8_t* bytes, size_t length, size_t& written) {
    written = 0;
    if (!FtdiCallable("FT_Write")) return 1;
    const int status = m_Ftdi->Write(bytes, length, written);
    // Turns a partial write into an error, so kFtOk means the whole frame: 5 of 8 bytes gives
    // kFtIoError.
    return status == kFtOk && written != length ? kFtIoError : status;
}

int CFTDIUSBIF::FtRead(uint8_t* buffer, size_t length, size_t& returned) {
    returned = 0;
    if (!FtdiCallable("FT_Read")) return 1;
    return m_Ftdi->Read(buffer, length, returned);
}

int CFTDIUSBIF::FtGetQueueStatus(size_t& waiting) {
    waiting = 0;
    if (!FtdiCallable("FT_GetQueueStatus")) return 1;
    return m_Ftdi->GetQueueStatus(waiting);
}

int CFTDIUSBIF::FtPurge(int mask) {
    if (!FtdiCallable("FT_Purge")) return 1;
    return m_Ftdi->Purge(mask);
}

int CFTDIUSBIF::FtResetDevice() {
    if (!FtdiCallable("FT_ResetDevice")) return 1;
    return m_Ftdi->ResetDevice();
}

int CFTDIUSBIF::FtSetTimeouts(int readMs, int writeMs) {
    if (!FtdiCallable("FT_SetTimeouts")) return 1;
    return m_Ftdi->SetTimeouts(readMs, writeMs);
}

int CFTDIUSBIF::FtSetUsbParameters(int inSize, int outSize) {
    // No message box here; the caller puts the failure in the status text.
    if (!FtdiCallable("FT_SetUSBParameters", false)) return 1;
    return m_Ftdi->SetUsbParameters(inSize, outSize);
}

int CFTDIUSBIF::SetUsbBufferSizes() {
    const int status = FtSetUsbParameters(1024, 64);
    if (status != kFtOk) m_StatusText = "USB Buffer Size Set Fail !!";
    return status;
}

int CFTDIUSBIF::FtOpenEx(const std::string& name, int flags) {
    if (!FtdiCallable("FT_OpenEx")) return 1;
    const int status = m_Ftdi->OpenEx(name, flags);
    // Remembered so that UnloadDrivers knows whether a device still has to be closed.
    m_FtdiOpen = status == kFtOk;
    return status;
}

int CFTDIUSBIF::OpenByName() {
    // Only the logger's product description is looked up as a description; any other name is taken
    // as a serial number.
    return FtOpenEx(m_DeviceName, m_DeviceName == kLoggerUsbDescription ? kFtOpenByDescription : kFtOpenBySerialNumber);
}

int CFTDIUSBIF::FtClose() {
    if (!FtdiCallable("FT_Close")) return 1;
    m_FtdiOpen = false;
    return m_Ftdi->Close();
}

void CFTDIUSBIF::UnloadDrivers() {
    if (m_Ftdi && m_Ftdi->IsLoaded()) {
        // Closing needs the library, so it comes before Unload.
        if (m_FtdiOpen) m_Ftdi->Close();
        m_FtdiOpen = false;
        m_Ftdi->Unload();
    }
    if (m_Pipes) {
        // Waits for running pipe transfers to finish before their library goes away.
        std::unique_lock lock(m_PipeLock);
        ClosePipesLocked();
        m_Pipes->Unload();
    }
}

bool CFTDIUSBIF::WriteFrame(std::span<const uint8_t> bytes) {
    if (m_UseFtdi) {
        size_t written = 0;
        return FtWrite(bytes.data(), bytes.size(), written) == kFtOk;
    }
    return MpusbWrite(bytes.data(), bytes.size(), kSenderWriteMs) == 1;
}

int CFTDIUSBIF::ReadBytes(uint8_t* buffer, size_t capacity) {
    if (m_UseFtdi) {
        size_t waiting = 0;
        // Shows no message box, since the reader loop calls this repeatedly; the sleep keeps that
        // loop from spinning.
        if (!m_Ftdi || !m_Ftdi->Has("FT_Read")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kReaderReadMs));
            return 0;
        }
        if (m_Ftdi->GetQueueStatus(waiting) != kFtOk) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kReaderReadMs));
            return -1;
        }
        if (waiting == 0) return 0;
        size_t returned = 0;
        // Asks for no more than is already waiting: with 300 bytes waiting and room for 256, the
        // other 44 stay for the next call.
        if (m_Ftdi->Read(buffer, std::min(capacity, waiting), returned) != kFtOk) return -1;
        return static_cast<int>(returned);
    }
    size_t length = capacity;
    const int result = MpusbRead(buffer, length, kReaderReadMs);
    // A failed read counts as a lost link only when the pipes are lost or closed; otherwise it
    // means that nothing came.
    if (result == 0) return m_PipesLost || !PipesOpen() ? -1 : 0;
    return static_cast<int>(length);
}
