// The reader thread streaming from the simulated box into the block halves while a slow view stand-in draws them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "acquisition/buffer_cycle.h"
#include "acquisition/logger_block_processing.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/file_state.h"
#include "state/program_state.h"
#include "conversion_settings_changer.h"
#include "support/simulated_logger.h"
#include "test_logger_stream_host.h"

namespace {

using namespace logger_stream_testing;
using namespace std::chrono_literals;
using testing_support::SimulatedLogger;

constexpr int kSamplesPerBlock = 50;   // per channel
constexpr int kSamplesPerFrame = 250;  // per channel: five blocks per frame
constexpr int kFrames = 6;
constexpr int kBlocks = kFrames * kSamplesPerFrame / kSamplesPerBlock;

// Channels 1 and 2 in turn; every sample of block b of channel c carries 100 b + c.
Bytes FramePayload() {
    std::vector<std::pair<int, int>> samples;
    for (int i = 0; i < kSamplesPerFrame; ++i) {
        for (int channel = 1; channel <= 2; ++channel)
            samples.emplace_back(channel, 100 * (i / kSamplesPerBlock) + channel);
    }
    return testing_support::AnalogSamples(samples);
}

std::unique_ptr<CFTDIUSBIF> ConnectedTransport(SimulatedLogger& box, bool ftdi) {
    std::unique_ptr<CFTDIUSBIF> transport;
    if (ftdi) {
        transport =
            std::make_unique<CFTDIUSBIF>(kLoggerUsbDescription, MainProgramUsbOptions(1), nullptr,
                                         std::make_unique<testing_support::SimulatedFtdiDriver>(box, "KELVARY02"));
    } else {
        transport =
            std::make_unique<CFTDIUSBIF>(kLoggerUsbDescription, MainProgramUsbOptions(5),
                                         std::make_unique<testing_support::SimulatedUsbPipeDriver>(box), nullptr);
    }
    transport->LoadDriver(ftdi);
    EXPECT_EQ(transport->Connect(ftdi), 0);
    return transport;
}

enum class Path { Microchip, Ftdi, Hid };

// A running stream: the box, the link with its transport, and the reader thread.
struct LiveStream {
    SimulatedLogger box;
    StreamRig rig;

    // prepare sees the rig before the reader starts.
    LiveStream(int variant, Path path, const std::function<void(StreamRig&)>& prepare = {})
        : rig(path == Path::Hid ? std::make_unique<testing_support::SimulatedHidDriver>(box) : nullptr) {
        box.streamPayload = FramePayload();
        box.framesPerStart = kFrames;
        if (path == Path::Hid) {
            EXPECT_TRUE(rig.link.m_HidLink.Open());
            rig.link.m_HidPath = true;
        } else {
            rig.link.m_pTransport = ConnectedTransport(box, path == Path::Ftdi);
        }
        rig.host.record = false;
        rig.switches.loggerVariant = variant;
        rig.Logging(2, kSamplesPerBlock);
        rig.EnableChannels({1, 2});
        rig.link.m_LinkState.m_SamplesPerFrame = kSamplesPerFrame;
        if (prepare) prepare(rig);
        rig.link.StartReader([this] { rig.stream.RunLoggerReceiveLoop(rig.parser); });
        box.ReceiveFromHost(BuildStartStopFrame(kCommandStart).bytes);
    }
    ~LiveStream() { rig.link.StopReader(); }
};

// The view stand-in's loop: waits for each block the reader posts (30 s at most), lets `draw` read the half
// the reader completed, then reports that half drawn. Returns the blocks handled.
int DrawEachBlock(LiveStream& live, const std::function<void(int block, int half)>& draw) {
    int handled = 0;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (handled < kBlocks && std::chrono::steady_clock::now() < deadline) {
        if (live.rig.host.posts.load() <= handled) {
            std::this_thread::sleep_for(1ms);
            continue;
        }
        const int half = handled % 2;
        draw(handled, half);
        live.rig.handover.drawnHalf.store(half + 1, std::memory_order_release);
        ++handled;
    }
    return handled;
}

TEST(LoggerStreamThreads, EveryBlockReachesASlowViewWholeAndInOrder) {
    struct Case {
        const char* name;
        int variant;
        Path path;
    };
    for (const Case& c : {Case{"Microchip transport, data mode 0", 5, Path::Microchip},
                          Case{"FTDI transport", 1, Path::Ftdi}, Case{"HID link, 64-byte reports", 5, Path::Hid}}) {
        SCOPED_TRACE(c.name);
        LiveStream live(c.variant, c.path);
        RecordingStreamHost& host = live.rig.host;

        // The view stand-in draws the half of each block it hears of, slowly.
        int wrongHalves = 0;
        int damagedBlocks = 0;
        const int handled = DrawEachBlock(live, [&](int block, int half) {
            if (1 - live.rig.handover.loggerHalf.load(std::memory_order_acquire) != half) ++wrongHalves;
            for (int channel = 1; channel <= 2; ++channel) {
                const int16_t expected = static_cast<int16_t>(100 * (block % 5) + channel);
                const std::vector<int16_t> codes = live.rig.Half(half, channel, kSamplesPerBlock);
                for (int16_t code : codes) {
                    if (code != expected) {
                        ++damagedBlocks;
                        break;
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10 * (block % 4)));
        });
        EXPECT_EQ(handled, kBlocks);
        EXPECT_EQ(host.posts.load(), kBlocks);
        EXPECT_EQ(wrongHalves, 0);
        EXPECT_EQ(damagedBlocks, 0);
        EXPECT_GT(host.handoverSleeps.load(), 0);  // the reader did wait for the view
        EXPECT_EQ(live.rig.stream.DroppedSamples(), 0);
    }
}

// Whether a code is what one of the changer's tables makes of the reading.
bool ConvertedByOneOfTheTables(const ConversionSettingsChanger& changer, const SensorConversionContext& context,
                               int16_t code, int raw, int sensor, int channel) {
    for (int k = 0; k < ConversionSettingsChanger::kRanges; ++k) {
        if (code == static_cast<int16_t>(ConvertSensorValue(changer.Tables(k), raw, sensor, channel, context)))
            return true;
    }
    return false;
}

// The user-interface thread changes the sensors' range and the scales while the reader converts: the
// reader sees only what was published, whole (the ThreadSanitizer build checks that nothing else is
// shared).
TEST(LoggerStreamThreads, TheReaderConvertsWithTheTablesPublishedWhileTheSettingsChange) {
    std::optional<ConversionSettingsChanger> changing;  // stopped before the stream goes
    LiveStream live(5, Path::Microchip, [&changing](StreamRig& rig) {
        changing.emplace(rig.handover.conversion);
        rig.host.convertWithTables = true;
        rig.switches.channelSensor[0] = ConversionSettingsChanger::kSensor1;
        rig.switches.channelSensor[1] = ConversionSettingsChanger::kSensor2;
    });
    ConversionSettingsChanger& changer = *changing;
    changer.Start();

    int foreignCodes = 0;
    const int handled = DrawEachBlock(live, [&](int block, int half) {
        const SensorConversionContext context = LoggerConversionContext(live.rig.link, false);
        for (int channel = 1; channel <= 2; ++channel) {
            const int raw = 100 * (block % 5) + channel;
            const int sensor = channel == 1 ? ConversionSettingsChanger::kSensor1 : ConversionSettingsChanger::kSensor2;
            for (int16_t code : live.rig.Half(half, channel, kSamplesPerBlock)) {
                if (!ConvertedByOneOfTheTables(changer, context, code, raw, sensor, channel)) ++foreignCodes;
            }
        }
        changer.WaitForTwoChanges();
    });
    changer.Stop();
    EXPECT_EQ(handled, kBlocks);
    EXPECT_EQ(foreignCodes, 0);
    EXPECT_GT(changer.Publications(), 2);
    EXPECT_EQ(live.rig.stream.DroppedSamples(), 0);
}

// The view's side of a logger block as the buffer cycle runs it: the block step reads the half the reader
// completed (the other one than the hand-over's loggerHalf); the cycle then reports it drawn.
class HalfReadingCycleHost : public BufferCycleHost {
public:
    explicit HalfReadingCycleHost(StreamRig& rig) : m_Rig(rig) {}

    int blocks = 0;
    int damagedBlocks = 0;

    void ProcessLoggerBlock() override {
        const auto half = CompletedLoggerHalf(m_Rig.link, m_Rig.handover.loggerHalf.load(std::memory_order_acquire));
        for (int channel = 1; channel <= 2; ++channel) {
            const auto bytes = half[static_cast<size_t>(channel - 1)];
            const int16_t expected = static_cast<int16_t>(100 * (blocks % 5) + channel);
            for (size_t i = 0; i + 1 < 2 * kSamplesPerBlock && i + 1 < bytes.size(); i += 2) {
                if (static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8) != expected) {
                    ++damagedBlocks;
                    break;
                }
            }
        }
        ++blocks;
        // A slow paint now and then, so the reader has to wait for the half.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * (blocks % 3)));
    }
    std::string PrepareCaptureHeader(WaveBuffer&) override { return {}; }
    std::string QueueCaptureHeader(WaveBuffer&) override { return {}; }
    void StopCaptureAfterError() override {}
    void UpdateChannelScales() override {}
    void ProcessSoundcardBlock() override {}
    void OnScopeOnOff() override {}
    void RunEmfCalibration() override {}
    void RemoveHumAndZeroChannel1() override {}
    std::string RunGainTuningSteps() override { return {}; }
    int GetDisplaySampleCount() override { return 1000; }
    void PaintScope() override {}
    void DrawStatusText(const std::string&) override {}
    void BlitBackBuffer() override {}
    bool GeneratorRunning() override { return false; }
    void ResetAndCloseOutput() override {}
    void FreePlaybackMemory() override {}
    void RefillGeneratorBuffer(int) override {}
    void RefillGeneratorBufferFaded(int) override {}
    void OnQlinkerKslMini() override {}

private:
    StreamRig& m_Rig;
};

TEST(LoggerStreamThreads, TheBufferCycleHandsEachHalfBackThroughTheLinksHandover) {
    auto state = std::make_unique<ProgramState>(
        ProgramState{.acquisition = {.inputType = InputType::UsbLogger}, .files = {.refreshHigh = 1}});
    state->acquisition.usbInput = 1;
    LiveStream live(5, Path::Microchip);
    HalfReadingCycleHost host(live.rig);
    DocumentData document;
    BufferCycleCounters counters;
    BufferCycle cycle(*state, document, host, live.rig.handover, counters);

    // The user-interface thread: one cycle per block the reader posts.
    int handled = 0;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (handled < kBlocks && std::chrono::steady_clock::now() < deadline) {
        if (live.rig.host.posts.load() <= handled) {
            std::this_thread::sleep_for(1ms);
            continue;
        }
        cycle.HandleMessage(kMessageBlockReady, nullptr);
        ++handled;
    }
    EXPECT_EQ(host.blocks, kBlocks);
    EXPECT_EQ(host.damagedBlocks, 0);
    EXPECT_EQ(live.rig.host.posts.load(), kBlocks);
    EXPECT_GT(live.rig.host.handoverSleeps.load(), 0);  // the reader did wait for the cycle
    EXPECT_EQ(live.rig.stream.DroppedSamples(), 0);
    live.rig.link.StopReader();
}

TEST(LoggerStreamThreads, TheReaderLeavesAHandoverWaitWhenTheViewGoesAway) {
    LiveStream live(5, Path::Microchip);
    // The view never draws: the reader hands over the first block and then waits for the view.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (live.rig.host.handoverSleeps.load() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_GE(live.rig.host.handoverSleeps.load(), 2);
    live.rig.link.StopReader();
    EXPECT_TRUE(live.rig.link.m_ReaderFinished.load());
    EXPECT_EQ(live.rig.host.posts.load(), 1);
}

// With no box on the pipes (a soundcard user's program), the reader naps briefly through its host rather
// than waiting out a read's time-out, so that stopping it at exit is prompt.
TEST(LoggerStreamThreads, WithoutOpenPipesTheReaderNapsBrieflyInsteadOfWaitingOutAReadTimeOut) {
    SimulatedLogger box;
    StreamRig rig;
    rig.host.record = false;
    rig.switches.loggerVariant = 5;
    rig.link.m_pTransport =
        std::make_unique<CFTDIUSBIF>(kLoggerUsbDescription, MainProgramUsbOptions(5),
                                     std::make_unique<testing_support::SimulatedUsbPipeDriver>(box), nullptr);
    ASSERT_FALSE(rig.link.m_pTransport->PipesOpen());
    std::atomic<int> naps{0};
    std::atomic<int> otherSleeps{0};
    rig.host.onSleep = [&](int ms) {
        ++(ms == 10 ? naps : otherSleeps);
        std::this_thread::sleep_for(1ms);
    };
    rig.link.StartReader([&] { rig.stream.RunLoggerReceiveLoop(rig.parser); });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (naps.load() + otherSleeps.load() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    rig.link.StopReader();
    EXPECT_GE(naps.load(), 3);
    EXPECT_EQ(otherSleeps.load(), 0);
}

}  // namespace
