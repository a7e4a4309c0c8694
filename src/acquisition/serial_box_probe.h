// The older sensor box on a PC serial port, which answers on the port's modem lines: probe, search and release.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "state/serial_box_state.h"

// The serial port's lines in the UART's register terms, in place of port I/O.
class ModemLineInterface {
public:
    virtual ~ModemLineInterface() = default;
    // Opens the port of a UART base (closing one that is open); false when there is no such port.
    virtual bool Open(int uartBase) = 0;
    virtual void Close() = 0;
    // Bit 0: data ready.
    virtual bool ReadLineStatus(uint8_t& lineStatus) = 0;
    // Bit 0 DTR, bit 1 RTS.
    virtual bool ReadModemControl(uint8_t& modemControl) = 0;
    virtual bool WriteModemControl(uint8_t modemControl) = 0;
    // Bit 4 CTS, bit 5 DSR.
    virtual bool ReadModemStatus(uint8_t& modemStatus) = 0;
    // The open port's handle, -1 when none is open.
    virtual int Handle() const { return -1; }
    // Leaves the port in its plain state (9600 baud, 8N1, no flow control, DTR and RTS off) and closes it.
    virtual void ReleasePort() { Close(); }
};

// The UART bases in the order they are probed.
inline constexpr int kSerialBoxBases[] = {0x3F8, 0x2F8, 0x3E8, 0x2E8, 0x2E0};
// The serial device of a UART base: 0x3F8 /dev/ttyS0 ... 0x2E0 /dev/ttyS4; empty for another base.
std::string SerialDeviceOfUartBase(int uartBase);

// The lines of /dev/ttyS* through TIOCMGET, TIOCMSET and TIOCINQ.
std::unique_ptr<ModemLineInterface> MakeTtyModemLines();

// Sleeps (without spinning) until the calendar time in seconds changes, or until the waits are interrupted.
void WaitNextSecond();
// Ends every wait of a running search at once, and the search with it; safe from any thread and from a
// signal handler. It holds until ResetSerialBoxWaits.
void InterruptSerialBoxWaits();
void ResetSerialBoxWaits();
bool SerialBoxWaitsInterrupted();

// Where a found box sits and the modem-control byte its lines had, kept by the owner of its lines.
// SerialBoxPort: replaces g_SerialBoxBase, g_SavedModemControl.
struct SerialBoxPort {
    int base = 0;                   // the UART base it was found at
    uint8_t savedModemControl = 0;  // the modem-control byte before the probe changed it
};

// Probes one UART: with RTS off CTS and DSR must be off, with DTR and RTS on both must come on. A found
// box sets the found flag and `port` and keeps its port open with its lines raised; a box that answered wrongly
// (or a probe interrupted in a wait) gets its saved modem-control byte back and its port closed. The waits
// come from waitNextSecond, so a caller can keep its thread alive.
bool ProbeSerialBox(SerialBoxState& box, SerialBoxPort& port, int uartBase, ModemLineInterface& lines,
                    const std::function<void()>& waitNextSecond = WaitNextSecond);

// True when the box was found before or is found now at the first of the UART bases that answers.
// The found box's port stays open in `lines` until the box is released.
bool DetectSerialBox(SerialBoxState& box, SerialBoxPort& port, ModemLineInterface& lines,
                     const std::function<void()>& waitNextSecond = WaitNextSecond);

// Releasing the box. With a found box its saved modem-control byte goes back and its port is closed;
// the found flag is cleared in every case.
void RestoreSerialBoxLines(SerialBoxState& box, const SerialBoxPort& port, ModemLineInterface& lines);
// Leaves the port plain and closes it, but only when `handle` is the port the program opened in
// `lines`; the found flag is cleared in every case.
void CloseSerialBoxPort(SerialBoxState& box, ModemLineInterface& lines, int handle);

// The plain state a released port is left in: 9600 baud, 8 data bits, no parity, one stop bit, raw
// bytes with parity checking on, no hardware or XON/XOFF flow control (XON 0x11, XOFF 0x13), DTR and
// RTS dropped. The calls are not checked: a pseudo-terminal has no modem lines.
void ApplyReleasedPortSettings(int fd);
