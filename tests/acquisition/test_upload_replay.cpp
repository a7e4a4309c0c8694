// An upload end to end on the reader, recording and replay threads: the simulated box behind the USB pipe,
// a user-interface thread stand-in that runs the view's steps and draws the blocks, and Stop.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "acquisition/upload_replay.h"
#include "conversion_settings_changer.h"
#include "support/simulated_logger.h"
#include "support/temp_folder.h"
#include "test_logger_stream_host.h"

namespace {

using namespace logger_stream_testing;
using namespace std::chrono_literals;
using testing_support::SimulatedLogger;

// A thread that runs tasks one at a time, as the user-interface thread runs sent messages; Run waits
// for the task, or gives up once the stand-in is closing.
class UiThreadStandIn {
public:
    UiThreadStandIn() : m_Thread([this] { Loop(); }) {}
    ~UiThreadStandIn() {
        {
            std::lock_guard lock(m_Mutex);
            m_Closing = true;
        }
        m_Changed.notify_all();
        m_Thread.join();
    }
    bool Run(std::function<void()> task) {
        auto done = std::make_shared<bool>(false);
        std::unique_lock lock(m_Mutex);
        if (m_Closing) return false;
        m_Tasks.push_back([task = std::move(task), done] {
            task();
            *done = true;
        });
        m_Changed.notify_all();
        m_Changed.wait(lock, [&] { return *done || m_Closing; });
        return *done;
    }

private:
    void Loop() {
        std::unique_lock lock(m_Mutex);
        while (true) {
            m_Changed.wait(lock, [&] { return m_Closing || !m_Tasks.empty(); });
            if (m_Tasks.empty()) return;
            auto task = std::move(m_Tasks.front());
            m_Tasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
            m_Changed.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Tasks;
    bool m_Closing = false;
    std::thread m_Thread;
};

// The view stand-in: its steps run on the user-interface stand-in; it keeps what each block showed.
class ReplayViewStandIn : public UploadReplayHost {
public:
    ReplayViewStandIn(UiThreadStandIn& ui, LoggerLink& link) : m_Ui(ui), m_Link(link) {}

    void EnableImportControls() override {
        Ui([this] { calls.push_back("EnableImportControls"); });
    }
    void AfterRecording() override {
        Ui([this] { calls.push_back("AfterRecording"); });
    }
    void ShowMessage(const std::string& text) override {
        Ui([this, text] { messages.push_back(text); });
    }
    void EndImport() override {
        Ui([this] {
            calls.push_back("EndImport");
            m_Link.m_Handover.switches.uploadRuns = false;
        });
    }
    std::optional<int> PrepareReplayView(int rate) override {
        std::optional<int> block;
        Ui([&] {
            calls.push_back("PrepareReplayView " + std::to_string(rate));
            block = blockSamples;
        });
        return block;
    }
    void FinishReplayView() override {
        Ui([this] {
            calls.push_back("FinishReplayView");
            m_Link.m_Handover.switches.uploadRuns = false;
        });
    }
    // By identity, so a test sees the readings; or, when asked, with the published tables as the view does.
    int16_t ConvertUploadedValue(const SensorConversionTables& tables, const SensorConversionContext& context,
                                 int loggerCode, int raw, int channel) override {
        if (convertWithTables) return UploadReplayHost::ConvertUploadedValue(tables, context, loggerCode, raw, channel);
        return static_cast<int16_t>(raw);
    }
    bool HandOverBlock() override {
        return m_Ui.Run([this] {
            // The view draws the half the replay is not filling.
            const int drawn = 1 - m_Link.m_Handover.loggerHalf.load();
            std::array<std::vector<int16_t>, 2> block;
            for (int channel = 1; channel <= 2; ++channel) {
                const std::span<int16_t> half = m_Link.BlockHalf(drawn, channel);
                block[static_cast<size_t>(channel - 1)].assign(half.begin(), half.begin() + blockSamples);
            }
            blocks.push_back(block);
            if (onBlock) onBlock(static_cast<int>(blocks.size()));
        });
    }
    // An injected clock: the pauses are recorded, not slept.
    void Pause(int milliseconds, const std::function<bool()>&) override { pauses.push_back(milliseconds); }
    void Sleep(int) override {}

    // Read by the test only after the threads have finished.
    std::vector<std::string> calls;
    std::vector<std::string> messages;
    std::vector<std::array<std::vector<int16_t>, 2>> blocks;
    std::vector<int> pauses;
    std::function<void(int)> onBlock;
    int blockSamples = 20;
    bool convertWithTables = false;

private:
    void Ui(std::function<void()> task) { m_Ui.Run(std::move(task)); }
    UiThreadStandIn& m_Ui;
    LoggerLink& m_Link;
};

// The parser's end-of-upload reply goes to the replay, as the view wires it.
class UploadReplyHost : public StreamReplyHost {
public:
    UploadReplyHost(LoggerStream& stream, UploadReplay& replay) : StreamReplyHost(stream), m_Replay(replay) {}
    void FinishUpload() override { m_Replay.FinishUpload(); }

private:
    UploadReplay& m_Replay;
};

constexpr int kSamplesPerFrame = 100;  // per channel

// Channels 1 and 2 in turn as the box recorded them: little-endian words, channel in bits 12-13, the
// reading counting up with the sample.
std::vector<uint8_t> RecordedFile(int samples) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < samples; ++i) {
        for (int channel = 1; channel <= 2; ++channel) {
            const uint16_t word = static_cast<uint16_t>(channel << 12 | (100 * channel + i));
            bytes.push_back(static_cast<uint8_t>(word & 0xFF));
            bytes.push_back(static_cast<uint8_t>(word >> 8));
        }
    }
    return bytes;
}

// The box behind the pipe, the reader thread, the recording into a temporary folder and the replay.
struct UploadRig {
    SimulatedLogger box;
    StreamRig rig;
    testing_support::TempFolder folder;
    UiThreadStandIn ui;
    ReplayViewStandIn view{ui, rig.link};
    UploadReplay replay{rig.link, view, 5, rig.handover.loggerHalf, rig.switches.uploadRuns};
    UploadReplyHost replyHost{rig.stream, replay};
    LoggerReplyParser parser{rig.link.m_LinkState, rig.link.m_ReceiveRing, replyHost};

    explicit UploadRig(const std::vector<uint8_t>& upload) {
        box.uploadPayload = upload;
        rig.link.m_pTransport =
            std::make_unique<CFTDIUSBIF>(kLoggerUsbDescription, MainProgramUsbOptions(5),
                                         std::make_unique<testing_support::SimulatedUsbPipeDriver>(box), nullptr);
        rig.link.m_pTransport->LoadDriver(false);
        EXPECT_EQ(rig.link.m_pTransport->Connect(false), 0);
        // What the last information reply said: channels 1 and 2 at 1000 samples per second.
        LoggerLinkState& state = rig.link.m_LinkState;
        rig.EnableChannels({1, 2});
        state.m_ChannelSetup.codes[0] = 0x0105;
        state.m_ChannelSetup.codes[1] = 0x0203;
        state.m_SamplesPerFrame = kSamplesPerFrame;
        state.m_RecordedRateCode = 4;
        // The upload step of the timer: the import flag, the file, the ring and the recording thread.
        rig.switches.uploadRuns = true;
        rig.link.m_ChannelBuffers.m_RingCapacity = 65536;
        EXPECT_EQ(rig.stream.AllocateLoggerBuffers(), 1);
        EXPECT_TRUE(rig.link.m_Recording.OpenUploadFile(folder.Path()));
        EXPECT_TRUE(rig.link.m_Recording.Start());
        rig.link.StartReader([this] { rig.stream.RunLoggerReceiveLoop(parser); });
    }
    ~UploadRig() {
        replay.Abandon();
        rig.link.StopReader();
        replay.Join();
        rig.link.m_Recording.StopAndCloseUploadFile();
    }
    void SendUploadCommand() { box.ReceiveFromHost(BuildUploadDataFrame().bytes); }
    bool WaitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
        return done();
    }
    bool WaitForReplayEnd() {
        return WaitUntil([this] { return !rig.switches.uploadRuns.load() && !replay.ReplayRunning(); });
    }
    std::vector<uint8_t> UploadFileBytes() {
        std::ifstream in(rig.link.m_Recording.UploadPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST(UploadReplay, TheUploadIsSavedAsSentAndReplayedBlockByBlock) {
    const std::vector<uint8_t> upload = RecordedFile(kSamplesPerFrame);
    UploadRig rig(upload);
    rig.SendUploadCommand();
    ASSERT_TRUE(rig.WaitForReplayEnd());

    EXPECT_EQ(rig.UploadFileBytes(), upload);
    const ReplayOutcome outcome = rig.replay.LastOutcome();
    EXPECT_EQ(outcome.wordsReplayed, 2 * kSamplesPerFrame);
    EXPECT_FALSE(outcome.Incomplete());
    EXPECT_EQ(rig.view.calls, (std::vector<std::string>{"EnableImportControls", "AfterRecording",
                                                        "PrepareReplayView 1000", "FinishReplayView"}));
    // Two channels of 20 samples a block: a block every 40 words, 200 ms apart.
    ASSERT_EQ(rig.view.blocks.size(), 5u);
    EXPECT_EQ(rig.view.pauses, std::vector<int>(5, 200));
    for (size_t b = 0; b < rig.view.blocks.size(); ++b) {
        for (int channel = 1; channel <= 2; ++channel) {
            const std::vector<int16_t>& codes = rig.view.blocks[b][static_cast<size_t>(channel - 1)];
            EXPECT_EQ(codes.front(), 100 * channel + 20 * static_cast<int>(b)) << b;
            EXPECT_EQ(codes.back(), 100 * channel + 20 * static_cast<int>(b) + 19) << b;
        }
    }
    EXPECT_TRUE(rig.view.messages.empty());
}

// The user-interface thread changes the sensors' range and the scales while the replay converts: the
// replay sees only what was published, whole (the ThreadSanitizer build checks that nothing else is shared).
TEST(UploadReplay, TheReplayConvertsWithTheTablesPublishedWhileTheSettingsChange) {
    UploadRig rig(RecordedFile(kSamplesPerFrame));
    ConversionSettingsChanger changer(rig.rig.handover.conversion);
    rig.view.convertWithTables = true;
    rig.view.onBlock = [&changer](int) { changer.WaitForTwoChanges(); };
    changer.Start();
    rig.SendUploadCommand();
    ASSERT_TRUE(rig.WaitForReplayEnd());
    changer.Stop();

    ASSERT_EQ(rig.view.blocks.size(), 5u);
    const SensorConversionContext context = LoggerConversionContext(rig.rig.link, true);
    const int loggerCodes[] = {0x0105, 0x0203};
    int foreignCodes = 0;
    for (size_t b = 0; b < rig.view.blocks.size(); ++b) {
        for (int channel = 1; channel <= 2; ++channel) {
            const std::vector<int16_t>& codes = rig.view.blocks[b][static_cast<size_t>(channel - 1)];
            for (size_t i = 0; i < codes.size(); ++i) {
                const int raw = 100 * channel + 20 * static_cast<int>(b) + static_cast<int>(i);
                bool known = false;
                for (int k = 0; k < ConversionSettingsChanger::kRanges; ++k) {
                    known = known || codes[i] == ConvertUploadedValue(changer.Tables(k), loggerCodes[channel - 1], raw,
                                                                      channel, context);
                }
                if (!known) ++foreignCodes;
            }
        }
    }
    EXPECT_EQ(foreignCodes, 0);
    EXPECT_GT(changer.Publications(), 2);
    // The sensors came from the slot table: a code of sensor 0 (range 0 to 0) would be the bottom code.
    EXPECT_NE(rig.view.blocks[0][0].front(), -32767);
}

TEST(UploadReplay, StopEndsTheReplayAtTheNextWord) {
    UploadRig rig(RecordedFile(kSamplesPerFrame));
    rig.view.onBlock = [&rig](int blocks) {
        if (blocks == 2) rig.rig.switches.uploadRuns = false;  // "Stop", pressed while the view draws
    };
    rig.SendUploadCommand();
    ASSERT_TRUE(rig.WaitForReplayEnd());
    const ReplayOutcome outcome = rig.replay.LastOutcome();
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.wordsReplayed, 80);
    EXPECT_EQ(rig.view.blocks.size(), 2u);
    EXPECT_EQ(rig.view.calls.back(), "FinishReplayView");  // "Osc" comes back
}

TEST(UploadReplay, AnUploadShorterThanAnnouncedReplaysWhatArrivedAndSaysSo) {
    // The logger announced 100 samples per channel, then ended the upload without sending any.
    UploadRig rig({});
    rig.SendUploadCommand();
    ASSERT_TRUE(rig.WaitForReplayEnd());
    const ReplayOutcome outcome = rig.replay.LastOutcome();
    EXPECT_TRUE(outcome.Incomplete());
    EXPECT_EQ(outcome.wordsReplayed, 0);
    EXPECT_TRUE(rig.view.blocks.empty());
    ASSERT_EQ(rig.view.messages.size(), 1u);
    EXPECT_EQ(rig.view.messages[0], IncompleteUploadText(0, 200));
    EXPECT_EQ(rig.view.calls.back(), "FinishReplayView");
}

TEST(UploadReplay, AnOverrunUploadIsNotReplayed) {
    UploadRig rig(RecordedFile(kSamplesPerFrame));
    rig.rig.link.m_ChannelBuffers.ring.overrun = true;  // as the reader marks a full ring
    rig.SendUploadCommand();
    ASSERT_TRUE(rig.WaitForReplayEnd());
    EXPECT_TRUE(rig.view.blocks.empty());
    ASSERT_EQ(rig.view.messages.size(), 1u);
    EXPECT_NE(rig.view.messages[0].find("could not be saved completely"), std::string::npos);
    EXPECT_EQ(rig.view.calls.back(), "EndImport");
}

TEST(UploadReplay, ShutDownDuringTheReplayEndsItsWaits) {
    UploadRig rig(RecordedFile(kSamplesPerFrame));
    std::atomic<bool> handed{false};
    rig.view.onBlock = [&](int) {
        handed = true;
        std::this_thread::sleep_for(50ms);  // a slow view: the replay is still running when the program closes
    };
    rig.SendUploadCommand();
    ASSERT_TRUE(rig.WaitUntil([&] { return handed.load(); }));
    rig.replay.Abandon();
    rig.rig.link.StopReader();
    rig.replay.Join();
    EXPECT_FALSE(rig.replay.ReplayRunning());
    EXPECT_LT(rig.replay.LastOutcome().blocksHandedOver, 5);
}

}  // namespace
