// A parser host that hands channel data to a logger stream, shared by the stream tests, benchmark and fuzz target.
#pragma once

#include "acquisition/logger_reply_parser.h"
#include "acquisition/logger_stream.h"

namespace logger_stream_testing {

// The parser's hooks go to the stream, as the view wires them.
class StreamReplyHost : public LoggerReplyHost {
public:
    explicit StreamReplyHost(LoggerStream& stream) : m_Stream(stream) {}
    void DecodeChannelData(ReceiveRing& ring, LoggerLinkState& state) override {
        m_Stream.DecodeChannelData(ring, state);
    }
    void StoreLoggerSample(ReceiveRing& ring, int channel) override { m_Stream.StoreLoggerSample(ring, channel); }

private:
    LoggerStream& m_Stream;
};

}  // namespace logger_stream_testing
