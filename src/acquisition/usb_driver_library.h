// Which USB driver library the build variant needs, and proving at start-up that it is installed.
#pragma once

#include <string>

// The soname of the variant's driver library: libusb-1.0 for the bulk-pipe transport (variants 4 and
// 5), libftdi1 for the FTDI transport (the others). The environment variable
// VANTIRO_USB_DRIVER_LIBRARY names another library instead (a test names one that does not exist).
std::string UsbDriverLibraryName(int loggerVariant);

// The sonames of the other two device libraries the transports load.
inline constexpr const char* kLibUsbLibrary = "libusb-1.0.so.0";
inline constexpr const char* kFtdiLibrary = "libftdi1.so.2";
inline constexpr const char* kHidLibrary = "libhidapi-hidraw.so.0";
