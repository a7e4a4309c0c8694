// Plays short sound files (alarm sounds, button clicks) asynchronously: libsndfile decodes, ALSA plays.
#include "platform/wav_player.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "platform/driver_library.h"

namespace platform {

namespace {

// libsndfile is loaded at run time, so a machine without it still runs the program, silently.
struct SndfileApi {
    DriverLibrary library;
    std::string loadError;
    decltype(&sf_open) open = nullptr;
    decltype(&sf_readf_short) readfShort = nullptr;
    decltype(&sf_close) close = nullptr;
    decltype(&sf_strerror) strError = nullptr;

    bool Ok() const { return loadError.empty(); }
};

SndfileApi& Sndfile() {
    static SndfileApi* api = [] {
        auto* loaded = new SndfileApi;
        if (!loaded->library.Load("libsndfile.so.1")) {
            loaded->loadError =
                "The sound-file library libsndfile.so.1 could not be loaded: " + loaded->library.Error();
            return loaded;
        }
        bool all = true;
        auto resolve = [&](const char* name, auto& out) { all = loaded->library.Resolve(name, out) && all; };
        resolve("sf_open", loaded->open);
        resolve("sf_readf_short", loaded->readfShort);
        resolve("sf_close", loaded->close);
        resolve("sf_strerror", loaded->strError);
        if (!all) loaded->loadError = "The sound-file library lacks a function: " + loaded->library.Error();
        return loaded;
    }();
    return *api;
}

constexpr int kHighestRate = 384000;

}  // namespace

bool DecodeSoundFile(const std::string& path, DecodedSound& sound, std::string& error) {
    sound = DecodedSound{};
    const SndfileApi& api = Sndfile();
    if (!api.Ok()) {
        error = api.loadError;
        return false;
    }
    SF_INFO info{};
    SNDFILE* file = api.open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = "\"" + path + "\" cannot be read as a sound: " + api.strError(nullptr);
        return false;
    }
    if (info.channels < 1 || info.samplerate < 1 || info.samplerate > kHighestRate) {
        api.close(file);
        error = "\"" + path + "\" has no playable channels or rate.";
        return false;
    }
    const int kept = std::min(info.channels, 2);
    const sf_count_t longest = static_cast<sf_count_t>(kLongestSoundSeconds) * info.samplerate;
    // Read in pieces: the frame count in a damaged header is not to be trusted with an allocation.
    constexpr sf_count_t kPieceFrames = 4096;
    std::vector<short> piece(static_cast<size_t>(kPieceFrames * info.channels));
    sf_count_t total = 0;
    while (total < longest) {
        const sf_count_t wanted = std::min(kPieceFrames, longest - total);
        const sf_count_t got = api.readfShort(file, piece.data(), wanted);
        if (got <= 0) break;
        for (sf_count_t frame = 0; frame < got; ++frame) {
            for (int ch = 0; ch < kept; ++ch) {
                sound.samples.push_back(piece[static_cast<size_t>(frame * info.channels + ch)]);
            }
        }
        total += got;
    }
    api.close(file);
    sound.channels = kept;
    sound.samplesPerSecond = info.samplerate;
    return true;
}

// The player's device, its one buffer and the end-of-sound signal.
class WavPlayerState {
public:
    std::mutex mutex;  // Play, Stop and SetDevice
    SoundDevice device;
    WaveOutput output;
    WaveHeader header;
    std::vector<int16_t> samples;
    std::string lastError;

    // The device thread reports the end here; Reset reports it on the caller's thread, which may hold `mutex`.
    mutable std::mutex doneMutex;
    mutable std::condition_variable doneChanged;
    bool playing = false;

    void SetPlaying(bool value) {
        std::lock_guard lock(doneMutex);
        playing = value;
        doneChanged.notify_all();
    }

    // Called with `mutex` held: the output is quiet and closed afterwards.
    void Silence() {
        if (output.IsOpen()) {
            output.Reset();
            output.Close();
        }
        SetPlaying(false);
    }
};

WavPlayer::WavPlayer(SoundDevice device) : m_state(std::make_unique<WavPlayerState>()) {
    m_state->device = std::move(device);
}

WavPlayer::~WavPlayer() {
    std::lock_guard lock(m_state->mutex);
    m_state->Silence();
}

bool WavPlayer::Play(const std::string& path) {
    DecodedSound sound;
    std::string error;
    if (!DecodeSoundFile(path, sound, error)) {
        std::lock_guard lock(m_state->mutex);
        m_state->lastError = error;
        return false;
    }
    WavPlayerState& state = *m_state;
    std::lock_guard lock(state.mutex);
    state.Silence();
    state.lastError.clear();
    state.samples = std::move(sound.samples);
    if (state.samples.empty()) return true;  // a sound of no length has been played at once

    const WaveFormat format{sound.channels, sound.samplesPerSecond, 16};
    WaveResult result = state.output.Open(state.device, format, [&state](WaveHeader&) { state.SetPlaying(false); });
    state.header.flags.store(0);
    state.header.data = reinterpret_cast<uint8_t*>(state.samples.data());
    state.header.bufferLength = static_cast<uint32_t>(state.samples.size() * sizeof(int16_t));
    if (result.Ok()) result = state.output.PrepareHeader(state.header);
    if (result.Ok()) {
        state.SetPlaying(true);
        result = state.output.Write(state.header);
        if (!result.Ok()) state.SetPlaying(false);
    }
    if (!result.Ok()) {
        state.lastError = result.text;
        if (state.output.IsOpen()) state.output.Close();
    }
    return true;
}

void WavPlayer::Stop() {
    std::lock_guard lock(m_state->mutex);
    m_state->Silence();
}

bool WavPlayer::Playing() const {
    std::lock_guard lock(m_state->doneMutex);
    return m_state->playing;
}

bool WavPlayer::WaitUntilPlayed(int milliseconds) const {
    std::unique_lock lock(m_state->doneMutex);
    return m_state->doneChanged.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                         [this] { return !m_state->playing; });
}

void WavPlayer::SetDevice(const SoundDevice& device) {
    std::lock_guard lock(m_state->mutex);
    m_state->device = device;
}

std::string WavPlayer::LastError() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->lastError;
}

WavPlayer& ProgramSoundPlayer() {
    // Kept for the program's life, so no device thread outlives the player at exit.
    static WavPlayer* player = new WavPlayer;
    return *player;
}

}  // namespace platform
