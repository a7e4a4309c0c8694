// The pipe library under the bulk-pipe transport: an interface, and its form on libusb-1.0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/driver_library.h"

enum class UsbError { None, Timeout, NoDevice, Permission, Other };

// Device ids are written "vid_04d8&pid_fe5f" and pipe names "\MCHP_EP1" (endpoint 1), as the
// logger's driver has always named them. A pipe is opened per direction: 0 write, 1 read.
class UsbPipeDriver {
public:
    virtual ~UsbPipeDriver() = default;
    // Loads the library; false with Error() set.
    virtual bool Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Unload() = 0;
    virtual std::string Error() const = 0;
    virtual std::string LibraryName() const = 0;

    virtual int GetDeviceCount(const std::string& deviceId) = 0;
    // A pipe handle (0 or more), or -1 with LastError() set.
    virtual int Open(int instance, const std::string& deviceId, const std::string& pipeName, int direction) = 0;
    // True when the transfer ran; sent or received says how many bytes moved. A read that times out
    // with nothing is a success with 0 bytes.
    virtual bool Write(int pipe, const uint8_t* bytes, size_t length, size_t& sent, int timeoutMs) = 0;
    virtual bool Read(int pipe, uint8_t* buffer, size_t length, size_t& received, int timeoutMs) = 0;
    virtual void Close(int pipe) = 0;
    virtual UsbError LastError() const = 0;
};

// Vendor and product id of a device id text; false when it is not of the form vid_xxxx&pid_xxxx.
bool ParseUsbDeviceId(const std::string& deviceId, uint16_t& vendor, uint16_t& product);
// The endpoint number at the end of a pipe name ("\MCHP_EP1" gives 1); 1 when there is none.
int PipeEndpointNumber(const std::string& pipeName);

// The pipe library on libusb-1.0, loaded by soname at run time.
std::unique_ptr<UsbPipeDriver> MakeLibUsbPipeDriver(std::string libraryName);
