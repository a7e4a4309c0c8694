// The soundcard's duplex check at start-up, the start of the sound capture and the playback of a captured channel.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/sound_pcm.h"
#include "state/input_type.h"

// Results of CheckFullDuplex.
inline constexpr int kFullDuplex = 0;
inline constexpr int kNoSoundOutput = 1;
inline constexpr int kNoSimultaneousInput = 2;

// Opens the output and then the input together at the sound rate (16-bit stereo) and closes both.
// No output: the device's text in a box titled "System Error S21", result kNoSoundOutput. No input
// beside it: the ERROR CODE 007 warning, result kNoSimultaneousInput. Else kFullDuplex.
int CheckFullDuplex(const platform::SoundDevice& outputDevice, const platform::SoundDevice& inputDevice, int soundRate);

// Opens the wave input, points each header at its buffer, prepares and queues it, and starts.
// Failures show the device's text titled "System Error S01" (open), "S02" (prepare), "S03" (queue)
// or "S04" (start); what the failed start opened is released and false returned.
bool StartSoundCapture(platform::WaveInput& input, const platform::SoundDevice& device,
                       const platform::WaveFormat& format, std::span<const platform::WaveSlot> buffers,
                       platform::WaveCallback callback);

// The shown duration in ms of a time-base index: 1 for 0 to 2, 1000 for 3 to 14, 60000 for 15 to 18.
int ShownDurationMs(int timeBaseIndex);

// The playback rate: the logger's sampling rate in box input (30), else 22050 when the view's rate is
// at most 22050, else 44100.
int PlaybackRate(InputType inputType, double loggerSamplingRate, int viewRate);

// The samples a playback plays: shown duration x time-base factor x view rate / 1000.
int64_t PlaybackLength(int timeBaseIndex, double timeBaseFactor, int viewRate);

// A captured channel as the view holds it.
struct CapturedChannel {
    std::span<const int16_t> samples;  // the document's channel buffer
    int displaySampleCount = 0;        // samples behind the screen
    int validSampleCount = 0;          // valid samples at the end of the buffers
    int startOffset = 0;               // the channel's start offset
};

// The one buffer of a playback, kept until the device hands it back.
struct SoundPlayback {
    platform::WaveHeader header;
    std::vector<uint8_t> data;
};

// Plays `length` samples of the channel from displaySampleCount - validSampleCount + startOffset,
// each on both outputs, at `rate`. Normalising scales a peak of 1 to 32000 up to 32000. Samples past
// the end of the buffer are not played. "Memory allocation error" (ERROR CODE 004) when the block
// cannot be had; "System Error S18" (open), "S19" (prepare), "S20" (write) with the device's text.
// False when nothing plays.
bool PlayBufferThroughSoundcard(platform::WaveOutput& output, const platform::SoundDevice& device,
                                platform::WaveCallback callback, bool normalise, int rate,
                                const CapturedChannel& channel, int64_t length, SoundPlayback& playback);

// What the playback command asks for.
struct PlaybackRequest {
    CapturedChannel channel;
    bool normalise = false;
    InputType inputType = InputType::SoundSensor;
    double loggerSamplingRate = 0;
    int viewRate = 44100;
    int timeBaseIndex = 0;
    double timeBaseFactor = 1;
};

// Resets and closes the output, then plays the channel at its playback rate and length.
bool PlayCapturedChannel(platform::WaveOutput& output, const platform::SoundDevice& device,
                         platform::WaveCallback callback, const PlaybackRequest& request, SoundPlayback& playback);
