// The signal generator: settings record, synthesis of the output buffers, form-control arithmetic and start.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/sound_pcm.h"

// The view's generator settings: two channels (left = channel 1, right = channel 2) in waveform
// mode, or six partials in harmonics and third mode.
struct GeneratorSettings {
    std::array<int, 2> frequency{500, 500};  // Hz
    std::array<int, 2> waveform{0, 0};       // 0 sine, 1 pulse
    std::array<float, 2> amplitude{0, 0};    // peak to peak in sample units, 0 to 65535
    std::array<int, 2> amplitudeStep{0, 0};  // 0 to 20, 5 % each
    std::array<float, 2> phase{0, 0};        // radians at the start of the next buffer, 0 to 2 pi
    int selectedChannel = 0;                 // the channel the form's controls act on
    int maxFrequency = 10000;
    int mono = 0;  // both outputs carry one mixed signal
    int fadeInOut = 0;
    int pulseStart = 160;  // first sample of a pulse in its buffer
    int pulseWidth = 80;
    std::vector<float> pulseEnvelope;  // per pulse sample, e^(-3i/(width-1))
    int pulseRepeat = 0;               // refills emit the pulse (set per returned buffer)
    int waveformMode = 1;
    int harmonicsMode = 0;
    int thirdMode = 0;
    std::array<int, 6> harmonicFrequency{};  // fundamental x 1 to 6
    std::array<int, 6> harmonicAmplitude{};  // 0 to 100
    std::array<float, 6> harmonicPhase{};
    float harmonicLoudness = 62000;
};

// The highest frequency the form accepts: 22000 at 44100 samples per second, else 10000.
int GeneratorMaxFrequency(int soundRate);

// Sets what depends on the sound rate: the highest frequency, the pulse width (160 samples at 44100,
// else 80) and its decay envelope.
void SetGeneratorSoundRate(GeneratorSettings& settings, int soundRate);

// The rate the buffers are synthesised at: 44100 in USB input, else the sound rate.
int GeneratorSynthesisRate(bool usbInput, int soundRate);

// A typed frequency for the form: 0 or less becomes 1, above the highest it becomes the highest.
int ClampGeneratorFrequency(int requested, int maxFrequency);

// The amplitude step (0 to 20) of a percent, clamped to 0 to 100 first.
int GeneratorAmplitudeStep(int percent);

// The peak-to-peak amplitude of a step: step x 65535 / 20 in integers.
float GeneratorAmplitudeOfStep(int step);

// The percent a step shows: step x 100 / 20.
int GeneratorPercentOfStep(int step);

// The amplitude edit: the selected channel takes the percent's step and amplitude.
void SetGeneratorAmplitudePercent(GeneratorSettings& settings, int percent);

// The frequency edit: the selected channel takes the clamped frequency, which is returned.
int SetGeneratorFrequency(GeneratorSettings& settings, int requested);

// The reset command: full amplitude on both channels, sines at 500 and 504 Hz, channel 1 selected.
void ResetGeneratorSettings(GeneratorSettings& settings);

// The generator that is active; exactly one of the three mode flags is set.
enum class GeneratorMode { Waveform, Harmonics, Third };
void SetGeneratorMode(GeneratorSettings& settings, GeneratorMode mode);

// The control panel's generator set-up: channel 1 takes the tone or pulse, its frequency and the
// loudness percent (as the amplitude edit takes it).
void ApplyGeneratorSetup(GeneratorSettings& settings, bool pulse, int frequency, int loudnessPercent);

// The harmonics panel's values: the fundamental and the amplitudes of partials 1 to 6.
void SetGeneratorHarmonics(GeneratorSettings& settings, int fundamental, const std::array<int, 6>& amplitudes);

// Interleaved 16-bit stereo frames of one output buffer.
using GeneratorFrames = std::span<int16_t>;

// The first fill of every buffer of the set, in order, at the start of the generator.
void SynthesizeGeneratorStart(GeneratorSettings& settings, int rate, std::span<const GeneratorFrames> buffers);

// The next block of a returned buffer.
void SynthesizeGeneratorRefill(GeneratorSettings& settings, int rate, GeneratorFrames buffer);

// The next block with a 0.1 s fade-out, after which the tone is silent; pulses keep the old content.
void SynthesizeGeneratorFadedRefill(GeneratorSettings& settings, int rate, GeneratorFrames buffer);

// Synthesises every buffer, opens the output and queues the buffers. A failure shows the device's
// text in a box titled "System Error S11" (open), "S12" (prepare) or "S13" (write), releases the
// device and returns false. The caller reads the harmonics panel into the settings first.
bool StartGenerator(GeneratorSettings& settings, int rate, platform::WaveOutput& output,
                    const platform::SoundDevice& device, const platform::WaveFormat& format,
                    std::span<const platform::WaveSlot> buffers, platform::WaveCallback callback);

// Refills a returned buffer and queues it again; failures "System Error S14" and "S15".
bool RefillGeneratorBuffer(GeneratorSettings& settings, int rate, platform::WaveOutput& output,
                           const platform::WaveSlot& buffer);

// The faded refill of a returned buffer; failures "System Error S16" and "S17".
bool RefillGeneratorBufferFaded(GeneratorSettings& settings, int rate, platform::WaveOutput& output,
                                const platform::WaveSlot& buffer);
