// Wave input and wave output over ALSA: open a PCM, queue buffers by header, a device thread fills or plays them.
#include "platform/sound_pcm.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/driver_library.h"

namespace platform {

namespace {

// libasound is loaded at run time, so a machine without it still runs the program without sound.
struct AlsaApi {
    DriverLibrary library;
    // Empty means the whole table below is usable; otherwise it holds the text that OpenStream
    // hands to its caller.
    std::string loadError;

    // The types come from ALSA's own declarations, so a call through a pointer is checked like a
    // direct one. A pointer stays null if its symbol was not found.
    decltype(&snd_pcm_open) pcmOpen = nullptr;
    decltype(&snd_pcm_open_lconf) pcmOpenLconf = nullptr;
    decltype(&snd_pcm_close) pcmClose = nullptr;
    decltype(&snd_pcm_hw_params_malloc) hwMalloc = nullptr;
    decltype(&snd_pcm_hw_params_free) hwFree = nullptr;
    decltype(&snd_pcm_hw_params_any) hwAny = nullptr;
    decltype(&snd_pcm_hw_params_set_access) hwSetAccess = nullptr;
    decltype(&snd_pcm_hw_params_set_format) hwSetFormat = nullptr;
    decltype(&snd_pcm_hw_params_set_channels) hwSetChannels = nullptr;
    decltype(&snd_pcm_hw_params_set_rate) hwSetRate = nullptr;
    decltype(&snd_pcm_hw_params_set_buffer_time_near) hwSetBufferTimeNear = nullptr;
    decltype(&snd_pcm_hw_params_set_period_time_near) hwSetPeriodTimeNear = nullptr;
    decltype(&snd_pcm_hw_params) hwParams = nullptr;
    decltype(&snd_pcm_sw_params_malloc) swMalloc = nullptr;
    decltype(&snd_pcm_sw_params_free) swFree = nullptr;
    decltype(&snd_pcm_sw_params_current) swCurrent = nullptr;
    decltype(&snd_pcm_sw_params_set_start_threshold) swSetStartThreshold = nullptr;
    decltype(&snd_pcm_sw_params) swParams = nullptr;
    decltype(&snd_pcm_prepare) pcmPrepare = nullptr;
    decltype(&snd_pcm_start) pcmStart = nullptr;
    decltype(&snd_pcm_drop) pcmDrop = nullptr;
    decltype(&snd_pcm_readi) pcmReadi = nullptr;
    decltype(&snd_pcm_writei) pcmWritei = nullptr;
    decltype(&snd_pcm_recover) pcmRecover = nullptr;
    decltype(&snd_pcm_state) pcmState = nullptr;
    decltype(&snd_pcm_delay) pcmDelay = nullptr;
    decltype(&snd_pcm_avail_update) pcmAvailUpdate = nullptr;
    decltype(&snd_strerror) strError = nullptr;
    decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
    decltype(&snd_config_top) configTop = nullptr;
    decltype(&snd_config_load) configLoad = nullptr;
    decltype(&snd_config_delete) configDelete = nullptr;
    decltype(&snd_input_buffer_open) inputBufferOpen = nullptr;
    decltype(&snd_input_close) inputClose = nullptr;
    decltype(&snd_device_name_hint) nameHint = nullptr;
    decltype(&snd_device_name_get_hint) nameGetHint = nullptr;
    decltype(&snd_device_name_free_hint) nameFreeHint = nullptr;

    // Must hold before any pointer of the table is called, because a failed load leaves some or
    // all of them null.
    bool Ok() const { return loadError.empty(); }
};

// ALSA writes its own diagnostics to standard error; the program reports failures through its boxes.
void SilentAlsaErrorHandler(const char*, int, const char*, int, const char*, ...) {}

// Fills the table or leaves the reason in loadError. There are two ways to fail: the library does
// not load, or it loads but lacks one of the functions.
void LoadAlsa(AlsaApi& loaded) {
    if (!loaded.library.Load("libasound.so.2")) {
        loaded.loadError = "The sound library libasound.so.2 could not be loaded: " + loaded.library.Error();
        return;
    }
    bool all = true;
    // Resolve is on the left of && so that a miss does not stop the remaining lookups.
    auto resolve = [&](const char* name, auto& out) { all = loaded.library.Resolve(name, out) && all; };
    resolve("snd_pcm_open", loaded.pcmOpen);
    resolve("snd_pcm_open_lconf", loaded.pcmOpenLconf);
    resolve("snd_pcm_close", loaded.pcmClose);
    resolve("snd_pcm_hw_params_malloc", loaded.hwMalloc);
    resolve("snd_pcm_hw_params_free", loaded.hwFree);
    resolve("snd_pcm_hw_params_any", loaded.hwAny);
    resolve("snd_pcm_hw_params_set_access", loaded.hwSetAccess);
    resolve("snd_pcm_hw_params_set_format", loaded.hwSetFormat);
    resolve("snd_pcm_hw_params_set_channels", loaded.hwSetChannels);
    resolve("snd_pcm_hw_params_set_rate", loaded.hwSetRate);
    resolve("snd_pcm_hw_params_set_buffer_time_near", loaded.hwSetBufferTimeNear);
    resolve("snd_pcm_hw_params_set_period_time_near", loaded.hwSetPeriodTimeNear);
    resolve("snd_pcm_hw_params", loaded.hwParams);
    resolve("snd_pcm_sw_params_malloc", loaded.swMalloc);
    resolve("snd_pcm_sw_params_free", loaded.swFree);
    resolve("snd_pcm_sw_params_current", loaded.swCurrent);
    resolve("snd_pcm_sw_params_set_start_threshold", loaded.swSetStartThreshold);
    resolve("snd_pcm_sw_params", loaded.swParams);
    resolve("snd_pcm_prepare", loaded.pcmPrepare);
    resolve("snd_pcm_start", loaded.pcmStart);
    resolve("snd_pcm_drop", loaded.pcmDrop);
    resolve("snd_pcm_readi", loaded.pcmReadi);
    resolve("snd_pcm_writei", loaded.pcmWritei);
    resolve("snd_pcm_recover", loaded.pcmRecover);
    resolve("snd_pcm_state", loaded.pcmState);
    resolve("snd_pcm_delay", loaded.pcmDelay);
    resolve("snd_pcm_avail_update", loaded.pcmAvailUpdate);
    resolve("snd_strerror", loaded.strError);
    resolve("snd_lib_error_set_handler", loaded.setErrorHandler);
    resolve("snd_config_top", loaded.configTop);
    resolve("snd_config_load", loaded.configLoad);
    resolve("snd_config_delete", loaded.configDelete);
    resolve("snd_input_buffer_open", loaded.inputBufferOpen);
    resolve("snd_input_close", loaded.inputClose);
    resolve("snd_device_name_hint", loaded.nameHint);
    resolve("snd_device_name_get_hint", loaded.nameGetHint);
    resolve("snd_device_name_free_hint", loaded.nameFreeHint);
    if (!all) {
        loaded.loadError = "The sound library libasound.so.2 lacks a function: " + loaded.library.Error();
        return;
    }
    // Reached with a complete table, so the pointer is set. It runs before any PCM is opened,
    // which keeps ALSA quiet from the first open on.
    loaded.setErrorHandler(&SilentAlsaErrorHandler);
}

// Loaded once and kept for the program's life, so no device thread outlives it.
AlsaApi& Alsa() {
    // The static's initialisation runs once even if two threads arrive together. A failed load is
    // kept as well, so later calls report the same loadError without trying again.
    static AlsaApi* api = [] {
        auto* loaded = new AlsaApi;
        LoadAlsa(*loaded);
        return loaded;
    }();
    return *api;
}

WaveResult Failure(int code, std::string text) { return WaveResult{code, std::move(text)}; }

// Keeps ALSA's negative number as the result's code and puts ALSA's own wording after the caller's
// sentence, as in "The sound input could not be started: ..." followed by the text for that error.
WaveResult AlsaFailure(int error, const std::string& what) {
    return Failure(error, what + ": " + WaveErrorText(error));
}

// How long the device thread sleeps when the device has no room or no data yet.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

}  // namespace

// One open PCM with its device thread and its queue of headers.
class WaveStream {
public:
    // Takes over both handles; Shut releases them. The PCM must already be configured and
    // prepared, because the thread may use it at once.
    WaveStream(snd_pcm_t* pcm, snd_config_t* localConfig, bool capture, const WaveFormat& format, WaveCallback callback)
        : m_pcm(pcm), m_localConfig(localConfig), m_capture(capture),
          m_frameBytes(static_cast<uint32_t>(format.BlockAlign())), m_callback(std::move(callback)) {
        // Started in the body, after all the members have their initial values, since Run locks
        // m_mutex and reads the queue straight away.
        m_thread = std::thread([this] { Run(); });
    }

    ~WaveStream() { Shut(); }

    // A thread cannot join itself, so OpenStream and the free Shut ask this before they destroy
    // the stream from what may be one of its callbacks.
    bool OnDeviceThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

    // Serves recording and playback alike: checks the header, marks it as queued and wakes the
    // device thread. It returns without waiting for the device, and a refused header is left
    // unchanged.
    WaveResult Queue(WaveHeader& header) {
        if (!header.data || header.bufferLength == 0)
            return Failure(kWaveBadParameter, WaveErrorText(kWaveBadParameter));
        uint32_t flags = header.flags.load(std::memory_order_acquire);
        if (!(flags & WHDR_PREPARED)) return Failure(kWaveUnprepared, WaveErrorText(kWaveUnprepared));
        std::lock_guard lock(m_mutex);
        if (flags & WHDR_INQUEUE) return Failure(kWaveStillQueued, WaveErrorText(kWaveStillQueued));
        header.bytesRecorded.store(0, std::memory_order_relaxed);
        // A header coming back for reuse goes from prepared and done to prepared and in queue. The
        // release store follows the reset of bytesRecorded, so whoever sees the new flags with an
        // acquire load sees the zero too.
        header.flags.store((flags & ~WHDR_DONE) | WHDR_INQUEUE, std::memory_order_release);
        // Just the pointer is queued, so the header and its data must stay alive and in place
        // until WHDR_DONE is set.
        m_queue.push_back(&header);
        // An idle device thread waits without a timeout and would not notice the new buffer
        // otherwise.
        m_wake.notify_all();
        return {};
    }

    // Starts the device and lets CaptureStep work. Starting twice succeeds without touching the
    // device again, and buffers may be queued before or after.
    WaveResult StartCapture() {
        std::lock_guard lock(m_mutex);
        if (m_started) return {};
        const AlsaApi& alsa = Alsa();
        // A freshly opened PCM is already prepared, but the drop in Halt leaves it needing a new
        // prepare before it can start.
        if (alsa.pcmState(m_pcm) != SND_PCM_STATE_PREPARED) {
            if (int error = alsa.pcmPrepare(m_pcm); error < 0)
                return AlsaFailure(error, "The sound input could not be started");
        }
        if (int error = alsa.pcmStart(m_pcm); error < 0)
            return AlsaFailure(error, "The sound input could not be started");
        m_started = true;
        // A new start also clears an earlier device failure, so the thread tries again.
        m_failed = false;
        m_wake.notify_all();
        return {};
    }

    // Stop (capture): the buffer being filled comes back; Reset: every buffer comes back.
    void Halt(bool returnAll) {
        // Headers are collected under the lock and reported after it is released, because a
        // callback may queue the next buffer and Queue takes the same mutex. These callbacks run
        // on the thread that called Halt, not on the device thread.
        std::vector<WaveHeader*> returned;
        {
            std::lock_guard lock(m_mutex);
            const AlsaApi& alsa = Alsa();
            // Drop stops at once and throws away frames still in the device; it does not wait for
            // them to be played.
            alsa.pcmDrop(m_pcm);
            // Playback has no start call, so the PCM is made ready for the next write here.
            // Capture is prepared again by StartCapture.
            if (!m_capture) alsa.pcmPrepare(m_pcm);
            m_started = false;
            m_failed = false;
            if (returnAll) {
                returned = TakeAll();
            } else if (!m_queue.empty()) {
                // The partly filled buffer comes back with what it has: 3528 bytes read into a
                // 17640-byte buffer give bytesRecorded 3528. The buffers behind it stay queued for
                // the next start. With an empty queue nothing is returned.
                returned.push_back(Finish(m_queue.front(), m_headOffset));
                m_queue.pop_front();
                m_headOffset = 0;
            }
        }
        Notify(returned);
    }

    // Ends the thread and closes the PCM; queued headers are marked done without a callback.
    void Shut() {
        {
            // The flag changes under the mutex, so the thread cannot test it, miss the wake-up and
            // then sleep for good.
            std::lock_guard lock(m_mutex);
            m_quit = true;
            m_wake.notify_all();
        }
        // The join comes after the lock is released, since the thread needs the mutex to leave its
        // wait, and before the PCM is closed, since the thread still uses it.
        if (m_thread.joinable()) m_thread.join();
        const AlsaApi& alsa = Alsa();
        if (m_pcm) {
            alsa.pcmDrop(m_pcm);
            alsa.pcmClose(m_pcm);
            m_pcm = nullptr;
        }
        // Freed after the PCM that was opened from this configuration.
        if (m_localConfig) {
            alsa.configDelete(m_localConfig);
            m_localConfig = nullptr;
        }
        // The returned list is dropped on purpose: the call is made for the flags, so that owners
        // can unprepare and free their buffers. The thread has ended, so no lock is needed.
        TakeAll();
    }

private:
    // Turns a queued header into a finished one and hands it back for the caller's list. Playback
    // reports 0 bytes whatever is passed in, as bytesRecorded belongs to recording.
    WaveHeader* Finish(WaveHeader* header, uint32_t bytes) {
        header->bytesRecorded.store(m_capture ? bytes : 0, std::memory_order_relaxed);
        uint32_t flags = header->flags.load(std::memory_order_relaxed);
        // This store comes last: with release order, a reader that sees WHDR_DONE also sees the
        // byte count. From here on the owner may reuse the header.
        header->flags.store((flags & ~WHDR_INQUEUE) | WHDR_DONE, std::memory_order_release);
        return header;
    }

    // Empties both lists, with headers already written to the device before those still waiting,
    // which is the order they were queued in. Needs m_mutex held while the device thread is alive.
    std::vector<WaveHeader*> TakeAll() {
        std::vector<WaveHeader*> returned;
        for (auto& [header, end] : m_written) returned.push_back(Finish(header, 0));
        m_written.clear();
        bool head = true;
        for (WaveHeader* header : m_queue) {
            // The head of the queue alone can be partly done, so m_headOffset counts for it and
            // the others report 0.
            returned.push_back(Finish(header, head ? m_headOffset : 0));
            head = false;
        }
        m_queue.clear();
        m_headOffset = 0;
        return returned;
    }

    // Called without m_mutex. Without a callback the owner can still see WHDR_DONE in the header's
    // flags.
    void Notify(const std::vector<WaveHeader*>& finished) {
        if (!m_callback) return;
        for (WaveHeader* header : finished) m_callback(*header);
    }

    // The device thread's loop. Each step runs with the mutex held and never blocks on the device,
    // which is opened non-blocking; the lock is given up during callbacks and waits, and that is
    // when the other methods get in.
    void Run() {
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            std::vector<WaveHeader*> finished;
            Step step = m_capture ? CaptureStep(finished) : PlaybackStep(finished);
            if (!finished.empty()) {
                // The callback may call back into this stream, for instance to queue the same
                // header again, and would deadlock if the lock were still held.
                lock.unlock();
                Notify(finished);
                lock.lock();
                // Skips the waits: the state may have changed while the lock was open, and a
                // wake-up sent in that time is already past, so m_quit and the queue are looked at
                // afresh.
                continue;
            }
            if (step == Step::Idle) {
                // Nothing to do until Queue, StartCapture or Shut notifies. A spurious wake-up
                // just runs one more step.
                m_wake.wait(lock);
            } else if (step == Step::Poll) {
                // The device does not signal the condition variable, so its progress is found by
                // looking again after the interval; a notify ends the wait early.
                m_wake.wait_for(lock, kPollInterval);
            }
        }
    }

    // What the loop does after a step: go straight on, look again after a short wait, or sleep
    // until notified.
    enum class Step { Progress, Poll, Idle };

    // An overrun or underrun is recovered; any other device failure stops the thread's work until the
    // next Reset or Start.
    bool Recover(int error) {
        const AlsaApi& alsa = Alsa();
        // The last argument asks ALSA not to print. Recovery covers overruns, underruns,
        // interrupted calls and suspends; other errors come back negative.
        if (alsa.pcmRecover(m_pcm, error, 1) < 0) {
            m_failed = true;
            return false;
        }
        // Recovery leaves the PCM prepared but not running. Playback starts again with its next
        // write, while capture needs an explicit start.
        if (m_capture && m_started && alsa.pcmStart(m_pcm) < 0) {
            m_failed = true;
            return false;
        }
        return true;
    }

    // Moves what the device has into the head buffer, at most one read per step, and finishes the
    // buffer once no whole frame fits any more.
    Step CaptureStep(std::vector<WaveHeader*>& finished) {
        if (!m_started || m_failed || m_queue.empty()) return Step::Idle;
        const AlsaApi& alsa = Alsa();
        WaveHeader* head = m_queue.front();
        // Counts whole frames: with 4-byte frames, 1002 free bytes are room for 250, and the last
        // 2 bytes stay unused.
        uint32_t roomFrames = (head->bufferLength - m_headOffset) / m_frameBytes;
        if (roomFrames > 0) {
            snd_pcm_sframes_t avail = alsa.pcmAvailUpdate(m_pcm);
            if (avail < 0) return Recover(static_cast<int>(avail)) ? Step::Progress : Step::Idle;
            if (avail == 0) return Step::Poll;
            // The smaller of the two limits wins: with 960 frames waiting and room for 882, this
            // reads 882 and the other 78 go to the next buffer.
            snd_pcm_uframes_t frames = std::min<snd_pcm_uframes_t>(static_cast<snd_pcm_uframes_t>(avail), roomFrames);
            snd_pcm_sframes_t read = alsa.pcmReadi(m_pcm, head->data + m_headOffset, frames);
            // The device had nothing after all, which is not an error; the step is tried again
            // after the interval.
            if (read == -EAGAIN || read == 0) return Step::Poll;
            if (read < 0) return Recover(static_cast<int>(read)) ? Step::Progress : Step::Idle;
            // A short read is fine: the offset moves on by what came, and a later step carries on
            // from there.
            m_headOffset += static_cast<uint32_t>(read) * m_frameBytes;
            roomFrames -= static_cast<uint32_t>(read);
        }
        // Also reached without a read when the buffer is smaller than one frame; it then comes
        // back with 0 bytes instead of blocking the queue.
        if (roomFrames == 0) {
            finished.push_back(Finish(head, m_headOffset));
            m_queue.pop_front();
            m_headOffset = 0;
        }
        return Step::Progress;
    }

    // Works in two halves: feed the head buffer to the device, then finish the buffers whose last
    // frame has been played. A buffer written completely is not yet done, so it waits in m_written
    // in between.
    Step PlaybackStep(std::vector<WaveHeader*>& finished) {
        if (m_failed) return Step::Idle;
        const AlsaApi& alsa = Alsa();
        bool progressed = false;
        if (!m_queue.empty()) {
            WaveHeader* head = m_queue.front();
            uint32_t leftFrames = (head->bufferLength - m_headOffset) / m_frameBytes;
            // With no whole frame left, the device is not asked, and the buffer goes directly to
            // m_written below.
            snd_pcm_sframes_t avail = leftFrames > 0 ? alsa.pcmAvailUpdate(m_pcm) : 0;
            if (leftFrames > 0 && avail != 0) {
                // A negative count from the device is passed on as if the write had failed, so
                // both kinds of error take the one recovery path.
                snd_pcm_sframes_t written =
                    avail < 0 ? avail
                              : alsa.pcmWritei(
                                    m_pcm, head->data + m_headOffset,
                                    std::min<snd_pcm_uframes_t>(static_cast<snd_pcm_uframes_t>(avail), leftFrames));
                if (written > 0) {
                    m_headOffset += static_cast<uint32_t>(written) * m_frameBytes;
                    m_framesWritten += static_cast<uint64_t>(written);
                    leftFrames -= static_cast<uint32_t>(written);
                    progressed = true;
                } else if (written < 0 && written != -EAGAIN) {
                    // An underrun means everything written so far has been heard.
                    if (written == -EPIPE) MarkAllPlayed(finished);
                    // Headers marked as played just above are still reported after this return,
                    // because Run looks at the list before it looks at the step.
                    if (!Recover(static_cast<int>(written))) return Step::Idle;
                    progressed = true;
                }
            }
            if (leftFrames == 0) {
                // Stored with the running total at its end: two 882-frame buffers from a fresh
                // stream get 882 and 1764.
                m_written.emplace_back(head, m_framesWritten);
                m_queue.pop_front();
                m_headOffset = 0;
                progressed = true;
            }
        }
        if (!m_written.empty()) {
            snd_pcm_sframes_t delay = 0;
            snd_pcm_state_t state = alsa.pcmState(m_pcm);
            // After an underrun, or when no usable delay can be had, the delay counts as 0, so
            // everything written is taken as played.
            if (state == SND_PCM_STATE_XRUN || alsa.pcmDelay(m_pcm, &delay) < 0 || delay < 0) delay = 0;
            // Frames written less those still to be heard. With 1764 written and a delay of 500,
            // 1264 are played, so the buffer ending at 882 is done and the one ending at 1764
            // waits. The min keeps the unsigned subtraction from wrapping below zero.
            uint64_t played = m_framesWritten - std::min<uint64_t>(static_cast<uint64_t>(delay), m_framesWritten);
            // End positions never fall from front to back, so the loop can stop at the first
            // buffer not yet played.
            while (!m_written.empty() && m_written.front().second <= played) {
                finished.push_back(Finish(m_written.front().first, 0));
                m_written.pop_front();
            }
            // With nothing queued no write will come along to trigger Recover, so the PCM is made
            // ready here for the next buffer.
            if (state == SND_PCM_STATE_XRUN && m_queue.empty()) alsa.pcmPrepare(m_pcm);
        }
        if (progressed) return Step::Progress;
        // Written buffers still need watching until they are heard, so the thread sleeps for good
        // only when both lists are empty.
        return (m_queue.empty() && m_written.empty()) ? Step::Idle : Step::Poll;
    }

    // Finishes the written buffers without asking for the delay. The head buffer in m_queue is not
    // touched, and its writing goes on from m_headOffset.
    void MarkAllPlayed(std::vector<WaveHeader*>& finished) {
        for (auto& [header, end] : m_written) finished.push_back(Finish(header, 0));
        m_written.clear();
    }

    snd_pcm_t* m_pcm;
    // Null when the device was opened from the system's configuration; otherwise owned here, as
    // the PCM is.
    snd_config_t* m_localConfig;
    const bool m_capture;
    // Set before the thread starts and constant from then on, as are the direction and the
    // callback, so they are read without the lock.
    const uint32_t m_frameBytes;
    const WaveCallback m_callback;

    // Guards the queues, counters and flags below, and keeps device calls from different threads
    // apart.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<WaveHeader*> m_queue;                         // waiting, in order; the first is in work
    std::deque<std::pair<WaveHeader*, uint64_t>> m_written;  // output: written, with their last frame
    uint32_t m_headOffset = 0;                               // bytes of the first header done
    // Counts from the opening of the stream and is not reset by Halt. That does no harm, as Halt
    // with returnAll empties m_written, so later end positions are compared within the same count.
    uint64_t m_framesWritten = 0;
    bool m_started = false;
    // Set by Recover when the device cannot be brought back; both steps then stay idle.
    bool m_failed = false;
    bool m_quit = false;
    std::thread m_thread;
};

namespace {

// Expects a format that passed FormatIsValid, so anything but 8 means 16. Eight-bit wave samples
// are unsigned and sixteen-bit ones signed, low byte first.
snd_pcm_format_t AlsaFormat(const WaveFormat& format) {
    return format.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
}

// Checked before the device is touched, so the casts to unsigned in ConfigurePcm get positive
// numbers.
bool FormatIsValid(const WaveFormat& format) {
    return (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) && format.samplesPerSecond > 0;
}

// Sets up the PCM for the format: interleaved frames, the exact rate, about 20 ms periods.
WaveResult ConfigurePcm(snd_pcm_t* pcm, const WaveFormat& format, bool capture) {
    const AlsaApi& alsa = Alsa();
    snd_pcm_hw_params_t* hw = nullptr;
    if (int error = alsa.hwMalloc(&hw); error < 0) return AlsaFailure(error, "The sound device could not be set up");
    // Frees the parameters on each of the returns below.
    std::unique_ptr<snd_pcm_hw_params_t, decltype(alsa.hwFree)> hwOwner(hw, alsa.hwFree);
    // Starts from everything the device can do; each call after it narrows that choice, and
    // hwParams at the end commits what is left.
    int error = alsa.hwAny(pcm, hw);
    if (error >= 0) error = alsa.hwSetAccess(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
    if (error < 0) return AlsaFailure(error, "The sound device could not be set up");
    // A refusal here means the format is unsuitable, so it is reported as kWaveBadFormat and not
    // as a device failure.
    if (alsa.hwSetFormat(pcm, hw, AlsaFormat(format)) < 0 ||
        alsa.hwSetChannels(pcm, hw, static_cast<unsigned>(format.channels)) < 0) {
        return Failure(kWaveBadFormat, "The sound device does not take " + std::to_string(format.bitsPerSample) +
                                           "-bit samples in " + std::to_string(format.channels) + " channels.");
    }
    // The closing 0 asks for exactly this rate. A nearby rate would change the pitch and length of
    // the sound, so the open fails instead.
    if (int rateError = alsa.hwSetRate(pcm, hw, static_cast<unsigned>(format.samplesPerSecond), 0); rateError < 0) {
        return Failure(kWaveBadFormat, std::string("The sound device cannot ") + (capture ? "record" : "play") +
                                           " at " + std::to_string(format.samplesPerSecond) +
                                           " samples per second: " + WaveErrorText(rateError));
    }
    // In microseconds: a 200 ms buffer with 20 ms periods, which at 44100 samples per second is
    // 8820 and 882 frames. These are wishes; the device may settle on other sizes, and the results
    // are not checked.
    unsigned bufferTime = 200000;
    unsigned periodTime = 20000;
    alsa.hwSetBufferTimeNear(pcm, hw, &bufferTime, nullptr);
    alsa.hwSetPeriodTimeNear(pcm, hw, &periodTime, nullptr);
    if (error = alsa.hwParams(pcm, hw); error < 0) return AlsaFailure(error, "The sound device could not be set up");

    if (!capture) {
        // Playing starts with the first frame written, so a short sound is heard too.
        snd_pcm_sw_params_t* sw = nullptr;
        if (error = alsa.swMalloc(&sw); error < 0) return AlsaFailure(error, "The sound device could not be set up");
        std::unique_ptr<snd_pcm_sw_params_t, decltype(alsa.swFree)> swOwner(sw, alsa.swFree);
        // Loads the current settings first, so that committing them changes the start threshold
        // alone.
        error = alsa.swCurrent(pcm, sw);
        if (error >= 0) error = alsa.swSetStartThreshold(pcm, sw, 1);
        if (error >= 0) error = alsa.swParams(pcm, sw);
        if (error < 0) return AlsaFailure(error, "The sound device could not be set up");
    }
    // Leaves the PCM in the prepared state that StartCapture tests for and the first playback
    // write needs.
    if (error = alsa.pcmPrepare(pcm); error < 0) return AlsaFailure(error, "The sound device could not be set up");
    return {};
}

// Opens in stages, with each failure releasing what earlier stages acquired; `stream` is filled at
// the very end. After a failure past the callback check it is therefore empty, even if a device
// was open before.
WaveResult OpenStream(std::unique_ptr<WaveStream>& stream, const SoundDevice& device, const WaveFormat& format,
                      WaveCallback callback, bool capture) {
    // Replacing the stream would join the device thread from within itself, so this has to be
    // tested before the reset.
    if (stream && stream->OnDeviceThread()) {
        return Failure(kWaveBadParameter, "A sound device cannot be opened again from its own callback.");
    }
    // The old stream is closed first, as a device that admits one user could not be opened again
    // while it is held.
    stream.reset();
    const AlsaApi& alsa = Alsa();
    if (!alsa.Ok()) return Failure(kWaveNoLibrary, alsa.loadError);
    if (!FormatIsValid(format)) {
        return Failure(kWaveBadFormat, "The sound device does not take " + std::to_string(format.bitsPerSample) +
                                           "-bit samples in " + std::to_string(format.channels) + " channels at " +
                                           std::to_string(format.samplesPerSecond) + " samples per second.");
    }

    const char* what = capture ? "sound input" : "sound output";
    const std::string deviceName = device.pcmName.empty() ? std::string("default") : device.pcmName;
    snd_config_t* localConfig = nullptr;
    if (!device.localConfiguration.empty()) {
        snd_input_t* input = nullptr;
        // A device with its own configuration text gets a private tree, parsed from memory,
        // instead of the system's configuration. The text is passed with its length.
        int error = alsa.configTop(&localConfig);
        if (error >= 0) {
            error = alsa.inputBufferOpen(&input, device.localConfiguration.data(),
                                         static_cast<ssize_t>(device.localConfiguration.size()));
        }
        if (error >= 0) {
            error = alsa.configLoad(localConfig, input);
            // Closed whether or not the load worked, since the parsed tree does not need it.
            alsa.inputClose(input);
        }
        if (error < 0) {
            if (localConfig) alsa.configDelete(localConfig);
            return AlsaFailure(error, "The sound configuration could not be read");
        }
    }
    snd_pcm_t* pcm = nullptr;
    snd_pcm_stream_t direction = capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK;
    // Non-blocking mode matters beyond the open: the device thread reads and writes while holding
    // m_mutex, and a blocking call would hold up Queue, Halt and Shut.
    int error = localConfig ? alsa.pcmOpenLconf(&pcm, deviceName.c_str(), direction, SND_PCM_NONBLOCK, localConfig)
                            : alsa.pcmOpen(&pcm, deviceName.c_str(), direction, SND_PCM_NONBLOCK);
    if (error < 0) {
        if (localConfig) alsa.configDelete(localConfig);
        return AlsaFailure(error, std::string("The ") + what + " \"" + deviceName + "\" could not be opened");
    }
    // On failure the PCM is closed before its configuration is deleted, the same order as in
    // WaveStream::Shut.
    if (WaveResult configured = ConfigurePcm(pcm, format, capture); !configured.Ok()) {
        alsa.pcmClose(pcm);
        if (localConfig) alsa.configDelete(localConfig);
        return configured;
    }
    // From here the stream owns both handles and its thread is running.
    stream = std::make_unique<WaveStream>(pcm, localConfig, capture, format, std::move(callback));
    return {};
}

// Marks a header as fit for Queue. The stream is needed just as proof that a device is open;
// nothing is registered with it.
WaveResult Prepare(WaveStream* stream, WaveHeader& header) {
    if (!stream) return Failure(kWaveNotOpen, WaveErrorText(kWaveNotOpen));
    if (!header.data || header.bufferLength == 0) return Failure(kWaveBadParameter, WaveErrorText(kWaveBadParameter));
    // Sets one bit and leaves the others alone, so preparing a header twice changes nothing.
    header.flags.fetch_or(WHDR_PREPARED, std::memory_order_acq_rel);
    return {};
}

// Refuses a header the device may still use. It also needs an open stream, so headers should be
// unprepared before Close.
WaveResult Unprepare(WaveStream* stream, WaveHeader& header) {
    if (!stream) return Failure(kWaveNotOpen, WaveErrorText(kWaveNotOpen));
    if (header.flags.load(std::memory_order_acquire) & WHDR_INQUEUE) {
        return Failure(kWaveStillQueued, WaveErrorText(kWaveStillQueued));
    }
    header.flags.fetch_and(~WHDR_PREPARED, std::memory_order_acq_rel);
    return {};
}

// Closes on behalf of both device classes. Destroying the stream waits for its thread, hence the
// refusal on that thread.
WaveResult Shut(std::unique_ptr<WaveStream>& stream) {
    if (!stream) return Failure(kWaveNotOpen, WaveErrorText(kWaveNotOpen));
    if (stream->OnDeviceThread())
        return Failure(kWaveBadParameter, "A sound device cannot be closed from its own callback.");
    stream.reset();
    return {};
}

}  // namespace

WaveFormat StereoPcm16(int samplesPerSecond) { return WaveFormat{2, samplesPerSecond, 16}; }

// The destructors are defined here because destroying m_stream needs the complete WaveStream. They
// close a device left open, without the callback check that Close makes, so the object must not be
// destroyed from its own callback.
WaveInput::WaveInput() = default;
WaveInput::~WaveInput() = default;

// Opening does not record yet: buffers can be queued first, and filling begins with Start.
WaveResult WaveInput::Open(const SoundDevice& device, const WaveFormat& format, WaveCallback callback) {
    return OpenStream(m_stream, device, format, std::move(callback), true);
}

WaveResult WaveInput::PrepareHeader(WaveHeader& header) { return Prepare(m_stream.get(), header); }
WaveResult WaveInput::UnprepareHeader(WaveHeader& header) { return Unprepare(m_stream.get(), header); }

WaveResult WaveInput::AddBuffer(WaveHeader& header) {
    if (!m_stream) return Failure(kWaveNotOpen, WaveErrorText(kWaveNotOpen));
    return m_stream->Queue(header);
}

WaveResult WaveInput::Start() {
    if (!m_stream) return Failure(kWaveNotOpen, WaveErrorText(kWaveNotOpen));
    return m_stream->StartCapture();
}

// Gives back the buffer in work and keeps the others queued, so a later Start goes on with them.
// Its callback has returned by the time this does.
WaveResult WaveInput::Stop() {
    if (!m_stream) return Failure(kWaveNotOpen, WaveErrorText(kWaveNotOpen));
    m_stream->Halt(false);
    return {};
}

// Gives back all queued buffers, the first with what it had recorded and the rest with 0 bytes.
WaveResult WaveInput::Reset() {
    if (!m_stream) return Failure(kWaveNotOpen, WaveErrorText(kWaveNotOpen));
    m_stream->Halt(true);
    return {};
}

WaveResult WaveInput::Close() { return Shut(m_stream); }
bool WaveInput::IsOpen() const { return m_stream != nullptr; }

WaveOutput::WaveOutput() = default;
WaveOutput::~WaveOutput() = default;

// There is no start call on this side: the first buffer written sets the device going.
WaveResult WaveOutput::Open(const SoundDevice& device, const WaveFormat& format, WaveCallback callback) {
    return OpenStream(m_stream, device, format, std::move(callback), false);
}

WaveResult WaveOutput::PrepareHeader(WaveHeader& header) { return Prepare(m_stream.get(), header); }
WaveResult WaveOutput::UnprepareHeader(WaveHeader& header) { return Unprepare(m_stream.get(), header); }

// Returns as soon as the header is queued. The sound has been heard when the header comes back,
// not when this call ends.
WaveResult WaveOutput::Write(WaveHeader& header) {
    if (!m_stream) return Failure(kWaveNotOpen, WaveErrorText(kWaveNotOpen));
    return m_stream->Queue(header);
}

// Cuts the sound off and returns every buffer, whether waiting or already written to the device.
// The output stays open for new writes.
WaveResult WaveOutput::Reset() {
    if (!m_stream) return Failure(kWaveNotOpen, WaveErrorText(kWaveNotOpen));
    m_stream->Halt(true);
    return {};
}

WaveResult WaveOutput::Close() { return Shut(m_stream); }
bool WaveOutput::IsOpen() const { return m_stream != nullptr; }

int CountWaveInputDevices() {
    const AlsaApi& alsa = Alsa();
    if (!alsa.Ok()) return 0;
    void** hints = nullptr;
    // The -1 asks for all cards. Without the library or a device list the count is 0, not an
    // error.
    if (alsa.nameHint(-1, "pcm", &hints) < 0 || !hints) return 0;
    int count = 0;
    // The list ends with a null entry.
    for (void** hint = hints; *hint; ++hint) {
        // Both strings are allocated for the caller and may be null. A missing IOID means the
        // device works in both directions, so it counts as an input.
        char* name = alsa.nameGetHint(*hint, "NAME");
        char* direction = alsa.nameGetHint(*hint, "IOID");
        // Each card's capture devices appear once under their "hw:" name.
        if (name && std::strncmp(name, "hw:", 3) == 0 && (!direction || std::strcmp(direction, "Input") == 0)) ++count;
        std::free(name);
        std::free(direction);
    }
    alsa.nameFreeHint(hints);
    return count;
}

// Turns a result code into a sentence. The program's own codes are matched first, then negative
// numbers go to ALSA.
std::string WaveErrorText(int code) {
    switch (code) {
        case kWaveOk: return "The operation completed.";
        case kWaveNoLibrary: return "The sound library is not available.";
        case kWaveNotOpen: return "The sound device is not open.";
        case kWaveBadParameter: return "The sound buffer has no data.";
        case kWaveBadFormat: return "The sound device does not take this wave format.";
        case kWaveStillQueued: return "The sound buffer is still queued on the device.";
        case kWaveUnprepared: return "The sound buffer has not been prepared.";
        default: break;
    }
    const AlsaApi& alsa = Alsa();
    // The library check matters because strError is null when the load failed; such a code gets
    // the plain numbered text below.
    if (code < 0 && alsa.Ok()) return alsa.strError(code);
    return "Sound device error " + std::to_string(code) + ".";
}

}  // namespace platform
