// The signal generator: settings record, synthesis of the output buffers, form-control arithmetic and start.
#include "acquisition/signal_generator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "platform/message_box.h"
#include "state/acquisition_state.h"

namespace {

// Fills interleaved 16-bit stereo buffers with sines, decaying bursts or a sum of six partials,
// and queues them on a wave output. StartGenerator fills the whole set, opens the device and
// queues the buffers; a returned buffer later passes through RefillAndQueue, which copies it out,
// synthesises the next block, copies it back and queues it. What joins the blocks is the phase
// kept in GeneratorSettings: a fill starts from it and then moves it on by the buffer's length, so
// buffers must be filled in the order they will play. The form functions write no samples; what
// they change in the settings is picked up by the next fill.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

enum class Ramp { None, FadeIn, FadeOut };

// The 0.1 s linear ramps of "Fade In/Out".
double RampGain(Ramp ramp, int i, int rate) {
    // At 44100 samples per second the ramp lasts 4410 frames, and frame 2205 has gain 0.5. The
    // index counts from the start of the buffer, so a ramp completes only in a buffer of at least
    // that length.
    const double length = rate * 0.1;
    switch (ramp) {
        case Ramp::FadeIn: return i < length ? i / length : 1.0;
        case Ramp::FadeOut: return i < length ? 1.0 - i / length : 0.0;
        case Ramp::None: break;
    }
    return 1.0;
}

// fmod keeps the sign of its argument, so a negative phase needs one more turn to land in range:
// -1 becomes about 5.283.
float ReducePhase(double phase) {
    double reduced = std::fmod(phase, kTwoPi);
    if (reduced < 0) reduced += kTwoPi;
    return static_cast<float>(reduced);
}

// The phase a tone advances over one buffer.
double BufferPhaseStep(int frequency, size_t frames, double w) { return frequency * static_cast<double>(frames) * w; }

// The clamp has to come before the narrowing, which would otherwise wrap: 40000 would turn into
// -25536 and be heard as a click instead of a flattened peak.
int16_t Saturate(long value) { return static_cast<int16_t>(std::clamp<long>(value, -32768, 32767)); }

size_t FrameCount(GeneratorFrames buffer) { return buffer.size() / 2; }

// Writes every second sample, so the other channel is left untouched. The angle is computed from
// the frame index and not accumulated, which keeps rounding from building up inside a buffer. The
// stored phase is not moved here; the caller advances it after both channels are written.
void WriteSine(GeneratorFrames buffer, int channel, int frequency, float amplitude, double phase, double w, Ramp ramp,
               int rate) {
    const size_t frames = FrameCount(buffer);
    for (size_t i = 0; i < frames; ++i) {
        const double gain = RampGain(ramp, static_cast<int>(i), rate);
        // The amplitude is peak to peak, hence the half: 65535 swings to 32767.5, which the cast
        // to long cuts to 32767, just inside the 16-bit range.
        const double value = std::sin(frequency * static_cast<double>(i) * w + phase) * (gain * 0.5 * amplitude);
        buffer[2 * i + channel] = Saturate(static_cast<long>(value));
    }
}

// One decaying burst at the pulse start, silence elsewhere; silence only when `emit` is false.
void WritePulse(GeneratorFrames buffer, int channel, const GeneratorSettings& settings, int frequency, float amplitude,
                double w, bool emit) {
    const size_t frames = FrameCount(buffer);
    // The whole channel is cleared first, so the early return and the frames around the burst give
    // silence and not the samples of the previous fill.
    for (size_t i = 0; i < frames; ++i) buffer[2 * i + channel] = 0;
    if (!emit || settings.pulseStart < 0) return;
    const size_t start = static_cast<size_t>(settings.pulseStart);
    // A burst that runs past the buffer is cut at its end and is not carried into the next one.
    // With start 160 and width 80 it covers frames 160 to 239; a start beyond the buffer leaves
    // the loop with nothing to do.
    const size_t end = std::min(frames, start + static_cast<size_t>(std::max(settings.pulseWidth, 0)));
    for (size_t i = start; i < end; ++i) {
        const size_t k = i - start;
        // Samples past the end of the envelope count as 0. An empty envelope therefore gives
        // silence, so SetGeneratorSoundRate must have filled it before a pulse can be heard.
        const double envelope = k < settings.pulseEnvelope.size() ? settings.pulseEnvelope[k] : 0.0;
        // The sine starts from angle 0 at the burst's first sample and ignores the stored channel
        // phase, so bursts with the same settings are identical.
        const double value = std::sin(frequency * w * static_cast<double>(k)) * (amplitude * 0.5) * envelope;
        buffer[2 * i + channel] = Saturate(static_cast<long>(value));
    }
}

// "Mono": one value per frame on both outputs. With equal frequencies the louder mix keeps the sum
// of both amplitudes; with different ones the two are averaged.
void MixToMono(GeneratorFrames buffer, const GeneratorSettings& settings) {
    const float a1 = settings.amplitude[0];
    const float a2 = settings.amplitude[1];
    const bool equalFrequencies = settings.frequency[0] == settings.frequency[1];
    const size_t frames = FrameCount(buffer);
    for (size_t i = 0; i < frames; ++i) {
        const int left = buffer[2 * i];
        const int right = buffer[2 * i + 1];
        long value;
        if (!equalFrequencies) {
            value = (left + right) / 2;
        } else if (a1 == 0) {
            // Channel 1 is silent here, so the signal is taken from the right one. Testing a2 as
            // well avoids a division by zero when both amplitudes are 0.
            value = a2 == 0 ? 0 : static_cast<long>(right * (a2 + a1) / (2 * a2));
        } else {
            // With equal frequencies one channel is rescaled and the other is not read, so a phase
            // difference cannot cancel the tone. The result has the peak-to-peak amplitude (a1 +
            // a2) / 2: with 65535 and 32767 the left sample is multiplied by 98302 / 131070, about
            // 0.75.
            value = static_cast<long>(left * (a2 + a1) / (2 * a1));
        }
        buffer[2 * i] = buffer[2 * i + 1] = Saturate(value);
    }
}

// The six-partial sum on both channels, accumulated in 16 bits as the tone has always been.
void WriteHarmonics(GeneratorFrames buffer, const GeneratorSettings& settings, double w, Ramp ramp, int rate) {
    const size_t frames = FrameCount(buffer);
    for (size_t i = 0; i < frames; ++i) {
        const double gain = RampGain(ramp, static_cast<int>(i), rate);
        int16_t sum = 0;
        for (size_t k = 0; k < 6; ++k) {
            // At loudness 62000 and amplitude 100 a partial peaks at 62000 / 1200 x 100, about
            // 5167, so six of them reach at most 31000 and fit in 16 bits. The sum below is not
            // clamped, so larger values would wrap.
            const double partial =
                std::sin(settings.harmonicFrequency[k] * static_cast<double>(i) * w + settings.harmonicPhase[k]) *
                (settings.harmonicLoudness / 1200.0 * settings.harmonicAmplitude[k]) * gain;
            sum = static_cast<int16_t>(sum + static_cast<int>(partial));
        }
        buffer[2 * i] = buffer[2 * i + 1] = sum;
    }
}

// Must run after the samples are written, since they need the phase of the buffer's start. For 504
// Hz and 441 frames at 44100 the tone makes 5.04 turns, so the phase moves by 0.04 turn, about
// 0.251. Because the phase is stored and not derived from the frequency, a frequency change
// between buffers causes no jump. Pulse channels advance too, though their bursts do not use it.
void AdvanceChannelPhases(GeneratorSettings& settings, size_t frames, double w) {
    for (size_t channel = 0; channel < 2; ++channel) {
        settings.phase[channel] =
            ReducePhase(settings.phase[channel] + BufferPhaseStep(settings.frequency[channel], frames, w));
    }
}

// Kept within 0 to 2 pi so a long-running tone keeps its pitch in single precision.
void AdvanceHarmonicPhases(GeneratorSettings& settings, size_t frames, double w) {
    for (size_t k = 0; k < 6; ++k) {
        settings.harmonicPhase[k] =
            ReducePhase(settings.harmonicPhase[k] + BufferPhaseStep(settings.harmonicFrequency[k], frames, w));
    }
}

// Only the waveform flag is tested, so harmonics and third mode both take the six-partial path.
bool HarmonicsSynthesis(const GeneratorSettings& settings) { return !settings.waveformMode; }

// Radians per sample for a tone of 1 Hz. The rate must not be 0; both synthesis entry points
// return before this call when it is 0 or less.
double AngularStep(int rate) { return kTwoPi / rate; }

enum class Refill { Plain, Faded };

void SynthesizeRefill(GeneratorSettings& settings, int rate, GeneratorFrames buffer, Refill kind) {
    // A rate of 0 or less leaves samples and phases as they were. RefillAndQueue does not learn of
    // it and queues the buffer with its old content.
    if (rate <= 0) return;
    const double w = AngularStep(rate);
    const size_t frames = FrameCount(buffer);
    const Ramp ramp = kind == Refill::Faded ? Ramp::FadeOut : Ramp::None;
    if (HarmonicsSynthesis(settings)) {
        WriteHarmonics(buffer, settings, w, ramp, rate);
        AdvanceHarmonicPhases(settings, frames, w);
        // The mono mix is skipped because WriteHarmonics already puts the same value on both
        // channels.
        return;
    }
    for (int channel = 0; channel < 2; ++channel) {
        if (settings.waveform[channel] == 1) {
            if (kind == Refill::Faded) continue;  // the old pulse content stays
            // The left channel pulses for any nonzero pulseRepeat, the right one only for exactly
            // 1. So 1 sounds both, 2 only the left, and 0 writes silence to either.
            const bool emit = channel == 0 ? settings.pulseRepeat != 0 : settings.pulseRepeat == 1;
            WritePulse(buffer, channel, settings, settings.frequency[channel], settings.amplitude[channel], w, emit);
        } else {
            WriteSine(buffer, channel, settings.frequency[channel], settings.amplitude[channel],
                      settings.phase[channel], w, ramp, rate);
        }
    }
    AdvanceChannelPhases(settings, frames, w);
    // The mix replaces both samples of a frame, so it has to wait until both channels are written.
    if (settings.mono) MixToMono(buffer, settings);
}

// Copies the slot's old samples, which the faded refill needs because it leaves pulse channels
// unwritten. Only whole frames of 4 bytes count: 10 bytes give 2 frames, or 4 samples, and the
// last 2 bytes are never touched.
std::vector<int16_t> LoadFrames(const platform::WaveSlot& slot) {
    std::vector<int16_t> frames(slot.bytes.size() / 4 * 2);
    if (frames.empty()) return frames;
    std::memcpy(frames.data(), slot.bytes.data(), frames.size() * sizeof(int16_t));
    return frames;
}

// The size is not checked against the slot, so the samples must come from LoadFrames on the same
// slot.
void StoreFrames(const std::vector<int16_t>& frames, const platform::WaveSlot& slot) {
    if (frames.empty()) return;
    std::memcpy(slot.bytes.data(), frames.data(), frames.size() * sizeof(int16_t));
}

void ShowSystemError(const std::string& text, const char* code) {
    platform::MessageBox(text, std::string("System Error ") + code, platform::MB_OK);
}

// Prepares and writes a header again for the slot's bytes; the two failures get their own titles.
bool QueueSlot(platform::WaveOutput& output, const platform::WaveSlot& slot, const char* prepareCode,
               const char* writeCode) {
    // The header receives a pointer to the slot's bytes, not a copy, so they must outlive the
    // queued header. The header itself is dereferenced unchecked; both callers test it first.
    slot.header->data = slot.bytes.data();
    slot.header->bufferLength = static_cast<uint32_t>(slot.bytes.size());
    if (platform::WaveResult prepared = output.PrepareHeader(*slot.header); !prepared.Ok()) {
        ShowSystemError(prepared.text, prepareCode);
        return false;
    }
    if (platform::WaveResult written = output.Write(*slot.header); !written.Ok()) {
        ShowSystemError(written.text, writeCode);
        return false;
    }
    return true;
}

bool RefillAndQueue(GeneratorSettings& settings, int rate, platform::WaveOutput& output, const platform::WaveSlot& slot,
                    Refill kind, const char* prepareCode, const char* writeCode) {
    if (!slot.header) return false;
    // A buffer the device still holds is never rewritten under it.
    if (slot.header->flags.load(std::memory_order_acquire) & platform::WHDR_INQUEUE) {
        // Returning before the synthesis leaves the phases where they were, so the next refill
        // that succeeds continues the tone without a gap in phase.
        ShowSystemError(platform::WaveErrorText(platform::kWaveStillQueued), writeCode);
        return false;
    }
    std::vector<int16_t> frames = LoadFrames(slot);
    SynthesizeRefill(settings, rate, frames, kind);
    StoreFrames(frames, slot);
    return QueueSlot(output, slot, prepareCode, writeCode);
}

}  // namespace

int GeneratorMaxFrequency(int soundRate) { return soundRate == 44100 ? 22000 : 10000; }

void SetGeneratorSoundRate(GeneratorSettings& settings, int soundRate) {
    settings.maxFrequency = GeneratorMaxFrequency(soundRate);
    settings.pulseWidth = soundRate == 44100 ? 160 : 80;
    // The width must be set before this line, since the envelope is built to that length.
    // Frequencies chosen earlier are not clamped again to the new highest value.
    std::vector<double> envelope = GeneratorDecayEnvelope(settings.pulseWidth);
    settings.pulseEnvelope.assign(envelope.begin(), envelope.end());
}

int GeneratorSynthesisRate(bool usbInput, int soundRate) { return usbInput ? 44100 : soundRate; }

int ClampGeneratorFrequency(int requested, int maxFrequency) {
    if (requested <= 0) return 1;
    return std::min(requested, maxFrequency);
}

// Multiplying before dividing keeps the integer result: 47 gives 940 / 100, step 9, which
// GeneratorPercentOfStep shows as 45. Anything below 5 percent becomes step 0.
int GeneratorAmplitudeStep(int percent) { return std::clamp(percent, 0, 100) * 20 / 100; }

// The division is done in integers before the conversion, so step 10 gives 32767 and not 32767.5.
// The step is not clamped here.
float GeneratorAmplitudeOfStep(int step) { return static_cast<float>(step * 65535 / 20); }

int GeneratorPercentOfStep(int step) { return step * 100 / 20; }

void SetGeneratorAmplitudePercent(GeneratorSettings& settings, int percent) {
    // Any selection other than 1 counts as the first channel, which keeps the index inside the
    // two-element arrays.
    const size_t channel = settings.selectedChannel == 1 ? 1 : 0;
    settings.amplitudeStep[channel] = GeneratorAmplitudeStep(percent);
    settings.amplitude[channel] = GeneratorAmplitudeOfStep(settings.amplitudeStep[channel]);
}

int SetGeneratorFrequency(GeneratorSettings& settings, int requested) {
    const size_t channel = settings.selectedChannel == 1 ? 1 : 0;
    settings.frequency[channel] = ClampGeneratorFrequency(requested, settings.maxFrequency);
    return settings.frequency[channel];
}

// Phases, mode, mono, fade, pulse and harmonic settings keep their values. The two frequencies
// differ, so a mono mix after a reset averages the channels.
void ResetGeneratorSettings(GeneratorSettings& settings) {
    settings.amplitudeStep = {20, 20};
    settings.amplitude = {GeneratorAmplitudeOfStep(20), GeneratorAmplitudeOfStep(20)};
    settings.waveform = {0, 0};
    settings.frequency = {500, 504};
    settings.selectedChannel = 0;
}

void SetGeneratorMode(GeneratorSettings& settings, GeneratorMode mode) {
    settings.waveformMode = mode == GeneratorMode::Waveform ? 1 : 0;
    settings.harmonicsMode = mode == GeneratorMode::Harmonics ? 1 : 0;
    settings.thirdMode = mode == GeneratorMode::Third ? 1 : 0;
}

void ApplyGeneratorSetup(GeneratorSettings& settings, bool pulse, int frequency, int loudnessPercent) {
    settings.waveform[0] = pulse ? 1 : 0;
    // Stored as given, without the maxFrequency limit that SetGeneratorFrequency applies, so the
    // caller has to pass a value in range. The second channel is not changed.
    settings.frequency[0] = frequency;
    settings.amplitudeStep[0] = GeneratorAmplitudeStep(loudnessPercent);
    settings.amplitude[0] = GeneratorAmplitudeOfStep(settings.amplitudeStep[0]);
}

void SetGeneratorHarmonics(GeneratorSettings& settings, int fundamental, const std::array<int, 6>& amplitudes) {
    // A fundamental of 440 gives 440, 880 and so on up to 2640. The phases are kept, so a change
    // during play goes on from where each partial stood.
    for (size_t k = 0; k < 6; ++k) settings.harmonicFrequency[k] = fundamental * static_cast<int>(k + 1);
    settings.harmonicAmplitude = amplitudes;
}

void SynthesizeGeneratorStart(GeneratorSettings& settings, int rate, std::span<const GeneratorFrames> buffers) {
    if (rate <= 0 || buffers.empty()) return;
    const double w = AngularStep(rate);
    const size_t frames = FrameCount(buffers[0]);
    if (HarmonicsSynthesis(settings)) {
        for (size_t k = 0; k < 6; ++k) {
            // Replaces phases left by an earlier run. The start value is one buffer's advance and
            // not 0, as if one buffer had already been played.
            settings.harmonicPhase[k] = ReducePhase(BufferPhaseStep(settings.harmonicFrequency[k], frames, w));
        }
        for (GeneratorFrames buffer : buffers) {
            WriteHarmonics(buffer, settings, w, Ramp::None, rate);
            AdvanceHarmonicPhases(settings, FrameCount(buffer), w);
        }
        return;
    }
    for (size_t channel = 0; channel < 2; ++channel) {
        settings.phase[channel] = ReducePhase(BufferPhaseStep(settings.frequency[channel], frames, w));
    }
    for (size_t b = 0; b < buffers.size(); ++b) {
        GeneratorFrames buffer = buffers[b];
        for (int channel = 0; channel < 2; ++channel) {
            if (settings.waveform[channel] == 1) {
                // Only the first buffer of the set carries the burst; the others get silence on
                // this channel. Later bursts depend on pulseRepeat at each refill.
                WritePulse(buffer, channel, settings, settings.frequency[channel], settings.amplitude[channel], w,
                           b == 0);
            } else {
                // The fade-in belongs to the first buffer only, since the ramp would start again
                // in each one. Pulse channels and the harmonics path start without it.
                const Ramp ramp = (b == 0 && settings.fadeInOut) ? Ramp::FadeIn : Ramp::None;
                WriteSine(buffer, channel, settings.frequency[channel], settings.amplitude[channel],
                          settings.phase[channel], w, ramp, rate);
            }
        }
        AdvanceChannelPhases(settings, FrameCount(buffer), w);
        if (settings.mono) MixToMono(buffer, settings);
    }
}

void SynthesizeGeneratorRefill(GeneratorSettings& settings, int rate, GeneratorFrames buffer) {
    SynthesizeRefill(settings, rate, buffer, Refill::Plain);
}

void SynthesizeGeneratorFadedRefill(GeneratorSettings& settings, int rate, GeneratorFrames buffer) {
    SynthesizeRefill(settings, rate, buffer, Refill::Faded);
}

bool StartGenerator(GeneratorSettings& settings, int rate, platform::WaveOutput& output,
                    const platform::SoundDevice& device, const platform::WaveFormat& format,
                    std::span<const platform::WaveSlot> buffers, platform::WaveCallback callback) {
    std::vector<std::vector<int16_t>> blocks;
    std::vector<GeneratorFrames> frames;
    for (const platform::WaveSlot& slot : buffers) blocks.push_back(LoadFrames(slot));
    // The spans point into the blocks' own storage, so blocks must be complete before this loop
    // and must not change size afterwards.
    for (std::vector<int16_t>& block : blocks) frames.emplace_back(block);
    SynthesizeGeneratorStart(settings, rate, frames);
    // The samples have to be in the slots before the device is opened and given the headers.
    for (size_t b = 0; b < buffers.size(); ++b) StoreFrames(blocks[b], buffers[b]);

    if (platform::WaveResult opened = output.Open(device, format, std::move(callback)); !opened.Ok()) {
        ShowSystemError(opened.text, "S11");
        return false;
    }
    for (const platform::WaveSlot& slot : buffers) {
        // A slot without a header fails without a message box. Closing the output also covers the
        // buffers queued before the one that failed.
        if (!slot.header || !QueueSlot(output, slot, "S12", "S13")) {
            output.Close();
            return false;
        }
    }
    return true;
}

bool RefillGeneratorBuffer(GeneratorSettings& settings, int rate, platform::WaveOutput& output,
                           const platform::WaveSlot& buffer) {
    return RefillAndQueue(settings, rate, output, buffer, Refill::Plain, "S14", "S15");
}

bool RefillGeneratorBufferFaded(GeneratorSettings& settings, int rate, platform::WaveOutput& output,
                                const platform::WaveSlot& buffer) {
    return RefillAndQueue(settings, rate, output, buffer, Refill::Faded, "S16", "S17");
}
