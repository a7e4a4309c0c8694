// The FTDI library under the FTDI transport: an interface in the library's old terms, and its form on libftdi1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Status values the transport tests: 0 success, as the FTDI driver has always answered.
inline constexpr int kFtOk = 0;
inline constexpr int kFtInvalidHandle = 1;
inline constexpr int kFtDeviceNotFound = 2;
inline constexpr int kFtDeviceNotOpened = 3;
inline constexpr int kFtIoError = 4;

// Open flags of OpenEx.
inline constexpr int kFtOpenBySerialNumber = 1;
inline constexpr int kFtOpenByDescription = 2;

class FtdiDriver {
public:
    virtual ~FtdiDriver() = default;
    // Loads the library; false with Error() set. When a function is missing, MissingFunction() names
    // the first one and the ones after it stay unavailable.
    virtual bool Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Unload() = 0;
    virtual std::string Error() const = 0;
    virtual std::string LibraryName() const = 0;
    virtual std::string MissingFunction() const = 0;
    // Whether the function of that old name ("FT_Purge") can be called.
    virtual bool Has(const std::string& function) const = 0;

    virtual int OpenEx(const std::string& name, int flags) = 0;
    virtual int Close() = 0;
    virtual int ResetDevice() = 0;
    virtual int Purge(int mask) = 0;
    virtual int SetTimeouts(int readMs, int writeMs) = 0;
    virtual int SetUsbParameters(int inSize, int outSize) = 0;
    virtual int GetQueueStatus(size_t& waiting) = 0;
    virtual int Read(uint8_t* buffer, size_t length, size_t& returned) = 0;
    virtual int Write(const uint8_t* bytes, size_t length, size_t& written) = 0;
    // True when the last failed open was refused for want of permission.
    virtual bool LastOpenDenied() const = 0;
};

// The product ids (vendor 0x0403) the driver tries in turn when it opens the logger.
std::vector<uint16_t> FtdiProductIds();

// The FTDI library on libftdi1, loaded by soname at run time.
std::unique_ptr<FtdiDriver> MakeLibFtdiDriver(std::string libraryName);
