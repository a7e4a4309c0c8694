// The burnpad link against the simulated box: start-up, the polling ticks, the reply parser and whole downloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "firmware_download/burnpad_link.h"
#include "firmware_download/firmware_file.h"
#include "firmware_test_support.h"
#include "support/simulated_logger.h"
#include "support/temp_folder.h"

namespace {

using namespace firmware_download;
using firmware_testing::ImageBytes;
using firmware_testing::IndependentRows;
using firmware_testing::SimulatedFirmwareLoader;
using testing_support::SimulatedLogger;
using testing_support::SimulatedUsbPipeDriver;
using Bytes = std::vector<uint8_t>;

// Runs a BurnpadLink over a simulated USB pipe driver and a simulated box, with the test fixture
// itself acting as the link's observer. Parser and polling tests call OnTimer and
// ParseReceivedBytes on the test's own thread, so every step has a fixed order. Whole downloads
// start the receive thread instead and wait on a condition variable until a callback reports that
// the download ended or failed. The callbacks record captions, failures and endings under one
// mutex, because they may arrive from that other thread. A test has to build the link with Make or
// MakeConnected before it touches link or pipes.
const std::filesystem::path kFixtures = FIRMWARE_FIXTURES_DIR;

struct BurnpadLinkTest : ::testing::Test, BurnpadLinkObserver {
    SimulatedLogger box;
    // Not owned: Make hands the driver to the transport inside the link. Null until Make runs, and
    // not to be used once the link is gone.
    SimulatedUsbPipeDriver* pipes = nullptr;
    std::unique_ptr<BurnpadLink> link;

    // Guards captions, failures and ended, which the observer callbacks write, possibly from the
    // receive thread.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> captions;
    std::vector<std::string> failures;
    // A count rather than a flag, so a test can tell one ending from two.
    int ended = 0;

    void Make(const std::string& boxDeviceId = kLoggerDeviceId) {
        auto driver = std::make_unique<SimulatedUsbPipeDriver>(box, boxDeviceId);
        // Taken before the move below, which leaves driver empty.
        pipes = driver.get();
        link = std::make_unique<BurnpadLink>(
            std::make_unique<CFTDIUSBIF>(kLoggerUsbDescription, BurnpadUsbOptions(), std::move(driver), nullptr),
            *this);
    }
    // A failed ASSERT leaves this helper alone; the failure is recorded, but the calling test's
    // body carries on.
    void MakeConnected() {
        Make();
        ASSERT_TRUE(link->ConnectAtStart(std::chrono::milliseconds(0)));
        ASSERT_TRUE(link->Connected());
    }
    // Members are destroyed in reverse order, so the mutex and the lists, declared after link,
    // would go before it. Resetting the link here keeps them alive for a callback made while it
    // shuts down.
    void TearDown() override { link.reset(); }

    // Nobody is woken, since the condition in WaitForOutcome does not look at captions.
    void ShowDownloadCaption(const std::string& caption) override {
        std::lock_guard lock(mutex);
        captions.push_back(caption);
    }
    void FirmwareDownloadEnded() override {
        std::lock_guard lock(mutex);
        ++ended;
        changed.notify_all();
    }
    void FirmwareDownloadFailed(const std::string& message) override {
        std::lock_guard lock(mutex);
        failures.push_back(message);
        changed.notify_all();
    }
    // True as soon as a download has ended or failed, also when that happened before the call,
    // because the condition is tested first. False means the time ran out. Nothing is cleared
    // here, so a test with several downloads must set ended back itself, and a caller must look at
    // failures to learn which outcome it got.
    bool WaitForOutcome(int seconds) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(seconds), [&] { return ended > 0 || !failures.empty(); });
    }

    // What the receive thread does once, on the test's thread.
    void Pump() {
        uint8_t buffer[kReceiveChunk];
        // Goes in as the buffer's capacity and comes back as the number of bytes read; 0 means
        // there is nothing to parse.
        size_t length = sizeof buffer;
        link->Transport().MpusbRead(buffer, length, 50);
        if (length > 0) link->ParseReceivedBytes({buffer, length});
    }

    // Takes the steps in the order the link needs: read the file, claim the link with
    // BeginDownload, then hand over the image. Returns false without starting when the file is bad
    // or the link refuses the claim.
    bool Download(const std::filesystem::path& firmware) {
        const FirmwareFile file = ReadFirmwareFile(firmware);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(file.ok()) << file.message;
        if (!file.ok() || !link->BeginDownload()) return false;
        link->StartDownload(file.image);
        return true;
    }
};

TEST_F(BurnpadLinkTest, MissingDriverLibraryStopsTheStart) {
    Make();
    // Has to come after Make, which creates the driver, and before ConnectAtStart, which reports
    // the failed load.
    pipes->loadFails = true;
    EXPECT_FALSE(link->ConnectAtStart(std::chrono::milliseconds(0)));
    EXPECT_FALSE(link->Connected());
}

TEST_F(BurnpadLinkTest, KnowsOneDeviceIdAndItsOwnTexts) {
    MakeConnected();
    EXPECT_EQ(link->StatusText(), "KSL is connected");

    SimulatedLogger otherBox;
    auto driver = std::make_unique<SimulatedUsbPipeDriver>(otherBox, kLoggerSecondDeviceId);
    BurnpadLink other(
        std::make_unique<CFTDIUSBIF>(kLoggerUsbDescription, BurnpadUsbOptions(), std::move(driver), nullptr), *this);
    // The start succeeds even though the box carries another device id. The return value speaks
    // for the start, Connected for the box.
    ASSERT_TRUE(other.ConnectAtStart(std::chrono::milliseconds(0)));
    EXPECT_FALSE(other.Connected());
    EXPECT_EQ(other.StatusText(), "KSL is not connected !!");
}

// The tick that sends the request, unanswered ticks 1-3 "KSL is connected", from 4 on the "(E6)"
// text, from 7 on a request on every tick.
TEST_F(BurnpadLinkTest, PollingTicksOfABoxThatNeverAnswers) {
    MakeConnected();
    // A silent box still records the frames it receives, so CountOf goes on counting the requests.
    box.SetSilent(true);
    struct Tick {
        std::string status;
        // Running total since the test began, not the number sent on that tick.
        int requests;
    } ticks[] = {
        {"KSL is connected", 1},      {"KSL is connected", 1},      {"KSL is connected", 1},
        {"KSL is connected", 1},      {"KSL is connected (E6)", 1}, {"KSL is connected (E6)", 1},
        {"KSL is connected (E6)", 1}, {"KSL is connected (E6)", 2}, {"KSL is connected (E6)", 3},
    };
    for (size_t i = 0; i < std::size(ticks); ++i) {
        link->OnTimer(kStatusTimer);
        EXPECT_EQ(link->StatusText(), ticks[i].status) << "tick " << i;
        EXPECT_EQ(box.CountOf(kCommandStatusRequest), ticks[i].requests) << "tick " << i;
        // Nine ticks pass without an answer, yet the counter has to stay at 6 or below.
        EXPECT_LE(link->UnansweredTicks(), 6);
    }
    // Another timer checks the link but sends nothing.
    link->OnTimer(2);
    EXPECT_EQ(box.CountOf(kCommandStatusRequest), 3);
}

TEST_F(BurnpadLinkTest, AnsweredRequestIsAcknowledgedAndRepeatedNextTick) {
    MakeConnected();
    link->OnTimer(kStatusTimer);
    EXPECT_TRUE(link->AwaitingReply());
    Pump();  // the information reply
    EXPECT_FALSE(link->AwaitingReply());
    // Fatal on purpose: back() on the next line needs at least one frame.
    ASSERT_EQ(box.CountOf(kCommandAcknowledge), 1);
    // Frame layout: start byte 0xAA, a length counting the type and the payload (here 2), the type
    // 0x07, one payload byte, end byte 0x55.
    EXPECT_EQ(box.ReceivedFrames().back(), (Bytes{0xAA, 0x02, 0x07, 0x00, 0x55}));
    // With the request answered, the very next tick sends a new one; against a silent box the
    // repeat waits until tick 7.
    link->OnTimer(kStatusTimer);
    EXPECT_EQ(box.CountOf(kCommandStatusRequest), 2);
}

TEST_F(BurnpadLinkTest, UnpluggedAndPluggedInAgain) {
    MakeConnected();
    box.Unplug();
    link->OnTimer(kStatusTimer);
    EXPECT_FALSE(link->Connected());
    EXPECT_EQ(link->StatusText(), "KSL is not connected !!");
    box.Replug();
    // A single tick both finds the box again and sends the request.
    link->OnTimer(kStatusTimer);
    EXPECT_TRUE(link->Connected());
    EXPECT_EQ(link->StatusText(), "KSL is connected");
    // One request in total, so the tick made while the box was unplugged sent none.
    EXPECT_EQ(box.CountOf(kCommandStatusRequest), 1);
}

// Byte scripts through the parser, whole and one byte per read: whether the outstanding request is
// answered, how many acknowledgements go out, and that the link still recognises the reply after.
TEST_F(BurnpadLinkTest, ReplyScripts) {
    MakeConnected();
    box.SetSilent(true);
    // A plain reply that answers a request without an acknowledgement. It is also fed in after
    // each script to show that the parser found its place again.
    const Bytes type5 = {0xAA, 0x02, 0x05, 0x00, 0x55};
    // Several payloads hold 0xAA and a byte that could pass for a length. The parser has to go by
    // the length of the frame it is in; starting afresh at each 0xAA would make it lose its place.
    struct Script {
        const char* name;
        Bytes bytes;
        bool answers;
        int acknowledgements;
    } scripts[] = {
        {"type 5", type5, true, 0},
        {"type 2 complete at its end byte", {0xAA, 0x01, 0x02, 0x55}, true, 0},
        {"type 6", {0xAA, 0x03, 0x06, 0x11, 0x22, 0x55}, true, 1},
        // An information reply without its payload is acknowledged but answers nothing.
        {"type 6 without payload", {0xAA, 0x01, 0x06, 0x55}, false, 1},
        {"type 6 with length 0", {0xAA, 0x00, 0x06, 0x55}, false, 1},
        {"type 6 longer than its buffer",
         [] {
             // Length 40 is the type byte plus 39 payload bytes. The payload runs from 0xA0 to
             // 0xC6, so it also passes through 0xAA, at i = 10.
             Bytes b = {0xAA, 40, 0x06};
             for (int i = 0; i < 39; ++i) b.push_back(static_cast<uint8_t>(0xA0 + i));
             b.push_back(0x55);
             return b;
         }(),
         true, 1},
        {"type 21", {0xAA, 0x03, 0x15, 0xAA, 0x02, 0x55}, false, 0},
        {"type 13 with a frame start inside", {0xAA, 0x04, 0x0D, 0xAA, 0x02, 0x05, 0x55}, false, 0},
        {"type 1", {0xAA, 0x03, 0x01, 0xAA, 0x05, 0x55}, false, 0},
        {"type 3", {0xAA, 0x02, 0x03, 0xAA, 0x55}, false, 0},
        {"type 9", {0xAA, 0x02, 0x09, 0x00, 0x55}, false, 0},
        {"type 255", {0xAA, 0x01, 0xFF, 0x55}, false, 0},
        {"type 11 outside a download", {0xAA, 0x02, 0x0B, 0x00, 0x55}, true, 0},
        {"type 12 outside a download", {0xAA, 0x02, 0x0C, 0x00, 0x55}, true, 0},
    };
    for (bool byteByByte : {false, true}) {
        for (const Script& script : scripts) {
            const std::string name = std::string(script.name) + (byteByByte ? ", byte by byte" : "");
            link->OnTimer(kStatusTimer);  // a request is outstanding (sent or repeated)
            // Acknowledgements add up over all scripts, so each one is judged by the difference.
            const int acknowledgements = box.CountOf(kCommandAcknowledge);
            if (byteByByte) {
                // One byte per call: the parser must carry its state from one call to the next.
                for (uint8_t b : script.bytes) link->ParseReceivedBytes({&b, 1});
            } else {
                link->ParseReceivedBytes(script.bytes);
            }
            EXPECT_EQ(!link->AwaitingReply(), script.answers) << name;
            EXPECT_EQ(box.CountOf(kCommandAcknowledge) - acknowledgements, script.acknowledgements) << name;
            // Sends a new request if the script answered the last one, otherwise leaves that one
            // outstanding. Either way the type 5 reply below must clear it, which also gives the
            // next script a clean start.
            link->OnTimer(kStatusTimer);
            link->ParseReceivedBytes(type5);
            EXPECT_FALSE(link->AwaitingReply()) << "the reply after " << name;
        }
    }
    // Types 11 and 12 drive a download, but with none running they must not cause a data packet, a
    // stop or a caption.
    EXPECT_EQ(box.CountOf(kCommandFirmwareData), 0);
    EXPECT_EQ(box.CountOf(kCommandFirmwareStop), 0);
    EXPECT_TRUE(captions.empty());
}

TEST_F(BurnpadLinkTest, DownloadsTheFixtureAndSendsTheLastRowBeforeTheStop) {
    MakeConnected();
    const std::string clear = firmware_testing::ReadFile(kFixtures / "two_rows.bin");
    const Bytes image(clear.begin(), clear.end());
    SimulatedFirmwareLoader loader(box, IndependentRows(image));
    // Started before the download so that the box's replies are read from the first one on.
    link->StartReceiveThread();
    ASSERT_TRUE(Download(kFixtures / "two_rows.fw"));
    ASSERT_TRUE(WaitForOutcome(10));
    // Stopped before the observer's lists are read below without the lock.
    link->StopReceiveThread();

    const auto report = loader.Result();
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(ended, 1);
    // The message is evaluated only when the expectation fails, so front() is called only on a
    // list that has an entry.
    EXPECT_TRUE(report.faults.empty()) << report.faults.front();
    EXPECT_EQ(report.starts, 1);
    EXPECT_EQ(report.rowsTaken, 2);
    EXPECT_EQ(report.rowsMatching, 2);
    EXPECT_TRUE(report.stopped);
    EXPECT_FALSE(report.packetAfterStop);
    // Each row: one packet of 24 bytes and fifteen of 18.
    ASSERT_EQ(report.packetSizes.size(), 32u);
    // Two rows of 16 packets make 32, and the long ones sit at index 0 and 16. A row is thus 24 +
    // 15 x 18 = 294 bytes.
    for (size_t i = 0; i < report.packetSizes.size(); ++i) {
        EXPECT_EQ(report.packetSizes[i], i % 16 == 0 ? 24u : 18u) << i;
    }
    // Program memory holds the image's words, then 0xFFFFFF.
    for (uint32_t w = 0; w < 128; ++w) {
        // A word takes four bytes in the image, the fourth unused here, and two addresses in
        // program memory. The 300-byte image has 75 words: word 74 starts at byte 296 and lands at
        // address 148, while words 75 to 127 are padding.
        const size_t at = 4 * w;
        const uint32_t expected = at < image.size() ? image[at] | image[at + 1] << 8 | image[at + 2] << 16 : 0xFFFFFF;
        EXPECT_EQ(report.memory.at(2 * w), expected) << w;
    }
    EXPECT_FALSE(link->DownloadInProgress());
    ASSERT_GE(captions.size(), 3u);
    EXPECT_EQ(captions.front(), "Download....  0%");
    EXPECT_EQ(captions.back(), "Download");
    // Looks for real progress: a caption as long as the 0% one (16 characters) but different from
    // it. The length rules out the plain "Download".
    EXPECT_NE(std::find_if(captions.begin(), captions.end(),
                           [](const std::string& c) { return c != "Download....  0%" && c.size() == 16; }),
              captions.end());
}

// Images made with objcopy and the scrambler tool; the largest one brings an extended address.
TEST_F(BurnpadLinkTest, DownloadsImagesMadeWithObjcopy) {
    MakeConnected();
    link->StartReceiveThread();
    testing_support::TempFolder folder;
    for (size_t size : {size_t{4}, size_t{1032}, size_t{70000}}) {
        const Bytes image = ImageBytes(size, static_cast<uint32_t>(size));
        const auto firmware = firmware_testing::MakeFirmwareFile(folder.Path(), "image" + std::to_string(size), image);
        ASSERT_FALSE(firmware.empty());
        SimulatedFirmwareLoader loader(box, IndependentRows(image));
        {
            std::lock_guard lock(mutex);
            // Without this reset the count from the previous image would end the next wait at
            // once. The lock is needed because the receive thread is already running.
            ended = 0;
        }
        ASSERT_TRUE(Download(firmware));
        ASSERT_TRUE(WaitForOutcome(60)) << size;
        const auto report = loader.Result();
        EXPECT_TRUE(failures.empty()) << size;
        EXPECT_TRUE(report.faults.empty()) << size << ": " << report.faults.front();
        // Rounds up to whole rows of 256 image bytes: 4 bytes give 1 row, 1032 give 5 and 70000
        // give 274.
        EXPECT_EQ(report.rowsMatching, static_cast<int>((size + 255) / 256)) << size;
        EXPECT_TRUE(report.stopped) << size;
    }
    link->StopReceiveThread();
}

TEST_F(BurnpadLinkTest, BoxThatStopsAnsweringMidWayEndsTheDownload) {
    MakeConnected();
    testing_support::TempFolder folder;
    const Bytes image = ImageBytes(2048, 9);
    const auto firmware = firmware_testing::MakeFirmwareFile(folder.Path(), "image", image);
    ASSERT_FALSE(firmware.empty());
    SimulatedFirmwareLoader loader(box, IndependentRows(image));
    // The 2048 bytes need 8 rows of 16 packets, 128 in all, so the box falls silent four packets
    // into the second row.
    loader.SetSilentAfterPackets(20);
    // Short enough for the stall to be noticed well within the ten-second wait below.
    link->SetStallLimit(std::chrono::milliseconds(300));
    link->StartReceiveThread();
    ASSERT_TRUE(Download(firmware));
    ASSERT_TRUE(WaitForOutcome(10));

    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "KSL stopped answering!!\nDownload Aborted!!");
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(loader.Result().packets, 20);
    EXPECT_EQ(box.CountOf(kCommandFirmwareStop), 0);  // a half-written box is not told the download is done
    EXPECT_FALSE(link->DownloadInProgress());
    EXPECT_EQ(link->Caption(), "Download");
    // A second try can start.
    EXPECT_TRUE(link->BeginDownload());
    // BeginDownload has claimed the link but no image was started, so the claim is given back.
    link->CancelDownload();
    link->StopReceiveThread();
}

TEST_F(BurnpadLinkTest, BoxEndingTheDownloadEarlyIsAFailure) {
    MakeConnected();
    // The box sends no replies of its own; the frames fed in below are what moves the download on.
    // No receive thread runs, so failures can be read without the lock.
    box.SetSilent(true);
    ASSERT_TRUE(Download(kFixtures / "two_rows.fw"));
    link->ParseReceivedBytes(Bytes{0xAA, 0x02, 0x0B, 0x00, 0x55});  // the first packet goes out
    EXPECT_EQ(box.CountOf(kCommandFirmwareData), 1);
    // Type 0x0C reports the end after one packet of the 32 this file needs.
    link->ParseReceivedBytes(Bytes{0xAA, 0x02, 0x0C, 0x00, 0x55});
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "KSL ended the download early!!\nDownload Aborted!!");
    EXPECT_FALSE(link->DownloadInProgress());
}

TEST_F(BurnpadLinkTest, SecondDownloadWhileOneRunsDoesNothing) {
    MakeConnected();
    box.SetSilent(true);
    ASSERT_TRUE(Download(kFixtures / "two_rows.fw"));
    // The first download cannot finish, because the silent box never asks for a packet.
    EXPECT_FALSE(link->BeginDownload());
    EXPECT_EQ(box.CountOf(kCommandFirmwareStart), 1);
}

TEST_F(BurnpadLinkTest, FailedDataWriteShowsItsText) {
    MakeConnected();
    box.SetSilent(true);
    ASSERT_TRUE(Download(kFixtures / "two_rows.fw"));
    // Set after Download so that the start command still goes out whole and the data packet is the
    // write that falls short.
    pipes->shortWrites = true;
    link->ParseReceivedBytes(Bytes{0xAA, 0x02, 0x0B, 0x00, 0x55});
    EXPECT_EQ(link->StatusText(), "Error Write FW Data  !");
}

}  // namespace
