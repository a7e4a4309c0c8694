// The meaning of the g_LoggerFlags elements the acquisition reads and sets.
#pragma once

#include <cstddef>

inline constexpr size_t kLoggingRunningFlag = 12;  // a logger stream is logging
inline constexpr size_t kImportRunningFlag = 13;   // a logger upload (import) runs
inline constexpr size_t kUsbInputFlag = 14;        // the input is the USB logger or sensor box
