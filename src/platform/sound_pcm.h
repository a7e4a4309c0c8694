// Wave input and wave output over ALSA: open a PCM, queue buffers by header, a device thread fills or plays them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace platform {

// 16-bit (or 8-bit) PCM, mono or stereo, at a rate per channel.
struct WaveFormat {
    int channels = 2;
    int samplesPerSecond = 44100;
    int bitsPerSample = 16;

    int BlockAlign() const { return channels * bitsPerSample / 8; }
    int AverageBytesPerSecond() const { return samplesPerSecond * BlockAlign(); }
};

// The format the program uses for capture and output: 16-bit stereo at the given rate.
WaveFormat StereoPcm16(int samplesPerSecond);

// Header flags, with the values the program has always used.
inline constexpr uint32_t WHDR_DONE = 0x01;
inline constexpr uint32_t WHDR_PREPARED = 0x02;
inline constexpr uint32_t WHDR_INQUEUE = 0x10;

// One buffer handed to a device. The caller owns the header and the bytes; the device thread writes
// them only while the header is queued (WHDR_INQUEUE) and hands them back through the callback.
struct WaveHeader {
    uint8_t* data = nullptr;
    uint32_t bufferLength = 0;               // bytes
    std::atomic<uint32_t> bytesRecorded{0};  // capture: bytes filled when returned
    std::atomic<uint32_t> flags{0};
    uintptr_t user = 0;  // free for the owner

    WaveHeader() = default;
    WaveHeader(const WaveHeader&) = delete;
    WaveHeader& operator=(const WaveHeader&) = delete;
};

// A header with the bytes it is to point at: one buffer of a wave buffer set.
struct WaveSlot {
    WaveHeader* header = nullptr;
    std::span<uint8_t> bytes;
};

// Where a device is: an ALSA PCM name ("default" is the system's choice). With localConfiguration
// (ALSA configuration text) the name is looked up in that text alone, so a test can define its own PCM.
struct SoundDevice {
    std::string pcmName = "default";
    std::string localConfiguration;
};

// Codes of failures found here rather than by ALSA (ALSA's own are negative error numbers).
enum WaveErrorCode : int {
    kWaveOk = 0,
    kWaveNoLibrary = 6,      // libasound could not be loaded
    kWaveNotOpen = 5,        // the device is not open
    kWaveBadParameter = 11,  // a header without data, or a call from the device's own callback
    kWaveBadFormat = 32,     // the device does not take the format
    kWaveStillQueued = 33,   // the header is queued on the device
    kWaveUnprepared = 34,    // the header has not been prepared
};

// The result of a device call: 0 or an error code with the text the "System Error" boxes show.
struct WaveResult {
    int code = kWaveOk;
    std::string text;

    bool Ok() const { return code == kWaveOk; }
};

// Called with each finished header: filled (capture) or played (output). It runs on the device thread,
// or on the thread that calls Reset or Stop, never with the device locked; it may queue buffers again
// but must not close the device.
using WaveCallback = std::function<void(WaveHeader& header)>;

class WaveStream;

// The wave input: Open, PrepareHeader and AddBuffer the buffers, Start; filled buffers come back
// through the callback.
class WaveInput {
public:
    WaveInput();
    ~WaveInput();
    WaveInput(const WaveInput&) = delete;
    WaveInput& operator=(const WaveInput&) = delete;

    // Opens the capture device; an open device is closed first. "No sound card" is an error result.
    WaveResult Open(const SoundDevice& device, const WaveFormat& format, WaveCallback callback = {});
    WaveResult PrepareHeader(WaveHeader& header);
    WaveResult UnprepareHeader(WaveHeader& header);
    WaveResult AddBuffer(WaveHeader& header);
    WaveResult Start();
    // Stops capturing; the buffer being filled comes back with what it holds, the others stay queued.
    WaveResult Stop();
    // Stops capturing and returns every queued buffer through the callback.
    WaveResult Reset();
    // Releases the device; buffers still queued are marked done without a callback.
    WaveResult Close();
    bool IsOpen() const;

private:
    std::unique_ptr<WaveStream> m_stream;
};

// The wave output: Open, PrepareHeader and Write buffers; each played buffer comes back through the
// callback.
class WaveOutput {
public:
    WaveOutput();
    ~WaveOutput();
    WaveOutput(const WaveOutput&) = delete;
    WaveOutput& operator=(const WaveOutput&) = delete;

    // Opens the playback device; an open device is closed first. "No sound card" is an error result.
    WaveResult Open(const SoundDevice& device, const WaveFormat& format, WaveCallback callback = {});
    WaveResult PrepareHeader(WaveHeader& header);
    WaveResult UnprepareHeader(WaveHeader& header);
    // Queues the buffer for playing; playing starts at once.
    WaveResult Write(WaveHeader& header);
    // Stops playing and returns every queued buffer through the callback.
    WaveResult Reset();
    // Releases the device; buffers still queued are marked done without a callback.
    WaveResult Close();
    bool IsOpen() const;

private:
    std::unique_ptr<WaveStream> m_stream;
};

// The number of capture devices of the system's sound cards; 0 without a sound card or without ALSA.
int CountWaveInputDevices();

// The text of an ALSA error number (snd_strerror), or of one of the codes above.
std::string WaveErrorText(int code);

}  // namespace platform
