// The pipe library under the bulk-pipe transport: an interface, and its form on libusb-1.0.
#include "acquisition/usb_pipe_driver.h"

#include <libusb-1.0/libusb.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cstdlib>

// Finds a USB device by vendor and product id and moves bytes over its bulk endpoints, through
// libusb functions looked up by name at run time. Load must succeed first. The first Open claims
// the device and an Open for the other direction reuses that handle; Write and Read both pass
// through Transfer; Close lets the device go once neither direction is open. Both pipes share one
// handle and one endpoint number. Load failures leave a text in m_Error, while opens and transfers
// leave a code in m_LastError.
bool ParseUsbDeviceId(const std::string& deviceId, uint16_t& vendor, uint16_t& product) {
    std::string lower;
    // Lower-casing first lets "VID_04D8" match as well; the unsigned char cast is needed because
    // tolower is undefined for negative char values.
    for (char c : deviceId) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto vid = lower.find("vid_");
    const auto pid = lower.find("pid_");
    if (vid == std::string::npos || pid == std::string::npos) return false;
    const auto hex = [&](size_t at, uint16_t& out) {
        // Takes the four characters after the tag: in "vid_04d8&pid_fe5f" the vendor tag is at 0,
        // so "04d8" is read and base 16 gives 1240. Fewer than four characters are refused.
        const std::string digits = lower.substr(at + 4, 4);
        if (digits.size() != 4) return false;
        for (char c : digits) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        }
        out = static_cast<uint16_t>(std::strtoul(digits.c_str(), nullptr, 16));
        return true;
    };
    // The vendor is stored before the product is checked, so a false result can leave vendor
    // changed.
    return hex(vid, vendor) && hex(pid, product);
}

// Reads one digit only, so the result lies in 0 to 9; a name ending in "EP12" gives 2.
int PipeEndpointNumber(const std::string& pipeName) {
    if (!pipeName.empty() && std::isdigit(static_cast<unsigned char>(pipeName.back()))) {
        return pipeName.back() - '0';
    }
    return 1;
}

namespace {

// The libusb functions the transport calls, resolved by name.
struct LibUsbFunctions {
    // decltype takes each pointer's type from the libusb header without calling or linking the
    // function, so calls through the pointer are still type-checked.
    decltype(&libusb_init) init = nullptr;
    decltype(&libusb_exit) exit = nullptr;
    decltype(&libusb_get_device_list) getDeviceList = nullptr;
    decltype(&libusb_free_device_list) freeDeviceList = nullptr;
    decltype(&libusb_get_device_descriptor) getDeviceDescriptor = nullptr;
    decltype(&libusb_open) open = nullptr;
    decltype(&libusb_close) close = nullptr;
    decltype(&libusb_claim_interface) claimInterface = nullptr;
    decltype(&libusb_release_interface) releaseInterface = nullptr;
    decltype(&libusb_set_auto_detach_kernel_driver) setAutoDetach = nullptr;
    decltype(&libusb_bulk_transfer) bulkTransfer = nullptr;
};

class LibUsbPipeDriver final : public UsbPipeDriver {
public:
    explicit LibUsbPipeDriver(std::string libraryName) : m_LibraryName(std::move(libraryName)) {}
    ~LibUsbPipeDriver() override { Unload(); }

    bool Load() override {
        if (m_Context) return true;
        if (!m_Library.Load(m_LibraryName)) {
            m_Error = m_Library.Error();
            return false;
        }
        LibUsbFunctions& f = m_Functions;
        // The chain stops at the first name that does not resolve, and the test below calls init
        // only when every lookup succeeded.
        const bool complete = m_Library.Resolve("libusb_init", f.init) && m_Library.Resolve("libusb_exit", f.exit) &&
                              m_Library.Resolve("libusb_get_device_list", f.getDeviceList) &&
                              m_Library.Resolve("libusb_free_device_list", f.freeDeviceList) &&
                              m_Library.Resolve("libusb_get_device_descriptor", f.getDeviceDescriptor) &&
                              m_Library.Resolve("libusb_open", f.open) && m_Library.Resolve("libusb_close", f.close) &&
                              m_Library.Resolve("libusb_claim_interface", f.claimInterface) &&
                              m_Library.Resolve("libusb_release_interface", f.releaseInterface) &&
                              m_Library.Resolve("libusb_set_auto_detach_kernel_driver", f.setAutoDetach) &&
                              m_Library.Resolve("libusb_bulk_transfer", f.bulkTransfer);
        if (!complete || f.init(&m_Context) != 0) {
            m_Error = complete ? "libusb could not start" : "a libusb function is missing";
            // A null context is what IsLoaded and Load test, so after a failure the driver counts
            // as not loaded and Load can be tried again.
            m_Context = nullptr;
            m_Library.Unload();
            return false;
        }
        return true;
    }

    bool IsLoaded() const override { return m_Context != nullptr; }

    void Unload() override {
        if (!m_Context) return;
        // The order matters: the device is closed before its context ends, and the library goes
        // last because both calls run code inside it.
        CloseDevice();
        m_Functions.exit(m_Context);
        m_Context = nullptr;
        m_Library.Unload();
    }

    std::string Error() const override { return m_Error; }
    std::string LibraryName() const override { return m_LibraryName; }

    int GetDeviceCount(const std::string& deviceId) override { return static_cast<int>(FindDevices(deviceId)); }

    int Open(int instance, const std::string& deviceId, const std::string& pipeName, int direction) override {
        std::lock_guard lock(m_Mutex);
        if (!m_Context || direction < 0 || direction > 1) return Fail(UsbError::Other);
        // With a handle already open, instance and deviceId are not looked at; the new direction
        // joins the device in use.
        if (!m_Handle) {
            libusb_device* device = nullptr;
            libusb_device** list = nullptr;
            const ssize_t count = m_Functions.getDeviceList(m_Context, &list);
            if (count < 0) return Fail(UsbError::Other);
            uint16_t vendor = 0, product = 0;
            ParseUsbDeviceId(deviceId, vendor, product);
            int seen = 0;
            for (ssize_t i = 0; i < count && !device; ++i) {
                libusb_device_descriptor descriptor{};
                if (m_Functions.getDeviceDescriptor(list[i], &descriptor) != 0) continue;
                // seen grows only when both ids match, so instance counts matching devices from 0:
                // instance 1 passes over the first match and takes the second.
                if (descriptor.idVendor == vendor && descriptor.idProduct == product && seen++ == instance) {
                    device = list[i];
                }
            }
            int result = device ? m_Functions.open(device, &m_Handle) : LIBUSB_ERROR_NO_DEVICE;
            // Freed only after the open, because the 1 drops the list's reference on each device
            // while an open handle keeps its own.
            m_Functions.freeDeviceList(list, 1);
            if (result != 0) {
                m_Handle = nullptr;
                return Fail(Translate(result));
            }
            // Set before the claim, since it makes libusb detach a bound kernel driver on claiming
            // and reattach it on release.
            m_Functions.setAutoDetach(m_Handle, 1);
            result = m_Functions.claimInterface(m_Handle, 0);
            if (result != 0) {
                m_Functions.close(m_Handle);
                m_Handle = nullptr;
                return Fail(Translate(result));
            }
        }
        m_Endpoint = PipeEndpointNumber(pipeName);
        m_PipeOpen[static_cast<size_t>(direction)] = true;
        m_LastError = UsbError::None;
        // The pipe handle is the direction itself, which is what Transfer compares it with.
        return direction;
    }

    bool Write(int pipe, const uint8_t* bytes, size_t length, size_t& sent, int timeoutMs) override {
        return Transfer(pipe, 0, const_cast<uint8_t*>(bytes), length, sent, timeoutMs);
    }

    bool Read(int pipe, uint8_t* buffer, size_t length, size_t& received, int timeoutMs) override {
        return Transfer(pipe, 1, buffer, length, received, timeoutMs);
    }

    void Close(int pipe) override {
        std::lock_guard lock(m_Mutex);
        if (pipe < 0 || pipe > 1) return;
        m_PipeOpen[static_cast<size_t>(pipe)] = false;
        if (!m_PipeOpen[0] && !m_PipeOpen[1]) CloseDevice();
    }

    UsbError LastError() const override { return m_LastError; }

private:
    static UsbError Translate(int result) {
        switch (result) {
            case LIBUSB_ERROR_ACCESS: return UsbError::Permission;
            case LIBUSB_ERROR_NO_DEVICE:
            case LIBUSB_ERROR_NOT_FOUND: return UsbError::NoDevice;
            case LIBUSB_ERROR_TIMEOUT: return UsbError::Timeout;
            default: return UsbError::Other;
        }
    }

    int Fail(UsbError error) {
        m_LastError = error;
        return -1;
    }

    // Gives 0 for an unloaded library, an unreadable id and a failed listing as well as for no
    // match, and leaves m_LastError alone.
    size_t FindDevices(const std::string& deviceId) {
        if (!m_Context) return 0;
        uint16_t vendor = 0, product = 0;
        if (!ParseUsbDeviceId(deviceId, vendor, product)) return 0;
        libusb_device** list = nullptr;
        const ssize_t count = m_Functions.getDeviceList(m_Context, &list);
        if (count < 0) return 0;
        size_t found = 0;
        for (ssize_t i = 0; i < count; ++i) {
            libusb_device_descriptor descriptor{};
            if (m_Functions.getDeviceDescriptor(list[i], &descriptor) == 0 && descriptor.idVendor == vendor &&
                descriptor.idProduct == product)
                ++found;
        }
        m_Functions.freeDeviceList(list, 1);
        return found;
    }

    bool Transfer(int pipe, int direction, uint8_t* data, size_t length, size_t& moved, int timeoutMs) {
        moved = 0;
        libusb_device_handle* handle = m_Handle;
        if (pipe != direction || !handle || !m_PipeOpen[static_cast<size_t>(direction)]) {
            m_LastError = UsbError::NoDevice;
            return false;
        }
        // The direction is the top bit of the endpoint address: endpoint 1 is 0x01 for writing and
        // 0x81 for reading.
        const auto endpoint =
            static_cast<unsigned char>(m_Endpoint | (direction == 1 ? LIBUSB_ENDPOINT_IN : LIBUSB_ENDPOINT_OUT));
        int transferred = 0;
        const int result = m_Functions.bulkTransfer(handle, endpoint, data, static_cast<int>(length), &transferred,
                                                    static_cast<unsigned>(timeoutMs));
        // Set before the result is judged, because a transfer that times out can already have
        // moved some bytes.
        moved = transferred > 0 ? static_cast<size_t>(transferred) : 0;
        // A read timeout returns true with Timeout as the last error; a write timeout returns
        // false, with moved telling how much went out.
        if (result == 0 || (result == LIBUSB_ERROR_TIMEOUT && direction == 1)) {
            m_LastError = result == 0 ? UsbError::None : UsbError::Timeout;
            return true;
        }
        m_LastError = Translate(result);
        return false;
    }

    void CloseDevice() {
        if (!m_Handle) return;
        m_Functions.releaseInterface(m_Handle, 0);
        m_Functions.close(m_Handle);
        m_Handle = nullptr;
        m_PipeOpen = {false, false};
    }

    std::string m_LibraryName;
    platform::DriverLibrary m_Library;
    LibUsbFunctions m_Functions;
    libusb_context* m_Context = nullptr;
    libusb_device_handle* m_Handle = nullptr;
    std::array<bool, 2> m_PipeOpen{false, false};
    // One number serves both directions, so each successful Open sets it for the other pipe too.
    int m_Endpoint = 1;
    std::mutex m_Mutex;
    std::string m_Error;
    std::atomic<UsbError> m_LastError{UsbError::None};
};

}  // namespace

std::unique_ptr<UsbPipeDriver> MakeLibUsbPipeDriver(std::string libraryName) {
    return std::make_unique<LibUsbPipeDriver>(std::move(libraryName));
}
