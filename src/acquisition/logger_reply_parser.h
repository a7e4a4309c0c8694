// The receive buffer of the logger link, the link state the replies change, and the reply parser.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "acquisition/logger_frames.h"

// Bytes of the last device read, the side buffer of the field being assembled, and where the parser is.
struct ReceiveRing {
    static constexpr size_t kDataCapacity = 300000;
    static constexpr size_t kSideCapacity = 20;

    ReceiveRing() : data(kDataCapacity, 0) {}

    std::vector<uint8_t> data;                  // refilled from index 0 by each read
    std::array<uint8_t, kSideCapacity> side{};  // sample or reply field being assembled
    int readPosition = 0;
    int count = 0;
    int sideFill = 0;
    int64_t expectedCount = 0;  // samples (or bytes, by data mode) that end the current channel data

    // Appends a byte to the side buffer; false (and nothing written) when it is full.
    bool PushSide(uint8_t byte) {
        if (sideFill < 0 || sideFill >= static_cast<int>(kSideCapacity)) return false;
        side[static_cast<size_t>(sideFill++)] = byte;
        return true;
    }
};

// A text one thread writes and another reads.
class SharedText {
public:
    void Set(std::string text) {
        std::lock_guard lock(m_mutex);
        m_text = std::move(text);
    }
    std::string Get() const {
        std::lock_guard lock(m_mutex);
        return m_text;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_text;
};

// Channel mask (bit 0 to bit 4 = channels 1 to 5) and the five logger sensor codes of the set-up.
struct LoggerChannelSetup {
    std::atomic<int> channelMask{0};
    std::array<std::atomic<int>, 5> codes{};
};

// What the information reply last said of one of channels 1 to 4.
struct LoggerReportedChannel {
    int group = 1;
    int index = 0;
    int sensorCode = 0;
    bool reported = false;     // a sensor was recorded for the channel
    bool vanished = false;     // reported before, gone now
    bool rangeChosen = false;  // the user picked one of the sensor's ranges
    int chosenIndex = 0;
    int lastAppliedSensor = 0;
};

// Parser states.
enum LoggerParserState : int {
    kWaitStart = 0,
    kWaitLength = 1,
    kWaitType = 2,
    kPayload = 3,
    kTrailer = 4,
    kSkipUnknown = 5,  // the payload of a reply of unknown type, skipped by its length
};

// The state the parser and the replies share with the view's timer, the senders and the upload code.
// Flags and counters are atomic: the reader thread writes them, the user-interface thread reads them.
struct LoggerLinkState {
    // The parser's own state, touched only on the reader thread; another thread that must restart the
    // parser (a new stream, an upload step) sets m_ParserResetRequested instead.
    int m_ParserState = kWaitStart;
    int m_ReplyLength = 0;
    int m_ReplyCode = 0;
    bool m_StreamFrame = false;  // the current reply is channel data whose length byte was 0
    int64_t m_PayloadCount = 0;
    int64_t m_SkipRemaining = 0;
    std::atomic<bool> m_ParserResetRequested{false};
    SharedText m_ParserStatusText;
    SharedText m_LoggerStatusText;
    std::atomic<bool> m_LinkConnected{false};
    std::atomic<bool> m_ReplyPending{false};
    std::atomic<int> m_TimerReplyKind{0};
    std::atomic<bool> m_AwaitingInfo{false};
    std::atomic<bool> m_SetupUnacknowledged{false};
    std::atomic<bool> m_StreamStopped{true};
    std::atomic<bool> m_StreamEnded{false};
    std::atomic<bool> m_StreamIdle{true};
    std::atomic<bool> m_TransferError{false};
    std::atomic<int> m_AcquisitionMode{3};
    std::atomic<bool> m_UploadReady{false};
    std::atomic<bool> m_RemoteToggleRequest{false};
    std::atomic<bool> m_RemoteStopRequest{false};
    std::atomic<bool> m_SensorListLoadRunning{false};
    std::atomic<int> m_SamplesPerFrame{0};
    std::atomic<int> m_ActiveChannelCount{0};
    std::array<std::atomic<bool>, 5> m_ChannelEnabled{};
    std::array<std::atomic<int>, 4> m_ChannelSensorCode{};
    std::atomic<int> m_LoggerType{0};
    std::atomic<int> m_nSensorSet{50};
    std::atomic<int> m_RecordedRateCode{0};
    std::atomic<int> m_RecordedFileCount{0};
    SharedText m_LoggerTimeText;
    SharedText m_LoggerDateText;
    std::atomic<bool> m_InternalTemperatureOn{false};  // set-up option 2: channel 4 is the box's own sensor
    LoggerChannelSetup m_ChannelSetup;
    std::array<LoggerReportedChannel, 4> m_ReportedChannels{};  // reader thread only
};

// Status texts of the parser; the OK texts keep their trailing blanks.
inline const std::string kStatusInfoOk = "Status:OK" + std::string(21, ' ');
inline const std::string kStatusClockOk = "Status:OK" + std::string(22, ' ');
inline const std::string kStatusUploadOk = "Status:OK" + std::string(25, ' ');
inline const std::string kStatusOk = "Status:OK";
inline const std::string kStatusTypeError = " Cmd TypeError";
inline const std::string kStatusTransferError = "Data Transfer: Error";
inline const std::string kStatusDecodeError = "Error decoding channel data!!";

// The most samples per channel a stream frame may bring: what one half of a block array holds.
inline constexpr int kMaxStreamSamplesPerChannel = 10000;

// What the parser asks of the rest of the program. The bodies here are the minimal ones, enough for
// a host that needs no more (the firmware loader's link, the parser's tests); the view overrides them.
class LoggerReplyHost {
public:
    virtual ~LoggerReplyHost() = default;

    // The settings that fix the length of a channel-data stream.
    virtual LoggerStreamSettings StreamSettings() { return {}; }
    // One byte of a channel-data reply, at ring.readPosition. The decoder counts the reply and moves
    // the parser to the trailer when the reply is complete. This body takes 2-byte samples up to the
    // expected count.
    virtual void DecodeChannelData(ReceiveRing& ring, LoggerLinkState& state);
    // One 2-byte sample in ring.side[0..1] for channel 1 to 4, or 0 to take it from the sample.
    virtual void StoreLoggerSample(ReceiveRing&, int /*channel*/) {}
    virtual void SendOutputPacket() {}
    virtual void SendAcknowledge() {}
    virtual void StopLogger() {}
    virtual void FreeLoggerBuffers() {}
    virtual void SetLoggingRunning(bool) {}
    virtual void FinishUpload() {}
    virtual void Sleep(int /*milliseconds*/) {}

    // Information reply.
    virtual int CurrentSensorSet() { return 50; }
    virtual void SetSensorSetNumber(int) {}
    // True when it switched the program to the reported sensor set.
    virtual bool OnSensorSetVersion(int /*loggerType*/, int /*atConnection*/, int /*sensorSet*/) { return false; }
    // The range the user picks for a newly reported sensor: its index within the group, 0 when none.
    virtual int AskSensorRange(int /*channel*/, int /*group*/, int /*index*/) { return 0; }
    // Whether a range chosen earlier still lies among the slots of the sensor's identification row.
    virtual bool AutoIdEntryKeepsRange(int /*group*/, int /*index*/, int /*chosenIndex*/) { return false; }
    // The catalogue's sensor code of slot group x 300 + index.
    virtual int SensorCodeBySlot(int /*slot*/) { return 0; }
    virtual void AskSaveBufferedData() {}
    virtual void SetUsbInputFlag() {}
    virtual void SetChannelChoice(int /*channel*/, int /*group*/, int /*index*/, int /*sensorCode*/) {}
    virtual void SetRunStateSensor(int /*channel*/, int /*sensorCode*/) {}
    // Window message 0x81D2: the logger channel set-up runs on the user-interface thread.
    virtual void OnQlinkerKslMini() {}
    virtual void SetLoggerType99(int) {}
    // Other variants: the recorded-file list of the form offers "None" and files 1 to count.
    virtual void FillRecordedFileList(int /*count*/) {}

    // Replies of the firmware-download program.
    virtual void OnFirmwarePacketWanted() {}
    virtual void OnFirmwareDownloadEnded() {}
};

struct LoggerParserConfig {
    int loggerVariant = 5;
    int highestReplyType = kReplyPlain;  // 12 in the firmware-download program
    // Bit n set: replies of type n are acted on; the others are skipped by their length like unknown
    // types (the firmware-download program knows only a few).
    uint32_t handledReplyTypes = 0xFFFFFFFFu;

    bool Handles(int type) const {
        return type > 0 && type <= highestReplyType && type < 32 && (handledReplyTypes >> type & 1u) != 0;
    }
};

// The byte-driven state machine over the receive buffer; its state carries over between reads.
class LoggerReplyParser {
public:
    LoggerReplyParser(LoggerLinkState& state, ReceiveRing& ring, LoggerReplyHost& host, LoggerParserConfig config = {});

    // Consumes ring.data from ring.readPosition up to ring.count.
    void ParseLoggerReplies();
    // Copies one read's bytes into the ring (from its start, as a device read does) and parses them;
    // a read longer than the ring is taken in pieces.
    void Feed(std::span<const uint8_t> bytes);
    // Back to waiting for a frame start, on the reader thread; other threads set m_ParserResetRequested.
    void Reset();

    // The expected count of a channel-data reply of length byte L.
    int64_t ChannelDataExpectedCount(int length);

private:
    void Step(uint8_t byte, bool& consumed);
    void PayloadByte(uint8_t byte, bool& consumed);
    void TrailerByte(uint8_t byte);
    void DecodeInfoReply(uint8_t byte);
    void ApplyInfoReplyVariant5(int payloadLength);
    void ApplyInfoReplyOtherVariants(int payloadLength);
    // Bytes 11-14, the samples per frame; kept only while no stream runs.
    void TakeSamplesPerFrame(const uint8_t* payload);
    void FinishInfoReply();
    void DecodeClockReply(uint8_t byte);

    LoggerLinkState& m_State;
    ReceiveRing& m_Ring;
    LoggerReplyHost& m_Host;
    LoggerParserConfig m_Config;
    int m_InfoBytesSeen = 0;  // payload bytes of the current information reply, stored or not
};

// Big-endian helpers of reply payloads.
inline int BigEndian16(const uint8_t* bytes) { return bytes[0] << 8 | bytes[1]; }
inline uint32_t BigEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}
