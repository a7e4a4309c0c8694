// The bulk-pipe and FTDI transport against the simulated box, and the senders' choice of link.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "acquisition/ftdi_driver.h"
#include "acquisition/logger_commands.h"
#include "acquisition/logger_link.h"
#include "acquisition/logger_transport.h"
#include "support/message_box_recorder.h"
#include "support/simulated_logger.h"
#include "support/temp_folder.h"

namespace {

using testing_support::SimulatedHidDriver;
using testing_support::SimulatedLogger;
using testing_support::SimulatedUsbPipeDriver;
using Bytes = std::vector<uint8_t>;

// Base for the bulk-pipe tests. The box is declared first and so destroyed last, after the
// transport whose driver was built on it. A test must call Make before it touches the transport.
struct UsbFixture : ::testing::Test {
    SimulatedLogger box;
    // Not owned: it points at the driver that the transport holds, so a test can still set
    // failures and read records after the hand-over. It is valid only as long as the transport
    // from the latest Make.
    SimulatedUsbPipeDriver* pipes = nullptr;
    std::unique_ptr<CFTDIUSBIF> transport;

    // Builds the transport and loads its drivers but opens nothing; Connect is left to the test. A
    // second call replaces the transport and points pipes at the new driver, while the box keeps
    // its state. The raw pointer has to be taken before std::move empties the unique_ptr. The FTDI
    // side gets a library name that does not exist, so these tests do not depend on an installed
    // FTDI library.
    void Make(const std::string& deviceId = kLoggerDeviceId, int variant = 5) {
        auto driver = std::make_unique<SimulatedUsbPipeDriver>(box, deviceId);
        pipes = driver.get();
        transport = std::make_unique<CFTDIUSBIF>(kLoggerUsbDescription, MainProgramUsbOptions(variant),
                                                 std::move(driver), MakeLibFtdiDriver("libno-such-ftdi.so.9"));
        transport->LoadDriver(false);
    }
};

TEST_F(UsbFixture, ConnectsAndMovesFrames) {
    Make();
    EXPECT_TRUE(transport->DriverLoaded());
    ASSERT_EQ(transport->Connect(false), 0);
    EXPECT_EQ(transport->m_StatusText, "Connected");

    const LoggerCommandFrame request = BuildStatusRequestFrame();
    EXPECT_EQ(transport->MpusbWrite(request.data(), request.size(), 1000), 1);
    ASSERT_TRUE(box.WaitForCommand(kCommandStatusRequest, 1000));

    std::vector<uint8_t> buffer(4096);
    // The length goes in as the number of bytes wanted and comes back as the number received.
    size_t length = buffer.size();
    // The 23 bytes of an information reply where 4096 were asked: "fewer than asked".
    EXPECT_EQ(transport->MpusbRead(buffer.data(), length, 250), 2);
    EXPECT_EQ(length, 23u);
    EXPECT_EQ(buffer[2], kReplyInformation);
}

TEST_F(UsbFixture, SecondDeviceIdOnlyWhenTheFirstIsAbsent) {
    Make(kLoggerSecondDeviceId);
    ASSERT_EQ(transport->Connect(false), 0);
    // The whole list is compared: one Connect leaves two entries, both with the second id, and an
    // entry for the first id would fail the test.
    EXPECT_EQ(pipes->openedIds, (std::vector<std::string>{kLoggerSecondDeviceId, kLoggerSecondDeviceId}));
}

TEST_F(UsbFixture, MissingDeviceBlanksTheStatusInVariant5) {
    box.Unplug();
    Make();
    EXPECT_EQ(transport->CheckConnection(false), 4);
    // Variant 5 overwrites the status with exactly 21 spaces, which is not the same as an empty
    // text; variant 4 below shows a message for the same return code 4.
    EXPECT_EQ(transport->m_StatusText, std::string(21, ' '));

    // The box belongs to the fixture and is still unplugged, so only the variant differs for the
    // new transport.
    Make(kLoggerDeviceId, 4);
    EXPECT_EQ(transport->Connect(false), 4);
    EXPECT_EQ(transport->m_StatusText, "USB not Connected !!");
}

TEST_F(UsbFixture, PermissionFailureSaysSo) {
    Make();
    pipes->denyPermission = true;
    EXPECT_EQ(transport->Connect(false), 4);
    // A refused device returns 4 just as an absent one does, so the status text is what tells them
    // apart. Only fragments are checked, which leaves the rest of the wording free to change.
    EXPECT_NE(transport->m_StatusText.find("No permission"), std::string::npos);
    EXPECT_NE(transport->m_StatusText.find("60-vantiro-logger.rules"), std::string::npos);
}

TEST_F(UsbFixture, MissingLibraryIsNamedInTheStatus) {
    // Built by hand rather than with Make, because loadFails has to be set before LoadDriver runs
    // and Make calls that itself.
    auto driver = std::make_unique<SimulatedUsbPipeDriver>(box);
    driver->loadFails = true;
    CFTDIUSBIF failing(kLoggerUsbDescription, MainProgramUsbOptions(5), std::move(driver), nullptr);
    failing.LoadDriver(false);
    EXPECT_FALSE(failing.DriverLoaded());
    EXPECT_EQ(failing.m_StatusText, "Error loading libsimulated-usb.so");
    // Connecting after a failed load reports 4, the code for a missing device, so callers need no
    // separate case for it.
    EXPECT_EQ(failing.Connect(false), 4);
}

TEST_F(UsbFixture, ShortWriteIsAFailure) {
    Make();
    ASSERT_EQ(transport->Connect(false), 0);
    // Set only after Connect, so the pipes are open and the 0 below comes from the incomplete
    // write and not from a closed link.
    pipes->shortWrites = true;
    const LoggerCommandFrame frame = BuildStartStopFrame(kCommandStart);
    EXPECT_EQ(transport->MpusbWrite(frame.data(), frame.size(), 1000), 0);
}

TEST_F(UsbFixture, UnplugClosesThePipesAndReplugReopensThem) {
    Make();
    ASSERT_EQ(transport->Connect(false), 0);
    box.Unplug();
    uint8_t buffer[64];
    // ReadBytes reports a lost device as -1, while MpusbWrite reports it as 0, the same value as
    // for a short write.
    EXPECT_EQ(transport->ReadBytes(buffer, sizeof buffer), -1);
    const LoggerCommandFrame frame = BuildStatusRequestFrame();
    EXPECT_EQ(transport->MpusbWrite(frame.data(), frame.size(), 1000), 0);
    EXPECT_EQ(transport->CheckConnection(false), 4);
    EXPECT_FALSE(transport->PipesOpen());

    box.Replug();
    // CheckConnection does more than look: with the box back it reopens the pipes, and the write
    // below succeeds without a call to Connect.
    EXPECT_EQ(transport->CheckConnection(false), 0);
    EXPECT_EQ(transport->MpusbWrite(frame.data(), frame.size(), 1000), 1);
    EXPECT_TRUE(box.WaitForCommand(kCommandStatusRequest, 1000));
}

TEST_F(UsbFixture, ReadWithoutPipesWaitsItsTimeOut) {
    Make();
    uint8_t buffer[64];
    size_t length = sizeof buffer;
    const auto start = std::chrono::steady_clock::now();
    // With no pipes the read still uses up its time-out before it returns 0. A reader that calls
    // it in a loop would otherwise spin at full speed while the box is away.
    EXPECT_EQ(transport->MpusbRead(buffer, length, 50), 0);
    EXPECT_EQ(length, 0u);
    // Asks for 45 of the 50 ms, which leaves a little room for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
}

TEST(UsbTransport, RealLibrariesLoadByName) {
    // libusb runs without a device; a library name that does not exist is a clear failure.
    CFTDIUSBIF transport(kLoggerUsbDescription, 5);
    transport.LoadDriver(false);
    EXPECT_TRUE(transport.DriverLoaded());
    // Expects that no real logger is plugged into the machine that runs the tests.
    EXPECT_EQ(transport.CheckConnection(false), 4);
    transport.UnloadDrivers();

    // The variable has to be in place until LoadDriver has run, and it is removed straight
    // afterwards so that later tests in this process find the normal library.
    setenv("VANTIRO_USB_DRIVER_LIBRARY", "libno-such-usb.so.7", 1);
    CFTDIUSBIF missing(kLoggerUsbDescription, 5);
    missing.LoadDriver(false);
    unsetenv("VANTIRO_USB_DRIVER_LIBRARY");
    EXPECT_FALSE(missing.DriverLoaded());
    EXPECT_EQ(missing.m_StatusText, "Error loading libno-such-usb.so.7");
}

TEST(FtdiTransport, MissingLibraryGivesItsBoxesAndStatusOne) {
    // Has to exist before LoadDriver, which already raises boxes that the list at the end expects.
    testing_support::MessageBoxRecorder boxes;
    CFTDIUSBIF transport("KELVARY02", UsbTransportOptions{}, nullptr, MakeLibFtdiDriver("libno-such-ftdi.so.9"));
    transport.LoadDriver(true);
    EXPECT_EQ(transport.FtPurge(1), 1);
    size_t waiting = 0;
    EXPECT_EQ(transport.FtGetQueueStatus(waiting), 1);
    std::vector<std::string> texts;
    for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
    // The order counts: the first two boxes are there before FtPurge is called, then each call on
    // the absent library adds its own box and returns 1.
    EXPECT_EQ(texts, (std::vector<std::string>{"Error: Can't Load libno-such-ftdi.so.9", "FT_SetTimeouts is not valid!",
                                               "FT_Purge is not valid!", "FT_GetQueueStatus is not valid!"}));
}

// Senders: the HID link when it is active, the pipe otherwise, and their failure texts.
struct SenderFixture : UsbFixture {
    LoggerLinkState state;
    // The sender sees changes made after its construction, so a test can switch links by setting
    // this flag at any time.
    std::atomic<bool> hidActive{false};
    // A second box, apart from the one on the pipe, so the box that received a frame shows which
    // link carried it.
    SimulatedLogger hidBox;
    CHidLink hid{std::make_unique<SimulatedHidDriver>(hidBox)};
    std::unique_ptr<LoggerCommandSender> sender;

    // Loads the drivers but opens neither link; a test that wants a working link calls Connect or
    // hid.Open itself. m_LinkConnected is set because most senders stay silent without it, and the
    // failure texts could then not appear.
    void SetUp() override {
        Make();
        state.m_LinkConnected = true;
        // The transport is handed over as a function, so the sender asks for the current one and
        // is not left with a stale pointer if a test calls Make again.
        sender = std::make_unique<LoggerCommandSender>(state, 5, hid, hidActive, [this] { return transport.get(); });
    }
};

TEST_F(SenderFixture, FramesGoOverTheLinkTheirCommandUses) {
    // Both links are opened, so the choice rests on hidActive and not on which link happens to
    // work.
    ASSERT_EQ(transport->Connect(false), 0);
    ASSERT_TRUE(hid.Open());
    hidActive = true;
    sender->SendStatusRequest();
    sender->SendTriggerControl(50, 1, 1);
    sender->SendUploadSetup(3);
    sender->SendFileUploadCommand();
    sender->SendLoggerCloseCommand();
    EXPECT_TRUE(hidBox.WaitForCommand(kCommandStatusRequest, 1000));
    // The trigger and the upload take the HID link: a box there could otherwise never get them.
    EXPECT_TRUE(hidBox.WaitForCommand(kCommandUploadData, 1000));
    // Copied only after the upload command has arrived; the trigger and upload setup frames were
    // sent before it and are therefore in the list.
    const auto frames = hidBox.ReceivedFrames();
    // Frames start with 0xAA and end with 0x55. The second byte counts the command byte and its
    // parameters: 03 for 0B A1 00 here, 02 for 0C 03 below.
    EXPECT_NE(std::find(frames.begin(), frames.end(), std::vector<uint8_t>{0xAA, 0x03, 0x0B, 0xA1, 0x00, 0x55}),
              frames.end());
    EXPECT_NE(std::find(frames.begin(), frames.end(), std::vector<uint8_t>{0xAA, 0x02, 0x0C, 0x03, 0x55}),
              frames.end());
    EXPECT_TRUE(box.ReceivedFrames().empty());
    // The close frame takes the HID link too: a box on HID would never get it down the pipe.
    EXPECT_TRUE(hidBox.WaitForCommand(kCommandClose, 1000));
    EXPECT_EQ(box.CountOf(kCommandStatusRequest), 0);
    EXPECT_EQ(state.m_LoggerStatusText.Get(), "");
}

TEST_F(SenderFixture, FailuresReplaceTheStatusText) {
    // No HID link and no USB pipes open: every sender fails with its own text.
    sender->SendTriggerControl(100, 1, 0);
    // Texts are compared to the letter, and some have two spaces before the exclamation mark.
    // Since each failure replaces the text before it, every check has to follow its own send.
    EXPECT_EQ(state.m_LoggerStatusText.Get(), "Error Trigger Control Send !");
    sender->SendUploadSetup(1);
    EXPECT_EQ(state.m_LoggerStatusText.Get(), "Error UpLoadSetup !");
    sender->SendFileUploadCommand();
    EXPECT_EQ(state.m_LoggerStatusText.Get(), "Error Send FileUpLoadDataCommand  !");
    sender->SendAcknowledge();
    EXPECT_EQ(state.m_LoggerStatusText.Get(), "Error Write Acknowledge  !");
    sender->SendSetupInfo(LoggerSetupRequest{});
    EXPECT_EQ(state.m_LoggerStatusText.Get(), "Error Send Setup Info  !");
    StartStopInputs inputs;
    sender->SendStartStop(inputs);
    EXPECT_EQ(state.m_LoggerStatusText.Get(), "Error Send Start/Stop  !");
}

TEST_F(SenderFixture, NothingGoesOutWhileNotConnected) {
    ASSERT_EQ(transport->Connect(false), 0);
    state.m_LinkConnected = false;
    sender->SendStatusRequest();
    sender->SendSetupInfo(LoggerSetupRequest{});
    StartStopInputs inputs;
    EXPECT_FALSE(sender->SendStartStop(inputs));
    // The close command is the exception: it goes out even though m_LinkConnected is false.
    sender->SendLoggerCloseCommand();
    EXPECT_TRUE(box.WaitForCommand(kCommandClose, 1000));
    // The close frame was sent last, so once it has arrived, a count of one proves that the
    // earlier senders put nothing on the pipe.
    EXPECT_EQ(box.ReceivedFrames().size(), 1u);
}

TEST_F(SenderFixture, RunningOscilloscopeGetsItsStartOnce) {
    ASSERT_EQ(transport->Connect(false), 0);
    StartStopInputs inputs{true, true, true, false};
    // Returns the command that was sent and clears startPending in the caller's inputs. The second
    // call with the same inputs therefore has nothing to send and returns nullopt.
    EXPECT_EQ(sender->SendStartStop(inputs), kCommandStart);
    EXPECT_FALSE(inputs.startPending);
    EXPECT_EQ(sender->SendStartStop(inputs), std::nullopt);
    EXPECT_TRUE(box.WaitForCommand(kCommandStart, 1000));
    EXPECT_EQ(box.ReceivedFrames().size(), 1u);
}

TEST_F(SenderFixture, LoadListFailureShowsItsBoxAndSendsNothing) {
    testing_support::MessageBoxRecorder boxes;
    ASSERT_EQ(transport->Connect(false), 0);
    sender->SendAutoIdSelect([] { return std::nullopt; });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Cannot load kpx file to buffer");
    // The flag is set even though the list could not be loaded.
    EXPECT_TRUE(state.m_SensorListLoadRunning);
    sender->SendAutoIdSelect([] { return AutoIdLoadListInfo{60, 12}; });
    ASSERT_TRUE(box.WaitForCommand(kCommandLoadList, 1000));
    // The two values from the loader go into the frame unchanged, behind length 3 and command
    // 0x05.
    EXPECT_EQ(box.ReceivedFrames().back(), (Bytes{0xAA, 0x03, 0x05, 60, 12, 0x55}));
}

}  // namespace

namespace {

// The reader thread parses what the pipe brings while the user-interface thread sends and polls, as
// the view will run them; the box goes away and comes back in between.
TEST_F(UsbFixture, ReaderThreadAndSendersShareTheTransport) {
    box.channels[0] = {2, 5};
    // Replies now arrive in small pieces, so the parser has to carry an unfinished frame over from
    // one read to the next.
    box.SetSplitSize(7);
    Make();
    ASSERT_EQ(transport->Connect(false), 0);

    LoggerLink link;
    ReceiveRing& ring = link.m_ReceiveRing;
    LoggerReplyHost host;
    LoggerReplyParser parser(link.m_LinkState, ring, host);
    link.m_LinkState.m_LinkConnected = true;
    ASSERT_TRUE(link.StartReader([&] {
        // The loop does not end when the box vanishes: ReadBytes then gives -1 or 0, parsing is
        // skipped, and reading goes on once the pipes are open again.
        while (link.m_ReaderRunning.load(std::memory_order_acquire)) {
            ring.count = transport->ReadBytes(ring.data.data(), 4096);
            // Each read overwrites the ring from its start, so the position has to return to 0
            // before the parser runs. Only the reader thread touches the ring while it runs.
            ring.readPosition = 0;
            if (ring.count > 0) parser.ParseLoggerReplies();
        }
    }));

    // Polls up to 200 times with 10 ms between, about two seconds, and then returns the result of
    // one last check.
    const auto waitFor = [](const auto& done) {
        for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    };
    const LoggerCommandFrame request = BuildStatusRequestFrame();
    ASSERT_EQ(transport->MpusbWrite(request.data(), request.size(), 1000), 1);
    EXPECT_TRUE(waitFor([&] { return link.m_LinkState.m_TimerReplyKind.load() == 1; }));
    EXPECT_EQ(link.m_LinkState.m_ActiveChannelCount, 1);

    box.Unplug();
    EXPECT_TRUE(waitFor([&] { return transport->CheckConnection(false) == 4; }));
    box.Replug();
    ASSERT_EQ(transport->Connect(false), 0);
    // Cleared before the second request; otherwise the wait below would pass at once on the value
    // left by the first reply.
    link.m_LinkState.m_TimerReplyKind = 0;
    ASSERT_EQ(transport->MpusbWrite(request.data(), request.size(), 1000), 1);
    EXPECT_TRUE(waitFor([&] { return link.m_LinkState.m_TimerReplyKind.load() == 1; }));

    // The reader's lambda refers to locals of this test, and the parser and host are destroyed
    // before link is. The thread therefore has to be stopped here, while they all still exist.
    link.StopReader();
    EXPECT_TRUE(link.m_ReaderFinished);
}

}  // namespace

namespace {

TEST_F(SenderFixture, StartSequenceOrder) {
    ASSERT_EQ(transport->Connect(false), 0);
    std::vector<int> sleeps;
    StartStopInputs inputs;
    // The pause is passed in as a function, so the test records the requested 100 ms instead of
    // waiting for it.
    sender->SendStartSequence(50, 1, 0, LoggerSetupRequest{}, inputs, [&](int ms) { sleeps.push_back(ms); });
    ASSERT_TRUE(box.WaitForCommand(kCommandStart, 1000));
    std::vector<uint8_t> codes;
    // The command code is the third byte, after 0xAA and the length.
    for (const auto& frame : box.ReceivedFrames()) codes.push_back(frame[2]);
    EXPECT_EQ(codes, (std::vector<uint8_t>{kCommandTrigger, kCommandSetup, kCommandStart}));
    EXPECT_EQ(sleeps, std::vector<int>{100});
    sender->StopLogger(inputs);
    EXPECT_TRUE(box.WaitForCommand(kCommandStop, 1000));
}

TEST(PrepareReplay, RateFromTheRecordedCodeAndLengthFromTheFile) {
    testing_support::TempFolder folder;
    testing_support::MessageBoxRecorder boxes;
    int64_t length = -1;
    // Code 12 yields a rate of 500 and code 11 below yields 32000. The file's size comes back
    // through the last argument, which starts at -1 so that an untouched value would show.
    EXPECT_EQ(PrepareReplay(5, 12, folder.Write("upload.raw", std::string(6, 'x')), length), 500);
    EXPECT_EQ(length, 6);
    EXPECT_EQ(PrepareReplay(5, 11, folder.Path() / "missing.raw", length), 32000);
    // A file that cannot be opened leaves the length as it was, here 6 from the call before, and
    // still returns the rate.
    EXPECT_EQ(length, 6);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Error Opening File");
}

}  // namespace

namespace {

// One row of the table below: the name given to the transport, the open call the simulated driver
// should record as its kind and name, and the result of Connect.
struct FtdiCase {
    const char* chosenName;
    const char* expectedOpen;
    int status;
};

TEST(FtdiTransport, OpensByDescriptionOrSerialNumberAndMovesFrames) {
    const FtdiCase cases[] = {
        {"Vantiro USB", "description Vantiro USB", 0},
        {"KELVARY02", "serial KELVARY02", 0},
        {"KELVARY03", "serial KELVARY03", kFtDeviceNotFound},
    };
    for (const FtdiCase& c : cases) {
        SimulatedLogger box;
        auto driver = std::make_unique<testing_support::SimulatedFtdiDriver>(box, "KELVARY02");
        auto* ftdi = driver.get();
        CFTDIUSBIF transport(c.chosenName, MainProgramUsbOptions(1), nullptr, std::move(driver));
        transport.LoadDriver(true);
        EXPECT_EQ(transport.Connect(true), c.status) << c.chosenName;
        // Stops the test here if nothing was opened, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(ftdi->opens.empty());
        EXPECT_EQ(ftdi->opens.back(), c.expectedOpen) << c.chosenName;
        if (c.status != 0) {
            // The status is blanked to a different width in each situation: 20 spaces after a
            // failed connect, 9 after a successful one and 21 once the device is lost.
            EXPECT_EQ(transport.m_StatusText, std::string(20, ' '));
            continue;
        }
        EXPECT_EQ(transport.m_StatusText, std::string(9, ' '));
        EXPECT_TRUE(transport.WriteFrame(BuildStatusRequestFrame().bytes));
        uint8_t buffer[256];
        int got = 0;
        // A read may return 0 before the reply is in, so it is tried up to 20 times. An error such
        // as -1 also ends the loop and then fails the comparison with 23.
        for (int i = 0; i < 20 && got == 0; ++i) got = transport.ReadBytes(buffer, sizeof buffer);
        EXPECT_EQ(got, 23);
        EXPECT_EQ(transport.CheckConnection(true), 0);
        box.Unplug();
        EXPECT_NE(transport.CheckConnection(true), 0);
        EXPECT_EQ(transport.m_StatusText, std::string(21, ' '));
    }
}

TEST(FtdiTransport, MissingPurgeShowsItsBox) {
    testing_support::MessageBoxRecorder boxes;
    SimulatedLogger box;
    auto driver = std::make_unique<testing_support::SimulatedFtdiDriver>(box, "KELVARY01");
    // Has to be set before LoadDriver, which looks the functions up and raises the first box; the
    // call to FtPurge raises the second.
    driver->missingFunction = "FT_Purge";
    CFTDIUSBIF transport(kLoggerUsbDescription, MainProgramUsbOptions(1), nullptr, std::move(driver));
    transport.LoadDriver(true);
    EXPECT_EQ(transport.FtPurge(1), 1);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Error: Can't Find FT_Purge");
    EXPECT_EQ(boxes.Boxes()[1].text, "FT_Purge is not valid!");
}

// A device that sends faster than the reader takes: the holding buffer stops growing at its bound,
// and what the device kept comes later, in order, with nothing lost.
TEST(FtdiTransport, AFloodingDeviceFillsTheHoldingBufferOnlyToItsBound) {
    std::unique_ptr<FtdiDriver> driver = MakeLibFtdiDriver(VANTIRO_TEST_FAKE_FTDI);
    ASSERT_TRUE(driver->Load()) << driver->Error();
    ASSERT_EQ(driver->OpenEx("any", kFtOpenByDescription), kFtOk);
    size_t waiting = 0;
    // Polling the queue status is what moves data into the holding buffer, so many calls without a
    // Read fill it as far as it will go.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(driver->GetQueueStatus(waiting), kFtOk);
    const size_t bound = waiting;
    EXPECT_GT(bound, 0u);
    // The limit is 1,048,576 bytes. The test accepts any bound up to that and then requires a
    // further 1000 polls to leave it unchanged.
    EXPECT_LE(bound, size_t{1} << 20);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(driver->GetQueueStatus(waiting), kFtOk);
    EXPECT_EQ(waiting, bound);

    // Three rounds of taking everything: the stream's numbering runs on without a gap.
    uint64_t position = 0;
    // The position carries on across rounds, and each byte must equal its low eight bits: 255 at
    // position 255, then 0 again at 256. The polls at the end of a round refill the buffer for the
    // next.
    for (int round = 0; round < 3; ++round) {
        std::vector<uint8_t> buffer(bound);
        size_t got = 0;
        ASSERT_EQ(driver->Read(buffer.data(), buffer.size(), got), kFtOk);
        ASSERT_EQ(got, bound);
        for (size_t i = 0; i < got; ++i, ++position)
            ASSERT_EQ(buffer[i], static_cast<uint8_t>(position & 0xff)) << "byte " << position;
        for (int i = 0; i < 100; ++i) ASSERT_EQ(driver->GetQueueStatus(waiting), kFtOk);
        EXPECT_EQ(waiting, bound);
    }
    driver->Close();
}

// The udev rule lets the user open every FTDI chip the driver tries.
TEST(FtdiTransport, TheUdevRuleCoversEveryProductTheDriverOpens) {
    std::ifstream file(std::string(VANTIRO_TESTS_DIR) + "/../data/udev/60-vantiro-logger.rules");
    ASSERT_TRUE(file.is_open());
    std::vector<std::string> ruled;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#' || line.find("ATTR{idVendor}==\"0403\"") == std::string::npos) continue;
        // A rule counts only if the vendor, the product and the uaccess tag stand on the same
        // line.
        if (line.find("TAG+=\"uaccess\"") == std::string::npos) continue;
        const size_t at = line.find("ATTR{idProduct}==\"");
        // The text searched for is 18 characters long, so the four after it are the product id:
        // ATTR{idProduct}=="6001" gives 6001.
        if (at != std::string::npos) ruled.push_back(line.substr(at + 18, 4));
    }
    for (uint16_t product : FtdiProductIds()) {
        char id[5];
        // Four lower-case hex digits with leading zeros, plus the terminator, fill the five
        // characters. The rules file has to write its ids the same way, since they are compared as
        // text.
        std::snprintf(id, sizeof id, "%04x", product);
        // Checked in one direction only: the rules may list products that the driver does not try.
        EXPECT_NE(std::find(ruled.begin(), ruled.end(), id), ruled.end()) << id;
    }
}

}  // namespace
