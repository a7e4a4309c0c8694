// The probe for the older sensor box on a PC serial port, which answers on the port's modem lines.
#include "acquisition/serial_box_probe.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

std::string SerialDeviceOfUartBase(int uartBase) {
    for (int index = 0; index < 5; ++index) {
        if (kSerialBoxBases[index] == uartBase) return "/dev/ttyS" + std::to_string(index);
    }
    return {};
}

namespace {

class TtyModemLines final : public ModemLineInterface {
public:
    ~TtyModemLines() override { Close(); }

    bool Open(int uartBase) override {
        Close();
        const std::string device = SerialDeviceOfUartBase(uartBase);
        if (device.empty()) return false;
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

private:
    bool Get(int& lines) { return m_fd >= 0 && ::ioctl(m_fd, TIOCMGET, &lines) == 0; }

    int m_fd = -1;
};

}  // namespace

std::unique_ptr<ModemLineInterface> MakeTtyModemLines() { return std::make_unique<TtyModemLines>(); }

void WaitNextSecond() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    std::this_thread::sleep_until(floor<seconds>(now) + seconds(1));
}

namespace {

bool ProbeOpenPort(int uartBase, ModemLineInterface& lines, const std::function<void()>& waitNextSecond) {
    uint8_t lineStatus = 0;
    if (!lines.ReadLineStatus(lineStatus) || (lineStatus & 0x01)) return false;
    uint8_t saved = 0;
    if (!lines.ReadModemControl(saved)) return false;
    g_SavedModemControl = saved;
    if (!lines.WriteModemControl(saved & 0xFD)) return false;
    waitNextSecond();
    uint8_t status = 0;
    if (!lines.ReadModemStatus(status)) return false;
    if (status & 0x30) {
        lines.WriteModemControl(saved);
        return false;
    }
    if (!lines.WriteModemControl(saved | 0x03)) return false;
    waitNextSecond();
    if (!lines.ReadModemStatus(status)) return false;
    if ((status & 0x30) == 0x30) {
        g_SerialBoxBase = uartBase;
        g_serialBoxFound = 1;
        return true;
    }
    lines.WriteModemControl(saved);
    return false;
}

}  // namespace

bool ProbeSerialBox(int uartBase, ModemLineInterface& lines, const std::function<void()>& waitNextSecond) {
    if (!lines.Open(uartBase)) return false;
    const bool found = ProbeOpenPort(uartBase, lines, waitNextSecond);
    lines.Close();
    return found;
}
