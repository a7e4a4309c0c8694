// The serial-box probe's handshake, the search over the UART bases and the release, over fake modem lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/serial_box_probe.h"
#include "state/serial_box_state.h"

namespace {

// Modem lines whose status answers by the control lines the probe last wrote, with a log of calls.
class FakeModemLines : public ModemLineInterface {
public:
    // Opens, closes, releases and control writes are logged by the fake, and waits by the
    // callbacks of some tests. Reads are left out, so a log compares only what acts on the port
    // and in which order.
    std::vector<std::string> log;
    bool opens = true;
    int answeringBase = -1;  // with answersAt set, only this base opens
    bool answersAt = false;
    bool open = false;
    bool dataWaiting = false;
    uint8_t modemControl = 0x08;
    // In a UART's modem status, 0x10 is CTS and 0x20 is DSR. The defaults act like a box: nothing
    // while RTS is off, both lines once it is on.
    uint8_t statusWithRtsOff = 0x00;
    uint8_t statusWithRtsOn = 0x30;
    int failReadOfStatus = 0;  // the n-th status read fails (1-based), 0 never

    bool Open(int base) override {
        log.push_back("open " + std::to_string(base));
        // The attempt is logged before its outcome is known, so a base that fails to open still
        // shows in the search order.
        open = opens && (!answersAt || base == answeringBase);
        return open;
    }
    void Close() override {
        log.push_back("close");
        open = false;
    }
    // The number only has to differ from -1 and from the standard streams; the close test passes
    // the same 7 as the box's port.
    int Handle() const override { return open ? 7 : -1; }
    void ReleasePort() override {
        log.push_back("release");
        open = false;
    }
    bool ReadLineStatus(uint8_t& status) override {
        // Bit 0 of the line status says that a received byte is waiting.
        status = dataWaiting ? 1 : 0;
        return true;
    }
    bool ReadModemControl(uint8_t& control) override {
        control = modemControl;
        return true;
    }
    bool WriteModemControl(uint8_t control) override {
        log.push_back("mcr " + std::to_string(control));
        modemControl = control;
        return true;
    }
    bool ReadModemStatus(uint8_t& status) override {
        // The count is raised before it is compared, so the first read is 1 and a setting of 0
        // matches no read. A failed read leaves the caller's status as it was.
        if (++m_StatusReads == failReadOfStatus) return false;
        // Bit 0x02 of the modem control is RTS, so the answer follows the last control value
        // written, as a connected box would.
        status = (modemControl & 0x02) ? statusWithRtsOn : statusWithRtsOff;
        return true;
    }

private:
    int m_StatusReads = 0;
};

struct ProbeCase {
    const char* name;
    bool dataWaiting;
    uint8_t statusRtsOff, statusRtsOn;
    int failStatusRead;
    bool found;
    std::vector<std::string> log;
};

// The lines start with DTR off and RTS on (0x0A): RTS off writes 8, DTR and RTS on 11, a restore 10.
TEST(ProbeSerialBox, HandshakeOrder) {
    // Log numbers are decimal: base 0x2F8 is 760, and the control values 0x08, 0x0A and 0x0B are
    // 8, 10 and 11. A find ends at 11 with the port open. A refusal writes 10 back before closing,
    // except where the status could not be read: that case closes without another write.
    const ProbeCase cases[] = {
        {"box answers and keeps its port open",
         false,
         0x00,
         0x30,
         0,
         true,
         {"open 760", "mcr 8", "wait", "mcr 11", "wait"}},
        {"data waiting", true, 0x00, 0x30, 0, false, {"open 760", "close"}},
        {"CTS high with RTS off", false, 0x10, 0x30, 0, false, {"open 760", "mcr 8", "wait", "mcr 10", "close"}},
        {"CTS without DSR",
         false,
         0x00,
         0x10,
         0,
         false,
         {"open 760", "mcr 8", "wait", "mcr 11", "wait", "mcr 10", "close"}},
        {"failed status read keeps the lines",
         false,
         0x00,
         0x30,
         2,
         false,
         {"open 760", "mcr 8", "wait", "mcr 11", "wait", "close"}},
    };
    for (const ProbeCase& c : cases) {
        SerialBoxState box{};
        FakeModemLines lines;
        SerialBoxPort port;
        lines.modemControl = 0x0A;
        lines.dataWaiting = c.dataWaiting;
        lines.statusWithRtsOff = c.statusRtsOff;
        lines.statusWithRtsOn = c.statusRtsOn;
        lines.failReadOfStatus = c.failStatusRead;
        // The wait is passed in, so no time goes by, and its log entries show that each status is
        // judged only after the lines had time to settle.
        const bool found = ProbeSerialBox(box, port, 0x2F8, lines, [&] { lines.log.push_back("wait"); });
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(box.serialBoxFound, c.found ? 1 : 0) << c.name;
        EXPECT_EQ(port.base, c.found ? 0x2F8 : 0) << c.name;
        EXPECT_EQ(lines.log, c.log) << c.name;
        // Waiting data ends the probe before the handshake, with no control line written, so
        // nothing is asked about the saved value in that case.
        if (!c.dataWaiting) {
            EXPECT_EQ(port.savedModemControl, 0x0A) << c.name;
        }
    }
}

TEST(ProbeSerialBox, NoPortMeansNoBox) {
    SerialBoxState box{};
    FakeModemLines lines;
    SerialBoxPort port;
    lines.opens = false;
    EXPECT_FALSE(ProbeSerialBox(box, port, 0x3F8, lines, [] {}));
    // A port that did not open is not closed either; the single entry shows that the probe stops
    // there.
    EXPECT_EQ(lines.log, (std::vector<std::string>{"open 1016"}));
}

TEST(ProbeSerialBox, UartBasesMapToTheSerialDevices) {
    EXPECT_EQ(SerialDeviceOfUartBase(0x3F8), "/dev/ttyS0");
    EXPECT_EQ(SerialDeviceOfUartBase(0x2F8), "/dev/ttyS1");
    EXPECT_EQ(SerialDeviceOfUartBase(0x3E8), "/dev/ttyS2");
    EXPECT_EQ(SerialDeviceOfUartBase(0x2E8), "/dev/ttyS3");
    EXPECT_EQ(SerialDeviceOfUartBase(0x2E0), "/dev/ttyS4");
    // A base outside the table gives an empty name, not a guessed device.
    EXPECT_EQ(SerialDeviceOfUartBase(0x378), "");
}

std::vector<std::string> Opens(const std::vector<std::string>& log) {
    std::vector<std::string> opens;
    for (const std::string& entry : log) {
        // A search that may match only at position 0 is a test for the prefix.
        if (entry.rfind("open", 0) == 0) opens.push_back(entry);
    }
    return opens;
}

TEST(DetectSerialBox, FindsTheBoxAtTheLastBaseAfterTheOtherFour) {
    SerialBoxState box{};
    FakeModemLines lines;
    SerialBoxPort port;
    lines.answersAt = true;
    lines.answeringBase = 0x2E0;
    EXPECT_TRUE(DetectSerialBox(box, port, lines, [] {}));
    // In hexadecimal the order is 3F8, 2F8, 3E8, 2E8 and 2E0.
    EXPECT_EQ(Opens(lines.log),
              (std::vector<std::string>{"open 1016", "open 760", "open 1000", "open 744", "open 736"}));
    EXPECT_EQ(port.base, 0x2E0);
    EXPECT_NE(lines.Handle(), -1) << "the found box's port stays open";

    // A repeat answers at once without touching the ports.
    const size_t calls = lines.log.size();
    // The found flag in the state answers this call, so not even an open is logged.
    EXPECT_TRUE(DetectSerialBox(box, port, lines, [] {}));
    EXPECT_EQ(lines.log.size(), calls);

    // A release gives the lines back and cancels the find: the next search probes again.
    lines.modemControl = 0x0B;
    // The values are set by hand: 0x0B is how a find leaves the lines and 0x0A how they stood
    // before, so the release has to write 10 and then close.
    port.savedModemControl = 0x0A;
    RestoreSerialBoxLines(box, port, lines);
    EXPECT_EQ(box.serialBoxFound, 0);
    EXPECT_EQ(std::vector<std::string>(lines.log.begin() + static_cast<long>(calls), lines.log.end()),
              (std::vector<std::string>{"mcr 10", "close"}));
    EXPECT_TRUE(DetectSerialBox(box, port, lines, [] {}));
    // Five opens from the first search and five from this one. The repeat in between added none.
    EXPECT_EQ(Opens(lines.log).size(), 10u);
}

TEST(DetectSerialBox, NoBoxMeansEveryBaseProbedAndNothingKeptOpen) {
    SerialBoxState box{};
    FakeModemLines lines;
    SerialBoxPort port;
    // CTS without DSR passes the first half of the handshake and fails the second, so each base
    // goes through the whole probe before it is given up.
    lines.statusWithRtsOn = 0x10;
    EXPECT_FALSE(DetectSerialBox(box, port, lines, [] {}));
    EXPECT_EQ(Opens(lines.log).size(), 5u);
    EXPECT_EQ(lines.Handle(), -1);
    // Releasing without a found box touches no line.
    const size_t calls = lines.log.size();
    // The guard matters because the saved control value belongs to a found box; without one there
    // is no open port to write it to.
    RestoreSerialBoxLines(box, port, lines);
    EXPECT_EQ(lines.log.size(), calls);
}

TEST(CloseSerialBoxPort, ClosesOnlyThePortTheProgramOpened) {
    const struct {
        const char* name;
        int handle;
        bool released;
    } cases[] = {{"the box's port", 7, true}, {"standard input", 0, false}, {"no handle", -1, false}};
    for (const auto& c : cases) {
        SerialBoxState box{};
        FakeModemLines lines;
        SerialBoxPort port;
        // Each case starts from a found box, so that the flag has something to lose.
        ASSERT_TRUE(DetectSerialBox(box, port, lines, [] {}));
        CloseSerialBoxPort(box, lines, c.handle);
        // The flag is cleared whatever the handle, while the port is released only for a real one.
        // Handle 0 must be left alone, or the program would close its own standard input.
        EXPECT_EQ(box.serialBoxFound, 0) << c.name;
        EXPECT_EQ(lines.log.back() == "release", c.released) << c.name;
    }
}

TEST(DetectSerialBox, AnInterruptedWaitEndsTheSearchAndRestoresTheLines) {
    SerialBoxState box{};
    FakeModemLines lines;
    SerialBoxPort port;
    lines.modemControl = 0x0A;
    EXPECT_FALSE(DetectSerialBox(box, port, lines, [&] {
        lines.log.push_back("wait");
        // The interrupt comes during the first wait. The probe must still write the old lines back
        // and close, and the search must not open the next base.
        InterruptSerialBoxWaits();
    }));
    EXPECT_EQ(lines.log, (std::vector<std::string>{"open 1016", "mcr 8", "wait", "mcr 10", "close"}));
    EXPECT_EQ(box.serialBoxFound, 0);
    // The interrupt stays set until it is reset and is shared by the whole process, so without
    // this line the waits of later tests would end at once.
    ResetSerialBoxWaits();
}

// The real one-second waits, interrupted from another thread (run under ThreadSanitizer too).
TEST(DetectSerialBox, ShutDownInterruptsTheWaitsFromAnotherThread) {
    SerialBoxState box{};
    ResetSerialBoxWaits();
    FakeModemLines lines;
    SerialBoxPort port;
    lines.statusWithRtsOn = 0x10;  // no base answers: ten waits without the interrupt
    bool found = true;
    const auto start = std::chrono::steady_clock::now();
    std::thread search([&] { found = DetectSerialBox(box, port, lines); });
    // The pause gives the search time to get into its first one-second wait, so the interrupt has
    // to wake a wait already running.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    InterruptSerialBoxWaits();
    // The join makes it safe to read the flag and the log, which the other thread writes without a
    // lock.
    search.join();
    EXPECT_FALSE(found);
    // Ten waits of a second would take about ten seconds; three leaves room for a slow machine and
    // still tells the two apart.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(Opens(lines.log).size(), 1u);
    ResetSerialBoxWaits();
}

TEST(ApplyReleasedPortSettings, LeavesAPseudoTerminalAt9600EightNOne) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The slave side cannot be opened until the master has granted access and unlocked it.
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    const int port = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
    // Settings belong to the terminal and not to a descriptor. This second one stays open so that
    // they can still be read after the port is closed.
    const int observer = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(port, 0);
    ASSERT_GE(observer, 0);
    termios before{};
    ::tcgetattr(port, &before);
    ::cfsetospeed(&before, B115200);
    ::cfsetispeed(&before, B115200);
    // Parity, a second stop bit and both kinds of flow control are turned on first, along with
    // another speed, so that each setting checked below had to be changed by the call.
    before.c_cflag |= PARENB | CSTOPB | CRTSCTS;
    before.c_iflag |= IXON | IXOFF;
    ::tcsetattr(port, TCSANOW, &before);

    ApplyReleasedPortSettings(port);
    ::close(port);
    termios after{};
    ASSERT_EQ(::tcgetattr(observer, &after), 0);
    EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B9600));
    EXPECT_EQ(::cfgetispeed(&after), static_cast<speed_t>(B9600));
    EXPECT_EQ(after.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(after.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(after.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_NE(after.c_iflag & INPCK, 0u);
    EXPECT_EQ(after.c_lflag & ICANON, 0u);
    // These are the usual XON and XOFF characters. They are expected to be set even though
    // software flow control itself is off.
    EXPECT_EQ(after.c_cc[VSTART], 0x11);
    EXPECT_EQ(after.c_cc[VSTOP], 0x13);
    ::close(observer);
    ::close(master);
}

}  // namespace
