// Feeds arbitrary channel data, in every data mode and variant, through the parser into the sample store.
#include <cstddef>
#include <cstdint>

#include "acquisition/logger_link.h"
#include "acquisition/logger_reply_parser.h"
#include "acquisition/logger_stream.h"
#include "acquisition/stream_reply_host.h"

namespace {

// Converts by identity; the view draws every block at once, so no handover waits.
class ImmediateViewHost : public LoggerStreamHost {
public:
    explicit ImmediateViewHost(LoggerHandover& handover) : m_Handover(handover) {}
    int ConvertSensorValue(const SensorConversionTables&, const SensorConversionContext&, double raw, int,
                           int) override {
        return static_cast<int>(raw);
    }
    void PostBlockReady() override { Draw(); }
    void SendBlockReady(const std::atomic<bool>&) override { Draw(); }
    void ShowMessage(const std::string&) override {}
    void Sleep(int) override { Draw(); }

private:
    // Marks the current half as drawn: loggerHalf 0 gives 2 and loggerHalf 1 gives 1. Posting,
    // sending and sleeping all come here, so a stream waiting for the view finds the block drawn
    // after its first sleep.
    void Draw() { m_Handover.drawnHalf = 2 - m_Handover.loggerHalf.load(); }
    LoggerHandover& m_Handover;
};

// The link is kept between runs, so a reply cut off at the end of one input would otherwise be
// continued by the first bytes of the next. Fields taken from the input are set later by the fuzz
// entry.
void ResetLinkState(LoggerLinkState& state) {
    state.m_ParserState = kWaitStart;
    state.m_ReplyLength = 0;
    state.m_ReplyCode = 0;
    state.m_PayloadCount = 0;
    state.m_SkipRemaining = 0;
    state.m_StreamEnded = false;
    for (auto& enabled : state.m_ChannelEnabled) enabled = false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    // One link for every run: its arrays are large.
    static LoggerLink link;
    // The host, stream and parser are built on references into the link, so the link must be
    // constructed first and none of them may be rebuilt alone.
    static ImmediateViewHost host(link.m_Handover);
    static LoggerStream stream(link, host);
    static logger_stream_testing::StreamReplyHost parserHost(stream);
    static LoggerReplyParser parser(link.m_LinkState, link.m_ReceiveRing, parserHost);
    link.AllocateBlockArrays();
    link.m_ReaderRunning = true;
    link.m_ChannelBuffers.m_RingCapacity = 64;
    ResetLinkState(link.m_LinkState);
    link.m_ReceiveRing.sideFill = 0;
    link.m_Handover.loggerHalf = 0;
    // The value Draw() gives for loggerHalf 0, so the run starts with no block waiting to be
    // drawn.
    link.m_Handover.drawnHalf = 2;
    link.m_Handover.sweepBlockCount = 0;
    stream.RequestRunReset();

    // The first eight bytes choose the variant, the data mode, the channels, the block and the reads.
    const uint8_t variants[] = {5, 5, 4, 1};
    LoggerStreamSwitches& s = link.m_Handover.switches;
    s.loggerVariant = variants[data[0] & 3];
    s.dataMode = data[0] >> 2 & 7;
    s.manualSampling = data[0] & 0x20;
    s.oscMode = data[0] & 0x40;
    s.oscRunning = data[0] & 0x80;
    // Two bits per entry: 0 stays 0, and odd entries are raised by one. Byte 0x0D gives entry 0
    // the value 1, entry 1 the value 3 + 1 = 4, and the others 0.
    for (size_t k = 0; k < 4; ++k) s.logicChannels[k] = data[1] >> (2 * k) & 3 ? (data[1] >> (2 * k) & 3) + (k & 1) : 0;
    s.mixedAnalogChannel = data[2] & 7;
    s.channelCount = data[2] >> 3 & 7;
    for (size_t c = 0; c < 5; ++c) {
        link.m_LinkState.m_ChannelEnabled[c] = data[3] >> c & 1;
        s.channelCategory[c] = data[3] & 0x80 ? (c == 1 ? 16 : 6) : 0;
    }
    link.m_LinkState.m_InternalTemperatureOn = data[3] & 0x20;
    // Taken from the same bits as channelCount above, so the parser and the stream agree on the
    // count. It need not match the number of enabled channels.
    link.m_LinkState.m_ActiveChannelCount = data[2] >> 3 & 7;
    link.m_LinkState.m_SamplesPerFrame = data[4];
    s.samplesPerBlock = data[5] * 64;
    s.rateIndex = data[6] & 15;
    s.samplingRate = data[6] & 0x10 ? 10 : 1000;
    s.slowRateOversampling = data[6] & 0x20 ? 10 : 1;
    s.loggingRuns = !(data[6] & 0x40);
    s.uploadRuns = data[6] & 0x80;
    s.startArmed = true;
    // The same five bits that set m_ChannelEnabled, so mask and flags describe the same channels.
    link.m_LinkState.m_ChannelSetup.channelMask = data[3] & 0x1F;
    // Comes after the switches are set and before the first Feed, and is paired with
    // FreeLoggerBuffers at the end because the stream outlives the run.
    stream.AllocateLoggerBuffers();
    const uint8_t cut = data[7];
    data += 8;
    size -= 8;

    // A cut of 0 feeds everything in one read. With no bytes left the piece is 0 too, but the loop
    // is then never entered, so it cannot spin. Ten bytes with a cut of 4 arrive as 4, 4 and 2.
    const size_t piece = cut == 0 ? size : cut;
    for (size_t at = 0; at < size; at += piece) {
        const size_t n = size - at < piece ? size - at : piece;
        parser.Feed({data + at, n});
    }
    stream.FreeLoggerBuffers();
    return 0;
}
