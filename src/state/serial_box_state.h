// What the program keeps of the older sensor box found on a PC serial port.
#pragma once

#include <cstdint>

// SerialBoxState: replaces g_serialBoxFound.
struct SerialBoxState {
    int serialBoxFound = 0;  // 1 once a probe found the box
    bool operator==(const SerialBoxState&) const = default;
};
