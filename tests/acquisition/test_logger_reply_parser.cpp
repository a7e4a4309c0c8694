// The reply parser: every reply type, replies split at every offset, garbled and hostile input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/logger_reply_parser.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Records what the parser asks of the program, as a log of short words.
class RecordingHost : public LoggerReplyHost {
public:
    // Calls are kept in order, so a comparison with the whole vector checks the sequence, and also
    // that no other logged call happened. Samples, sensor-code lookups and stream-settings queries
    // stay out of it.
    std::vector<std::string> log;
    std::vector<std::pair<int, int>> samples;  // channel bits, 12-bit value
    // Equals the set that InfoPayload() reports. With any other number here, the information reply
    // leaves the channels alone, as the test with set 51 shows.
    int currentSet = 50;
    bool switchSet = false;
    int rangeAnswer = 0;
    LoggerStreamSettings stream;

    LoggerStreamSettings StreamSettings() override { return stream; }
    // The parser must have put both bytes of the sample into ring.side before this call. The high
    // nibble of the first byte is the channel bits and its low nibble the top four bits of the
    // value: 0x32, 0x02 gives channel bits 3 and value 0x202.
    void StoreLoggerSample(ReceiveRing& ring, int) override {
        samples.emplace_back(ring.side[0] >> 4, (ring.side[0] & 0x0F) << 8 | ring.side[1]);
    }
    void SendOutputPacket() override { log.push_back("packet"); }
    void SendAcknowledge() override { log.push_back("ack"); }
    void StopLogger() override { log.push_back("stop"); }
    void FreeLoggerBuffers() override { log.push_back("free"); }
    void FinishUpload() override { log.push_back("finish-upload"); }
    int CurrentSensorSet() override { return currentSet; }
    bool OnSensorSetVersion(int type, int, int set) override {
        log.push_back("version " + std::to_string(type) + " " + std::to_string(set));
        return switchSet;
    }
    int AskSensorRange(int channel, int group, int index) override {
        log.push_back("range " + std::to_string(channel) + " " + std::to_string(group) + " " + std::to_string(index));
        return rangeAnswer;
    }
    // A made-up code that shows which slot was asked for. The slot is group * 300 + index, so
    // group 2, index 5 is slot 605 and comes back as 1605, the number expected in the "choice"
    // entries.
    int SensorCodeBySlot(int slot) override { return 1000 + slot; }
    void AskSaveBufferedData() override { log.push_back("save?"); }
    void SetChannelChoice(int channel, int group, int index, int sensor) override {
        log.push_back("choice " + std::to_string(channel) + " " + std::to_string(group) + " " + std::to_string(index) +
                      " " + std::to_string(sensor));
    }
    void OnQlinkerKslMini() override { log.push_back("0x81D2"); }
    void FillRecordedFileList(int count) override { log.push_back("files " + std::to_string(count)); }
};

// One parser with its state, fed as the reader thread feeds it.
struct Link {
    LoggerLinkState state;
    ReceiveRing ring;
    RecordingHost host;
    // Must stay the last member. Members are built in the order they are declared, and the
    // parser's constructor takes the three above, which therefore have to exist first; they are
    // also destroyed after it.
    LoggerReplyParser parser;
    explicit Link(LoggerParserConfig config = {}) : parser(state, ring, host, config) {}
};

// What a test looks at after a stream of bytes.
struct Outcome {
    std::vector<std::string> log;
    std::vector<std::pair<int, int>> samples;
    std::string parserStatus, time, date;
    int parserState, timerKind, samplesPerFrame, activeChannels, sensorSet;
    bool transferError, uploadReady, toggle, stop, setupUnacknowledged;
    // Compares member by member, so a field added to the struct takes part in the split test at
    // once, provided Observe() fills it too.
    bool operator==(const Outcome&) const = default;
};

Outcome Observe(Link& link) {
    LoggerLinkState& s = link.state;
    // The values are matched to the fields of Outcome by position. Two neighbours of the same
    // type, such as the time and date texts or the flags, could be swapped without a compile
    // error, so keep both lists in the same order.
    return {link.host.log,
            link.host.samples,
            s.m_ParserStatusText.Get(),
            s.m_LoggerTimeText.Get(),
            s.m_LoggerDateText.Get(),
            s.m_ParserState,
            s.m_TimerReplyKind,
            s.m_SamplesPerFrame,
            s.m_ActiveChannelCount,
            s.m_nSensorSet,
            s.m_TransferError,
            s.m_UploadReady,
            s.m_RemoteToggleRequest,
            s.m_RemoteStopRequest,
            s.m_SetupUnacknowledged};
}

// Puts the link in a state where the replies leave a visible mark: the set-up flag starts true so
// that its clearing shows, a stop report counts only while a stream is not stopped, and 2 samples
// on 2 channels make the 4 samples that the "stream" case carries.
void Prepare(Link& link) {
    link.state.m_SetupUnacknowledged = true;
    link.state.m_StreamStopped = false;
    link.state.m_SamplesPerFrame = 2;
    link.state.m_ActiveChannelCount = 2;
}

// Offsets 0 to 7 hold a group and index pair for each of four channels, offset 10 the rate code,
// offsets 11 to 14 the frame size with the high byte first, offset 17 the set and offset 18 the
// logger type. Other tests cut or overwrite the payload by these offsets.
Bytes InfoPayload() {
    // Channels 1 and 3 carry sensors; 10 samples per frame; set 50, logger type 1.
    return {2, 5, 0, 0, 3, 7, 0, 0, 0, 0, 4, 0, 0, 0, 10, 0, 0, 50, 0x31};
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct StreamCase {
    const char* name;
    Bytes bytes;
};

// A frame is 0xAA, a length, a type, the payload and 0x55. The length counts the type and payload
// only: the clock reply has 8, for its type and seven bytes. Channel data, type 1, does not follow
// this; the "stream" case has length 0 and still carries eight sample bytes.
const std::vector<StreamCase>& StreamCases() {
    // Static, because the function returns a reference that must stay valid after it returns. The
    // list is built on the first call and shared from then on.
    static const std::vector<StreamCase> cases = {
        {"next packet wanted", {0xAA, 0x01, 0x02, 0x55}},
        {"start/stop request", {0xAA, 0x01, 0x03, 0x55}},
        {"stop report", {0xAA, 0x01, 0x04, 0x55}},
        {"set-up acknowledged", {0xAA, 0x02, 0x05, 0x00, 0x55}},
        {"information", LoggerReplyFrame::Make(kReplyInformation, InfoPayload()).bytes},
        {"clock", {0xAA, 0x08, 0x07, 0x30, 0x59, 0x23, 0x04, 0x14, 0x06, 0x25, 0x55}},
        {"upload ready", {0xAA, 0x01, 0x08, 0x55}},
        {"end of upload", {0xAA, 0x01, 0x09, 0x55}},
        {"plain", {0xAA, 0x02, 0x0A, 0x01, 0x55}},
        {"fixed-length channel data", {0xAA, 0x02, 0x01, 0x11, 0x23, 0x22, 0x34, 0x33, 0x45, 0x55}},
        {"stream", {0xAA, 0x00, 0x01, 0x11, 0x01, 0x32, 0x02, 0x11, 0x03, 0x32, 0x04, 0x55}},
        {"type 11 then a clean frame", {0xAA, 0x01, 0x0B, 0x55, 0xAA, 0x01, 0x03, 0x55}},
        {"type 0 then a clean frame", {0xAA, 0x03, 0x00, 0xAA, 0x01, 0x55, 0xAA, 0x01, 0x08, 0x55}},
        {"noise, then a reply", {0x00, 0x55, 0x13, 0xAA, 0x01, 0x03, 0x55}},
        {"wrong trailer, next frame kept", {0xAA, 0x01, 0x03, 0xAA, 0x01, 0x08, 0x55}},
        {"replies back to back", Concat({{0xAA, 0x02, 0x05, 0x00, 0x55},
                                         LoggerReplyFrame::Make(kReplyInformation, InfoPayload()).bytes,
                                         {0xAA, 0x08, 0x07, 0x30, 0x59, 0x23, 0x04, 0x14, 0x06, 0x25, 0x55},
                                         {0xAA, 0x01, 0x09, 0x55}})},
    };
    return cases;
}

// Fed whole, or split into two reads at any offset, the parser ends in the same place.
TEST(LoggerReplyParser, SplitAtEveryOffsetParsesAsWhole) {
    for (const StreamCase& c : StreamCases()) {
        Link whole;
        Prepare(whole);
        whole.parser.Feed(c.bytes);
        // The whole read is the yardstick, so this test shows only that splitting makes no
        // difference. Whether the values themselves are right is checked by the tests that follow.
        const Outcome expected = Observe(whole);
        // Runs from 1 to size - 1, so neither read is empty. A 4-byte reply is split at 1, 2 and
        // 3.
        for (size_t split = 1; split < c.bytes.size(); ++split) {
            // A new link for each split, because flags, texts and the host's log pile up over the
            // reads.
            Link link;
            Prepare(link);
            link.parser.Feed({c.bytes.data(), split});
            link.parser.Feed({c.bytes.data() + split, c.bytes.size() - split});
            EXPECT_EQ(Observe(link), expected) << c.name << " split at " << split;
        }
        // A byte per read as well, the worst a HID link can do.
        Link single;
        Prepare(single);
        for (uint8_t byte : c.bytes) single.parser.Feed({&byte, 1});
        EXPECT_EQ(Observe(single), expected) << c.name << " byte by byte";
    }
}

TEST(LoggerReplyParser, ShortRepliesSetTheirFlags) {
    Link link;
    Prepare(link);
    link.state.m_ReplyPending = true;
    link.parser.Feed(Bytes{0xAA, 0x02, 0x05, 0x00, 0x55});
    EXPECT_FALSE(link.state.m_SetupUnacknowledged);
    EXPECT_FALSE(link.state.m_ReplyPending);

    // Three complete replies in one read: the parser has to go on with the rest of the buffer
    // after each trailer.
    link.parser.Feed(Bytes{0xAA, 0x01, 0x03, 0x55, 0xAA, 0x01, 0x04, 0x55, 0xAA, 0x01, 0x08, 0x55});
    EXPECT_TRUE(link.state.m_RemoteToggleRequest);
    EXPECT_TRUE(link.state.m_RemoteStopRequest);
    EXPECT_TRUE(link.state.m_UploadReady);
    // The number of trailing blanks depends on the reply: 25 here, none after the end of upload,
    // 22 after the clock and 21 after the information reply. The comparison is exact, so the
    // padding is part of what is tested.
    EXPECT_EQ(link.state.m_ParserStatusText.Get(), "Status:OK" + std::string(25, ' '));

    link.parser.Feed(Bytes{0xAA, 0x01, 0x09, 0x55});
    // The single entry also shows that the four replies before this one only set flags and called
    // none of the logged host functions.
    EXPECT_EQ(link.host.log, (std::vector<std::string>{"finish-upload"}));
    EXPECT_EQ(link.state.m_ParserStatusText.Get(), "Status:OK");
    EXPECT_FALSE(link.state.m_TransferError);
    EXPECT_EQ(link.state.m_ParserState, kWaitStart);
}

TEST(LoggerReplyParser, StopReportIgnoredWhileNoStreamRuns) {
    Link link;
    link.state.m_StreamStopped = true;
    link.parser.Feed(Bytes{0xAA, 0x01, 0x04, 0x55});
    EXPECT_FALSE(link.state.m_RemoteStopRequest);
}

TEST(LoggerReplyParser, NextPacketOnlyDuringALoad) {
    Link link;
    link.parser.Feed(Bytes{0xAA, 0x01, 0x02, 0x55});
    EXPECT_TRUE(link.host.log.empty());
    link.state.m_SensorListLoadRunning = true;
    link.parser.Feed(Bytes{0xAA, 0x01, 0x02, 0x55});
    EXPECT_EQ(link.host.log, (std::vector<std::string>{"packet"}));
}

TEST(LoggerReplyParser, ClockReplyGivesTimeAndDate) {
    Link link;
    link.parser.Feed(Bytes{0xAA, 0x08, 0x07, 0x30, 0x59, 0x23, 0x04, 0x14, 0x06, 0x25, 0x55});
    // Each byte holds two decimal digits, written out as its hex digits, and the seconds come
    // first: 0x30, 0x59, 0x23 reads backwards as 23:59:30. The byte 0x04 between time and date
    // appears in neither text.
    EXPECT_EQ(link.state.m_LoggerTimeText.Get(), "23:59:30");
    EXPECT_EQ(link.state.m_LoggerDateText.Get(), "14/06/25");
    EXPECT_EQ(link.state.m_TimerReplyKind, 2);
    EXPECT_EQ(link.state.m_ParserStatusText.Get(), "Status:OK" + std::string(22, ' '));
}

TEST(LoggerReplyParser, InformationReplyAppliesTheChannelsAndIsAcknowledged) {
    Link link;
    link.state.m_AwaitingInfo = true;
    link.parser.Feed(LoggerReplyFrame::Make(kReplyInformation, InfoPayload()).bytes);
    // The order matters: the version comes first and the acknowledgement last. Ranges are asked
    // only for channels 1 and 3, which have sensors, while a choice is set for all four; a channel
    // without a sensor gets group 1, index 0 and sensor 0.
    EXPECT_EQ(link.host.log,
              (std::vector<std::string>{"version 1 50", "range 1 2 5", "range 3 3 7", "save?", "choice 1 2 5 1605",
                                        "choice 2 1 0 0", "choice 3 3 7 1907", "choice 4 1 0 0", "0x81D2", "ack"}));
    EXPECT_EQ(link.state.m_ActiveChannelCount, 2);
    // Bit 0 stands for channel 1, so channels 1 and 3 give binary 101. The codes below pack the
    // group into the high byte: group 2, index 5 is 517.
    EXPECT_EQ(link.state.m_ChannelSetup.channelMask, 0b101);
    EXPECT_EQ(link.state.m_ChannelSetup.codes[0], 2 * 256 + 5);
    EXPECT_EQ(link.state.m_ChannelSetup.codes[2], 3 * 256 + 7);
    EXPECT_EQ(link.state.m_SamplesPerFrame, 10);
    EXPECT_EQ(link.state.m_RecordedRateCode, 4);
    EXPECT_EQ(link.state.m_LoggerType, 1);
    EXPECT_EQ(link.state.m_TimerReplyKind, 1);
    EXPECT_FALSE(link.state.m_AwaitingInfo);
    EXPECT_EQ(link.state.m_ParserStatusText.Get(), "Status:OK" + std::string(21, ' '));

    // The same reply again changes nothing that needs the user.
    link.host.log.clear();
    link.parser.Feed(LoggerReplyFrame::Make(kReplyInformation, InfoPayload()).bytes);
    // With the same channels already in place, the save question, the choices and 0x81D2 drop out.
    // The version and range calls are repeated, and the reply is still acknowledged.
    EXPECT_EQ(link.host.log, (std::vector<std::string>{"version 1 50", "range 1 2 5", "range 3 3 7", "ack"}));
    EXPECT_EQ(link.state.m_ActiveChannelCount, 2);
}

// The running stream's frame size is the one its start set; between streams the reply's is taken. The
// reply's other fields apply either way.
TEST(LoggerReplyParser, InformationReplyTakesTheFrameSizeOnlyWhileNoStreamRuns) {
    struct Case {
        int variant;
        bool streamRuns;
        int framesAfter;
    };
    // Here the channels are 16-bit words, high byte first, so the first is 0x0105. The rate code
    // and the frame size sit at the same offsets as in InfoPayload(), 10 and 11 to 14.
    const Bytes otherVariantPayload = {0x01, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 10, 0};
    for (const Case c : {Case{5, true, 500}, Case{5, false, 10}, Case{1, true, 500}, Case{1, false, 10}}) {
        Link link(LoggerParserConfig{c.variant, kReplyPlain});
        link.state.m_StreamStopped = !c.streamRuns;
        // A value neither payload carries, so 500 afterwards means the reply's 10 was not taken.
        // The parser counts incoming channel data by this number, so a change in mid-stream would
        // move the point where it expects the trailer.
        link.state.m_SamplesPerFrame = 500;
        link.parser.Feed(
            LoggerReplyFrame::Make(kReplyInformation, c.variant == 5 ? InfoPayload() : otherVariantPayload).bytes);
        EXPECT_EQ(link.state.m_SamplesPerFrame, c.framesAfter) << c.variant << " " << c.streamRuns;
        EXPECT_EQ(link.state.m_RecordedRateCode, c.variant == 5 ? 4 : 6) << c.variant << " " << c.streamRuns;
        EXPECT_EQ(link.state.m_ChannelSetup.codes[0], c.variant == 5 ? 2 * 256 + 5 : 0x0105);
        EXPECT_EQ(link.state.m_TimerReplyKind, 1);
    }
}

TEST(LoggerReplyParser, InformationReplyWithWrongTrailerIsDecodedButNotAcknowledged) {
    Link link;
    Bytes reply = LoggerReplyFrame::Make(kReplyInformation, InfoPayload()).bytes;
    // 19 payload bytes and the type byte. This pins the length, so that the only thing wrong with
    // the reply is the trailer changed below.
    ASSERT_EQ(reply[1], 20);
    reply.back() = 0x54;
    link.parser.Feed(reply);
    // The payload is applied before the trailer is looked at, so a bad trailer does not undo it.
    // It only withholds the acknowledgement and reports the error.
    EXPECT_EQ(link.state.m_SamplesPerFrame, 10);
    EXPECT_EQ(std::count(link.host.log.begin(), link.host.log.end(), "ack"), 0);
    EXPECT_EQ(link.state.m_ParserStatusText.Get(), "Data Transfer: Error");
    EXPECT_TRUE(link.state.m_TransferError);
}

TEST(LoggerReplyParser, ReportedSetOtherThanTheProgramsLeavesTheChannelsAlone) {
    Link link;
    link.host.currentSet = 51;
    link.parser.Feed(LoggerReplyFrame::Make(kReplyInformation, InfoPayload()).bytes);
    // rfind with position 0 matches only at the start of the entry, so this is a test for the
    // prefix "range".
    EXPECT_EQ(std::count_if(link.host.log.begin(), link.host.log.end(),
                            [](const std::string& entry) { return entry.rfind("range", 0) == 0 || entry == "0x81D2"; }),
              0);
    // The reported set is recorded even though its channels were not applied.
    EXPECT_EQ(link.state.m_nSensorSet, 50);
}

TEST(LoggerReplyParser, OverlongInformationReplyStaysInItsBuffer) {
    // L = 255: 254 payload bytes, of which only the first 20 are kept.
    Link link;
    Bytes payload = InfoPayload();
    // 254 bytes and the type make 255, the largest value the length byte can hold. The filler is
    // the frame start byte, so a parser that lost count would begin a new reply inside it.
    payload.resize(254, 0xAA);
    link.parser.Feed(LoggerReplyFrame::Make(kReplyInformation, payload).bytes);
    EXPECT_EQ(link.state.m_SamplesPerFrame, 10);
    EXPECT_EQ(link.state.m_ParserState, kWaitStart);
    EXPECT_FALSE(link.state.m_TransferError);
    // A normal reply straight afterwards shows that the surplus bytes were consumed and the parser
    // is back on a frame boundary.
    link.parser.Feed(Bytes{0xAA, 0x01, 0x08, 0x55});
    EXPECT_TRUE(link.state.m_UploadReady);
}

TEST(LoggerReplyParser, ShortInformationRepliesReadOnlyWhatCame) {
    for (int length : {1, 2, 5, 16, 18, 19}) {
        Link link;
        link.state.m_SamplesPerFrame = 77;
        Bytes payload = InfoPayload();
        // The length includes the type byte, so length 1 leaves an empty payload. Length 16 leaves
        // offsets 0 to 14, just enough for the frame size; length 19 stops one byte short of the
        // logger type, so no version may be reported.
        payload.resize(static_cast<size_t>(length - 1));
        Bytes reply = {0xAA, static_cast<uint8_t>(length), 0x06};
        reply.insert(reply.end(), payload.begin(), payload.end());
        reply.push_back(0x55);
        link.parser.Feed(reply);
        EXPECT_EQ(link.state.m_ParserState, kWaitStart) << length;
        EXPECT_EQ(link.state.m_SamplesPerFrame, length >= 16 ? 10 : 77) << length;
        EXPECT_EQ(std::count(link.host.log.begin(), link.host.log.end(), "version 1 50"), 0) << length;
    }
}

TEST(LoggerReplyParser, HugeFrameSizeIsLimitedToWhatABlockHolds) {
    Link link;
    Bytes payload = InfoPayload();
    // Sets the frame size to 0xFFFFFFFF, which has to be cut to the limit and must not turn into a
    // negative count.
    payload[11] = payload[12] = payload[13] = payload[14] = 0xFF;
    link.parser.Feed(LoggerReplyFrame::Make(kReplyInformation, payload).bytes);
    EXPECT_EQ(link.state.m_SamplesPerFrame, kMaxStreamSamplesPerChannel);
    link.host.stream.rateIndex = 2;
    link.host.stream.category16OnChannels1To4 = true;
    // The 2 is the number of channels with sensors in the payload; the 20 belongs to the stream
    // settings chosen above. The cast comes first so that the product is worked out in 64 bits.
    EXPECT_EQ(link.parser.ChannelDataExpectedCount(0), int64_t{kMaxStreamSamplesPerChannel} * 2 * 20);
}

TEST(LoggerReplyParser, OtherVariantsDecodeFiveChannelWords) {
    Link link(LoggerParserConfig{1, kReplyPlain});
    const Bytes payload = {0x01, 0x05, 0x00, 0x00, 0x02, 0x09, 0x00, 0x03, 0x00, 0x00, 6, 0, 0, 1, 0, 4};
    link.parser.Feed(LoggerReplyFrame::Make(kReplyInformation, payload).bytes);
    EXPECT_EQ(link.state.m_ChannelSensorCode[0], 0x0105);
    EXPECT_EQ(link.state.m_ChannelSensorCode[2], 0x0209);
    // The fourth word is 0x0003, and 3 AND 1 is 1, which gives 354.
    EXPECT_EQ(link.state.m_ChannelSensorCode[3], 354);   // digital: 353 + (3 AND 1)
    EXPECT_EQ(link.state.m_ChannelSetup.codes[4], 256);  // digital, off
    // Channels 1, 3 and 4; the digital channel counts when it is on, and the fifth is off.
    EXPECT_EQ(link.state.m_ActiveChannelCount, 3);
    EXPECT_EQ(link.state.m_SamplesPerFrame, 256);
    EXPECT_EQ(link.state.m_RecordedFileCount, 4);
    EXPECT_EQ(link.host.log, (std::vector<std::string>{"files 4", "ack"}));
}

TEST(LoggerReplyParser, ChannelDataGoesToTheDecoderUntilTheExpectedCount) {
    Link link;
    link.state.m_SamplesPerFrame = 2;
    link.state.m_ActiveChannelCount = 2;
    link.parser.Feed(Bytes{0xAA, 0x00, 0x01, 0x11, 0x01, 0x32, 0x02, 0x11, 0x03, 0x32, 0x04, 0x55});
    // 2 samples on 2 channels make 4 samples, or 8 bytes, and only the byte after them is taken as
    // the trailer. The length byte is 0 and plays no part in this.
    EXPECT_EQ(link.host.samples, (std::vector<std::pair<int, int>>{{1, 0x101}, {3, 0x202}, {1, 0x103}, {3, 0x204}}));
    EXPECT_FALSE(link.state.m_TransferError);
    EXPECT_EQ(link.state.m_ParserState, kWaitStart);
}

TEST(LoggerReplyParser, StreamWithoutChannelsDoesNotSwallowLaterReplies) {
    Link link;
    link.state.m_SamplesPerFrame = 10;
    link.state.m_ActiveChannelCount = 0;
    // With no channels the expected count is 10 * 0 = 0. A parser that waited for a count it can't
    // reach would take the upload reply behind the stray bytes as samples.
    link.parser.Feed(Bytes{0xAA, 0x00, 0x01, 0x11, 0x01, 0x55, 0xAA, 0x01, 0x08, 0x55});
    EXPECT_TRUE(link.state.m_UploadReady);
}

TEST(LoggerReplyParser, UnknownTypesAreSkippedByTheirLength) {
    // Type 11 whose payload holds a frame start: skipping by length keeps it from posing as a reply.
    Link link;
    link.parser.Feed(Bytes{0xAA, 0x04, 0x0B, 0xAA, 0x01, 0x08, 0x55, 0xAA, 0x01, 0x03, 0x55});
    EXPECT_FALSE(link.state.m_UploadReady);
    EXPECT_TRUE(link.state.m_RemoteToggleRequest);
    // The start/stop request that came after the unknown reply was obeyed but did not replace this
    // text.
    EXPECT_EQ(link.state.m_ParserStatusText.Get(), " Cmd TypeError");

    // The firmware-download program knows types 11 and 12.
    Link burnpad(LoggerParserConfig{5, kReplyFirmwareEnded});
    struct FirmwareHost : RecordingHost {
        void OnFirmwarePacketWanted() override { log.push_back("fw-packet"); }
        void OnFirmwareDownloadEnded() override { log.push_back("fw-end"); }
    } host;
    // A second parser on the same state and ring, because the one inside the link is tied to the
    // link's own host, which lacks the two firmware overrides. Only this parser is fed.
    LoggerReplyParser parser(burnpad.state, burnpad.ring, host, {5, kReplyFirmwareEnded});
    // Types 0x0B and 0x0C now reach the host, while 0x15 is still refused as an unknown type.
    parser.Feed(Bytes{0xAA, 0x02, 0x0B, 0x00, 0x55, 0xAA, 0x02, 0x0C, 0x00, 0x55, 0xAA, 0x01, 0x15, 0x55});
    EXPECT_EQ(host.log, (std::vector<std::string>{"fw-packet", "fw-end"}));
    EXPECT_EQ(burnpad.state.m_ParserStatusText.Get(), " Cmd TypeError");
}

TEST(LoggerReplyParser, OscilloscopeStreamEndStopsTheLogger) {
    Link link;
    link.state.m_AcquisitionMode = 4;
    link.state.m_StreamIdle = false;
    link.parser.Feed(Bytes{0xAA, 0x00, 0x02, 0x55});  // a reply whose length byte is 0
    // Type 2 would otherwise ask for the next packet; with length 0 in mode 4 it ends the stream.
    // The logger is stopped before its buffers are freed.
    EXPECT_EQ(link.host.log, (std::vector<std::string>{"stop", "free"}));
    EXPECT_TRUE(link.state.m_StreamEnded);
    EXPECT_TRUE(link.state.m_StreamIdle);
}

TEST(LoggerReplyParser, OscilloscopeSweepFrameEndsTheStreamWhenItsSamplesAreIn) {
    Link link;
    link.state.m_AcquisitionMode = 4;
    link.state.m_StreamIdle = false;
    link.state.m_SamplesPerFrame = 2;
    link.state.m_ActiveChannelCount = 1;
    // 2 samples on 1 channel are complete after four bytes, and that alone ends the stream: no
    // separate end reply is sent here.
    link.parser.Feed(Bytes{0xAA, 0x00, 0x01, 0x11, 0x01, 0x12, 0x02, 0x55});
    EXPECT_EQ(link.host.samples.size(), 2u);
    EXPECT_EQ(link.host.log, (std::vector<std::string>{"stop", "free"}));
    EXPECT_TRUE(link.state.m_StreamIdle);

    // Outside the oscilloscope a sweep frame is just data.
    Link monitoring;
    monitoring.state.m_StreamIdle = false;
    monitoring.state.m_SamplesPerFrame = 2;
    monitoring.state.m_ActiveChannelCount = 1;
    monitoring.parser.Feed(Bytes{0xAA, 0x00, 0x01, 0x11, 0x01, 0x12, 0x02, 0x55});
    EXPECT_TRUE(monitoring.host.log.empty());
    EXPECT_FALSE(monitoring.state.m_StreamIdle);
}

TEST(LoggerReplyParser, ResetAbandonsAHalfReadReply) {
    Link link;
    link.parser.Feed(Bytes{0xAA, 0x08, 0x07, 0x30});
    link.parser.Reset();
    // Without the reset these four bytes would be taken as part of the clock reply, which still
    // lacks six payload bytes, and the request would go unnoticed.
    link.parser.Feed(Bytes{0xAA, 0x01, 0x03, 0x55});
    EXPECT_TRUE(link.state.m_RemoteToggleRequest);
    EXPECT_FALSE(link.state.m_TransferError);
}

}  // namespace
