// The older sensor box on a PC serial port, which answers on the port's modem lines: probe, search and release.
#include "acquisition/serial_box_probe.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

// Finds a sensor box by switching a serial port's output lines and watching whether its input
// lines follow. DetectSerialBox walks the known UART bases and ProbeSerialBox opens each one and
// runs the test through a ModemLineInterface, which TtyModemLines implements with tty ioctls. A
// successful probe leaves the port open and the found flag set, until RestoreSerialBoxLines or
// CloseSerialBoxPort releases the box. One process-wide interrupt flag cuts the waits short and
// stops the search, and it stays set until it is reset.
std::string SerialDeviceOfUartBase(int uartBase) {
    for (int index = 0; index < 5; ++index) {
        if (kSerialBoxBases[index] == uartBase) return "/dev/ttyS" + std::to_string(index);
    }
    return {};
}

void ApplyReleasedPortSettings(int fd) {
    termios settings{};
    ::tcgetattr(fd, &settings);
    ::cfsetispeed(&settings, B9600);
    ::cfsetospeed(&settings, B9600);
    // The character size is a multi-bit field, so CSIZE has to be cleared before CS8 is set.
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CREAD | CLOCAL;
    // Turns off the input translations, which would otherwise change or drop bytes such as
    // carriage returns.
    settings.c_iflag &=
        ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | ISTRIP | INLCR | IGNCR | ICRNL | IGNBRK | BRKINT | PARMRK);
    settings.c_iflag |= INPCK;
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    settings.c_cc[VSTART] = 0x11;
    settings.c_cc[VSTOP] = 0x13;
    ::tcsetattr(fd, TCSANOW, &settings);
    // TIOCMBIC clears just the lines named in the mask and leaves the others as they are.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &lines);
}

namespace {

// Owns at most one descriptor, with -1 meaning none. Calls on a closed port fail instead of
// reaching the system.
class TtyModemLines final : public ModemLineInterface {
public:
    ~TtyModemLines() override { Close(); }

    bool Open(int uartBase) override {
        Close();
        const std::string device = SerialDeviceOfUartBase(uartBase);
        if (device.empty()) return false;
        // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port
        // from becoming the program's controlling terminal.
        m_fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        return m_fd >= 0;
    }

    void Close() override {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

    bool ReadLineStatus(uint8_t& lineStatus) override {
        int waiting = 0;
        if (m_fd < 0 || ::ioctl(m_fd, TIOCINQ, &waiting) != 0) return false;
        // Stands in for the UART's data-ready bit: it is set when the kernel's input queue holds
        // at least one byte.
        lineStatus = waiting > 0 ? 0x01 : 0x00;
        return true;
    }

    bool ReadModemControl(uint8_t& modemControl) override {
        int lines = 0;
        if (!Get(lines)) return false;
        modemControl = static_cast<uint8_t>(((lines & TIOCM_DTR) ? 0x01 : 0) | ((lines & TIOCM_RTS) ? 0x02 : 0));
        return true;
    }

    bool WriteModemControl(uint8_t modemControl) override {
        int lines = 0;
        if (!Get(lines)) return false;
        // TIOCMSET writes the whole line set, so the current lines are read first and only DTR and
        // RTS are replaced.
        lines &= ~(TIOCM_DTR | TIOCM_RTS);
        if (modemControl & 0x01) lines |= TIOCM_DTR;
        if (modemControl & 0x02) lines |= TIOCM_RTS;
        return ::ioctl(m_fd, TIOCMSET, &lines) == 0;
    }

    bool ReadModemStatus(uint8_t& modemStatus) override {
        int lines = 0;
        if (!Get(lines)) return false;
        modemStatus = static_cast<uint8_t>(((lines & TIOCM_CTS) ? 0x10 : 0) | ((lines & TIOCM_DSR) ? 0x20 : 0));
        return true;
    }

    int Handle() const override { return m_fd; }

    void ReleasePort() override {
        // The settings need an open descriptor, so they go in before the close.
        if (m_fd >= 0) ApplyReleasedPortSettings(m_fd);
        Close();
    }

private:
    bool Get(int& lines) { return m_fd >= 0 && ::ioctl(m_fd, TIOCMGET, &lines) == 0; }

    int m_fd = -1;
};

std::atomic<bool> g_WaitsInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the interrupt is set from signal handlers");

}  // namespace

std::unique_ptr<ModemLineInterface> MakeTtyModemLines() { return std::make_unique<TtyModemLines>(); }

void InterruptSerialBoxWaits() { g_WaitsInterrupted.store(true, std::memory_order_release); }
void ResetSerialBoxWaits() { g_WaitsInterrupted.store(false, std::memory_order_release); }
bool SerialBoxWaitsInterrupted() { return g_WaitsInterrupted.load(std::memory_order_acquire); }

// Waits for the next second boundary, not for a full second: a call at 12.3 s returns at about
// 13.0 s.
void WaitNextSecond() {
    using namespace std::chrono;
    const auto next = floor<seconds>(system_clock::now()) + seconds(1);
    // Short sleeps, so an interrupt (possibly from a signal handler) ends the wait at once.
    while (!SerialBoxWaitsInterrupted()) {
        const auto now = system_clock::now();
        if (now >= next) return;
        std::this_thread::sleep_for(std::min<system_clock::duration>(next - now, milliseconds(20)));
    }
}

namespace {

bool ProbeOpenPort(SerialBoxState& box, SerialBoxPort& port, int uartBase, ModemLineInterface& lines,
                   const std::function<void()>& waitNextSecond) {
    uint8_t lineStatus = 0;
    // A port with input waiting is passed over before any of its lines are touched.
    if (!lines.ReadLineStatus(lineStatus) || (lineStatus & 0x01)) return false;
    uint8_t saved = 0;
    if (!lines.ReadModemControl(saved)) return false;
    // Stored before the outcome is known, so after a failed probe it holds the byte of the last
    // port tried; it is meaningful only with the found flag set.
    port.savedModemControl = saved;
    // 0xFD clears bit 1, RTS, and leaves DTR as it was.
    if (!lines.WriteModemControl(saved & 0xFD)) return false;
    waitNextSecond();
    uint8_t status = 0;
    if (SerialBoxWaitsInterrupted() || !lines.ReadModemStatus(status)) {
        if (SerialBoxWaitsInterrupted()) lines.WriteModemControl(saved);
        return false;
    }
    // Either line still up with RTS off means that it does not follow the outputs, so this is not
    // the box.
    if (status & 0x30) {
        lines.WriteModemControl(saved);
        return false;
    }
    // Second half of the test: with saved at 0x01 the port has seen 0x01, now gets 0x03, and
    // returns to 0x01 if the answer is wrong.
    if (!lines.WriteModemControl(saved | 0x03)) return false;
    waitNextSecond();
    if (SerialBoxWaitsInterrupted()) {
        lines.WriteModemControl(saved);
        return false;
    }
    if (!lines.ReadModemStatus(status)) return false;
    // Both CTS (0x10) and DSR (0x20) must be up; one alone is not enough.
    if ((status & 0x30) == 0x30) {
        port.base = uartBase;
        box.serialBoxFound = 1;
        return true;
    }
    lines.WriteModemControl(saved);
    return false;
}

}  // namespace

bool ProbeSerialBox(SerialBoxState& box, SerialBoxPort& port, int uartBase, ModemLineInterface& lines,
                    const std::function<void()>& waitNextSecond) {
    if (!lines.Open(uartBase)) return false;
    const bool found = ProbeOpenPort(box, port, uartBase, lines, waitNextSecond);
    // Closing a tty drops DTR and RTS: a found box keeps its port open until it is released.
    if (!found) lines.Close();
    return found;
}

// A box already found returns true without touching the lines. Otherwise each port costs up to two
// waits, so with the default wait a search of all five can take about ten seconds.
bool DetectSerialBox(SerialBoxState& box, SerialBoxPort& port, ModemLineInterface& lines,
                     const std::function<void()>& waitNextSecond) {
    if (box.serialBoxFound == 1) return true;
    for (int base : kSerialBoxBases) {
        if (SerialBoxWaitsInterrupted()) return false;
        if (ProbeSerialBox(box, port, base, lines, waitNextSecond)) return true;
    }
    return false;
}

// `lines` must be the object that found the box, since the saved byte is written to whatever port
// it has open.
void RestoreSerialBoxLines(SerialBoxState& box, const SerialBoxPort& port, ModemLineInterface& lines) {
    if (box.serialBoxFound) {
        lines.WriteModemControl(port.savedModemControl);
        lines.Close();
    }
    box.serialBoxFound = 0;
}

void CloseSerialBoxPort(SerialBoxState& box, ModemLineInterface& lines, int handle) {
    // A handle of -1 never matches, even when no port is open. A handle that is not ours leaves
    // the port untouched.
    if (handle >= 0 && handle == lines.Handle()) lines.ReleasePort();
    box.serialBoxFound = 0;
}
