// The soundcard's duplex check at start-up, the start of the sound capture and the playback of a captured channel.
#include "acquisition/sound_playback.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/message_box.h"
#include "state/input_type.h"

namespace {

// The largest playback block: 256 MiB of stereo frames (more than an hour and a half at 44100).
constexpr int64_t kMaxPlaybackFrames = int64_t{64} << 20;

// Checks, starts and feeds the soundcard's wave devices, reporting failures in message boxes and
// through return values. For playback, PlayCapturedChannel stops the output, derives rate and
// length from the request and passes them to PlayBufferThroughSoundcard, which builds a stereo
// block and queues it. Capture queues the caller's buffers before starting the input. Headers and
// sample memory belong to the caller and must stay in place while a device holds them; only the
// duplex check uses devices of its own.
void ShowSystemError(const std::string& text, const char* code, unsigned flags = platform::MB_OK) {
    platform::MessageBox(text, std::string("System Error ") + code, flags);
}

}  // namespace

int CheckFullDuplex(const platform::SoundDevice& outputDevice, const platform::SoundDevice& inputDevice,
                    int soundRate) {
    const platform::WaveFormat format = platform::StereoPcm16(soundRate);
    platform::WaveOutput output;
    if (platform::WaveResult opened = output.Open(outputDevice, format); !opened.Ok()) {
        ShowSystemError(opened.text, "S21");
        return kNoSoundOutput;
    }
    // The output is still open at this point, and that overlap is the test: a card that handles
    // one direction at a time fails here even if its input would open alone.
    platform::WaveInput input;
    if (platform::WaveResult opened = input.Open(inputDevice, format); !opened.Ok()) {
        platform::MessageBox(
            "WARNING: You may not be able to SIMULTANEOUSLY turn on the GENERATOR and SCOPE.\n\n(Reason: The "
            "soundcard may not be FULL DUPLEX, the CD Player may be on, etc..)",
            "Vantiro System Check Warning - ERROR CODE 007", platform::MB_OK | platform::MB_ICONWARNING);
        // The output opened above must be released on this path too, or the check would leave this
        // function with the device still to be let go.
        output.Reset();
        output.Close();
        return kNoSimultaneousInput;
    }
    input.Stop();
    input.Reset();
    input.Close();
    output.Reset();
    output.Close();
    return kFullDuplex;
}

bool StartSoundCapture(platform::WaveInput& input, const platform::SoundDevice& device,
                       const platform::WaveFormat& format, std::span<const platform::WaveSlot> buffers,
                       platform::WaveCallback callback) {
    // A failed open returns directly, without the fail helper, because there is no open input to
    // close yet. The callback is moved into Open and cannot be used again afterwards.
    if (platform::WaveResult opened = input.Open(device, format, std::move(callback)); !opened.Ok()) {
        ShowSystemError(opened.text, "S01", platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    // Closing, not resetting, releases a half-started capture: no buffer comes back to the view as filled.
    auto fail = [&](const platform::WaveResult& result, const char* code) {
        ShowSystemError(result.text, code);
        input.Close();
        return false;
    };
    // All buffers are queued before Start, so the device has somewhere to put its first samples.
    // The first failure abandons the whole capture, including buffers already queued.
    for (const platform::WaveSlot& slot : buffers) {
        // A slot without a header is reported as a prepare failure with the bad-parameter text,
        // before anything dereferences it.
        if (!slot.header)
            return fail({platform::kWaveBadParameter, platform::WaveErrorText(platform::kWaveBadParameter)}, "S02");
        // Only the pointer is stored, so the slot's bytes must outlive the capture.
        slot.header->data = slot.bytes.data();
        slot.header->bufferLength = static_cast<uint32_t>(slot.bytes.size());
        // The store overwrites the whole flag word, so prepared or queued bits left from an
        // earlier capture do not reach PrepareHeader.
        slot.header->flags.store(platform::WHDR_DONE);
        if (platform::WaveResult prepared = input.PrepareHeader(*slot.header); !prepared.Ok())
            return fail(prepared, "S02");
        if (platform::WaveResult queued = input.AddBuffer(*slot.header); !queued.Ok()) return fail(queued, "S03");
    }
    if (platform::WaveResult started = input.Start(); !started.Ok()) return fail(started, "S04");
    return true;
}

// There is no range check: a negative index gives 1 and anything above 14 gives 60000.
int ShownDurationMs(int timeBaseIndex) {
    if (timeBaseIndex <= 2) return 1;
    if (timeBaseIndex <= 14) return 1000;
    return 60000;
}

// The logger's rate loses its fraction, so 99.9 becomes 99. Otherwise the view's rate picks one of
// two fixed rates: 8000 gives 22050 and 32000 gives 44100. The samples themselves are not
// resampled.
int PlaybackRate(InputType inputType, double loggerSamplingRate, int viewRate) {
    if (inputType == InputType::UsbLogger) return static_cast<int>(loggerSamplingRate);
    return viewRate <= 22050 ? 22050 : 44100;
}

// The factor makes the product a double, and the cast drops the fraction. Index 1, factor 5 and
// rate 22050 give 1 * 5 * 22050 / 1000 = 110.25, so 110 samples.
int64_t PlaybackLength(int timeBaseIndex, double timeBaseFactor, int viewRate) {
    return static_cast<int64_t>(ShownDurationMs(timeBaseIndex) * timeBaseFactor * viewRate / 1000.0);
}

bool PlayBufferThroughSoundcard(platform::WaveOutput& output, const platform::SoundDevice& device,
                                platform::WaveCallback callback, bool normalise, int rate,
                                const CapturedChannel& channel, int64_t length, SoundPlayback& playback) {
    // The device must let go of the previous playback's block before it is rewritten.
    if (output.IsOpen()) output.Close();
    // With 1000 displayed samples, 800 valid and an offset of 20, playback starts at sample 220.
    // Widening to 64 bits first keeps the sum from overflowing int.
    const int64_t first = int64_t{channel.displaySampleCount} - channel.validSampleCount + channel.startOffset;
    const int64_t available = static_cast<int64_t>(channel.samples.size()) - first;
    // A start before the buffer, a start at or past its end, or an empty length ends quietly
    // without a message box; the output has already been closed by then.
    if (first < 0 || available <= 0 || length <= 0) return false;
    const int64_t played = std::min(length, available);

    try {
        // Throwing the allocator's own exception sends an oversized request to the same handler as
        // a real shortage. The cap also keeps the byte count, at most 256 MiB, within the header's
        // 32-bit length.
        if (played > kMaxPlaybackFrames) throw std::bad_alloc();
        // Each frame takes 4 bytes, two 16-bit samples. The assign may move the storage, which
        // leaves the header's old pointer stale until it is set again below.
        playback.data.assign(static_cast<size_t>(played) * 4, 0);
    } catch (const std::bad_alloc&) {
        playback.data.clear();
        platform::MessageBox("Memory allocation error", "Vantiro Warning - ERROR CODE 004",
                             platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    // The device is opened only once the block exists, so a failed allocation leaves it closed.
    if (platform::WaveResult opened = output.Open(device, platform::StereoPcm16(rate), std::move(callback));
        !opened.Ok()) {
        ShowSystemError(opened.text, "S18");
        return false;
    }

    const std::span<const int16_t> source = channel.samples.subspan(static_cast<size_t>(first));
    int peak = 0;
    if (normalise) {
        // The peak is sought only among samples up to the display count. With length 1000, 600
        // displayed and offset 20, the first 580 are searched. The clamp turns a negative count
        // into 0 and keeps the search inside the played samples.
        const int64_t peakCount = std::clamp<int64_t>(
            std::min<int64_t>(length, int64_t{channel.displaySampleCount} - channel.startOffset), 0, played);
        // Widening to int before abs matters for -32768, whose magnitude does not fit in 16 bits.
        for (int64_t i = 0; i < peakCount; ++i) peak = std::max(peak, std::abs(int{source[static_cast<size_t>(i)]}));
    }
    // A peak of 0 would divide by zero, and one above 32000 would be scaled down; in both cases
    // the samples are copied unchanged.
    const bool scale = normalise && peak >= 1 && peak <= 32000;
    auto* frames = reinterpret_cast<int16_t*>(playback.data.data());
    for (int64_t i = 0; i < played; ++i) {
        const int sample = source[static_cast<size_t>(i)];
        // Multiplying before dividing keeps the ratio's fraction: with peak 20000, sample 2000
        // becomes 3200, whereas 32000 / 20000 worked out first in integers would be 1 and change
        // nothing.
        const auto value = static_cast<int16_t>(scale ? int64_t{sample} * 32000 / peak : sample);
        frames[2 * i] = value;
        frames[2 * i + 1] = value;
    }

    // The header points into playback.data, so the vector must not be resized or destroyed until
    // the device has finished with it.
    playback.header.data = playback.data.data();
    playback.header.bufferLength = static_cast<uint32_t>(playback.data.size());
    // The header has to be prepared before it can be written. From here on a failure must also
    // close the output, which was opened above.
    if (platform::WaveResult prepared = output.PrepareHeader(playback.header); !prepared.Ok()) {
        ShowSystemError(prepared.text, "S19");
        output.Close();
        return false;
    }
    if (platform::WaveResult written = output.Write(playback.header); !written.Ok()) {
        ShowSystemError(written.text, "S20");
        output.Close();
        return false;
    }
    // True means the block is queued, not that it has been played; the device still needs playback
    // after this return.
    return true;
}

bool PlayCapturedChannel(platform::WaveOutput& output, const platform::SoundDevice& device,
                         platform::WaveCallback callback, const PlaybackRequest& request, SoundPlayback& playback) {
    // Reset stops a playback still running before the device is closed.
    // PlayBufferThroughSoundcard, called directly, only closes.
    if (output.IsOpen()) {
        output.Reset();
        output.Close();
    }
    const int rate = PlaybackRate(request.inputType, request.loggerSamplingRate, request.viewRate);
    // The length counts captured samples, so it is worked out from the view's rate and not from
    // the playback rate chosen above.
    const int64_t length = PlaybackLength(request.timeBaseIndex, request.timeBaseFactor, request.viewRate);
    return PlayBufferThroughSoundcard(output, device, std::move(callback), request.normalise, rate, request.channel,
                                      length, playback);
}
