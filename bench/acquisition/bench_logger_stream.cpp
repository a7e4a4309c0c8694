// Decoding and converting a logger channel-data stream into the block halves, as a ratio to the logger's fastest rate.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "acquisition/logger_link.h"
#include "acquisition/logger_reply_parser.h"
#include "acquisition/logger_stream.h"
#include "acquisition/stream_reply_host.h"
#include "state/acquisition_state.h"
#include "state/channel_calibration_state.h"
#include "state/sensor_catalogue.h"

namespace {

constexpr double kFastestLoggerRate = 32000;  // samples per second, rate index 11 of the delivered logger
constexpr size_t kDeviceRead = 4096;          // what the reader asks of the bulk pipe per read
constexpr int kChannels = 4;
constexpr int kSamplesPerFrame = 1000;  // per channel
constexpr int kSensorCode = 578;

// Stream frames of four channels in data mode 0.
std::vector<uint8_t> ChannelDataStream(int frames) {
    std::vector<uint8_t> payload;
    for (int sample = 0; sample < kSamplesPerFrame * kChannels; ++sample) {
        payload.push_back(static_cast<uint8_t>((sample % kChannels + 1) << 4 | (sample >> 4 & 0x0F)));
        payload.push_back(static_cast<uint8_t>(sample * 37));
    }
    const std::vector<uint8_t> frame = LoggerReplyFrame::Stream(payload).bytes;
    std::vector<uint8_t> stream;
    for (int i = 0; i < frames; ++i) stream.insert(stream.end(), frame.begin(), frame.end());
    return stream;
}

// Converts through the sensor's calibration; the view stand-in draws each block at once.
class BenchHost : public LoggerStreamHost {
public:
    LoggerHandover* handover = nullptr;
    void PostBlockReady() override { handover->drawnHalf.store(2 - handover->loggerHalf.load()); }
    void SendBlockReady(const std::atomic<bool>&) override {}
    void ShowMessage(const std::string&) override {}
};

// Publishes the temperature sensor's tables for the reader, as the view does before a run.
void PublishTemperatureSensor(ConversionTablesHandover& conversion) {
    auto sensors = std::make_unique<SensorCatalogue>();
    auto calibrations = std::make_unique<ChannelCalibrationState>();
    AcquisitionState acquisition;
    ChannelCalibration& calibration = calibrations->channelCalibration[kSensorCode];
    calibration.kind = 0;
    calibration.coefficients = {-40.0, 33.0, 0.5, 0, 0, 0, 0};
    sensors->sensorMin[kSensorCode] = -40;
    sensors->sensorMax[kSensorCode] = 125;
    for (size_t channel = 1; channel <= 5; ++channel) {
        acquisition.channelScale[channel] = 100.0;
        acquisition.channelOffset[channel] = 0.0;
    }
    conversion.Publish(*sensors, *calibrations, acquisition);
}

void BM_LoggerStreamDecodeAndConvert(benchmark::State& state) {
    LoggerLink link;
    PublishTemperatureSensor(link.m_Handover.conversion);
    LoggerStreamSwitches& s = link.m_Handover.switches;
    s.loggingRuns = true;
    s.rateIndex = 11;
    s.samplingRate = kFastestLoggerRate;
    s.channelCount = kChannels;
    s.samplesPerBlock = 500;
    for (size_t c = 0; c < kChannels; ++c) {
        s.channelSensor[c] = kSensorCode;
        s.channelEnabled[c] = true;
    }

    link.AllocateBlockArrays();
    link.m_ReaderRunning = true;
    BenchHost host;
    host.handover = &link.m_Handover;
    LoggerStream stream(link, host);
    logger_stream_testing::StreamReplyHost parserHost(stream);
    LoggerReplyParser parser(link.m_LinkState, link.m_ReceiveRing, parserHost);
    for (size_t c = 0; c < kChannels; ++c) link.m_LinkState.m_ChannelEnabled[c] = true;
    link.m_LinkState.m_ActiveChannelCount = kChannels;
    link.m_LinkState.m_SamplesPerFrame = kSamplesPerFrame;

    const std::vector<uint8_t> bytes = ChannelDataStream(20);
    for (auto _ : state) {
        for (size_t at = 0; at < bytes.size(); at += kDeviceRead) {
            parser.Feed({bytes.data() + at, std::min(kDeviceRead, bytes.size() - at)});
        }
    }
    const double samples = static_cast<double>(stream.SampleCounter());
    state.SetItemsProcessed(static_cast<int64_t>(samples));
    state.counters["ratio_to_32000_sps"] =
        benchmark::Counter(samples / kFastestLoggerRate, benchmark::Counter::kIsRate);
    link.m_ReaderRunning = false;
}
BENCHMARK(BM_LoggerStreamDecodeAndConvert);

}  // namespace
