// The probe for the older sensor box on a PC serial port, which answers on the port's modem lines.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "state/globals_serial_box.h"

// The serial port's lines in the UART's register terms, in place of port I/O.
class ModemLineInterface {
public:
    virtual ~ModemLineInterface() = default;
    // Opens the port of a UART base; false when there is no such port.
    virtual bool Open(int uartBase) = 0;
    virtual void Close() = 0;
    // Bit 0: data ready.
    virtual bool ReadLineStatus(uint8_t& lineStatus) = 0;
    // Bit 0 DTR, bit 1 RTS.
    virtual bool ReadModemControl(uint8_t& modemControl) = 0;
    virtual bool WriteModemControl(uint8_t modemControl) = 0;
    // Bit 4 CTS, bit 5 DSR.
    virtual bool ReadModemStatus(uint8_t& modemStatus) = 0;
};

// The UART bases in the order they are probed.
inline constexpr int kSerialBoxBases[] = {0x3F8, 0x2F8, 0x3E8, 0x2E8, 0x2E0};
// The serial device of a UART base: 0x3F8 /dev/ttyS0 ... 0x2E0 /dev/ttyS4; empty for another base.
std::string SerialDeviceOfUartBase(int uartBase);

// The lines of /dev/ttyS* through TIOCMGET, TIOCMSET and TIOCINQ.
std::unique_ptr<ModemLineInterface> MakeTtyModemLines();

// Sleeps (without spinning) until the calendar time in seconds changes.
void WaitNextSecond();

// Probes one UART: with RTS off CTS and DSR must be off, with DTR and RTS on both must come on. A found
// box sets the three globals and keeps its lines raised; a box that answered wrongly gets its saved
// modem-control byte back. The waits come from waitNextSecond, so a caller can keep its thread alive.
bool ProbeSerialBox(int uartBase, ModemLineInterface& lines,
                    const std::function<void()>& waitNextSecond = WaitNextSecond);
