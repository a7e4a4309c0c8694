// End-to-end tests of the soundcard: tones captured through ALSA's file plugin and the view's buffer cycle into the document, and the generator played into a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <numbers>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/alarm_files.h"
#include "acquisition/alarm_monitor.h"
#include "acquisition/buffer_cycle.h"
#include "acquisition/emf_demodulator.h"
#include "acquisition/hum_filter.h"
#include "acquisition/signal_generator.h"
#include "acquisition/sound_playback.h"
#include "acquisition/soundcard_blocks.h"
#include "acquisition/zero_offsets.h"
#include "platform/sound_pcm.h"
#include "platform/wav_player.h"
#include "state/alarm_state.h"
#include "platform/user_folders.h"
#include "state/acquisition_setup.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_service_state.h"
#include "state/logger_handover.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/sound_input_state.h"
#include "support/file_pcm.h"
#include "support/message_box_recorder.h"
#include "support/temp_folder.h"
#include "state/program_state.h"

namespace {

using testing_support::FilePcm;
using testing_support::ReadBytes;

using platform::SoundDevice;
using platform::WaveHeader;

constexpr int kRate = 44100;
constexpr int kBlockFrames = 8820;     // 0.2 s
constexpr int kHistoryFrames = kRate;  // one second of channel history: five blocks
constexpr double kFullScale = 32767.0;

struct Tone {
    double hz = 0;
    double volume = 0;  // share of full scale
    double offset = 0;  // constant added, share of full scale
};

// A raw 16-bit stereo file of two tones at 44100 samples per second, made by sox without dither; the
// interleaved samples, empty when sox is missing.
std::vector<int16_t> MakeToneFile(const std::filesystem::path& path, double seconds, Tone left, Tone right) {
    auto number = [](double value) { return std::to_string(value); };
    std::vector<std::string> command = {"sox",
                                        "-D",
                                        "-n",
                                        "-r",
                                        std::to_string(kRate),
                                        "-c",
                                        "2",
                                        "-b",
                                        "16",
                                        "-e",
                                        "signed-integer",
                                        "-t",
                                        "raw",
                                        path.string(),
                                        "synth",
                                        number(seconds),
                                        "sine",
                                        number(left.hz),
                                        "sine",
                                        number(right.hz),
                                        "remix",
                                        "1v" + number(left.volume),
                                        "2v" + number(right.volume)};
    if (left.offset != 0 || right.offset != 0) {
        // sox shifts both channels alike: the right tone of such files is not looked at.
        command.insert(command.end(), {"dcshift", number(left.offset)});
    }
    platform::RunAndCapture(command);
    const std::string bytes = ReadBytes(path);
    const size_t expectedBytes = static_cast<size_t>(seconds * kRate) * 4;
    if (bytes.size() != expectedBytes) return {};
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), bytes.size());
    return samples;
}

// One side (0 left, 1 right) of interleaved frames [from, from + count).
std::vector<int16_t> Side(const std::vector<int16_t>& stereo, size_t side, size_t from, size_t count) {
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = stereo[2 * (from + i) + side];
    return samples;
}

// What a stretch of a tone shows: peak magnitude, mean, period in samples from its upward zero
// crossings, and the largest step between neighbouring samples.
struct ToneShape {
    int peak = 0;
    double mean = 0;
    double period = 0;
    int crossings = 0;
    int largestStep = 0;
};

ToneShape Measure(std::span<const int16_t> samples) {
    ToneShape shape;
    if (samples.empty()) return shape;
    int first = -1, last = -1;
    for (size_t i = 0; i < samples.size(); ++i) {
        shape.peak = std::max(shape.peak, std::abs(static_cast<int>(samples[i])));
        if (i == 0) continue;
        shape.largestStep = std::max(shape.largestStep, std::abs(samples[i] - samples[i - 1]));
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (first < 0) first = static_cast<int>(i);
            last = static_cast<int>(i);
            ++shape.crossings;
        }
    }
    shape.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    if (shape.crossings > 1) shape.period = static_cast<double>(last - first) / (shape.crossings - 1);
    return shape;
}

// The buffers a device hands back, waiting for the test thread, which stands in for the user-interface
// thread. A real card takes a block's time to fill a buffer, so the block before has long been handled
// when the next one arrives; the file plugin delivers at once, so a handback from the device thread
// waits until the view has handled every buffer before it, as the card's pace would have it.
class HandedBack {
public:
    explicit HandedBack(std::array<WaveHeader, 2>& headers) : m_Headers(headers) {}

    platform::WaveCallback Callback() {
        return [this](WaveHeader& header) {
            const int buffer = &header == &m_Headers[0] ? 0 : &header == &m_Headers[1] ? 1 : -1;
            std::unique_lock lock(m_Mutex);
            const int position = m_Delivered++;
            m_Pending.push_back({buffer, header.bytesRecorded.load(std::memory_order_acquire)});
            m_Changed.notify_all();
            if (std::this_thread::get_id() == m_UiThread) return;
            m_Changed.wait(lock, [&] { return m_Halting || m_Handled >= position; });
        };
    }

    // Starts a new device run: counts from zero and paces again.
    void Begin() {
        std::lock_guard lock(m_Mutex);
        m_Pending.clear();
        m_Delivered = 0;
        m_Handled = 0;
        m_Halting = false;
    }
    // Frees a waiting device thread before the device is stopped or closed.
    void Halt() {
        std::lock_guard lock(m_Mutex);
        m_Halting = true;
        m_Changed.notify_all();
    }

    // The next buffer and its byte count; false when none comes within the wait.
    bool Next(int& buffer, uint32_t& bytes, std::chrono::milliseconds wait) {
        std::unique_lock lock(m_Mutex);
        if (!m_Changed.wait_for(lock, wait, [&] { return !m_Pending.empty(); })) return false;
        buffer = m_Pending.front().first;
        bytes = m_Pending.front().second;
        m_Pending.pop_front();
        return true;
    }
    void Handled() {
        std::lock_guard lock(m_Mutex);
        ++m_Handled;
        m_Changed.notify_all();
    }

private:
    std::array<WaveHeader, 2>& m_Headers;
    const std::thread::id m_UiThread = std::this_thread::get_id();
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::pair<int, uint32_t>> m_Pending;
    int m_Delivered = 0;
    int m_Handled = 0;
    bool m_Halting = false;
};

struct AlarmCall {
    double high;
    double low;
};

// The view's share of the soundcard cycle: the wave devices over the document's buffers, and each
// cycle step doing what the view does for a soundcard input.
class SoundcardView : public BufferCycleHost, public SoundcardBlockHost, public EmfHost {
public:
    SoundcardView(ProgramState& state, DocumentData& doc)
        : m_State(state), m_Doc(doc), m_Cycle(state, doc, *this, m_Handover, m_Counters) {}
    ~SoundcardView() override {
        StopCaptureDevice();
        StopOutputDevice();
    }

    // The Scope switch turned on: the capture opens over the document's two buffers and starts.
    bool StartScope(const SoundDevice& device) {
        m_Doc.m_CaptureRunning = 1;
        m_Captured.Begin();
        std::array<platform::WaveSlot, 2> slots{};
        for (size_t i = 0; i < slots.size(); ++i)
            slots[i] = {&m_InputHeaders[i], std::span<uint8_t>(m_Doc.m_WaveInBuffers[i].data)};
        if (::StartSoundCapture(m_Input, device, platform::StereoPcm16(kRate), slots, m_Captured.Callback()))
            return true;
        m_Doc.m_CaptureRunning = 0;
        return false;
    }

    // Hands filled buffers to the cycle until `blocks` were processed or the capture stopped; then stops
    // the device and hands on what it still returns, as the posted messages reach the view.
    void RunCapture(int blocks) {
        const int target = blockSteps + blocks;
        int buffer = -1;
        uint32_t bytes = 0;
        while (blockSteps < target && m_Doc.m_CaptureRunning &&
               m_Captured.Next(buffer, bytes, std::chrono::seconds(5))) {
            Deliver(buffer, bytes);
        }
        m_Doc.m_CaptureRunning = 0;
        StopCaptureDevice();
        while (m_Captured.Next(buffer, bytes, std::chrono::milliseconds(0))) Deliver(buffer, bytes);
    }

    // The generator switched on: synthesised into the document's two output buffers and queued.
    bool StartGenerator(const SoundDevice& device) {
        generatorRunning = true;
        m_Played.Begin();
        for (size_t i = 0; i < m_OutputSlots.size(); ++i)
            m_OutputSlots[i] = {&m_OutputHeaders[i], std::span<uint8_t>(m_Doc.m_WaveOutBuffers[i].data)};
        return ::StartGenerator(generator, kRate, m_Output, device, platform::StereoPcm16(kRate), m_OutputSlots,
                                m_Played.Callback());
    }

    // Hands played buffers to the cycle until `buffers` came back, then stops and closes the output.
    void RunGenerator(int buffers) {
        int buffer = -1;
        uint32_t bytes = 0;
        for (int returned = 0; returned < buffers && m_Played.Next(buffer, bytes, std::chrono::seconds(5));
             ++returned) {
            if (buffer >= 0)
                m_Cycle.HandleMessage(kMessageOutputDone, &m_Doc.m_WaveOutBuffers[static_cast<size_t>(buffer)]);
            m_Played.Handled();
        }
        generatorRunning = false;
        StopOutputDevice();
    }

    // Wave input.
    std::string PrepareCaptureHeader(WaveBuffer& buffer) override {
        WaveHeader& header = InputHeader(buffer);
        if (header.flags.load() & platform::WHDR_PREPARED) return {};
        return ResultText(m_Input.PrepareHeader(header));
    }
    std::string QueueCaptureHeader(WaveBuffer& buffer) override {
        return ResultText(m_Input.AddBuffer(InputHeader(buffer)));
    }
    void StopCaptureAfterError() override {
        m_Doc.m_CaptureRunning = 0;
        StopCaptureDevice();
    }

    // The block steps.
    void UpdateChannelScales() override { ::UpdateChannelScales(m_State); }
    void ProcessSoundcardBlock() override {
        ++blockSteps;
        ::ProcessSoundcardBlock(m_State, m_Doc, m_State.acquisition.inputType, CurrentBlock(), *this);
    }
    void ProcessLoggerBlock() override { ADD_FAILURE() << "a soundcard input ran the logger block step"; }
    void OnScopeOnOff() override {
        ++scopeSwitches;
        m_Doc.m_CaptureRunning = 0;
        StopCaptureDevice();
    }
    void RunEmfCalibration() override { ::RunEmfCalibration(m_State, emf, zero, m_Doc, CurrentBlock(), kRate, *this); }
    void RemoveHumAndZeroChannel1() override {
        ApplyHumRemovalAndZeroing(m_State, m_Doc, humState, zero, static_cast<int>(CurrentBlock().size() / 2), kRate);
    }
    std::string RunGainTuningSteps() override { return {}; }
    int GetDisplaySampleCount() override { return kHistoryFrames; }
    void PaintScope() override {}
    void DrawStatusText(const std::string&) override {}
    void BlitBackBuffer() override {}

    // Wave output.
    bool GeneratorRunning() override { return generatorRunning; }
    void ResetAndCloseOutput() override { StopOutputDevice(); }
    void FreePlaybackMemory() override {}
    void RefillGeneratorBuffer(int buffer) override {
        ::RefillGeneratorBuffer(generator, kRate, m_Output, m_OutputSlots[static_cast<size_t>(buffer)]);
    }
    void RefillGeneratorBufferFaded(int buffer) override {
        ::RefillGeneratorBufferFaded(generator, kRate, m_Output, m_OutputSlots[static_cast<size_t>(buffer)]);
    }
    void OnQlinkerKslMini() override {}

    // The sensor inputs' alarm check and the demodulator's requests.
    void CheckAlarms(double high, double low) override {
        alarms.push_back({high, low});
        if (alarmHost) ::CheckAlarms(m_State, alarmMonitor, high, low, *alarmHost);
    }
    bool CaptureRunning() override { return m_Doc.m_CaptureRunning != 0; }
    void SaveAutoGainParameters() override {}
    void DrawPlotText(const std::string&, double, double) override {}
    void DrawCaptionText(const std::string&, double, double) override {}

    int blockSteps = 0;
    int scopeSwitches = 0;
    bool generatorRunning = false;
    std::vector<AlarmCall> alarms;
    AlarmHost* alarmHost = nullptr;  // the program's alarm check runs too when set
    AlarmMonitor alarmMonitor;
    EmfDemodulator emf;
    HumFilterState humState;
    ZeroOffsets zero;
    GeneratorSettings generator;

private:
    static std::string ResultText(const platform::WaveResult& result) {
        return result.Ok() ? std::string() : result.text;
    }

    WaveHeader& InputHeader(WaveBuffer& buffer) { return m_InputHeaders[&buffer == &m_Doc.m_WaveInBuffers[0] ? 0 : 1]; }

    std::vector<int16_t> CurrentBlock() const {
        return m_State.bufferCycle.captureHeader ? CaptureBlockSamples(*m_State.bufferCycle.captureHeader)
                                                 : std::vector<int16_t>();
    }

    void Deliver(int buffer, uint32_t bytes) {
        if (buffer >= 0) {
            WaveBuffer& filled = m_Doc.m_WaveInBuffers[static_cast<size_t>(buffer)];
            filled.bytesRecorded = static_cast<int>(std::min<size_t>(bytes, filled.data.size()));
            filled.flags = 1;
            m_Cycle.HandleMessage(kMessageInputData, &filled);
        }
        m_Captured.Handled();
    }

    void StopCaptureDevice() {
        if (!m_Input.IsOpen()) return;
        m_Captured.Halt();
        m_Input.Stop();
        m_Input.Reset();
        m_Input.Close();
    }
    void StopOutputDevice() {
        if (!m_Output.IsOpen()) return;
        m_Played.Halt();
        m_Output.Reset();
        m_Output.Close();
    }

    ProgramState& m_State;
    DocumentData& m_Doc;
    LoggerHandover m_Handover;
    BufferCycleCounters m_Counters;
    BufferCycle m_Cycle;
    platform::WaveInput m_Input;
    platform::WaveOutput m_Output;
    std::array<WaveHeader, 2> m_InputHeaders;
    std::array<WaveHeader, 2> m_OutputHeaders;
    std::array<platform::WaveSlot, 2> m_OutputSlots{};
    HandedBack m_Captured{m_InputHeaders};
    HandedBack m_Played{m_OutputHeaders};
};

class SoundcardEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        m_state = ProgramState{.document = {.blockSamples = kBlockFrames}, .files = {.refreshHigh = 1}};
        // Sensor code 0 spans -1 .. 1: a sensor input's channel 1 reads code / 32767, as the line input does.
        m_state.sensors.sensorMin[0] = -1.0;
        m_state.sensors.sensorMax[0] = 1.0;
        doc.m_SoundRate = kRate;
        ASSERT_TRUE(doc.ResetForNewDocument());
        ASSERT_EQ(doc.m_WaveInBuffers[0].data.size(), static_cast<size_t>(kBlockFrames) * 4);
        for (size_t channel : {0, 1}) ASSERT_TRUE(AllocateSampleBuffer(doc.m_ChannelData[channel], 2 * kHistoryFrames));
    }
    void TearDown() override { EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text; }

    // The tone file for a test, or empty (the test is skipped) without sox.
    std::vector<int16_t> ToneFile(double seconds, Tone left, Tone right) {
        return MakeToneFile(folder.Path() / "tone.raw", seconds, left, right);
    }
    SoundDevice CaptureDevice() const { return FilePcm(folder.Path() / "tone.raw", "/dev/null"); }

    std::vector<int16_t> Newest(size_t channel, size_t count) const {
        const auto& data = doc.m_ChannelData[channel];
        return std::vector<int16_t>(data.end() - static_cast<long>(count), data.end());
    }

    testing_support::TempFolder folder;
    testing_support::MessageBoxRecorder boxes;
    ProgramState m_state{};
    DocumentData doc;
    SoundcardView view{m_state, doc};
};

}  // namespace

TEST_F(SoundcardEndToEndTest, StreamingCaptureStoresTheFileAndReadsTheOneKilohertzTone) {
    const std::vector<int16_t> file = ToneFile(1.5, {1000, 0.5}, {441, 0.25});
    if (file.empty()) GTEST_SKIP() << "sox is not installed";
    const std::vector<int16_t> left = Side(file, 0, 0, kHistoryFrames);
    const std::vector<int16_t> right = Side(file, 1, 0, kHistoryFrames);

    struct Case {
        int input;
        bool rightIsStored;
    };
    for (const Case& c : {Case{0, false}, Case{4, false}, Case{10, true}, Case{11, true}}) {
        SCOPED_TRACE("input " + std::to_string(c.input));
        m_state.acquisition.inputType = ToInputType(c.input);
        m_state.acquisition.sampleCount = 0;
        view.blockSteps = 0;
        view.alarms.clear();
        std::fill(doc.m_ChannelData[1].begin(), doc.m_ChannelData[1].end(), int16_t{123});
        ASSERT_TRUE(view.StartScope(CaptureDevice()));
        view.RunCapture(5);
        ASSERT_EQ(view.blockSteps, 5);

        // Five blocks in order fill the one-second history exactly: no block lost, doubled or torn.
        EXPECT_EQ(doc.m_ChannelData[0], left);
        if (c.rightIsStored) {
            EXPECT_EQ(doc.m_ChannelData[1], right);
        } else {
            EXPECT_EQ(doc.m_ChannelData[1], std::vector<int16_t>(kHistoryFrames, 123));
        }
        EXPECT_EQ(m_state.acquisition.sampleCount, kHistoryFrames);

        const ToneShape tone = Measure(doc.m_ChannelData[0]);
        EXPECT_NEAR(tone.peak, 16384, 2);
        EXPECT_NEAR(tone.period, kRate / 1000.0, 0.01);
        EXPECT_NEAR(tone.crossings, 1000, 1);

        const size_t lastBlock = kHistoryFrames - kBlockFrames;
        if (c.rightIsStored) {
            // Six readings of each channel across the last block, one every 1/30 s.
            for (size_t k = 0; k < 6; ++k) {
                const size_t frame = lastBlock + k * 1470;
                EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelSubReadings[0][k], left[frame] / kFullScale) << k;
                EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelSubReadings[1][k], right[frame] / kFullScale) << k;
            }
            EXPECT_TRUE(view.alarms.empty());
        } else {
            EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelReading[0], left.back() / kFullScale);
            ASSERT_EQ(view.alarms.size(), 5u);
            for (const AlarmCall& alarm : view.alarms) {
                EXPECT_NEAR(alarm.high, 16384 / kFullScale, 1e-4);
                EXPECT_NEAR(alarm.low, 0.0, 1e-3);
            }
        }
    }
}

TEST_F(SoundcardEndToEndTest, AToneAboveTheThresholdSoundsTheAlarmThroughTheFileDevice) {
    const std::vector<int16_t> file = ToneFile(1.5, {1000, 0.5}, {441, 0.25});
    if (file.empty()) GTEST_SKIP() << "sox is not installed";
    // The program folder holds the alarm's sound and its list.
    const std::filesystem::path program = folder.Path() / "program";
    std::filesystem::create_directories(program);
    platform::RunAndCapture({"sox", "-D", "-n", "-r", "8000", "-c", "1", "-b", "16", (program / "bell.wav").string(),
                             "synth", "0.2", "sine", "880"});
    platform::RunAndCapture({"sox", "-D", (program / "bell.wav").string(), "-t", "raw", "-e", "signed-integer", "-b",
                             "16", (folder.Path() / "bell.raw").string()});
    const std::string bell = ReadBytes(folder.Path() / "bell.raw");
    ASSERT_EQ(bell.size(), 3200u);
    folder.Write("program/alarm1.sqs", "bell");
    const std::filesystem::path before = std::filesystem::current_path();

    // Channel 1 reads -1000 .. 1000: the half-scale tone peaks at 500, above the upper threshold.
    m_state.acquisition.inputType = InputType::SoundSensor;
    m_state.sensors.sensorMin[0] = -1000.0;
    m_state.sensors.sensorMax[0] = 1000.0;
    m_state.alarms.alarmHighEnabled = 1;
    m_state.alarms.alarmHighThreshold = 400;
    m_state.texts.alarmHighSounds = LoadAlarmSoundList(program / "alarm1.sqs");
    const std::filesystem::path played = folder.Path() / "played.raw";
    platform::WavPlayer player(FilePcm({}, played));
    FileAlarmHost host(player, [&] { std::filesystem::current_path(program); });
    view.alarmHost = &host;
    ASSERT_TRUE(view.StartScope(CaptureDevice()));
    view.RunCapture(3);
    std::filesystem::current_path(before);
    ASSERT_EQ(view.blockSteps, 3);

    EXPECT_TRUE(std::filesystem::exists(program / "high.alm"));
    EXPECT_FALSE(std::filesystem::exists(program / "low.alm"));
    // Without the painter the fired alarm stays on: one sound and one log line per block.
    const std::string log = ReadBytes(program / "alarm_high.log");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
    EXPECT_NE(log.find(" - Alarm activated at 500 Lux (Threshold = 400)\n"), std::string::npos) << log;
    ASSERT_TRUE(player.WaitUntilPlayed(5000));
    player.Stop();  // the file device writes out what it holds when it closes
    EXPECT_TRUE(ReadBytes(played) == bell) << "the device got the WAV's samples";
}

TEST_F(SoundcardEndToEndTest, HumRemovalRunsOnAcrossBlocksAndKeepsTheTone) {
    // A 1 kHz tone riding on a tenth of full scale: "Normal" removes the offset and passes the tone.
    const std::vector<int16_t> file = ToneFile(1.5, {1000, 0.5, 0.1}, {441, 0.25});
    if (file.empty()) GTEST_SKIP() << "sox is not installed";
    ASSERT_NEAR(Measure(Side(file, 0, 0, kBlockFrames)).mean, 3277, 5);
    m_state.acquisition.inputType = InputType::SoundSensor;
    m_state.files.humFilterLevel = 2;
    ASSERT_TRUE(view.StartScope(CaptureDevice()));
    view.RunCapture(5);
    ASSERT_EQ(view.blockSteps, 5);

    // After the first block's settling the trace is the centred tone, with no step at the four block
    // joins that a filter starting afresh on each block would leave.
    const ToneShape tone = Measure(Newest(0, 4 * kBlockFrames));
    EXPECT_NEAR(tone.mean, 0.0, 50.0);
    EXPECT_NEAR(tone.peak, 16384, 16384 * 0.02);
    EXPECT_NEAR(tone.period, kRate / 1000.0, 0.01);
    EXPECT_LT(tone.largestStep, 2500);  // a 1 kHz sine of 16384 moves at most 2334 per sample
    EXPECT_EQ(m_state.files.humFilterLevel, 2);
}

TEST_F(SoundcardEndToEndTest, ManualSamplingTakesOnePeakToPeakReadingPerStart) {
    const std::vector<int16_t> file = ToneFile(1.0, {1000, 0.25}, {441, 0.125});
    if (file.empty()) GTEST_SKIP() << "sox is not installed";
    m_state.acquisition.inputType = InputType::LineInput;
    m_state.document.manualSampling = 1;
    m_state.document.manualPointCount = 0;
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ASSERT_TRUE(view.StartScope(CaptureDevice()));
        view.RunCapture(5);
        // The first block stops the scope; the buffers that come back behind it are not processed.
        EXPECT_EQ(view.blockSteps, start);
        EXPECT_EQ(view.scopeSwitches, start);
        EXPECT_EQ(m_state.document.manualPointCount, start);
        EXPECT_EQ(m_state.acquisition.sampleCount, start);
        const size_t index = static_cast<size_t>(start - 1);
        EXPECT_NEAR(doc.m_ChannelData[0][index], 16384, 4);
        EXPECT_NEAR(doc.m_ChannelData[1][index], 8192, 4);
        EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelReading[0], doc.m_ChannelData[0][index] / kFullScale);
        EXPECT_DOUBLE_EQ(m_state.bufferCycle.channelReading[1], doc.m_ChannelData[1][index] / kFullScale);
        EXPECT_EQ(m_state.bufferCycle.channelReading[2], 0.0);
    }
    EXPECT_EQ(doc.m_ChannelData[0][3], 0);
    EXPECT_EQ(doc.m_ChannelData[1][3], 0);
}

TEST_F(SoundcardEndToEndTest, EmfInputOnAToneAtTheCentreReadsZero) {
    const std::vector<int16_t> file = ToneFile(1.0, {kEmfLowCentre, 0.25}, {441, 0.25});
    if (file.empty()) GTEST_SKIP() << "sox is not installed";
    m_state.acquisition.inputType = InputType::InducedEmfSensor;
    m_state.files.humFilterLevel = 2;
    m_state.painters.emfSensorPresent = 0;
    ResetEmfDemodulator(view.emf);
    ASSERT_TRUE(view.StartScope(CaptureDevice()));
    view.RunCapture(3);
    ASSERT_EQ(view.blockSteps, 3);

    EXPECT_EQ(m_state.painters.emfSensorPresent, 1);
    EXPECT_NEAR(view.emf.frequency, kEmfLowCentre, 3.0);
    EXPECT_NEAR(view.emf.value, 0.0, 1e-3);
    // Channel 1 holds the demodulated value, not the tone.
    const std::vector<int16_t> newest = Newest(0, kBlockFrames);
    for (size_t i = 0; i < newest.size(); i += 7) ASSERT_NEAR(newest[i], 0, 40) << "sample " << i;
    EXPECT_EQ(m_state.files.humFilterLevel, 0);  // the E.M.F. input runs without hum removal
}

TEST_F(SoundcardEndToEndTest, GeneratorPlaysContinuousSinesOfItsFrequencyAndAmplitude) {
    const auto played = folder.Path() / "played.raw";
    ResetGeneratorSettings(view.generator);
    SetGeneratorSoundRate(view.generator, kRate);
    // Channel 1: 1 kHz at half amplitude; channel 2: 333 Hz at full amplitude, whose half-second buffers
    // end half-way through a period, so a phase lost at a buffer join would show.
    view.generator.selectedChannel = 0;
    SetGeneratorFrequency(view.generator, 1000);
    SetGeneratorAmplitudePercent(view.generator, 50);
    view.generator.selectedChannel = 1;
    SetGeneratorFrequency(view.generator, 333);
    SetGeneratorAmplitudePercent(view.generator, 100);

    const size_t bufferFrames = doc.m_WaveOutBuffers[0].data.size() / 4;
    ASSERT_EQ(bufferFrames, static_cast<size_t>(kRate / 2));
    ASSERT_TRUE(view.StartGenerator(FilePcm({}, played)));
    view.RunGenerator(4);  // the two first fills and two refills through the cycle

    const std::string bytes = ReadBytes(played);
    const size_t frames = 4 * bufferFrames;
    ASSERT_GE(bytes.size(), frames * 4);
    std::vector<int16_t> stereo(2 * frames);
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * sizeof(int16_t));

    struct Expected {
        size_t side;
        double hz;
        int peak;
    };
    for (const Expected& e : {Expected{0, 1000, 16383}, Expected{1, 333, 32767}}) {
        SCOPED_TRACE("channel " + std::to_string(e.side + 1));
        const ToneShape tone = Measure(Side(stereo, e.side, 0, frames));
        EXPECT_NEAR(tone.peak, e.peak, 2);
        EXPECT_NEAR(tone.period, kRate / e.hz, 0.01);
        EXPECT_NEAR(tone.crossings, 2 * e.hz, 1);
        EXPECT_NEAR(tone.mean, 0.0, 20.0);
        // The largest step of a sampled sine, plus rounding.
        const double maximumStep = 2 * e.peak * std::sin(std::numbers::pi * e.hz / kRate);
        EXPECT_LE(tone.largestStep, maximumStep + 2);
    }
}
