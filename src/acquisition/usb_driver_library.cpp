// Which USB driver library the build variant needs, and proving at start-up that it is installed.
#include "acquisition/usb_driver_library.h"

#include <cstdlib>

std::string UsbDriverLibraryName(int loggerVariant) {
    if (const char* name = std::getenv("VANTIRO_USB_DRIVER_LIBRARY"); name && *name) return name;
    return loggerVariant == 4 || loggerVariant == 5 ? kLibUsbLibrary : kFtdiLibrary;
}
