// The logger's virtual serial port on termios, and how its device is found.
#include "acquisition/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "acquisition/logger_transport.h"

namespace {

// Finds the logger's USB serial device through sysfs, opens it in raw mode and moves bytes with
// bounded waits. Open runs the steps in order: FindPort chooses the name, CreatePort opens it
// exclusively, SetState configures the line and SetTimeouts sets the write budget. Read and Write
// share the descriptor and a lost flag; once the device is seen to be gone, both fail until
// CreatePort succeeds again.
std::string ReadIdFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text;
    in >> text;
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsLoggerSerialDevice(const std::filesystem::path& ttyEntry) {
    std::error_code error;
    // Resolves the sysfs link to the real device folder. An entry without a device link, such as a
    // virtual terminal, ends in the error and is no match.
    std::filesystem::path device = std::filesystem::canonical(ttyEntry / "device", error);
    if (error) return false;
    // The USB device that carries the ids lies a few levels above the tty's interface.
    for (int level = 0; level < 6 && !device.empty() && device != device.root_path(); ++level) {
        // The nearest ancestor with an idVendor file decides; going further up would reach the hub
        // the device is plugged into.
        if (std::filesystem::exists(device / "idVendor", error)) {
            const std::string vendor = ReadIdFile(device / "idVendor");
            const std::string product = ReadIdFile(device / "idProduct");
            return vendor == "04d8" && (product == "00df" || product == "000a");
        }
        device = device.parent_path();
    }
    return false;
}

// termios takes its own speed codes rather than plain numbers; a rate not listed here becomes
// 115200.
speed_t BaudConstant(int baud) {
    switch (baud) {
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 230400: return B230400;
        default: return B115200;
    }
}

}  // namespace

std::optional<std::string> FindLoggerSerialDevice(const std::filesystem::path& sysClassTty,
                                                  const std::filesystem::path& devFolder) {
    std::error_code error;
    std::vector<std::filesystem::path> entries;
    // If the folder can't be read, the iterator is simply empty and the result is no device.
    for (const auto& entry : std::filesystem::directory_iterator(sysClassTty, error)) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    std::optional<std::string> found;
    for (const auto& entry : entries) {
        // No early exit, so the last match in name order wins: of ttyACM0 and ttyACM1, the second
        // is taken.
        if (IsLoggerSerialDevice(entry)) found = (devFolder / entry.filename()).string();
    }
    return found;
}

bool CSerialPort::FindPort() {
    // A port named in the environment replaces the search altogether: if it does not exist the
    // call fails, with no fallback to a detected device.
    if (const char* named = std::getenv(kLoggerSerialPortVariable); named && *named) {
        std::error_code error;
        if (!std::filesystem::exists(named, error)) return false;
        m_PortName = named;
        return true;
    }
    const auto found = FindLoggerSerialDevice();
    if (!found) return false;
    m_PortName = *found;
    return true;
}

bool CSerialPort::CreatePort(const std::string& portName) {
    Close();
    const int fd = ::open(portName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only a permission problem leaves a message; other failures just return false.
        if (errno == EACCES || errno == EPERM) m_LastError = PermissionDeniedText(portName);
        return false;
    }
    // Not shared: a second program opening the logger would steal its replies.
    ::ioctl(fd, TIOCEXCL);
    m_PortName = portName;
    m_fd = fd;
    m_Lost = false;
    return true;
}

// Needs an open port and closes it on failure, so a half-configured port is never left open.
// Parity 1 is odd, any other non-zero value even; any stop bit count but 2 means one.
bool CSerialPort::SetState(int baud, int dataBits, bool parityCheck, int parity, int stopBits) {
    termios settings{};
    if (::tcgetattr(m_fd, &settings) != 0) {
        Close();
        return false;
    }
    ::cfmakeraw(&settings);
    ::cfsetispeed(&settings, BaudConstant(baud));
    ::cfsetospeed(&settings, BaudConstant(baud));
    settings.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    settings.c_cflag |= (dataBits == 7 ? CS7 : CS8) | CLOCAL | CREAD;
    if (parity != 0) settings.c_cflag |= PARENB | (parity == 1 ? PARODD : 0);
    if (stopBits == 2) settings.c_cflag |= CSTOPB;
    if (parityCheck) settings.c_iflag |= INPCK;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With both at 0 a read returns at once with whatever is there; the waiting is done by poll in
    // Read.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (::tcsetattr(m_fd, TCSANOW, &settings) != 0) {
        Close();
        return false;
    }
    // DTR and RTS off where the device has modem lines (a pseudo-terminal has none).
    const int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(m_fd, TIOCMBIC, &lines);
    return true;
}

// Both values at 0 select the default budget in Write rather than no waiting.
bool CSerialPort::SetTimeouts(int writeMultiplier, int writeConstant) {
    if (m_fd < 0) return false;
    m_WriteMultiplier = writeMultiplier;
    m_WriteConstant = writeConstant;
    return true;
}

bool CSerialPort::Open() {
    m_LastError.clear();
    if (!FindPort()) return false;
    if (!CreatePort(m_PortName)) return false;
    if (!SetState(115200, 8, false, 0, 1)) return false;
    return SetTimeouts(0, 0);
}

// Returns the number of bytes, 0 when nothing came in time or a signal interrupted the wait, and
// -1 when the port is closed, lost or failing.
int CSerialPort::Read(uint8_t* buffer, size_t size) {
    // Taken once, so a Close on another thread can't change the value between the check and the
    // calls.
    const int fd = m_fd;
    if (fd < 0 || m_Lost) return -1;
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, kReadTimeoutMs);
    if (ready == 0) return 0;
    if (ready < 0) return errno == EINTR ? 0 : -1;
    const ssize_t got = ::read(fd, buffer, std::min(size, kReadSize));
    if (got > 0) return static_cast<int>(got);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    // End of file or an error after the port said it was ready: the device went away.
    m_Lost = true;
    return -1;
}

bool CSerialPort::Write(const uint8_t* bytes, size_t length) {
    const int fd = m_fd;
    if (fd < 0 || m_Lost) return false;
    // Milliseconds for the whole write, not for each piece: multiplier 2 and constant 50 give 64
    // bytes 178 ms.
    const int budget = m_WriteMultiplier == 0 && m_WriteConstant == 0
                           ? kWriteTimeoutMs
                           : m_WriteMultiplier * static_cast<int>(length) + m_WriteConstant;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(budget);
    size_t done = 0;
    while (done < length) {
        const ssize_t wrote = ::write(fd, bytes + done, length - done);
        if (wrote > 0) {
            // The port may accept only part of the data, so the loop goes on from there. A false
            // return can therefore follow a partial send.
            done += static_cast<size_t>(wrote);
            continue;
        }
        if (wrote < 0 && errno != EAGAIN && errno != EINTR) {
            // These errors mean the device itself is gone; others fail this write but leave the
            // port usable.
            if (errno == EIO || errno == ENXIO || errno == ENODEV) m_Lost = true;
            return false;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Waits for room no longer than the time left. The result is not needed, as the next write
        // attempt shows whether there is room.
        pollfd wait{fd, POLLOUT, 0};
        ::poll(&wait, 1, static_cast<int>(left.count()));
    }
    return true;
}

void CSerialPort::Close() {
    // The exchange hands the descriptor to one caller only, so two Close calls at once can't close
    // it twice.
    const int fd = m_fd.exchange(-1);
    if (fd >= 0) ::close(fd);
}
