// A recording stream host and a link with its parser, shared by the logger stream tests.
#pragma once

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/logger_link.h"
#include "acquisition/logger_reply_parser.h"
#include "acquisition/logger_stream.h"
#include "acquisition/usb_driver_library.h"
#include "state/logger_handover.h"
#include "stream_reply_host.h"

namespace logger_stream_testing {

using Bytes = std::vector<uint8_t>;
using ChannelValues = std::vector<std::pair<int, int>>;

// Converts by identity (or, when asked, as the view does: with the published tables) and records every
// conversion, so a test sees which channel got which raw value.
class RecordingStreamHost : public LoggerStreamHost {
public:
    bool convertWithTables = false;
    ChannelValues converted;  // channel, raw value
    std::vector<std::string> messages;
    std::atomic<int> posts{0};
    std::atomic<int> sends{0};
    int runCount = 0;
    int digitalChannel = 0;  // IsDigitalChannel answers 1 for this channel
    std::set<int> failingAllocations;
    std::function<void()> onPost;
    std::function<void()> onSend;
    // Called at each handover poll in place of a real 20 ms sleep (when set).
    std::function<void(int)> onSleep;
    std::atomic<int> handoverSleeps{0};
    bool record = true;

    int ConvertSensorValue(const SensorConversionTables& tables, const SensorConversionContext& context, double raw,
                           int sensorCode, int channel) override {
        if (record) converted.emplace_back(channel, static_cast<int>(raw));
        if (convertWithTables) return LoggerStreamHost::ConvertSensorValue(tables, context, raw, sensorCode, channel);
        return static_cast<int>(raw);
    }
    int IsDigitalChannel(int channel) override { return channel != 0 && channel == digitalChannel ? 1 : 0; }
    int LoggerRunCount() override { return runCount; }
    void PostBlockReady() override {
        ++posts;
        if (onPost) onPost();
    }
    void SendBlockReady(const std::atomic<bool>&) override {
        ++sends;
        if (onSend) onSend();
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void Sleep(int milliseconds) override {
        if (milliseconds == 20) ++handoverSleeps;
        if (onSleep) {
            onSleep(milliseconds);
        } else {
            LoggerStreamHost::Sleep(milliseconds);
        }
    }
    bool AllocateSamples(std::vector<uint16_t>& array, size_t count, int which) override {
        if (failingAllocations.count(which) != 0) return false;
        return LoggerStreamHost::AllocateSamples(array, count, which);
    }
};

// A link with its block arrays, the stream over it and a parser that feeds the stream.
struct StreamRig {
    StreamRig() : StreamRig(nullptr) {}
    // With a HID library of the test's choice; none: the real one, loaded by name.
    explicit StreamRig(std::unique_ptr<HidDriver> hidDriver)
        : link(hidDriver ? std::move(hidDriver) : MakeHidApiDriver(kHidLibrary)) {
        link.AllocateBlockArrays();
        link.m_ReaderRunning = true;
    }

    LoggerLink link;
    LoggerHandover& handover = link.m_Handover;
    LoggerStreamSwitches& switches = link.m_Handover.switches;
    RecordingStreamHost host;
    LoggerStream stream{link, host};
    StreamReplyHost replyHost{stream};
    LoggerReplyParser parser{link.m_LinkState, link.m_ReceiveRing, replyHost};

    ~StreamRig() { link.m_ReaderRunning = false; }

    // A logging run of channelCount channels in blocks of samplesPerBlock per channel, by default at rate
    // index 4 (1000 samples per second).
    void Logging(int channelCount, int samplesPerBlock, int rateIndex = 4, double samplingRate = 1000) {
        LoggerStreamSwitches& s = switches;
        s.loggingRuns = true;
        s.rateIndex = rateIndex;
        s.samplingRate = samplingRate;
        s.channelCount = channelCount;
        s.samplesPerBlock = samplesPerBlock;
    }
    // Channels 1 to 5 enabled in the link state (the information reply's doing).
    void EnableChannels(const std::vector<int>& channels) {
        for (int c : channels) link.m_LinkState.m_ChannelEnabled[static_cast<size_t>(c - 1)] = true;
        link.m_LinkState.m_ActiveChannelCount = static_cast<int>(channels.size());
    }
    // One 2-byte sample straight into the store, as the decoder leaves it in the side buffer.
    void Store(int channelBits, int value, int argument = 0) {
        link.m_ReceiveRing.side[0] = static_cast<uint8_t>(channelBits << 4 | (value >> 8 & 0x0F));
        link.m_ReceiveRing.side[1] = static_cast<uint8_t>(value & 0xFF);
        stream.StoreLoggerSample(link.m_ReceiveRing, argument);
    }
    std::vector<int16_t> Half(int half, int channel, size_t count) {
        const std::span<int16_t> codes = link.BlockHalf(half, channel);
        return {codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(std::min(count, codes.size()))};
    }
};

// A stream frame (length byte 0) of a channel-data payload, as the box sends it.
inline Bytes StreamFrame(const Bytes& payload) { return LoggerReplyFrame::Stream(payload).bytes; }
// A channel-data reply whose length byte is given.
inline Bytes ChannelReply(uint8_t length, const Bytes& payload) {
    Bytes frame = {0xAA, length, 0x01};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(0x55);
    return frame;
}

}  // namespace logger_stream_testing
