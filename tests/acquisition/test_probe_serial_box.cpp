// The serial-box probe's handshake over a fake set of modem lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/serial_box_probe.h"

namespace {

// Modem lines whose status answers by the control lines the probe last wrote, with a log of calls.
class FakeModemLines : public ModemLineInterface {
public:
    std::vector<std::string> log;
    bool opens = true;
    bool dataWaiting = false;
    uint8_t modemControl = 0x08;
    uint8_t statusWithRtsOff = 0x00;
    uint8_t statusWithRtsOn = 0x30;
    int failReadOfStatus = 0;  // the n-th status read fails (1-based), 0 never

    bool Open(int base) override {
        log.push_back("open " + std::to_string(base));
        return opens;
    }
    void Close() override { log.push_back("close"); }
    bool ReadLineStatus(uint8_t& status) override {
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
        if (++m_StatusReads == failReadOfStatus) return false;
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
    const ProbeCase cases[] = {
        {"box answers", false, 0x00, 0x30, 0, true, {"open 760", "mcr 8", "wait", "mcr 11", "wait", "close"}},
        {"data waiting", true, 0x00, 0x30, 0, false, {"open 760", "close"}},
        {"CTS high with RTS off", false, 0x10, 0x30, 0, false, {"open 760", "mcr 8", "wait", "mcr 10", "close"}},
        {"CTS without DSR", false, 0x00, 0x10, 0, false,
         {"open 760", "mcr 8", "wait", "mcr 11", "wait", "mcr 10", "close"}},
        {"failed status read keeps the lines", false, 0x00, 0x30, 2, false,
         {"open 760", "mcr 8", "wait", "mcr 11", "wait", "close"}},
    };
    for (const ProbeCase& c : cases) {
        RestoreSerialBoxGlobals();
        FakeModemLines lines;
        lines.modemControl = 0x0A;
        lines.dataWaiting = c.dataWaiting;
        lines.statusWithRtsOff = c.statusRtsOff;
        lines.statusWithRtsOn = c.statusRtsOn;
        lines.failReadOfStatus = c.failStatusRead;
        const bool found = ProbeSerialBox(0x2F8, lines, [&] { lines.log.push_back("wait"); });
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(g_serialBoxFound, c.found ? 1 : 0) << c.name;
        EXPECT_EQ(g_SerialBoxBase, c.found ? 0x2F8 : 0) << c.name;
        EXPECT_EQ(lines.log, c.log) << c.name;
        if (!c.dataWaiting) {
            EXPECT_EQ(g_SavedModemControl, 0x0A) << c.name;
        }
    }
    RestoreSerialBoxGlobals();
}

TEST(ProbeSerialBox, NoPortMeansNoBox) {
    RestoreSerialBoxGlobals();
    FakeModemLines lines;
    lines.opens = false;
    EXPECT_FALSE(ProbeSerialBox(0x3F8, lines, [] {}));
    EXPECT_EQ(lines.log, (std::vector<std::string>{"open 1016"}));
}

TEST(ProbeSerialBox, UartBasesMapToTheSerialDevices) {
    EXPECT_EQ(SerialDeviceOfUartBase(0x3F8), "/dev/ttyS0");
    EXPECT_EQ(SerialDeviceOfUartBase(0x2F8), "/dev/ttyS1");
    EXPECT_EQ(SerialDeviceOfUartBase(0x3E8), "/dev/ttyS2");
    EXPECT_EQ(SerialDeviceOfUartBase(0x2E8), "/dev/ttyS3");
    EXPECT_EQ(SerialDeviceOfUartBase(0x2E0), "/dev/ttyS4");
    EXPECT_EQ(SerialDeviceOfUartBase(0x378), "");
}

}  // namespace
