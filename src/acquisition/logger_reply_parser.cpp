// The receive buffer of the logger link, the link state the replies change, and the reply parser.
#include "acquisition/logger_reply_parser.h"

#include <algorithm>
#include <cstring>

namespace {

// A side buffer that takes no more bytes ends the reply; kept out of line so that the path of every
// good byte stays short.
[[gnu::noinline, gnu::cold]] void FailChannelDecode(ReceiveRing& ring, LoggerLinkState& state) {
    // After this the rest of the broken reply is searched for a frame start like any other bytes.
    state.m_ParserStatusText.Set(kStatusDecodeError);
    ring.sideFill = 0;
    state.m_ParserState = kWaitStart;
}

}  // namespace

// Pairs payload bytes into two-byte samples and moves the parser to kTrailer once the expected
// number is stored. It does not move readPosition: the caller steps past the byte after each call.
void LoggerReplyHost::DecodeChannelData(ReceiveRing& ring, LoggerLinkState& state) {
    // Held apart from ring.sideFill, which the byte store into the side buffer could alias.
    const int fill = ring.sideFill;
    if (!ring.PushSide(ring.data[static_cast<size_t>(ring.readPosition)])) {
        FailChannelDecode(ring, state);
        return;
    }
    if (fill + 1 < 2) return;  // the first byte of a sample waits for its second
    StoreLoggerSample(ring, 0);
    ring.sideFill = 0;
    ++state.m_PayloadCount;
    // Counts down once per sample. A reply of length 9 carries 10 samples and ends at -1, so
    // TrailerByte does not take it for the end of a stream; a stream frame starts at 0 and is
    // recognised by m_StreamFrame.
    --state.m_ReplyLength;
    if (state.m_PayloadCount >= ring.expectedCount) state.m_ParserState = kTrailer;
}

LoggerReplyParser::LoggerReplyParser(LoggerLinkState& state, ReceiveRing& ring, LoggerReplyHost& host,
                                     LoggerParserConfig config)
    : m_State(state), m_Ring(ring), m_Host(host), m_Config(config) {}

// Abandons a half-read reply. The reply code, length and counters may keep old values because the
// next frame header sets them again before they are used.
void LoggerReplyParser::Reset() {
    m_State.m_ParserState = kWaitStart;
    m_Ring.sideFill = 0;
}

// Copies the input in pieces no larger than the ring and parses each piece to its end before the
// next one overwrites it. A reply may be split between pieces or calls, because its progress is
// held in the link state and the side buffer, not in the ring's data.
void LoggerReplyParser::Feed(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const size_t n = std::min(bytes.size(), m_Ring.data.size());
        std::memcpy(m_Ring.data.data(), bytes.data(), n);
        m_Ring.readPosition = 0;
        m_Ring.count = static_cast<int>(n);
        ParseLoggerReplies();
        bytes = bytes.subspan(n);
    }
}

void LoggerReplyParser::ParseLoggerReplies() {
    // The exchange takes and clears the request in one step, so a request raised during parsing is
    // kept for the next call. It is honoured before any byte of this batch is looked at.
    if (m_State.m_ParserResetRequested.exchange(false)) Reset();
    const int end = std::min(m_Ring.count, static_cast<int>(m_Ring.data.size()));
    if (m_Ring.readPosition < 0) m_Ring.readPosition = 0;
    while (m_Ring.readPosition < end) {
        // Channel data, nearly every byte of a stream, goes straight to the decoder; it says when the
        // reply is complete by moving the parser on.
        if (m_State.m_ParserState == kPayload && m_State.m_ReplyCode == kReplyChannelData) {
            // The state is tested again after each byte because the decoder leaves kPayload both
            // on the last sample and on a decode error; the next byte then belongs to Step.
            do {
                m_Host.DecodeChannelData(m_Ring, m_State);
                ++m_Ring.readPosition;
            } while (m_Ring.readPosition < end && m_State.m_ParserState == kPayload &&
                     m_State.m_ReplyCode == kReplyChannelData);
            continue;
        }
        // Step clears this when the byte belongs to the state it has just entered, and the same
        // byte is then presented again. Each such refusal must come with a change of state, or
        // this loop would not end.
        bool consumed = true;
        Step(m_Ring.data[static_cast<size_t>(m_Ring.readPosition)], consumed);
        if (consumed) ++m_Ring.readPosition;
    }
}

// The number of samples, not bytes, in a channel data reply. A non-zero length L means L + 1
// samples. Length 0 marks a stream frame, sized by the current settings: 1000 samples per frame on
// 3 channels with a multiplier of 1 give 3000.
int64_t LoggerReplyParser::ChannelDataExpectedCount(int length) {
    if (length != 0) return static_cast<int64_t>(length) + 1;
    return static_cast<int64_t>(m_State.m_SamplesPerFrame.load()) * m_State.m_ActiveChannelCount.load() *
           StreamCountMultiplier(m_Host.StreamSettings());
}

// Advances the reply state machine by one byte: start, length, type, payload, trailer. Types the
// configuration does not handle go through kSkipUnknown instead of payload and trailer.
void LoggerReplyParser::Step(uint8_t byte, bool& consumed) {
    switch (m_State.m_ParserState) {
        case kWaitStart:
            if (byte == kFrameStart) {
                m_State.m_PayloadCount = 0;
                m_State.m_ParserState = kWaitLength;
            }
            return;
        case kWaitLength:
            m_State.m_ReplyLength = byte;
            m_State.m_ParserState = kWaitType;
            return;
        case kWaitType: {
            m_State.m_ReplyCode = byte;
            const int length = m_State.m_ReplyLength;
            // Recorded here because m_ReplyLength is counted down during the payload and can no
            // longer tell a stream frame afterwards.
            m_State.m_StreamFrame = byte == kReplyChannelData && length == 0;
            if (!m_Config.Handles(byte)) {
                // Skip the reply by its length so that its payload cannot pose as a frame start.
                m_State.m_ParserStatusText.Set(kStatusTypeError);
                m_State.m_SkipRemaining = length;  // length - 1 payload bytes and the trailer
                // With length 0 there is nothing to skip, not even a trailer, so the search for a
                // frame start resumes at once.
                m_State.m_ParserState = length > 0 ? kSkipUnknown : kWaitStart;
                return;
            }
            m_Ring.sideFill = 0;
            if (byte == kReplyChannelData) {
                const int64_t expected = ChannelDataExpectedCount(length);
                if (expected <= 0) {
                    // A stream with no channel or no frame size would swallow every later reply.
                    m_State.m_ParserStatusText.Set(kStatusTransferError);
                    m_State.m_TransferError = true;
                    m_State.m_ParserState = kWaitStart;
                    return;
                }
                m_Ring.expectedCount = expected;
            } else if (byte == kReplyInformation) {
                m_InfoBytesSeen = 0;
                // The length includes the trailer, so 0 or 1 leaves no payload byte. Entering
                // kPayload would decode the trailer as information.
                if (length < 2) {
                    m_State.m_ParserState = kTrailer;  // no payload to decode
                    return;
                }
            }
            m_State.m_ParserState = kPayload;
            return;
        }
        case kPayload: PayloadByte(byte, consumed); return;
        case kTrailer:
            TrailerByte(byte);
            // A frame start in place of the trailer means the trailer was lost. Handing the byte
            // back lets the next reply be read whole.
            if (byte == kFrameStart && m_State.m_ParserState == kWaitStart) consumed = false;
            return;
        case kSkipUnknown:
            // With length 5, four bytes are dropped here and the fifth is checked as the trailer
            // below.
            if (m_State.m_SkipRemaining > 1) {
                --m_State.m_SkipRemaining;
                return;
            }
            m_State.m_ParserState = kWaitStart;
            if (byte != kFrameEnd) consumed = false;  // a misplaced trailer: look at this byte afresh
            return;
        default: m_State.m_ParserState = kWaitStart; return;
    }
}

// Acts on a payload byte according to the reply type. Cases that clear consumed belong to replies
// without payload: the byte seen is already the trailer and goes on to TrailerByte. Cases that
// move to kTrailer without clearing it use up one payload byte. Their effects take place before
// the trailer is checked, and a bad trailer does not undo them.
void LoggerReplyParser::PayloadByte(uint8_t byte, bool& consumed) {
    switch (m_State.m_ReplyCode) {
        case kReplyChannelData: m_Host.DecodeChannelData(m_Ring, m_State); return;
        case kReplyNextPacket:
            // Outside a sensor list load the request is answered with nothing, though the pending
            // mark is still cleared.
            if (m_State.m_SensorListLoadRunning) m_Host.SendOutputPacket();
            m_State.m_ReplyPending = false;
            m_State.m_ParserState = kTrailer;
            consumed = false;
            return;
        case kReplyStartStopRequest:
            m_State.m_ReplyPending = false;
            m_State.m_RemoteToggleRequest = true;
            m_State.m_ParserState = kTrailer;
            consumed = false;
            return;
        case kReplyStopReport:
            m_State.m_ReplyPending = false;
            // A stop report for a stream that has already stopped raises no new request.
            if (!m_State.m_StreamStopped) m_State.m_RemoteStopRequest = true;
            m_State.m_ParserState = kTrailer;
            consumed = false;
            return;
        case kReplySetupAcknowledged:
            if (m_Config.loggerVariant == 5) m_State.m_SetupUnacknowledged = false;
            m_State.m_ReplyPending = false;
            m_State.m_ParserState = kTrailer;
            return;
        case kReplyInformation:
            // Runs for each payload byte of the reply, while the decoder applies the fields on the
            // last one. The flags are set again after it, since decoding the last byte makes host
            // calls.
            m_State.m_ParserStatusText.Set(kStatusInfoOk);
            m_State.m_AwaitingInfo = false;
            m_State.m_ReplyPending = false;
            DecodeInfoReply(byte);
            m_State.m_ParserStatusText.Set(kStatusInfoOk);
            m_State.m_AwaitingInfo = false;
            m_State.m_ReplyPending = false;
            return;
        case kReplyClock:
            m_State.m_ParserStatusText.Set(kStatusClockOk);
            m_State.m_ReplyPending = false;
            DecodeClockReply(byte);
            return;
        case kReplyUploadReady:
            m_State.m_ParserStatusText.Set(kStatusUploadOk);
            m_State.m_ParserState = kTrailer;
            m_State.m_ReplyPending = false;
            // While this is set, ApplyInfoReplyOtherVariants leaves the recorded file list as it
            // is.
            m_State.m_UploadReady = true;
            consumed = false;
            return;
        case kReplyUploadEnd:
            m_State.m_ParserStatusText.Set(kStatusOk);
            m_State.m_ParserState = kTrailer;
            m_State.m_ReplyPending = false;
            consumed = false;
            // The parser state is already settled when the host is called, and the byte at hand is
            // still to be checked as the trailer.
            m_Host.FinishUpload();
            return;
        case kReplyPlain:
            m_State.m_ParserStatusText.Set(kStatusOk);
            m_State.m_ParserState = kTrailer;
            m_State.m_ReplyPending = false;
            return;
        case kReplyFirmwarePacketWanted:
            m_Host.OnFirmwarePacketWanted();
            m_State.m_ReplyPending = false;
            m_State.m_ParserState = kTrailer;
            return;
        case kReplyFirmwareEnded:
            m_Host.OnFirmwareDownloadEnded();
            m_State.m_ReplyPending = false;
            m_State.m_ParserState = kTrailer;
            return;
        // Reached by a type that the configuration accepts but that has no case here; the rest of
        // its reply is searched for a frame start.
        default: m_State.m_ParserState = kWaitStart; return;
    }
}

void LoggerReplyParser::TrailerByte(uint8_t byte) {
    const bool good = byte == kFrameEnd;
    // An information reply is acknowledged only after a good trailer, although its fields were
    // applied with the last payload byte.
    if (good && m_State.m_ReplyCode == kReplyInformation) m_Host.SendAcknowledge();
    if (!good) m_State.m_ParserStatusText.Set(kStatusTransferError);
    // A good trailer also clears the error left by an earlier reply.
    m_State.m_TransferError = !good;
    // A stream frame counts its length down past 0 while its samples arrive, so its end is known by its kind.
    const bool frameEnded = m_State.m_ReplyLength == 0 || m_State.m_StreamFrame;
    // Ends the stream whether or not the trailer was good. The buffers are freed only after
    // StopLogger and a 50 ms wait, and m_StreamIdle, set last, keeps later trailers from repeating
    // the shut-down.
    if (m_State.m_AcquisitionMode == 4 && !m_State.m_StreamIdle && frameEnded) {
        m_State.m_StreamEnded = true;
        m_Host.StopLogger();
        m_Host.Sleep(50);
        m_Host.FreeLoggerBuffers();
        m_Host.SetLoggingRunning(false);
        m_State.m_StreamIdle = true;
    }
    m_State.m_ParserState = kWaitStart;
}

void LoggerReplyParser::DecodeInfoReply(uint8_t byte) {
    // Bytes past the side buffer are counted but not kept: no field the program reads lies there.
    ++m_InfoBytesSeen;
    m_Ring.PushSide(byte);
    const int payloadLength = m_State.m_ReplyLength - 1;
    // The fields are applied together once the last payload byte is in: a length of 20 means
    // waiting for 19 bytes.
    if (m_InfoBytesSeen < payloadLength) return;
    // The apply methods check each field against this number, because a short reply leaves bytes
    // of earlier replies further along the side buffer.
    const int stored = std::min(m_InfoBytesSeen, static_cast<int>(ReceiveRing::kSideCapacity));
    if (m_Config.loggerVariant == 5) {
        ApplyInfoReplyVariant5(stored);
    } else {
        ApplyInfoReplyOtherVariants(stored);
    }
    FinishInfoReply();
}

namespace {

void SetChannelEnabled(LoggerLinkState& state, int channel, bool enabled) {
    // Returning when nothing changes keeps the count right; a repeated report would otherwise
    // count the channel twice. The flag, the count and the mask must change together, channel 2
    // being mask bit 4.
    if (state.m_ChannelEnabled[static_cast<size_t>(channel)] == enabled) return;
    state.m_ChannelEnabled[static_cast<size_t>(channel)] = enabled;
    state.m_ActiveChannelCount += enabled ? 1 : -1;
    if (enabled) {
        state.m_ChannelSetup.channelMask |= 1 << channel;
    } else {
        state.m_ChannelSetup.channelMask &= ~(1 << channel);
    }
}

int ClampedSamplesPerFrame(uint32_t reported) {
    // Compared while still unsigned, so a reported 0xFFFFFFFF becomes the maximum and not -1.
    return static_cast<int>(std::min<uint32_t>(reported, kMaxStreamSamplesPerChannel));
}

}  // namespace

// Works in a fixed order: sensor set, channels, rate and frame size, then the hand-over of changed
// sensors to the host. The sensor set comes first because it decides whether the channel codes of
// this reply may be applied.
void LoggerReplyParser::ApplyInfoReplyVariant5(int stored) {
    const uint8_t* payload = m_Ring.side.data();
    bool applies = true;
    // The sensor set and logger type are read only when the reply brought them.
    if (m_State.m_ReplyLength >= 18 && stored >= 19) {
        const int sensorSet = payload[17];
        m_State.m_nSensorSet = sensorSet;
        m_Host.SetSensorSetNumber(sensorSet);
        m_State.m_LoggerType = payload[18] & 15;
        const bool switched = m_Host.OnSensorSetVersion(m_State.m_LoggerType, 1, sensorSet);
        // When the host switched sets or still works with another one, the codes would be looked
        // up in the wrong set. The channels are then cleared, and forgetting the chosen ranges
        // makes a later reply ask for them again.
        applies = !switched && m_Host.CurrentSensorSet() == sensorSet;
        if (!applies) {
            for (auto& channel : m_State.m_ReportedChannels) channel.rangeChosen = false;
        }
    }

    for (int c = 0; c < 4; ++c) {
        // While the internal temperature is on, the fourth channel keeps its earlier state and the
        // reply's bytes for it are ignored.
        if (c == 3 && m_State.m_InternalTemperatureOn) continue;
        if (2 * c + 1 >= stored) break;
        const int group = payload[2 * c];
        const int index = payload[2 * c + 1];
        LoggerReportedChannel& channel = m_State.m_ReportedChannels[static_cast<size_t>(c)];
        SetChannelEnabled(m_State, c, index != 0);

        int effectiveIndex = index;
        if (index != 0 && applies) {
            // The range is asked for once and then remembered. An answer of 0 or less leaves
            // rangeChosen false, so the next reply asks again and this one goes on with the
            // reported index.
            if (!channel.rangeChosen) {
                const int chosen = m_Host.AskSensorRange(c + 1, group, index);
                channel.rangeChosen = chosen > 0;
                channel.chosenIndex = chosen > 0 ? chosen : 0;
                m_State.m_ChannelSensorCode[static_cast<size_t>(c)] = channel.chosenIndex;
            } else if (!m_Host.AutoIdEntryKeepsRange(group, index, channel.chosenIndex)) {
                channel.rangeChosen = false;
                channel.chosenIndex = 0;
                m_State.m_ChannelSensorCode[static_cast<size_t>(c)] = 0;
            }
            if (channel.rangeChosen) effectiveIndex = channel.chosenIndex;
        }
        if (index > 0 && applies) {
            channel.group = group;
            channel.index = effectiveIndex;
            // Group 2 with index 14 reads slot 614.
            channel.sensorCode = m_Host.SensorCodeBySlot(group * 300 + effectiveIndex);
            channel.reported = true;
            channel.vanished = false;
        } else {
            // Marks a channel that was reported before and is now missing or not applied. The mark
            // stays until the channel is reported again; a channel not seen before does not get
            // it.
            if (channel.reported) channel.vanished = true;
            channel.reported = false;
            channel.group = 1;
            channel.index = 0;
            channel.sensorCode = 0;
        }
        // Group in the high byte, index in the low byte: group 2 with index 14 gives 526. The
        // index is the chosen one where a range was chosen.
        m_State.m_ChannelSetup.codes[static_cast<size_t>(c)] = group * 256 + effectiveIndex;
    }

    if (stored > 10) m_State.m_RecordedRateCode = payload[10];
    // The frame size lies in bytes 11 to 14, so 15 stored bytes are needed.
    if (stored >= 15) TakeSamplesPerFrame(payload);

    const int loggerType = m_State.m_LoggerType;
    if (loggerType == 2 || loggerType == 3) m_Host.SetLoggerType99(0);
    if (loggerType == 99) m_Host.SetLoggerType99(1);
    m_State.m_TimerReplyKind = 1;

    bool changed = false;
    for (const auto& channel : m_State.m_ReportedChannels) {
        // A vanished channel does not start an update by itself, but it is cleared along with the
        // others when another channel has changed.
        if (!channel.vanished && channel.sensorCode != channel.lastAppliedSensor) changed = true;
    }
    if (changed) {
        // The question about buffered data comes before the channel choices below are replaced.
        m_Host.AskSaveBufferedData();
        m_Host.SetUsbInputFlag();
        for (int c = 0; c < 4; ++c) {
            const LoggerReportedChannel& channel = m_State.m_ReportedChannels[static_cast<size_t>(c)];
            if (channel.vanished) {
                m_Host.SetChannelChoice(c + 1, 1, 0, 0);
            } else {
                m_Host.SetChannelChoice(c + 1, channel.group, channel.index, channel.sensorCode);
            }
            m_Host.SetRunStateSensor(c + 1, channel.sensorCode);
        }
        if (applies) {
            m_Host.OnQlinkerKslMini();
            m_Host.Sleep(10);
        }
        for (auto& channel : m_State.m_ReportedChannels) {
            // Storing 0 when the reply did not apply makes a later reply with a real sensor code
            // count as a change, even for the same sensor.
            channel.lastAppliedSensor = applies ? channel.sensorCode : 0;
        }
    }
    m_Host.Sleep(10);
    // From here on a kReplyNextPacket no longer sends an output packet.
    m_State.m_SensorListLoadRunning = false;
    m_State.m_ReplyPending = false;
}

// Reads five two-byte codes, high byte first, and takes them as reported, without the range
// questions and change tracking of variant 5.
void LoggerReplyParser::ApplyInfoReplyOtherVariants(int stored) {
    const uint8_t* payload = m_Ring.side.data();
    for (int c = 0; c < 5 && 2 * c + 1 < stored; ++c) {
        int code = BigEndian16(payload + 2 * c);
        // The last two channels are reduced to three codes: 0 becomes 256, even values 353 and odd
        // ones 354. The low byte of 256 is 0, so the next line switches that channel off, while
        // 353 and 354 switch it on.
        if (c >= 3) code = code != 0 ? 353 + (code & 1) : 256;
        SetChannelEnabled(m_State, c, (code & 0xFF) != 0);
        if (c < 4) m_State.m_ChannelSensorCode[static_cast<size_t>(c)] = code;
        m_State.m_ChannelSetup.codes[static_cast<size_t>(c)] = code;
    }
    if (stored > 10) m_State.m_RecordedRateCode = payload[10];
    if (stored >= 15) TakeSamplesPerFrame(payload);
    // The list is filled again only when the count differs from the last one. The full count is
    // remembered but at most 9 entries are requested: 12 files give a list of 9, and another
    // report of 12 does nothing.
    if (stored >= 16 && payload[15] != m_State.m_RecordedFileCount && !m_State.m_UploadReady) {
        m_State.m_RecordedFileCount = payload[15];
        m_Host.FillRecordedFileList(std::min<int>(payload[15], 9));
    }
    const int loggerType = m_State.m_LoggerType;
    if (loggerType == 2 || loggerType == 3) m_Host.SetLoggerType99(0);
    if (loggerType == 99) m_Host.SetLoggerType99(1);
    m_State.m_TimerReplyKind = 1;
}

// Reads payload bytes 11 to 14, so callers must first check that at least 15 bytes are stored.
void LoggerReplyParser::TakeSamplesPerFrame(const uint8_t* payload) {
    // The start of a stream fixed its frame size; a reply that comes late (to a status request sent
    // before the start) must not cut the frames of the running stream.
    if (!m_State.m_StreamStopped.load(std::memory_order_acquire)) return;
    m_State.m_SamplesPerFrame = ClampedSamplesPerFrame(BigEndian32(payload + 11));
}

void LoggerReplyParser::FinishInfoReply() {
    m_Ring.sideFill = 0;
    m_State.m_ParserState = kTrailer;
}

// Collects seven bytes and acts on the seventh; the end is found by this count, not by the reply's
// length.
void LoggerReplyParser::DecodeClockReply(uint8_t byte) {
    m_Ring.PushSide(byte);
    if (m_Ring.sideFill < 7) return;
    const auto twoDigits = [](uint8_t bcd) {
        // Each half of the byte is one decimal digit, so 0x59 becomes "59".
        return std::string{static_cast<char>((bcd >> 4) + 0x30), static_cast<char>((bcd & 0x0F) + 0x30)};
    };
    const uint8_t* p = m_Ring.side.data();
    // The time arrives seconds first: 0x30, 0x15, 0x09 gives "09:15:30". The date bytes are used
    // in the order received, and byte 3 is left out.
    m_State.m_LoggerTimeText.Set(twoDigits(p[2]) + ":" + twoDigits(p[1]) + ":" + twoDigits(p[0]));
    m_State.m_LoggerDateText.Set(twoDigits(p[4]) + "/" + twoDigits(p[5]) + "/" + twoDigits(p[6]));
    // Tells a clock reply from an information reply, which sets 1.
    m_State.m_TimerReplyKind = 2;
    m_Ring.sideFill = 0;
    m_State.m_ParserState = kTrailer;
}
