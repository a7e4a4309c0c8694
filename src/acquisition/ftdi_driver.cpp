// The FTDI library under the FTDI transport: an interface in the library's old terms, and its form on libftdi1.
#include "acquisition/ftdi_driver.h"

#include <libftdi1/ftdi.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/driver_library.h"

namespace {

// Product ids of the FTDI chips a logger may carry (vendor 0x0403).
constexpr uint16_t kFtdiVendor = 0x0403;
// The order matters: OpenEx tries these one after another and keeps the first device that opens.
constexpr std::array<uint16_t, 5> kFtdiProducts = {0x6001, 0x6010, 0x6011, 0x6014, 0x6015};

// The most the holding buffer keeps before the device is left to hold the rest: a device that sends
// faster than the reader takes must not grow it without end.
constexpr size_t kHoldingBound = 65536;

// Entry points found at run time. Taking each type from the libftdi header keeps the pointers
// matched to the real signatures; a pointer stays null until Load resolves it.
struct LibFtdiFunctions {
    decltype(&ftdi_write_data) writeData = nullptr;
    decltype(&ftdi_read_data) readData = nullptr;
    decltype(&ftdi_new) create = nullptr;
    decltype(&ftdi_usb_open_desc) openDesc = nullptr;
    decltype(&ftdi_free) destroy = nullptr;
    decltype(&ftdi_usb_close) close = nullptr;
    decltype(&ftdi_usb_reset) reset = nullptr;
    decltype(&ftdi_tciflush) purgeReceive = nullptr;
    decltype(&ftdi_read_data_set_chunksize) setReadChunk = nullptr;
    decltype(&ftdi_write_data_set_chunksize) setWriteChunk = nullptr;
    decltype(&ftdi_get_error_string) errorString = nullptr;
};

// Maps the old FT_ calls onto one libftdi context. Load resolves the functions and creates the
// context, OpenEx attaches a device to it, and the transfer calls answer kFtInvalidHandle until
// that has happened. Received bytes pass through m_Pending, which GetQueueStatus and Read both
// fill and only Read hands out.
class LibFtdiDriver final : public FtdiDriver {
public:
    explicit LibFtdiDriver(std::string libraryName) : m_LibraryName(std::move(libraryName)) {}
    ~LibFtdiDriver() override { Unload(); }

    // True means the library itself was loaded, even when a function is absent, so callers also
    // need MissingFunction() or Has(). A repeated call changes nothing.
    bool Load() override {
        if (m_Library.IsLoaded()) return true;
        if (!m_Library.Load(m_LibraryName)) {
            m_Error = m_Library.Error();
            return false;
        }
        // Resolved in the order the transport has always checked its functions; each libftdi function
        // makes the old function it stands for callable, and the first missing one stops the rest.
        LibFtdiFunctions& f = m_Functions;
        m_Missing.clear();
        // Once one symbol is missing, the later calls return at once, leaving their pointers null
        // and their old names unregistered.
        const auto need = [&](const char* symbol, std::initializer_list<const char*> oldNames, auto& out) {
            if (!m_Missing.empty()) return;
            if (!m_Library.Resolve(symbol, out)) {
                m_Missing = symbol;
                return;
            }
            for (const char* name : oldNames) m_Available.push_back(name);
        };
        // FT_SetTimeouts depends on ftdi_new alone, because SetTimeouts writes fields of the
        // context and calls no library function.
        need("ftdi_new", {"FT_Open", "FT_SetTimeouts"}, f.create);
        need("ftdi_free", {}, f.destroy);
        need("ftdi_get_error_string", {}, f.errorString);
        need("ftdi_write_data", {"FT_Write"}, f.writeData);
        // FT_GetQueueStatus comes with the read function, since the queue length is found by
        // reading ahead.
        need("ftdi_read_data", {"FT_Read", "FT_GetQueueStatus"}, f.readData);
        need("ftdi_usb_open_desc", {"FT_OpenEx"}, f.openDesc);
        need("ftdi_usb_close", {"FT_Close"}, f.close);
        need("ftdi_usb_reset", {"FT_ResetDevice"}, f.reset);
        need("ftdi_tciflush", {"FT_Purge"}, f.purgeReceive);
        need("ftdi_read_data_set_chunksize", {}, f.setReadChunk);
        // SetUsbParameters needs both chunk setters. Registering its name with the second one is
        // enough, as this step is skipped when the first is missing.
        need("ftdi_write_data_set_chunksize", {"FT_SetUSBParameters"}, f.setWriteChunk);
        // Without the function to free it, no context is created, and Has() then answers false for
        // every name.
        if (f.create && f.destroy) m_Context = f.create();
        return true;
    }

    bool IsLoaded() const override { return m_Library.IsLoaded(); }

    // The order matters: the device is closed and the context freed while the function pointers
    // still lead into the loaded library, and the library goes last. Close takes the mutex itself,
    // so it must not be held here.
    void Unload() override {
        if (!m_Library.IsLoaded()) return;
        Close();
        if (m_Context && m_Functions.destroy) m_Functions.destroy(m_Context);
        m_Context = nullptr;
        m_Functions = {};
        m_Available.clear();
        m_Library.Unload();
    }

    std::string Error() const override { return m_Error; }
    std::string LibraryName() const override { return m_LibraryName; }
    std::string MissingFunction() const override { return m_Missing; }
    bool Has(const std::string& function) const override {
        for (const auto& name : m_Available) {
            if (name == function) return m_Context != nullptr;
        }
        return false;
    }

    // A device that is already open gives success at once, without comparing the name. With a flag
    // other than the two known ones, both strings stay null and libftdi matches on vendor and
    // product alone.
    int OpenEx(const std::string& name, int flags) override {
        std::lock_guard lock(m_Mutex);
        if (!m_Context || !m_Functions.openDesc) return kFtInvalidHandle;
        if (m_Open) return kFtOk;
        m_OpenDenied = false;
        const char* description = flags == kFtOpenByDescription ? name.c_str() : nullptr;
        const char* serial = flags == kFtOpenBySerialNumber ? name.c_str() : nullptr;
        for (uint16_t product : kFtdiProducts) {
            const int result = m_Functions.openDesc(m_Context, kFtdiVendor, product, description, serial);
            if (result == 0) {
                m_Open = true;
                // Bytes held from an earlier session must not reach the reader of this one.
                m_Pending.clear();
                return kFtOk;
            }
            const char* text = m_Functions.errorString ? m_Functions.errorString(m_Context) : nullptr;
            // Noted per product, because the next attempt replaces the error text: a refusal at
            // 0x6001 followed by "not found" at 0x6010 still leaves the flag set.
            if (text && std::strstr(text, "permission")) m_OpenDenied = true;
        }
        return kFtDeviceNotFound;
    }

    int Close() override {
        std::lock_guard lock(m_Mutex);
        if (!m_Open || !m_Functions.close) return kFtInvalidHandle;
        m_Functions.close(m_Context);
        m_Open = false;
        return kFtOk;
    }

    // A closed device and a failed reset both give kFtIoError.
    int ResetDevice() override {
        std::lock_guard lock(m_Mutex);
        return m_Open && m_Functions.reset(m_Context) == 0 ? kFtOk : kFtIoError;
    }

    int Purge(int mask) override {
        std::lock_guard lock(m_Mutex);
        if (!m_Open) return kFtInvalidHandle;
        // Bit 1 selects the receive side. The holding buffer is emptied too, as its bytes have
        // already left the device and a purge there cannot reach them.
        if (mask & 1) {
            m_Pending.clear();
            if (m_Functions.purgeReceive(m_Context) != 0) return kFtIoError;
        }
        return kFtOk;
    }

    // Needs only the context, so the time-outs can be set before a device is open.
    int SetTimeouts(int readMs, int writeMs) override {
        std::lock_guard lock(m_Mutex);
        if (!m_Context) return kFtInvalidHandle;
        m_Context->usb_read_timeout = readMs;
        m_Context->usb_write_timeout = writeMs;
        return kFtOk;
    }

    int SetUsbParameters(int inSize, int outSize) override {
        std::lock_guard lock(m_Mutex);
        if (!m_Open) return kFtInvalidHandle;
        const bool ok = m_Functions.setReadChunk(m_Context, static_cast<unsigned>(inSize)) == 0 &&
                        m_Functions.setWriteChunk(m_Context, static_cast<unsigned>(outSize)) == 0;
        return ok ? kFtOk : kFtIoError;
    }

    // libftdi has no queue query: one read (bounded by the read time-out) fills a holding buffer, but
    // only up to its bound; what lies beyond stays in the device.
    int GetQueueStatus(size_t& waiting) override {
        std::lock_guard lock(m_Mutex);
        waiting = 0;
        if (!m_Open) return kFtInvalidHandle;
        if (m_Pending.size() < kHoldingBound) {
            std::array<unsigned char, 4096> chunk{};
            // With 65000 bytes held, room is 536 rather than 4096, so the buffer ends at exactly
            // 65536 at most.
            const size_t room = std::min(chunk.size(), kHoldingBound - m_Pending.size());
            const int got = m_Functions.readData(m_Context, chunk.data(), static_cast<int>(room));
            if (got < 0) return kFtIoError;
            m_Pending.insert(m_Pending.end(), chunk.begin(), chunk.begin() + got);
        }
        waiting = m_Pending.size();
        return kFtOk;
    }

    // Held bytes go first, and the device is read only when none are left. With 10 held and 64
    // asked for, the call returns 10. Success with returned at 0 means nothing arrived.
    int Read(uint8_t* buffer, size_t length, size_t& returned) override {
        std::lock_guard lock(m_Mutex);
        returned = 0;
        if (!m_Open) return kFtInvalidHandle;
        if (m_Pending.empty()) {
            std::array<unsigned char, 4096> chunk{};
            const int got = m_Functions.readData(m_Context, chunk.data(), static_cast<int>(chunk.size()));
            if (got < 0) return kFtIoError;
            m_Pending.assign(chunk.begin(), chunk.begin() + got);
        }
        returned = std::min(length, m_Pending.size());
        std::memcpy(buffer, m_Pending.data(), returned);
        m_Pending.erase(m_Pending.begin(), m_Pending.begin() + static_cast<std::ptrdiff_t>(returned));
        return kFtOk;
    }

    int Write(const uint8_t* bytes, size_t length, size_t& written) override {
        written = 0;
        if (!m_Open) return kFtInvalidHandle;
        const int result = m_Functions.writeData(m_Context, bytes, static_cast<int>(length));
        if (result < 0) return kFtIoError;
        // May be less than length; the caller has to compare.
        written = static_cast<size_t>(result);
        return kFtOk;
    }

    bool LastOpenDenied() const override { return m_OpenDenied; }

private:
    std::string m_LibraryName;
    platform::DriverLibrary m_Library;
    LibFtdiFunctions m_Functions;
    // Lives from Load to Unload, independent of whether a device is open.
    ftdi_context* m_Context = nullptr;
    std::vector<std::string> m_Available;
    std::string m_Missing;
    std::string m_Error;
    bool m_Open = false;
    bool m_OpenDenied = false;
    // Bytes taken from the device but not yet handed to a reader, oldest first.
    std::vector<uint8_t> m_Pending;
    std::mutex m_Mutex;
};

}  // namespace

std::vector<uint16_t> FtdiProductIds() { return {kFtdiProducts.begin(), kFtdiProducts.end()}; }

// Nothing is loaded yet; the caller must call Load before opening a device.
std::unique_ptr<FtdiDriver> MakeLibFtdiDriver(std::string libraryName) {
    return std::make_unique<LibFtdiDriver>(std::move(libraryName));
}
