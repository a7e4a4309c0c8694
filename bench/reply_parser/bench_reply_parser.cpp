// Reply-parser throughput on a long channel-data stream, as a ratio to the full-speed USB bulk limit.
#include <benchmark/benchmark.h>

#include <vector>

#include "acquisition/logger_reply_parser.h"

namespace {

constexpr double kUsbFullSpeedBulkBytesPerSecond = 1.2e6;
constexpr size_t kDeviceRead = 4096;  // what the reader asks of the bulk pipe per read

// Stream frames of four channels at 1000 samples per frame, with a status reply now and then.
std::vector<uint8_t> ChannelDataStream(int frames) {
    std::vector<uint8_t> payload;
    for (int sample = 0; sample < 1000 * 4; ++sample) {
        payload.push_back(static_cast<uint8_t>((sample % 4 + 1) << 4 | (sample >> 8 & 0x0F)));
        payload.push_back(static_cast<uint8_t>(sample));
    }
    const std::vector<uint8_t> frame = LoggerReplyFrame::Stream(payload).bytes;
    const std::vector<uint8_t> clock = LoggerReplyFrame::Make(kReplyClock, std::vector<uint8_t>(7, 0x12)).bytes;
    std::vector<uint8_t> stream;
    for (int i = 0; i < frames; ++i) {
        stream.insert(stream.end(), frame.begin(), frame.end());
        if (i % 10 == 9) stream.insert(stream.end(), clock.begin(), clock.end());
    }
    return stream;
}

class CountingHost : public LoggerReplyHost {
public:
    int64_t samples = 0;
    void StoreLoggerSample(ReceiveRing&, int) override { ++samples; }
};

void BM_ReplyParserChannelStream(benchmark::State& state) {
    const std::vector<uint8_t> stream = ChannelDataStream(200);
    LoggerLinkState link;
    link.m_SamplesPerFrame = 1000;
    link.m_ActiveChannelCount = 4;
    ReceiveRing ring;
    CountingHost host;
    LoggerReplyParser parser(link, ring, host);
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += kDeviceRead) {
            parser.Feed({stream.data() + at, std::min(kDeviceRead, stream.size() - at)});
        }
    }
    benchmark::DoNotOptimize(host.samples);
    const double bytes = static_cast<double>(stream.size()) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["ratio_to_usb_full_speed"] =
        benchmark::Counter(bytes / kUsbFullSpeedBulkBytesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplyParserChannelStream);

}  // namespace
