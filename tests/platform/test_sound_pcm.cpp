// Tests of the ALSA wave input and output, end to end through ALSA's file plugin.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound_pcm.h"
#include "support/file_pcm.h"
#include "platform/user_folders.h"
#include "support/temp_folder.h"

namespace {

using testing_support::FilePcm;
using testing_support::ReadBytes;

using platform::SoundDevice;
using platform::WaveHeader;

// Collects the headers a device hands back, for the test thread to wait on.
class Returns {
public:
    // The lambda captures this object, so it has to outlive the device that calls it. The recorded
    // bytes are copied out at once because a buffer that is queued again gets refilled in the same
    // memory: a later look through the header would show the newer data.
    platform::WaveCallback Callback() {
        return [this](WaveHeader& header) {
            std::vector<uint8_t> bytes(header.data, header.data + header.bytesRecorded.load());
            std::lock_guard lock(m_mutex);
            m_headers.push_back(&header);
            m_bytes.push_back(std::move(bytes));
            m_changed.notify_all();
        };
    }
    // The count is cumulative, from the first header handed back. The predicate is checked before
    // sleeping, so returns that came before the call are not missed, and a device that goes silent
    // gives false after five seconds instead of hanging the test.
    bool WaitFor(size_t count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_headers.size() >= count; });
    }
    size_t Count() {
        std::lock_guard lock(m_mutex);
        return m_headers.size();
    }
    // Hands out a copy, so a test can index the list while the callback may still append to the
    // original.
    std::vector<WaveHeader*> Headers() {
        std::lock_guard lock(m_mutex);
        return m_headers;
    }
    std::vector<std::vector<uint8_t>> Bytes() {
        std::lock_guard lock(m_mutex);
        return m_bytes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<WaveHeader*> m_headers;
    // Entry i holds the contents of m_headers[i] at the moment of that return. The callback
    // appends to both under one lock, which keeps the two lists in step.
    std::vector<std::vector<uint8_t>> m_bytes;
};

// The header points into the vector's storage, so bytes must keep its size after construction, and
// a Buffer must stay alive and in place while a device has it queued.
struct Buffer {
    std::vector<uint8_t> bytes;
    WaveHeader header;
    explicit Buffer(size_t size) : bytes(size) {
        header.data = bytes.data();
        header.bufferLength = static_cast<uint32_t>(size);
    }
};

// Prepares each buffer and queues it on the capture device, in order.
testing::AssertionResult QueueBuffers(platform::WaveInput& input, std::initializer_list<Buffer*> buffers) {
    // Stops at the first refusal and passes on its text. Buffers queued before that one stay on
    // the device.
    for (Buffer* buffer : buffers) {
        platform::WaveResult result = input.PrepareHeader(buffer->header);
        if (result.Ok()) result = input.AddBuffer(buffer->header);
        if (!result.Ok()) return testing::AssertionFailure() << result.text;
    }
    return testing::AssertionSuccess();
}

TEST(SoundPcm, CaptureDeliversTheFileInOrderAcrossRequeuedBuffers) {
    testing_support::TempFolder folder;
    const auto raw = folder.Path() / "tone.raw";
    platform::RunAndCapture(
        {"sox", "-D",  "-n",         "-r",    "8000", "-c",   "2",   "-b",   "16",  "-e", "signed-integer",
         "-t",  "raw", raw.string(), "synth", "0.5",  "sine", "441", "sine", "1000"});
    const std::string expected = ReadBytes(raw);
    // Half a second at 8000 frames per second and 4 bytes per frame (two channels of 16 bits) is
    // 4000 * 4 = 16000 bytes. Any other size skips the test.
    if (expected.size() != 16000) GTEST_SKIP() << "sox is not installed";

    platform::WaveInput input;
    std::mutex requeueMutex;
    int requeues = 2;
    Returns returns;
    auto collect = returns.Callback();
    auto callback = [&](WaveHeader& header) {
        // The bytes are collected before the buffer is queued again, since AddBuffer gives its
        // memory back to the device for refilling.
        collect(header);
        std::lock_guard lock(requeueMutex);
        // The first two returns queue their buffer again and later ones do not. Two buffers queued
        // at the start plus two requeues make the four returns awaited below.
        if (requeues-- > 0) input.AddBuffer(header);
    };
    ASSERT_TRUE(input.Open(FilePcm(raw, "/dev/null"), platform::StereoPcm16(8000), callback).Ok());
    // 1600 bytes are 400 frames, or 50 ms of sound, so four fills cover the first 6400 of the
    // file's 16000 bytes and the input does not run out.
    Buffer first(1600), second(1600);
    ASSERT_TRUE(QueueBuffers(input, {&first, &second}));
    ASSERT_TRUE(input.Start().Ok());
    ASSERT_TRUE(returns.WaitFor(4));
    ASSERT_TRUE(input.Reset().Ok());
    ASSERT_TRUE(input.Close().Ok());

    // Buffers alternate and each continues where the previous one ended.
    std::vector<WaveHeader*> headers = returns.Headers();
    std::vector<std::vector<uint8_t>> bytes = returns.Bytes();
    ASSERT_GE(headers.size(), 4u);
    EXPECT_EQ(headers[0], &first.header);
    EXPECT_EQ(headers[1], &second.header);
    EXPECT_EQ(headers[2], &first.header);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(bytes[i].size(), 1600u) << i;
        // Fill i has to match the file from byte i * 1600: the last one checked, i = 3, covers
        // bytes 4800 to 6399. A gap or a repeat between buffers would shift everything after it.
        EXPECT_EQ(0, std::memcmp(bytes[i].data(), expected.data() + i * 1600, 1600)) << "buffer " << i;
    }
    EXPECT_TRUE(first.header.flags.load() & platform::WHDR_DONE);
}

TEST(SoundPcm, PlaybackWritesEveryQueuedBufferInOrder) {
    testing_support::TempFolder folder;
    const auto out = folder.Path() / "played.raw";
    Returns returns;
    platform::WaveOutput output;
    ASSERT_TRUE(output.Open(FilePcm({}, out), platform::StereoPcm16(8000), returns.Callback()).Ok());
    // Two unequal sizes, 500 and 250 frames, so the test does not rest on all buffers having one
    // length.
    Buffer first(2000), second(1000);
    for (size_t i = 0; i < first.bytes.size(); ++i) first.bytes[i] = static_cast<uint8_t>(i);
    // The first buffer counts up from 0 and this one counts down from 255, so swapped, lost or
    // repeated buffers change the file that is compared at the end.
    for (size_t i = 0; i < second.bytes.size(); ++i) second.bytes[i] = static_cast<uint8_t>(255 - i % 256);
    for (Buffer* buffer : {&first, &second}) {
        ASSERT_TRUE(output.PrepareHeader(buffer->header).Ok());
        ASSERT_TRUE(output.Write(buffer->header).Ok());
    }
    ASSERT_TRUE(returns.WaitFor(2));
    // The device is closed before its file is read, so the comparison sees the finished output.
    ASSERT_TRUE(output.Close().Ok());

    std::vector<WaveHeader*> headers = returns.Headers();
    EXPECT_EQ(headers[0], &first.header);
    EXPECT_EQ(headers[1], &second.header);
    std::string written = ReadBytes(out);
    std::string expected(first.bytes.begin(), first.bytes.end());
    expected.append(second.bytes.begin(), second.bytes.end());
    EXPECT_EQ(written, expected);
}

TEST(SoundPcm, UnknownDeviceIsAnErrorWithAlsasText) {
    // Input and output open their devices separately, so both are tried. Each object lives only
    // inside its branch, while the result is kept outside for the shared checks.
    for (bool capture : {true, false}) {
        platform::WaveResult result;
        SoundDevice device{"no_such_pcm_here", ""};
        if (capture) {
            platform::WaveInput input;
            result = input.Open(device, platform::StereoPcm16(44100));
            EXPECT_FALSE(input.IsOpen());
        } else {
            platform::WaveOutput output;
            result = output.Open(device, platform::StereoPcm16(44100));
            EXPECT_FALSE(output.IsOpen());
        }
        // ALSA reports failures as negative numbers. The text has to carry both the device name
        // and ALSA's wording for that number, so that a user can tell which device failed and why.
        EXPECT_LT(result.code, 0);
        EXPECT_NE(result.text.find("no_such_pcm_here"), std::string::npos) << result.text;
        EXPECT_NE(result.text.find(platform::WaveErrorText(result.code)), std::string::npos) << result.text;
    }
}

TEST(SoundPcm, MalformedLocalConfigurationIsAnError) {
    platform::WaveOutput output;
    // The local configuration opens a brace and never closes it, so it cannot be parsed. The test
    // asks for a failure with some text and ties itself to no particular code.
    platform::WaveResult result =
        output.Open(SoundDevice{"test", "pcm.test { type file "}, platform::StereoPcm16(8000));
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.text.empty());
}

TEST(SoundPcm, UnsupportedFormatIsRefusedBeforeTheDevice) {
    platform::WaveOutput output;
    platform::WaveResult result = output.Open(FilePcm({}, "/dev/null"), platform::WaveFormat{2, 44100, 24});
    // The exact code tells a refusal of the 24-bit format apart from an ALSA failure on the
    // device. The output stays closed after it.
    EXPECT_EQ(result.code, platform::kWaveBadFormat);
    EXPECT_FALSE(output.IsOpen());
}

// A capture device on /dev/zero, not started, with two 400-byte buffers queued in order.
struct QueuedCapture {
    // Members are destroyed in reverse order, so input goes first, while the buffers it may hold
    // and the Returns its callback fills still exist. The tests also unpack the members by
    // position, so a change of order has to be made there too.
    Returns returns;
    Buffer first{400}, second{400};
    platform::WaveInput input;  // closed before the buffers go

    testing::AssertionResult Open() {
        const platform::WaveResult opened =
            input.Open(FilePcm("/dev/zero", "/dev/null"), platform::StereoPcm16(8000), returns.Callback());
        if (!opened.Ok()) return testing::AssertionFailure() << opened.text;
        return QueueBuffers(input, {&first, &second});
    }
};

TEST(SoundPcm, ResetReturnsEveryQueuedBufferThroughTheCallback) {
    QueuedCapture capture;
    ASSERT_TRUE(capture.Open());
    auto& [returns, first, second, input] = capture;
    ASSERT_TRUE(input.Reset().Ok());  // never started: nothing was filled
    // The count is read straight after Reset, without waiting: both callbacks must have run by the
    // time Reset returns.
    ASSERT_EQ(returns.Count(), 2u);
    for (Buffer* buffer : {&first, &second}) {
        uint32_t flags = buffer->header.flags.load();
        EXPECT_TRUE(flags & platform::WHDR_DONE);
        EXPECT_FALSE(flags & platform::WHDR_INQUEUE);
        EXPECT_EQ(buffer->header.bytesRecorded.load(), 0u);
    }
    // Returned buffers can be queued again and the device closed with them queued.
    ASSERT_TRUE(input.AddBuffer(first.header).Ok());
    ASSERT_TRUE(input.Close().Ok());
    // Close hands the buffer back through its flags alone: the count stays at the two returns made
    // by Reset, yet the header is marked done and no longer queued.
    EXPECT_EQ(returns.Count(), 2u);
    EXPECT_TRUE(first.header.flags.load() & platform::WHDR_DONE);
    EXPECT_FALSE(first.header.flags.load() & platform::WHDR_INQUEUE);
}

TEST(SoundPcm, StopReturnsOnlyTheBufferBeingFilled) {
    QueuedCapture capture;
    ASSERT_TRUE(capture.Open());
    auto& [returns, first, second, input] = capture;
    // The device was never started, so the buffer being filled is simply the one at the head of
    // the queue. The second stays queued until Reset brings the total to two.
    ASSERT_TRUE(input.Stop().Ok());
    ASSERT_EQ(returns.Count(), 1u);
    EXPECT_EQ(returns.Headers()[0], &first.header);
    EXPECT_TRUE(second.header.flags.load() & platform::WHDR_INQUEUE);
    ASSERT_TRUE(input.Reset().Ok());
    EXPECT_EQ(returns.Count(), 2u);
}

TEST(SoundPcm, HeaderRulesAreErrorsNotCrashes) {
    platform::WaveOutput output;
    Buffer buffer(400);
    // On a device that was never opened, every call answers with the same code, Close included.
    EXPECT_EQ(output.PrepareHeader(buffer.header).code, platform::kWaveNotOpen);
    EXPECT_EQ(output.Write(buffer.header).code, platform::kWaveNotOpen);
    EXPECT_EQ(output.Reset().code, platform::kWaveNotOpen);
    EXPECT_EQ(output.Close().code, platform::kWaveNotOpen);

    platform::WaveInput input;
    // Opened without a callback and never started, so a queued buffer stays queued for as long as
    // the checks below need it.
    ASSERT_TRUE(input.Open(FilePcm("/dev/zero", "/dev/null"), platform::StereoPcm16(8000)).Ok());
    EXPECT_EQ(input.AddBuffer(buffer.header).code, platform::kWaveUnprepared);
    WaveHeader empty;
    // A header that was given no data and no length cannot be prepared.
    EXPECT_EQ(input.PrepareHeader(empty).code, platform::kWaveBadParameter);
    ASSERT_TRUE(input.PrepareHeader(buffer.header).Ok());
    ASSERT_TRUE(input.AddBuffer(buffer.header).Ok());
    // While a header is queued it can be neither queued a second time nor unprepared. Reset takes
    // it off the queue, after which unpreparing works and queuing is refused again until the
    // header is prepared anew.
    EXPECT_EQ(input.AddBuffer(buffer.header).code, platform::kWaveStillQueued);
    EXPECT_EQ(input.UnprepareHeader(buffer.header).code, platform::kWaveStillQueued);
    ASSERT_TRUE(input.Reset().Ok());
    EXPECT_TRUE(input.UnprepareHeader(buffer.header).Ok());
    EXPECT_EQ(input.AddBuffer(buffer.header).code, platform::kWaveUnprepared);
}

TEST(SoundPcm, ClosingFromTheCallbackIsRefusedInsteadOfDeadlocking) {
    testing_support::TempFolder folder;
    platform::WaveOutput output;
    std::mutex mutex;
    std::condition_variable done;
    bool called = false;
    platform::WaveResult closeResult;
    auto callback = [&](WaveHeader&) {
        // Close is tried from inside the callback and before the mutex is taken, so the lock
        // covers only the handover of the result to the test thread.
        platform::WaveResult result = output.Close();
        std::lock_guard lock(mutex);
        closeResult = result;
        called = true;
        done.notify_all();
    };
    ASSERT_TRUE(output.Open(FilePcm({}, folder.Path() / "out.raw"), platform::StereoPcm16(8000), callback).Ok());
    Buffer buffer(400);
    ASSERT_TRUE(output.PrepareHeader(buffer.header).Ok());
    ASSERT_TRUE(output.Write(buffer.header).Ok());
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(5), [&] { return called; }));
    }
    // The refusal leaves the device open and usable, so the same call from the test thread then
    // succeeds. Only one buffer was written, so no second callback changes closeResult here.
    EXPECT_EQ(closeResult.code, platform::kWaveBadParameter);
    EXPECT_TRUE(output.IsOpen());
    EXPECT_TRUE(output.Close().Ok());
}

}  // namespace
