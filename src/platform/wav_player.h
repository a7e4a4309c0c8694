// Plays short sound files (alarm sounds, button clicks) asynchronously: libsndfile decodes, ALSA plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound_pcm.h"

namespace platform {

class WavPlayerState;

// One sound at a time: a new sound replaces the one playing, as the system's sound player always did.
// libsndfile is loaded at run time, like libasound; without it no file can be read.
class WavPlayer {
public:
    explicit WavPlayer(SoundDevice device = {});
    ~WavPlayer();
    WavPlayer(const WavPlayer&) = delete;
    WavPlayer& operator=(const WavPlayer&) = delete;

    // Decodes the file and hands it to the sound output, stopping the sound that plays. True when
    // the file was decoded: whether a sound card then plays it does not matter (without one, or with
    // a device error, the sound is silent). A missing or unreadable file starts nothing, plays no
    // default sound, and leaves the sound that plays alone.
    bool Play(const std::string& path);
    // Stops the sound that plays, if any.
    void Stop();
    // True while a started sound has not been played to its end or stopped.
    bool Playing() const;
    // Waits until the sound has been played or the time (ms) is up; true when it has been played.
    bool WaitUntilPlayed(int milliseconds) const;
    // The device the next sound plays on.
    void SetDevice(const SoundDevice& device);
    // What the last Play could not do: the file's error, or the device's (the file still counts as started).
    std::string LastError() const;

private:
    std::unique_ptr<WavPlayerState> m_state;
};

// The program's one sound player, used from the user-interface thread (alarms, the control panel's
// clicks). Its device is ALSA's default.
WavPlayer& ProgramSoundPlayer();

// Decoded sound: interleaved 16-bit frames of one or two channels.
struct DecodedSound {
    int channels = 0;
    int samplesPerSecond = 0;
    std::vector<int16_t> samples;
};

// Reads a sound file with libsndfile. More than two channels keep the first two; a file longer than
// kLongestSoundSeconds keeps its beginning. False with the reason in error when it cannot be read.
inline constexpr int kLongestSoundSeconds = 600;
bool DecodeSoundFile(const std::string& path, DecodedSound& sound, std::string& error);

}  // namespace platform
