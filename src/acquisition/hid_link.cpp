// The HID link of the logger (hidapi, 65-byte reports) with the virtual serial port as its fallback.
#include "acquisition/hid_link.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "acquisition/usb_driver_library.h"
#include "platform/driver_library.h"

namespace {

// Carries frames to and from the logger over hidapi, loaded at run time, or over a serial port
// when no HID device opens. CHidLink::Open picks the link and sets the mode that Read and Write
// follow. HidApiDriver hides the library behind integer handles. Reads and writes share m_Lock,
// while opening and closing take it exclusively, so a link is not closed under a running transfer.
// A lost link is closed, and Open must be called again to get a new one.
struct HidApiFunctions {
    decltype(&hid_init) init = nullptr;
    decltype(&hid_exit) exit = nullptr;
    decltype(&hid_enumerate) enumerate = nullptr;
    decltype(&hid_free_enumeration) freeEnumeration = nullptr;
    decltype(&hid_open_path) openPath = nullptr;
    decltype(&hid_write) write = nullptr;
    decltype(&hid_read_timeout) readTimeout = nullptr;
    decltype(&hid_close) close = nullptr;
};

// Owns the library and the devices opened through it. m_Mutex guards only the handle table and is
// not held during a read or write, so a waiting read does not hold up a write.
class HidApiDriver final : public HidDriver {
public:
    explicit HidApiDriver(std::string libraryName) : m_LibraryName(std::move(libraryName)) {}
    ~HidApiDriver() override {
        // Devices are closed before hidapi is shut down. The library itself is a member, so it is
        // still loaded while this body runs.
        for (auto& [handle, device] : m_Devices) m_Functions.close(device);
        if (m_Started) m_Functions.exit();
    }

    bool Load() override {
        if (m_Started) return true;
        if (!m_Library.Load(m_LibraryName)) return false;
        HidApiFunctions& f = m_Functions;
        const bool complete =
            m_Library.Resolve("hid_init", f.init) && m_Library.Resolve("hid_exit", f.exit) &&
            m_Library.Resolve("hid_enumerate", f.enumerate) &&
            m_Library.Resolve("hid_free_enumeration", f.freeEnumeration) &&
            m_Library.Resolve("hid_open_path", f.openPath) && m_Library.Resolve("hid_write", f.write) &&
            m_Library.Resolve("hid_read_timeout", f.readTimeout) && m_Library.Resolve("hid_close", f.close);
        // All eight functions must resolve before init is called. On failure the library is
        // unloaded and m_Started stays false, which keeps the other methods away from null
        // pointers.
        if (!complete || f.init() != 0) {
            m_Library.Unload();
            return false;
        }
        m_Started = true;
        return true;
    }

    std::vector<std::string> Enumerate(uint16_t vendor, uint16_t product) override {
        std::vector<std::string> paths;
        if (!m_Started) return paths;
        hid_device_info* list = m_Functions.enumerate(vendor, product);
        for (hid_device_info* info = list; info; info = info->next) {
            // hidapi takes an id of 0 as a wildcard, so the ids are compared again to admit exact
            // matches only.
            if (info->vendor_id == vendor && info->product_id == product && info->path) paths.push_back(info->path);
        }
        // The paths were copied into strings above, so the list can be released here.
        m_Functions.freeEnumeration(list);
        return paths;
    }

    int Open(const std::string& path) override {
        m_OpenDenied = false;
        if (!m_Started) return -1;
        // Cleared so that an error left by an earlier call is not mistaken for a refused open.
        errno = 0;
        hid_device* device = m_Functions.openPath(path.c_str());
        if (!device) {
            m_OpenDenied = errno == EACCES || errno == EPERM;
            return -1;
        }
        std::lock_guard lock(m_Mutex);
        // Handles count up from 0 and are not reused after a close, so a stale one finds no device
        // and gives -1.
        const int handle = m_NextHandle++;
        m_Devices[handle] = device;
        return handle;
    }

    bool LastOpenDenied() const override { return m_OpenDenied; }

    int Write(int handle, const uint8_t* report, size_t length) override {
        hid_device* device = Device(handle);
        return device ? m_Functions.write(device, report, length) : -1;
    }

    int Read(int handle, uint8_t* buffer, size_t length, int timeoutMs) override {
        hid_device* device = Device(handle);
        return device ? m_Functions.readTimeout(device, buffer, length, timeoutMs) : -1;
    }

    void Close(int handle) override {
        std::lock_guard lock(m_Mutex);
        const auto found = m_Devices.find(handle);
        if (found == m_Devices.end()) return;
        m_Functions.close(found->second);
        // Removing the entry makes a second Close of the same handle do nothing.
        m_Devices.erase(found);
    }

private:
    hid_device* Device(int handle) {
        std::lock_guard lock(m_Mutex);
        const auto found = m_Devices.find(handle);
        return found == m_Devices.end() ? nullptr : found->second;
    }

    std::string m_LibraryName;
    platform::DriverLibrary m_Library;
    HidApiFunctions m_Functions;
    bool m_Started = false;
    bool m_OpenDenied = false;
    std::map<int, hid_device*> m_Devices;
    int m_NextHandle = 0;
    std::mutex m_Mutex;
};

}  // namespace

std::unique_ptr<HidDriver> MakeHidApiDriver(std::string libraryName) {
    return std::make_unique<HidApiDriver>(std::move(libraryName));
}

// Cuts a frame into fixed-size reports: a leading 0, then up to kHidReportData bytes, then 0xFF as
// filler. With 64 data bytes per report, a 70-byte frame gives two reports, the second holding 6
// bytes and 58 of filler. An empty frame still gives one report of filler.
std::vector<HidReport> HidReportsOf(std::span<const uint8_t> frame) {
    std::vector<HidReport> reports;
    size_t position = 0;
    do {
        HidReport report;
        report.fill(0xFF);
        // hidapi expects the report number in the first byte, 0 for a device without numbered
        // reports.
        report[0] = 0;
        const size_t n = std::min(kHidReportData, frame.size() - position);
        std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(position), n, report.begin() + 1);
        reports.push_back(report);
        position += kHidReportData;
    } while (position < frame.size());
    return reports;
}

CHidLink::CHidLink() : CHidLink(MakeHidApiDriver(kHidLibrary)) {}

CHidLink::CHidLink(std::unique_ptr<HidDriver> driver) : m_Driver(std::move(driver)) {
    // Without a driver or its library the link still works, through the serial port alone.
    m_LibraryLoaded = m_Driver && m_Driver->Load();
    Close();
}

CHidLink::~CHidLink() { Close(); }

// Takes the first matching device that opens. Called by Open with m_Lock held exclusively, as it
// changes the handle and the status text.
bool CHidLink::FindDevice(uint16_t vendor, uint16_t product) {
    m_DeviceFound = false;
    if (!m_LibraryLoaded) return false;
    for (const std::string& path : m_Driver->Enumerate(vendor, product)) {
        const int handle = m_Driver->Open(path);
        if (handle >= 0) {
            m_Handle = handle;
            m_DevicePath = path;
            m_DeviceFound = true;
            return true;
        }
        if (m_Driver->LastOpenDenied()) m_StatusText = PermissionDeniedText("the logger's HID device " + path);
    }
    return false;
}

bool CHidLink::Open() {
    std::unique_lock lock(m_Lock);
    // An open link is kept as it is, so repeated calls are harmless and keep the status text.
    if (m_Mode != kNoLink) return true;
    CloseLocked();  // what a lost link left behind
    m_StatusText.clear();
    if (FindDevice(kVendor, kProduct)) {
        m_Mode = kHidDevice;
    } else if (m_SerialPort.Open()) {
        m_Mode = kSerialPort;
    } else if (!m_SerialPort.LastError().empty()) {
        // The serial port's error replaces a refusal noted by FindDevice, since it is the later
        // failure.
        m_StatusText = m_SerialPort.LastError();
    }
    return m_Mode != kNoLink;
}

// Returns the bytes copied, 0 on a timeout or without a device, and a negative value on failure,
// which Read treats as a lost link.
int CHidLink::HidRead(uint8_t* buffer, size_t size) {
    const int handle = m_Handle;
    if (handle < 0) return 0;
    std::array<uint8_t, kHidReportData> report{};
    const int got = m_Driver->Read(handle, report.data(), report.size(), kHidReadTimeoutMs);
    if (got <= 0) return got;
    // One call consumes a whole report, and what does not fit is dropped: of 64 bytes, a 10-byte
    // buffer keeps 10. Pass at least kHidReportData bytes to keep everything.
    const size_t n = std::min({static_cast<size_t>(got), size, kHidReportData});
    std::copy_n(report.begin(), n, buffer);
    return static_cast<int>(n);
}

bool CHidLink::HidWrite(const uint8_t* bytes, size_t length) {
    const int handle = m_Handle;
    if (handle < 0) return false;
    for (const HidReport& report : HidReportsOf({bytes, length})) {
        // A short write counts as failure. Reports sent before it have already gone out, so false
        // does not mean that nothing was sent.
        if (m_Driver->Write(handle, report.data(), report.size()) != static_cast<int>(report.size())) return false;
    }
    return true;
}

int CHidLink::Read(uint8_t* buffer, size_t size) {
    int result = -1;
    {
        std::shared_lock lock(m_Lock);
        switch (m_Mode) {
            case kHidDevice: result = HidRead(buffer, size); break;
            case kSerialPort: result = m_SerialPort.Read(buffer, size); break;
            default:
                // No link: wait as a read would, so that a reader loop never spins.
                lock.unlock();
                // The lock is given up before the wait so that Open can take it meanwhile.
                std::this_thread::sleep_for(std::chrono::milliseconds(kHidReadTimeoutMs));
                return -1;
        }
    }
    // Done after the shared lock's scope has ended: MarkLost takes the same lock exclusively and
    // would wait for itself otherwise.
    if (result < 0) MarkLost();
    return result;
}

bool CHidLink::Write(const uint8_t* bytes, size_t length) {
    bool written = false;
    bool lost = false;
    {
        std::shared_lock lock(m_Lock);
        switch (m_Mode) {
            case kHidDevice:
                written = HidWrite(bytes, length);
                // A failed HID write means a lost link, whereas the serial port is asked, as its
                // write can fail with the port still usable.
                lost = !written;
                break;
            case kSerialPort:
                written = m_SerialPort.Write(bytes, length);
                lost = m_SerialPort.IsLost();
                break;
            default: return false;
        }
    }
    if (lost) MarkLost();
    return written;
}

void CHidLink::MarkLost() {
    std::unique_lock lock(m_Lock);
    CloseLocked();
}

void CHidLink::CloseHid() {
    m_DeviceFound = false;
    // The exchange takes the handle and clears it in one step, so it is closed once only.
    const int handle = m_Handle.exchange(-1);
    if (handle >= 0 && m_Driver) m_Driver->Close(handle);
}

// The caller must hold m_Lock exclusively; locking here would deadlock, as Open, Close and
// MarkLost already hold it.
void CHidLink::CloseLocked() {
    m_SerialPort.Close();
    CloseHid();
    m_Mode = kNoLink;
}

void CHidLink::Close() {
    std::unique_lock lock(m_Lock);
    CloseLocked();
}

std::string CHidLink::StatusText() const {
    std::shared_lock lock(m_Lock);
    // Returns a copy made under the lock, since Open may rewrite the text from another thread.
    return m_StatusText;
}
