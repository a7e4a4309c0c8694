// The end of a remote-log upload and the replay thread that hands the uploaded file to the view.
#include "acquisition/upload_replay.h"

#include <algorithm>
#include <chrono>

#include "acquisition/logger_frames.h"

namespace {

// Ends an upload and replays the saved file block by block to the view. FinishUpload stops the
// recording, closes the file, checks it and starts a thread on ReplayUploadedData, which reads the
// words back and passes them to ReplayUploadedWords. That function works through the private
// callbacks of UploadReplay, which forward to the link and the host. Atomics carry the rate, file
// length and stop flags between threads, and a mutex guards the outcome. Shut-down calls Abandon
// before Join so that the waits end early.
constexpr int kPauseStepMs = 10;
constexpr int kRecordingSettleMs = 200;
// The replay reads at most this many words of a file, whatever the logger announced (64 MiB).
constexpr int64_t kMaxReplayWords = int64_t{32} << 20;

}  // namespace

int16_t ConvertUploadedValue(const SensorConversionTables& tables, int loggerCode, int raw, int channel,
                             const SensorConversionContext& context) {
    const int sensor = SensorIdByLoggerCode(loggerCode, tables.sensorCodeBySlot);
    const int code = ::ConvertSensorValue(tables, raw, sensor, channel, context);
    // 0x8000 is 32768 as an int, so the clamp alone would turn it into 32767, the top of the range
    // instead of the bottom. Other codes are limited: 40000 gives 32767.
    if (code == 0x8000 || code <= -32768) return -32767;
    return static_cast<int16_t>(std::clamp(code, -32767, 32767));
}

std::string UploadNotSavedText(const std::string& path, bool overrun) {
    // When an overrun and a write failure happen together, the overrun text is the one shown.
    if (overrun)
        return "The upload could not be saved completely: the logger sent its data faster than it could be "
               "written to " +
               path + ".\nPlease import the file again.";
    return "The upload could not be written to " + path +
           ".\nPlease make sure there is room on the disk and import the file again.";
}

std::string IncompleteUploadText(int64_t arrived, int64_t announced) {
    return "The upload is incomplete: " + std::to_string(arrived) + " of the " + std::to_string(announced) +
           " samples the logger announced arrived.\nThe replay shows the samples that arrived.";
}

// Sleeps in 10 ms steps and asks keepWaiting before each, so a stop is noticed after about one
// step. An empty function waits the full time. The steady clock keeps changes of the system time
// from altering the wait.
void UploadReplayHost::Pause(int milliseconds, const std::function<bool()>& keepWaiting) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (keepWaiting && !keepWaiting()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPauseStepMs));
    }
}

int16_t UploadReplayHost::ConvertUploadedValue(const SensorConversionTables& tables,
                                               const SensorConversionContext& context, int loggerCode, int raw,
                                               int channel) {
    // The leading :: is needed because the member of the same name hides the free function.
    return ::ConvertUploadedValue(tables, loggerCode, raw, channel, context);
}

void UploadReplayHost::Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Link, host and both flags are held by reference, so they must outlive this object and its
// thread.
UploadReplay::UploadReplay(LoggerLink& link, UploadReplayHost& host, int loggerVariant, std::atomic<int>& loggerHalf,
                           const std::atomic<bool>& importFlag)
    : m_Link(link), m_Host(host), m_Conversion(link.m_Handover.conversion), m_Variant(loggerVariant),
      m_LoggerHalf(loggerHalf), m_ImportFlag(importFlag) {}

UploadReplay::~UploadReplay() {
    // Abandoning first lets the replay give up its waits; joining alone could last as long as the
    // rest of the replay.
    Abandon();
    Join();
}

void UploadReplay::Abandon() { m_Abandoned.store(true, std::memory_order_release); }

void UploadReplay::Join() {
    // Does nothing when no thread was started or it was already joined. The replay thread must not
    // call this on itself.
    if (m_Thread.joinable()) m_Thread.join();
}

ReplayOutcome UploadReplay::LastOutcome() const {
    // Returns a copy taken under the lock, as the replay thread may be storing a new outcome.
    std::lock_guard lock(m_OutcomeMutex);
    return m_Outcome;
}

void UploadReplay::FinishUpload() {
    LoggerLinkState& state = m_Link.m_LinkState;
    m_Host.EnableImportControls();
    state.m_StreamEnded = true;
    m_Host.Sleep(kRecordingSettleMs);
    // The recording thread ends within one of its 10 ms steps; its last write follows.
    LoggerRecording& recording = m_Link.m_Recording;
    recording.Stop();
    // The overrun flag is read before AfterRecording, where the host frees the logger buffers.
    const bool overrun = m_Link.m_ChannelBuffers.ring.overrun.load(std::memory_order_acquire);
    m_Host.AfterRecording();
    recording.CloseUploadFile();
    m_Host.Sleep(10);
    const std::string path = recording.UploadPath().string();
    // A file with missing data is not replayed: the user gets the message, and EndImport takes the
    // place of the replay's own ending.
    if (overrun || recording.m_WriteFailed.load(std::memory_order_acquire)) {
        m_Host.ShowMessage(UploadNotSavedText(path, overrun));
        m_Host.EndImport();
        return;
    }
    m_RecordedRate.store(GetLoggerSampleRate(m_Variant, state.m_RecordedRateCode.load()), std::memory_order_release);
    std::error_code ec;
    // Measured after the file is closed. On an error the length becomes 0 and the replay still
    // starts, but with no words to read and no second error message.
    const auto length = std::filesystem::file_size(recording.UploadPath(), ec);
    if (ec) {
        m_Host.ShowMessage(kErrorOpeningUploadText);
        m_UploadLength.store(0, std::memory_order_release);
    } else {
        m_UploadLength.store(static_cast<int64_t>(length), std::memory_order_release);
    }
    // Shut-down may have begun during the steps above, so this is checked before a thread is
    // started.
    if (m_Abandoned.load(std::memory_order_acquire)) return;
    // The previous replay has ended: an import cannot start while one runs.
    Join();
    // Set before the thread exists, so ReplayRunning is already true when FinishUpload returns.
    m_Running.store(true, std::memory_order_release);
    m_Thread = std::thread([this] { ReplayUploadedData(); });
}

void UploadReplay::ReplayUploadedData() {
    m_Running.store(true, std::memory_order_release);
    const LoggerLinkState& state = m_Link.m_LinkState;
    ReplayLayout layout;
    // Copies the channel set-up once, so the whole pass uses one layout even if the link state
    // changes later.
    for (size_t c = 0; c < layout.present.size(); ++c) {
        layout.present[c] = state.m_ChannelEnabled[c].load(std::memory_order_acquire);
        layout.loggerCodes[c] = state.m_ChannelSetup.codes[c].load(std::memory_order_acquire);
    }
    layout.channelsInRecording = state.m_ActiveChannelCount.load(std::memory_order_acquire);
    layout.samplesPerFrame = state.m_SamplesPerFrame.load(std::memory_order_acquire);
    const int rate = m_RecordedRate.load(std::memory_order_acquire);

    ReplayOutcome outcome;
    // Empty either when the replay was already stopped, in which case the view is not prepared, or
    // when the host returns nothing.
    const std::optional<int> blockSamples = KeepReplaying() ? m_Host.PrepareReplayView(rate) : std::nullopt;
    if (blockSamples) {
        // Keeps the host's answer between 1 and kLoggerBlockSamples.
        layout.blockSamples = std::clamp(*blockSamples, 1, static_cast<int>(kLoggerBlockSamples));
        layout.everyWord = rate == 1;
        layout.pauseMs = rate == 1 ? 1000 : 200;
        // Negative counts become 0. With 1000 samples per frame and 3 channels, 3000 words are
        // announced.
        const int64_t announced =
            std::max<int64_t>(0, layout.samplesPerFrame) * std::max(0, layout.channelsInRecording);
        // Two bytes make a word, so an odd last byte is not counted: 2001 bytes give 1000 words.
        const int64_t available = m_UploadLength.load(std::memory_order_acquire) / 2;
        std::vector<uint16_t> words;
        if (available > 0 &&
            !ReadUploadedWords(m_Link.m_Recording.UploadPath(), std::min(announced, kMaxReplayWords), words))
            m_Host.ShowMessage(kErrorOpeningUploadText);
        // Passes this object as the block host; the call returns when the pass ends or is given
        // up.
        outcome = ReplayUploadedWords(words, layout, m_LoggerHalf, m_ImportFlag, *this);
        // After an abandon the view is left alone. A replay the user stopped still restores the
        // view, but without the message about missing samples.
        if (!outcome.abandoned && !m_Abandoned.load(std::memory_order_acquire)) {
            if (outcome.Incomplete() && !outcome.stopped)
                m_Host.ShowMessage(IncompleteUploadText(outcome.wordsAvailable, outcome.wordsAnnounced));
            m_Host.FinishReplayView();
        }
    } else if (!m_Abandoned.load(std::memory_order_acquire)) {
        m_Host.EndImport();  // stopped during the upload: nothing to replay
    }
    {
        // The outcome is stored before m_Running is cleared, so a caller that sees the replay
        // ended can read its result.
        std::lock_guard lock(m_OutcomeMutex);
        m_Outcome = outcome;
    }
    m_Running.store(false, std::memory_order_release);
}

bool UploadReplay::KeepReplaying() const {
    return !m_Abandoned.load(std::memory_order_acquire) && m_ImportFlag.load(std::memory_order_acquire);
}

int16_t UploadReplay::ConvertUploadedValue(int loggerCode, int raw, int channel) {
    // The tables are fetched for each value, so tables published during the replay apply from the
    // next value on.
    return m_Host.ConvertUploadedValue(m_Conversion.Current(), LoggerConversionContext(m_Link, true), loggerCode, raw,
                                       channel);
}

std::span<int16_t> UploadReplay::BlockHalf(int half, int channel) { return m_Link.BlockHalf(half, channel); }

bool UploadReplay::HandOverBlock() {
    // Checked first so that no block is sent to a view that is shutting down.
    if (m_Abandoned.load(std::memory_order_acquire)) return false;
    return m_Host.HandOverBlock();
}

void UploadReplay::Pause(int milliseconds) {
    // Passing KeepReplaying lets both a shut-down and a cleared import flag cut the pause short.
    m_Host.Pause(milliseconds, [this] { return KeepReplaying(); });
}
