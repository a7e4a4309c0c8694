// The serial transport end to end against the simulated box on a pseudo-terminal, and the device search.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "acquisition/hid_link.h"
#include "acquisition/logger_reply_parser.h"
#include "acquisition/serial_port.h"
#include "support/simulated_logger.h"
#include "support/temp_folder.h"

namespace {

using testing_support::SimulatedLogger;
using testing_support::SimulatedSerialBox;
using Bytes = std::vector<uint8_t>;

// Reads from the link into the parser until the condition holds or a second passes.
template <typename Condition>
bool ReadUntil(LoggerByteTransport& link, LoggerReplyParser& parser, Condition done) {
    // The limit is two seconds on the steady clock, which changes to the system time do not move.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    uint8_t buffer[256];
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        const int got = link.ReadBytes(buffer, sizeof buffer);
        // A timeout gives 0 and a lost port -1. Neither is fed to the parser, and the loop goes on
        // until the deadline.
        if (got > 0) parser.Feed({buffer, static_cast<size_t>(got)});
    }
    // Asks once more, so a condition met by the last read counts even if the time ran out
    // meanwhile.
    return done();
}

// The member order matters, as members are destroyed in reverse: the serial box goes before the
// logger it serves and the folder that holds its link. The parser comes after the state, ring and
// host it works on.
struct SerialFixture : ::testing::Test {
    testing_support::TempFolder folder;
    SimulatedLogger box;
    std::unique_ptr<SimulatedSerialBox> serial;
    LoggerLinkState state;
    ReceiveRing ring;
    LoggerReplyHost host;
    LoggerReplyParser parser{state, ring, host};

    void SetUp() override {
        box.channels[0] = {2, 5};
        box.channels[1] = {2, 6};
        box.samplesPerFrame = 3;
        serial = std::make_unique<SimulatedSerialBox>(box, folder.Path() / "logger-tty");
        // Must be set before a test opens a port, since it directs the search to the simulated
        // box.
        setenv(kLoggerSerialPortVariable, serial->LinkPath().c_str(), 1);
    }
    // The environment belongs to the whole process, so the setting would otherwise reach later
    // tests.
    void TearDown() override { unsetenv(kLoggerSerialPortVariable); }
};

// The status exchange comes first because it fills in the channel count and samples per frame. The
// stream parser shares that state and needs both to cut frames into samples.
TEST_F(SerialFixture, StatusSetUpAndStreamEndToEnd) {
    CSerialPort port;
    ASSERT_TRUE(port.Open());
    // Adapts the bare port to the transport interface that ReadUntil expects. It only refers to
    // the port, which stays owned by the test.
    struct PortLink : LoggerByteTransport {
        CSerialPort& port;
        explicit PortLink(CSerialPort& p) : port(p) {}
        bool WriteFrame(std::span<const uint8_t> bytes) override { return port.Write(bytes.data(), bytes.size()); }
        int ReadBytes(uint8_t* buffer, size_t capacity) override { return port.Read(buffer, capacity); }
    } link(port);

    ASSERT_TRUE(link.WriteFrame(BuildStatusRequestFrame().bytes));
    ASSERT_TRUE(ReadUntil(link, parser, [&] { return state.m_TimerReplyKind == 1; }));
    EXPECT_EQ(state.m_ActiveChannelCount, 2);
    EXPECT_EQ(state.m_SamplesPerFrame, 3);

    // Bytes that a cooked terminal would change (CR, XON, XOFF, DEL) come through as they are.
    box.Configure([](SimulatedLogger& b) {
        // Two channels with three samples of two bytes make the 12 bytes of one frame.
        b.streamPayload = {0x10, 0x0D, 0x20, 0x11, 0x10, 0x13, 0x20, 0x7F, 0x10, 0x0A, 0x20, 0x03};
        b.framesPerStart = 3;
    });
    ASSERT_TRUE(link.WriteFrame(BuildStartStopFrame(kCommandStart).bytes));
    struct CountingHost : LoggerReplyHost {
        std::vector<int> values;
        // The high byte comes first: 0x10 and 0x0D give 0x100D.
        void StoreLoggerSample(ReceiveRing& r, int) override { values.push_back(r.side[0] << 8 | r.side[1]); }
    } counting;
    LoggerReplyParser streamParser(state, ring, counting);
    // Three frames of six samples make 18 values.
    ASSERT_TRUE(ReadUntil(link, streamParser, [&] { return counting.values.size() >= 18; }));
    EXPECT_EQ(std::vector<int>(counting.values.begin(), counting.values.begin() + 6),
              (std::vector<int>{0x100D, 0x2011, 0x1013, 0x207F, 0x100A, 0x2003}));
    EXPECT_FALSE(state.m_TransferError);
}

TEST_F(SerialFixture, SplitRepliesAndAWrongTrailerOverTheWire) {
    CHidLink link(nullptr);
    ASSERT_TRUE(link.Open());
    ASSERT_EQ(link.GetMode(), CHidLink::kSerialPort);
    // Pieces of three bytes force the parser to keep a partial reply between reads.
    box.SetSplitSize(3);
    box.QueueClockReply();
    ASSERT_TRUE(ReadUntil(link, parser, [&] { return state.m_TimerReplyKind == 2; }));
    EXPECT_EQ(state.m_LoggerTimeText.Get(), "23:59:30");

    box.CorruptNextTrailer();
    box.QueueReply(LoggerReplyFrame::Make(kReplyUploadReady));
    box.QueueReply(LoggerReplyFrame::Make(kReplyStartStopRequest));
    // Waits for the second reply. Replies arrive in order, so the damaged one has been handled by
    // then, and its upload flag still takes effect.
    ASSERT_TRUE(ReadUntil(link, parser, [&] { return state.m_RemoteToggleRequest.load(); }));
    EXPECT_TRUE(state.m_UploadReady);
    EXPECT_FALSE(state.m_TransferError);  // the last reply was sound
}

TEST_F(SerialFixture, OverlongAndUnknownRepliesDoNotStopTheLink) {
    CHidLink link(nullptr);
    ASSERT_TRUE(link.Open());
    // The length byte 0xFF matches what follows: 0x06 and 254 zeros are 255 bytes. With start,
    // length and end byte the frame has 258 bytes and does not fit into one read of 256.
    Bytes overlong = {0xAA, 0xFF, 0x06};
    overlong.resize(3 + 254, 0x00);
    overlong.push_back(0x55);
    box.QueueRaw(overlong);
    box.QueueReply(LoggerReplyFrame::Make(21, Bytes{0xAA, 0x01, 0x08}));
    // Queued last, so its arrival proves that the parser found the next frame after both odd
    // replies.
    box.QueueClockReply();
    ASSERT_TRUE(ReadUntil(link, parser, [&] { return state.m_TimerReplyKind == 2; }));
    EXPECT_FALSE(state.m_UploadReady);  // the frame start inside the unknown reply was skipped
    EXPECT_EQ(state.m_LoggerDateText.Get(), "14/06/25");
}

TEST_F(SerialFixture, UnplugIsDetectedAndTheLinkReopens) {
    CHidLink link(nullptr);
    ASSERT_TRUE(link.Open());
    serial->Unplug();
    uint8_t buffer[256];
    int result = 0;
    // The first reads may still time out with 0, so the loss is given up to 20 attempts to show.
    for (int i = 0; i < 20 && result >= 0; ++i) result = link.Read(buffer, sizeof buffer);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.Open());

    serial->Replug();
    // The same link object is opened again, so the failure must have left it in a reusable state.
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(link.Write(BuildStatusRequestFrame().data(), BuildStatusRequestFrame().size()));
    EXPECT_TRUE(box.WaitForCommand(kCommandStatusRequest, 2000));
    ASSERT_TRUE(ReadUntil(link, parser, [&] { return state.m_TimerReplyKind == 1; }));
}

// Silence is not a failure: the read returns 0 and the port stays open, unlike the -1 after an
// unplug.
TEST_F(SerialFixture, SilentBoxGivesTimedOutReads) {
    CSerialPort port;
    ASSERT_TRUE(port.Open());
    box.SetSilent(true);
    ASSERT_TRUE(port.Write(BuildStatusRequestFrame().data(), 4));
    uint8_t buffer[256];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
    // Only a lower bound is checked, so a slow machine cannot fail the test; 10 ms allow for timer
    // rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(CSerialPort::kReadTimeoutMs - 10));
    EXPECT_TRUE(port.IsOpen());
}

// Builds a small copy of the sysfs layout. The ids lie one level above the folder that the device
// link points to, and they end in a newline. The upper-case ids of ttyACM2 must match as well.
TEST(SerialPortSearch, LastDeviceWithTheLoggersIdsWins) {
    testing_support::TempFolder sys;
    const auto device = [&](const std::string& tty, const std::string& usb, const std::string& vendor,
                            const std::string& product) {
        sys.Write("devices/" + usb + "/idVendor", vendor + "\n");
        sys.Write("devices/" + usb + "/idProduct", product + "\n");
        std::filesystem::create_directories(sys.Path() / "devices" / usb / "1-1:1.0" / "tty" / tty);
        std::filesystem::create_directories(sys.Path() / "class/tty" / tty);
        std::filesystem::create_directory_symlink(sys.Path() / "devices" / usb / "1-1:1.0",
                                                  sys.Path() / "class/tty" / tty / "device");
    };
    device("ttyACM0", "usb1/1-1", "04d8", "00df");
    device("ttyACM1", "usb1/1-2", "04d8", "1234");
    device("ttyACM2", "usb1/1-3", "04D8", "000A");
    device("ttyUSB0", "usb1/1-4", "0403", "6001");
    // A port without a device link has no ids and must be passed over.
    std::filesystem::create_directories(sys.Path() / "class/tty/ttyS0");

    EXPECT_EQ(FindLoggerSerialDevice(sys.Path() / "class/tty", "/dev"), "/dev/ttyACM2");
    // A missing folder gives an empty result, not an exception.
    EXPECT_EQ(FindLoggerSerialDevice(sys.Path() / "nothing", "/dev"), std::nullopt);
}

}  // namespace
