// The simulated logger box answers each command as the link expects, so later tests can lean on it.
#include <gtest/gtest.h>

#include <vector>

#include "acquisition/logger_reply_parser.h"
#include "support/simulated_logger.h"

namespace {

using testing_support::SimulatedLogger;
using Bytes = std::vector<uint8_t>;

// Reads until a take returns 0 bytes, so replies delivered in several pieces come back joined, and
// a box with nothing queued gives an empty vector.
Bytes Drain(SimulatedLogger& box) {
    Bytes all;
    uint8_t buffer[4096];
    while (size_t n = box.TakeForHost(buffer, sizeof buffer, 0)) all.insert(all.end(), buffer, buffer + n);
    return all;
}

TEST(SimulatedLogger, AnswersEachCommand) {
    SimulatedLogger box;
    box.channels[1] = {3, 9};
    // The pair packs into two bytes, channel in the top nibble and the 12-bit value below it: {2,
    // 0x123} becomes 21 23, the payload the start case expects.
    box.streamPayload = testing_support::AnalogSamples(std::vector<std::pair<int, int>>{{2, 0x123}});
    // This is why the start case expects the same six-byte frame twice.
    box.framesPerStart = 2;
    box.uploadPayload = Bytes(600, 0x11);

    struct Case {
        LoggerCommandFrame command;
        Bytes reply;
    };
    const Bytes info = LoggerReplyFrame::Make(kReplyInformation, box.InformationPayload()).bytes;
    // An upload setup is answered by two replies in a fixed order, the four-byte ready frame and
    // then the full information reply.
    Bytes uploadReady = {0xAA, 0x01, 0x08, 0x55};
    uploadReady.insert(uploadReady.end(), info.begin(), info.end());
    Bytes upload = LoggerReplyFrame::Stream(Bytes(600, 0x11)).bytes;
    upload.insert(upload.end(), {0xAA, 0x01, 0x09, 0x55});
    const Case cases[] = {
        {BuildStatusRequestFrame(), info},
        {BuildSetupFrame(LoggerSetupRequest{}), {0xAA, 0x02, 0x05, 0x00, 0x55}},
        {BuildStartStopFrame(kCommandStart),
         Bytes{0xAA, 0x00, 0x01, 0x21, 0x23, 0x55, 0xAA, 0x00, 0x01, 0x21, 0x23, 0x55}},
        {BuildStartStopFrame(kCommandStop), {}},
        {BuildUploadSetupFrame(1), uploadReady},
        {BuildUploadDataFrame(), upload},
        {BuildAutoIdSelectFrame(50, 3), {0xAA, 0x01, 0x02, 0x55}},
        {BuildAcknowledgeFrame(), {}},
    };
    // All cases share one box, so each reply must be drained before the next command or it would
    // show up in the following comparison.
    for (const Case& c : cases) {
        // HID filler after the frame must not matter.
        Bytes sent = c.command.bytes;
        sent.insert(sent.end(), 5, 0xFF);
        box.ReceiveFromHost(sent);
        EXPECT_EQ(Drain(box), c.reply) << int(c.command.bytes[2]);
    }
    // One frame per command also proves that the five filler bytes were not taken for frames of
    // their own.
    EXPECT_EQ(box.ReceivedFrames().size(), std::size(cases));
    EXPECT_EQ(box.InformationPayload()[2], 3);
    EXPECT_EQ(box.InformationPayload()[3], 9);
}

TEST(SimulatedLogger, FirmwareCommandsReachTheirHook) {
    SimulatedLogger box;
    std::vector<uint8_t> seen;
    // The expected bytes below hold just what this hook queues, so the box adds no answer of its
    // own to a firmware command.
    box.onFirmwareCommand = [&](const std::vector<uint8_t>& frame) {
        seen.push_back(frame[2]);
        box.QueueReply(LoggerReplyFrame::Make(frame[2] == kCommandFirmwareStop ? kReplyFirmwareEnded
                                                                               : kReplyFirmwarePacketWanted));
    };
    const uint8_t data[] = {1, 2, 3};
    box.ReceiveFromHost(LoggerCommandFrame::Make(kCommandFirmwareStart).bytes);
    box.ReceiveFromHost(LoggerCommandFrame::Make(kCommandFirmwareData, data).bytes);
    box.ReceiveFromHost(LoggerCommandFrame::Make(kCommandFirmwareStop).bytes);
    EXPECT_EQ(seen, (std::vector<uint8_t>{0x0E, 0x0F, 0x10}));
    EXPECT_EQ(Drain(box), (Bytes{0xAA, 0x01, 0x0B, 0x55, 0xAA, 0x01, 0x0B, 0x55, 0xAA, 0x01, 0x0C, 0x55}));
}

TEST(SimulatedLogger, MisbehavesOnRequest) {
    SimulatedLogger box;
    box.SetSplitSize(3);
    box.QueueClockReply();
    uint8_t buffer[64];
    EXPECT_EQ(box.TakeForHost(buffer, sizeof buffer, 0), 3u);
    // Zero lifts the piece limit. The rest of the clock reply must be drained here, or it would
    // precede the bytes compared next.
    box.SetSplitSize(0);
    Drain(box);

    // Only the first of the two queued replies is hit: its trailer 55 turns into 54 and the second
    // keeps 55.
    box.CorruptNextTrailer();
    box.QueueReply(LoggerReplyFrame::Make(kReplyUploadReady));
    box.QueueReply(LoggerReplyFrame::Make(kReplyUploadReady));
    EXPECT_EQ(Drain(box), (Bytes{0xAA, 0x01, 0x08, 0x54, 0xAA, 0x01, 0x08, 0x55}));

    // A silent box still records what it receives, which the count of 1 further down relies on.
    box.SetSilent(true);
    box.ReceiveFromHost(BuildStatusRequestFrame().bytes);
    EXPECT_TRUE(Drain(box).empty());
    box.SetSilent(false);

    box.Unplug();
    // An unplugged box does not even record the frame, so the count stays at 1 until the replug.
    box.ReceiveFromHost(BuildStatusRequestFrame().bytes);
    EXPECT_EQ(box.CountOf(kCommandStatusRequest), 1);  // the one sent while silent
    box.Replug();
    box.ReceiveFromHost(BuildStatusRequestFrame().bytes);
    EXPECT_EQ(box.CountOf(kCommandStatusRequest), 2);
    EXPECT_FALSE(Drain(box).empty());
}

TEST(SimulatedLogger, DataModePayloads) {
    // The three flags fill the top bits in order, 101 or A0, and the value's high nibble 2 joins
    // them to make A2; AB follows as the low byte.
    const testing_support::MixedSample mixed[] = {{0x2AB, true, false, true}};
    EXPECT_EQ(testing_support::MixedSamples(mixed), (Bytes{0xA2, 0xAB}));
    const uint8_t logic[] = {0xA0};
    const Bytes bytes = testing_support::LogicBytes(logic);
    EXPECT_EQ(bytes.size(), 512u);
    EXPECT_EQ(bytes[0], 0xA0);
    EXPECT_EQ(bytes[1], 0);
}

}  // namespace
