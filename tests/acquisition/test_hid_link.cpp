// The HID link: report chunking, the order in which Open tries its links, and reopening a lost link.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "acquisition/hid_link.h"
#include "support/simulated_logger.h"
#include "support/temp_folder.h"

namespace {

using testing_support::SimulatedHidDriver;
using testing_support::SimulatedLogger;
using Bytes = std::vector<uint8_t>;

// Tests the link to the logger against a simulated box and HID driver: splitting frames into
// reports, writing and reading, losing and regaining the link, and falling back to a serial port.
// Most tests set up the driver first, move it into a CHidLink and then call Open, whose outcome
// depends on the driver's flags and on the serial port variable in the environment. Sequence
// yields 1, 2, 3 and so on, so in the frames used here no byte equals the leading 0 or the filler
// 0xFF.
Bytes Sequence(size_t n) {
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
    return bytes;
}

TEST(HidLink, FramesTravelIn65ByteReportsFilledWithFF) {
    struct Case {
        size_t frameLength;
        size_t reports;
    };
    // A report holds 64 frame bytes behind its leading 0, so the lengths sit on both sides of each
    // limit: 64 needs one report, 65 two, 128 two and 129 three.
    for (const Case c : {Case{4, 1}, Case{20, 1}, Case{64, 1}, Case{65, 2}, Case{128, 2}, Case{129, 3}}) {
        const Bytes frame = Sequence(c.frameLength);
        const auto reports = HidReportsOf(frame);
        ASSERT_EQ(reports.size(), c.reports) << c.frameLength;
        Bytes carried;
        for (const HidReport& report : reports) {
            EXPECT_EQ(report[0], 0);
            // Dropping the first byte of each report and joining the rest must give the frame,
            // then only filler: 129 bytes fill three reports, 192 bytes, with 63 of 0xFF.
            carried.insert(carried.end(), report.begin() + 1, report.end());
        }
        EXPECT_EQ(Bytes(carried.begin(), carried.begin() + static_cast<long>(c.frameLength)), frame);
        EXPECT_EQ(Bytes(carried.begin() + static_cast<long>(c.frameLength), carried.end()),
                  Bytes(carried.size() - c.frameLength, 0xFF))
            << c.frameLength;
    }
    // A 65-byte frame: the second report carries byte 65 and 63 bytes 0xFF.
    const auto reports = HidReportsOf(Sequence(65));
    EXPECT_EQ(reports[1][1], 65);
    EXPECT_EQ(reports[1][2], 0xFF);
}

TEST(HidLink, WritesReachTheBoxAndRepliesComeBack) {
    SimulatedLogger box;
    auto driver = std::make_unique<SimulatedHidDriver>(box);
    // The link owns the driver after the move, so this pointer is taken before it and is valid
    // only as long as the link keeps the driver.
    SimulatedHidDriver* hid = driver.get();
    CHidLink link(std::move(driver));
    ASSERT_TRUE(link.LibraryLoaded());
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(link.GetMode(), CHidLink::kHidDevice);

    const LoggerCommandFrame setup = BuildSetupFrame(LoggerSetupRequest{});
    ASSERT_EQ(setup.size(), 20u);
    ASSERT_TRUE(link.Write(setup.data(), setup.size()));
    const auto reports = hid->Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Bytes(reports[0].begin() + 1, reports[0].begin() + 21), setup.bytes);
    // 1 leading byte, 20 of the frame and 44 of filler make up the 65.
    EXPECT_EQ(Bytes(reports[0].begin() + 21, reports[0].end()), Bytes(44, 0xFF));
    ASSERT_TRUE(box.WaitForCommand(kCommandSetup, 1000));

    uint8_t buffer[256];
    EXPECT_EQ(link.Read(buffer, sizeof buffer), 5);
    EXPECT_EQ(Bytes(buffer, buffer + 5), (Bytes{0xAA, 0x02, 0x05, 0x00, 0x55}));
    // Nothing waiting gives 0; a lost link gives -1, as the next test shows.
    EXPECT_EQ(link.Read(buffer, sizeof buffer), 0);
}

TEST(HidLink, LostLinkReturnsToNoLinkAndReopens) {
    SimulatedLogger box;
    auto driver = std::make_unique<SimulatedHidDriver>(box);
    SimulatedHidDriver* hid = driver.get();
    CHidLink link(std::move(driver));
    ASSERT_TRUE(link.Open());
    EXPECT_TRUE(link.Open());  // an open link is kept
    EXPECT_EQ(hid->OpenCount(), 1);

    box.Unplug();
    uint8_t buffer[64];
    // The failed read itself closes the link, which is what lets a later Open start afresh instead
    // of keeping a dead one.
    EXPECT_EQ(link.Read(buffer, sizeof buffer), -1);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.Open());

    box.Replug();
    ASSERT_TRUE(link.Open());
    // The attempt made while the box was unplugged is not in this count.
    EXPECT_EQ(hid->OpenCount(), 2);
    const LoggerCommandFrame request = BuildStatusRequestFrame();
    EXPECT_TRUE(link.Write(request.data(), request.size()));
    EXPECT_TRUE(box.WaitForCommand(kCommandStatusRequest, 1000));
}

TEST(HidLink, FallsBackToTheSerialPortThenToNothing) {
    testing_support::TempFolder folder;
    SimulatedLogger box;
    auto driver = std::make_unique<SimulatedHidDriver>(box);
    driver->present = false;
    CHidLink link(std::move(driver));

    // The link was built before this, and the second Open below finds another path, so the
    // variable is read at each Open.
    setenv(kLoggerSerialPortVariable, (folder.Path() / "no-such-port").c_str(), 1);
    EXPECT_FALSE(link.Open());
    EXPECT_EQ(link.GetMode(), CHidLink::kNoLink);

    testing_support::SimulatedSerialBox serial(box, folder.Path() / "logger-tty");
    setenv(kLoggerSerialPortVariable, serial.LinkPath().c_str(), 1);
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(link.GetMode(), CHidLink::kSerialPort);
    link.Close();
    EXPECT_EQ(link.GetMode(), CHidLink::kNoLink);
    // The environment is shared by the whole process; left set, the port would change what Open
    // does in later tests.
    unsetenv(kLoggerSerialPortVariable);
}

TEST(HidLink, MissingLibraryMeansNoHidDevice) {
    SimulatedLogger box;
    auto driver = std::make_unique<SimulatedHidDriver>(box);
    // Must be set before the link is built, since LibraryLoaded is asked straight afterwards, with
    // no Open between.
    driver->loadFails = true;
    CHidLink link(std::move(driver));
    EXPECT_FALSE(link.LibraryLoaded());
    unsetenv(kLoggerSerialPortVariable);
    EXPECT_FALSE(link.FindDevice(CHidLink::kVendor, CHidLink::kProduct));
}

TEST(HidLink, PermissionFailureSaysSo) {
    SimulatedLogger box;
    auto driver = std::make_unique<SimulatedHidDriver>(box);
    driver->denyPermission = true;
    CHidLink link(std::move(driver));
    testing_support::TempFolder folder;
    // A path that does not exist makes the serial fallback fail too. The status text must still
    // name the permission problem and not just the failed port.
    setenv(kLoggerSerialPortVariable, (folder.Path() / "none").c_str(), 1);
    EXPECT_FALSE(link.Open());
    EXPECT_NE(link.StatusText().find("No permission"), std::string::npos);
    unsetenv(kLoggerSerialPortVariable);
}

// Needs the real HID library on the machine but no device, as Open is not called. Close must also
// work on a link that was never opened.
TEST(HidLink, DefaultConstructionLoadsTheHidLibraryByName) {
    CHidLink link;
    EXPECT_TRUE(link.LibraryLoaded());
    EXPECT_FALSE(link.IsOpen());
    link.Close();
}

}  // namespace
