// The view's soundcard devices: the wave input and output with their headers, and the generator's settings.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/hum_filter.h"
#include "acquisition/signal_generator.h"
#include "acquisition/sound_playback.h"
#include "platform/sound_pcm.h"

struct DocumentData;
struct WaveBuffer;

// The devices hand finished buffers back on their own threads; onFilled and onPlayed run on the
// user-interface thread with the document buffer of that header, and never after this object is gone.
class ViewSoundIo {
public:
    using BufferHandler = std::function<void(int buffer, uint32_t bytesRecorded)>;
    ViewSoundIo(BufferHandler onFilled, BufferHandler onPlayed);
    ~ViewSoundIo();
    ViewSoundIo(const ViewSoundIo&) = delete;
    ViewSoundIo& operator=(const ViewSoundIo&) = delete;

    // Opens the capture over the document's two input buffers and starts it; false (after the
    // device's box) when it did not start.
    bool StartCapture(DocumentData& doc, const platform::WaveFormat& format);
    void ResetCapture();
    // Stop, reset and close.
    void StopCapture();
    // The cycle's re-queue of a filled buffer (0 or 1): the device's text, empty on success.
    std::string PrepareCaptureBuffer(int buffer);
    std::string QueueCaptureBuffer(int buffer);

    // Synthesises and starts the generator over the document's two output buffers.
    bool StartGenerator(DocumentData& doc, int rate, const platform::WaveFormat& format);
    bool RefillGenerator(int buffer, bool faded);
    void ResetAndCloseOutput();
    // Plays a captured channel on the output (which the generator then no longer has); the played
    // buffer comes back to onPlayed as buffer kPlaybackBuffer. False (after the device's box) when
    // nothing plays.
    static constexpr int kPlaybackBuffer = 2;
    bool PlayChannel(const PlaybackRequest& request);
    // The played channel's block, released once the device has handed it back.
    void FreePlayback();
    bool PlaybackHeld() const { return !m_Playback.data.empty(); }
    bool OutputOpen() const { return m_Output.IsOpen(); }
    bool CaptureOpen() const { return m_Input.IsOpen(); }

    platform::SoundDevice m_Device;
    GeneratorSettings m_Generator;
    HumFilterState m_HumState;
    // The samples of the capture buffer the cycle is working on, copied before the buffer goes back to
    // the device, so a slow cycle never reads a buffer being refilled.
    std::vector<int16_t> m_CycleBlock;

private:
    platform::WaveCallback Forward(const std::array<platform::WaveHeader, 2>& headers, BufferHandler handler);

    BufferHandler m_OnFilled;
    BufferHandler m_OnPlayed;
    std::shared_ptr<std::atomic<bool>> m_Alive;
    platform::WaveInput m_Input;
    platform::WaveOutput m_Output;
    std::array<platform::WaveHeader, 2> m_InputHeaders;
    std::array<platform::WaveHeader, 2> m_OutputHeaders;
    std::array<platform::WaveSlot, 2> m_OutputSlots{};
    SoundPlayback m_Playback;
    int m_GeneratorRate = 44100;
};
