// Tests of the generator's synthesis and controls, and of the sound devices' start, duplex check and playback.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <numbers>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "acquisition/signal_generator.h"
#include "acquisition/sound_playback.h"
#include "platform/user_folders.h"
#include "support/message_box_recorder.h"
#include "support/temp_folder.h"
#include "state/input_type.h"

namespace {

// The synthesis tests compare each generated block with a closed-form wave computed in double
// precision, allowing a few counts for rounding where exact equality is not expected. A start call
// fills the buffers and refill calls continue from the phases kept in the settings, so a settings
// object must be carried through a run and copied before it when two runs are compared. The device
// tests send the same calls through ALSA file PCMs and read the raw bytes back, or feed a raw file
// in as the recorded signal. Buffers travel as headers: the device hands one back through the
// callback, the test thread takes it from a queue and refills it. Failures are checked through the
// message boxes collected by a recorder that each of those tests sets up first.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Frames = std::vector<int16_t>;

// The sound rate is set first because it also builds the pulse envelope, 160 steps at 44100, which
// the pulse test reads from these settings. Amplitudes use a scale where 65535 is full: the wave's
// peak is half the value, 32767.5, which truncates to the 16-bit limit of 32767.
GeneratorSettings SineSettings(int frequency1, int frequency2, float amplitude1, float amplitude2) {
    GeneratorSettings settings;
    SetGeneratorSoundRate(settings, 44100);
    settings.frequency = {frequency1, frequency2};
    settings.amplitude = {amplitude1, amplitude2};
    return settings;
}

// Runs the first fill of two buffers and `refills` refills, and returns one channel of all blocks in order.
std::vector<int> PlayedChannel(GeneratorSettings& settings, int rate, size_t frames, int refills, int channel) {
    Frames first(frames * 2), second(frames * 2);
    // GeneratorFrames refers to the vectors' storage instead of copying it, so the fill shows up
    // in first and second themselves. Neither vector may be resized while the list is in use.
    std::vector<GeneratorFrames> start{first, second};
    SynthesizeGeneratorStart(settings, rate, start);
    std::vector<int> samples;
    auto append = [&](const Frames& block) {
        // Frames are interleaved stereo, so frame i holds its two outputs at 2i and 2i + 1.
        for (size_t i = 0; i < frames; ++i) samples.push_back(block[2 * i + channel]);
    };
    append(first);
    append(second);
    for (int r = 0; r < refills; ++r) {
        // Refills alternate as a device returns its buffers, first one first. Each block is copied
        // out straight away, since the refill two steps later overwrites it.
        Frames& block = r % 2 == 0 ? first : second;
        SynthesizeGeneratorRefill(settings, rate, block);
        append(block);
    }
    return samples;
}

// Every phase lies in [0, 2 pi), where single precision still resolves it.
void ExpectWithinOneTurn(std::span<const float> phases) {
    for (size_t i = 0; i < phases.size(); ++i) {
        EXPECT_GE(phases[i], 0.0f) << "phase " << i;
        // The upper bound is strict: a full turn has to wrap to 0 and not stay at 2 pi.
        EXPECT_LT(phases[i], static_cast<float>(kTwoPi)) << "phase " << i;
    }
}

TEST(GeneratorControls, AmplitudePercentBecomesAStepAndAnAmplitude) {
    struct Case {
        int percent;
        int step;
        float amplitude;
    };
    // A step is 5 percent, rounded down, and the amplitude comes from the step, not from the
    // percentage: 37 gives step 7 and 7 x 65535 / 20 = 22937.25, stored as 22937. Values outside 0
    // to 100 are clamped first, so 150 acts as 100 and -5 as 0, while 4 is too small for a step
    // and is silent.
    for (const Case& c : {Case{37, 7, 22937.0f}, Case{0, 0, 0.0f}, Case{100, 20, 65535.0f}, Case{150, 20, 65535.0f},
                          Case{-5, 0, 0.0f}, Case{4, 0, 0.0f}, Case{5, 1, 3276.0f}}) {
        GeneratorSettings settings;
        settings.selectedChannel = 1;
        SetGeneratorAmplitudePercent(settings, c.percent);
        EXPECT_EQ(settings.amplitudeStep[1], c.step) << c.percent;
        EXPECT_EQ(settings.amplitude[1], c.amplitude) << c.percent;
        EXPECT_EQ(settings.amplitude[0], 0.0f) << "the other channel is left alone";
    }
    // Going back from a step loses the remainder: 37 percent was stored as step 7, which reads as
    // 35.
    EXPECT_EQ(GeneratorPercentOfStep(7), 35);
}

TEST(GeneratorControls, FrequenciesAreClampedToTheRateLimit) {
    struct Case {
        int rate;
        int requested;
        int stored;
    };
    // The upper limit depends on the rate, 22000 Hz at 44100 and 10000 Hz at 22050, and the lower
    // limit is 1 Hz for zero and negative requests. A request equal to the limit passes unchanged.
    for (const Case& c : {Case{44100, 0, 1}, Case{44100, -40, 1}, Case{44100, 30000, 22000}, Case{44100, 22000, 22000},
                          Case{22050, 30000, 10000}, Case{22050, 440, 440}}) {
        GeneratorSettings settings;
        SetGeneratorSoundRate(settings, c.rate);
        EXPECT_EQ(SetGeneratorFrequency(settings, c.requested), c.stored) << c.rate << " " << c.requested;
        // No channel was selected here, so this also pins that new settings edit channel 1, index
        // 0.
        EXPECT_EQ(settings.frequency[0], c.stored);
    }
}

TEST(GeneratorControls, SoundRateSetsThePulseWidthAndItsDecay) {
    GeneratorSettings settings;
    SetGeneratorSoundRate(settings, 44100);
    // The width scales with the rate so that a burst lasts equally long: 160 / 44100 and 80 /
    // 22050 are both about 3.6 ms.
    EXPECT_EQ(settings.pulseWidth, 160);
    ASSERT_EQ(settings.pulseEnvelope.size(), 160u);
    EXPECT_FLOAT_EQ(settings.pulseEnvelope.front(), 1.0f);
    // The decay runs from 1 at index 0 to exp(-3) at the last index, so its exponent at index k is
    // -3k / 159 for 160 entries.
    EXPECT_FLOAT_EQ(settings.pulseEnvelope.back(), static_cast<float>(std::exp(-3.0)));
    // Changing the rate has to rebuild the envelope along with the width; a stale one would have
    // twice the entries the shorter burst uses.
    SetGeneratorSoundRate(settings, 22050);
    EXPECT_EQ(settings.pulseWidth, 80);
    EXPECT_EQ(settings.pulseEnvelope.size(), 80u);
    EXPECT_EQ(GeneratorSynthesisRate(true, 22050), 44100);
    EXPECT_EQ(GeneratorSynthesisRate(false, 22050), 22050);
}

TEST(GeneratorControls, ResetGivesFullSinesAt500And504Hz) {
    GeneratorSettings settings;
    // Both waveforms and the selection start away from their reset values, so a reset that skipped
    // them would be noticed.
    settings.waveform = {1, 1};
    settings.selectedChannel = 1;
    ResetGeneratorSettings(settings);
    EXPECT_EQ(settings.frequency, (std::array<int, 2>{500, 504}));
    EXPECT_EQ(settings.waveform, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(settings.amplitude, (std::array<float, 2>{65535.0f, 65535.0f}));
    EXPECT_EQ(settings.selectedChannel, 0);
}

TEST(GeneratorControls, ModesAndTheSetUpDialogsChoice) {
    GeneratorSettings settings;
    // The modes are three separate flags of which exactly one is set. Walking through all three on
    // one object shows that each choice also clears the flag set before it.
    SetGeneratorMode(settings, GeneratorMode::Third);
    EXPECT_EQ(std::make_tuple(settings.waveformMode, settings.harmonicsMode, settings.thirdMode),
              std::make_tuple(0, 0, 1));
    SetGeneratorMode(settings, GeneratorMode::Harmonics);
    EXPECT_EQ(std::make_tuple(settings.waveformMode, settings.harmonicsMode, settings.thirdMode),
              std::make_tuple(0, 1, 0));
    SetGeneratorMode(settings, GeneratorMode::Waveform);
    EXPECT_EQ(std::make_tuple(settings.waveformMode, settings.harmonicsMode, settings.thirdMode),
              std::make_tuple(1, 0, 0));

    settings.selectedChannel = 1;  // the set-up always sets channel 1
    // The percentage passes through the same 5 percent steps as the amplitude control, so 37 again
    // ends as step 7 and 22937. Index 1 is selected beforehand to prove that the selection does
    // not redirect the set-up.
    ApplyGeneratorSetup(settings, true, 3000, 37);
    EXPECT_EQ(settings.waveform[0], 1);
    EXPECT_EQ(settings.frequency[0], 3000);
    EXPECT_EQ(settings.amplitudeStep[0], 7);
    EXPECT_EQ(settings.amplitude[0], 22937.0f);
    EXPECT_EQ(settings.amplitude[1], 0.0f);
}

// Every sample of the first fill and the refills lies on one continuous sine that starts at the
// phase of one buffer's advance.
TEST(GeneratorSynthesis, SineKeepsItsPhaseAcrossBufferSeams) {
    struct Case {
        int frequency;
        int rate;
        size_t frames;
    };
    // None of these tones fits a whole number of turns into a buffer: 441 Hz over 22050 frames
    // makes 220.5, 1234 Hz over 1000 frames at 8000 makes 154.25 and 997 Hz makes 99.7. A phase
    // that restarted at a seam would therefore jump visibly.
    for (const Case& c : {Case{441, 44100, 22050}, Case{1234, 8000, 1000}, Case{997, 44100, 4410}}) {
        GeneratorSettings settings = SineSettings(c.frequency, c.frequency, 65535, 65535);
        // Two starting blocks and six refills give eight blocks, so each buffer is reused three
        // times.
        std::vector<int> samples = PlayedChannel(settings, c.rate, c.frames, 6, 0);
        const double w = kTwoPi / c.rate;
        // The first played sample already sits one buffer's advance into the wave: for the first
        // case 220.5 turns, which leaves half a turn, or pi.
        const double start = std::fmod(c.frequency * static_cast<double>(c.frames) * w, kTwoPi);
        int worst = 0;
        for (size_t j = 0; j < samples.size(); ++j) {
            const int expected = static_cast<int>(std::sin(c.frequency * static_cast<double>(j) * w + start) * 32767.5);
            worst = std::max(worst, std::abs(samples[j] - expected));
        }
        // Two counts of slack cover the generator's single-precision phase and the truncation to
        // integers; a broken seam would miss by far more.
        EXPECT_LE(worst, 2) << c.frequency << " Hz at " << c.rate;
        ExpectWithinOneTurn(settings.phase);
    }
}

TEST(GeneratorSynthesis, HarmonicsAreContinuousAndTheirPhasesStayBounded) {
    GeneratorSettings settings;
    settings.waveformMode = 0;
    settings.harmonicsMode = 1;
    // The six values weight the partials. The expected wave below takes the partial frequencies
    // from the settings, so it checks the synthesis and not how those frequencies were derived
    // from 441.
    SetGeneratorHarmonics(settings, 441, {100, 50, 0, 20, 0, 10});
    const int rate = 44100;
    const size_t frames = 2205;
    std::vector<int> left = PlayedChannel(settings, rate, frames, 4, 0);
    // This second run reuses settings that have already advanced by six blocks. Its first sample
    // can match the left channel's only because a start fill begins the phases afresh.
    std::vector<int> right = PlayedChannel(settings, rate, frames, 0, 1);
    const double w = kTwoPi / rate;
    int worst = 0;
    for (size_t j = 0; j < left.size(); ++j) {
        double expected = 0;
        for (int k = 0; k < 6; ++k) {
            const double f = settings.harmonicFrequency[k];
            const double start = std::fmod(f * frames * w, kTwoPi);
            // Each partial peaks at 62000 / 1200 times its weight, about 5167 for 100, so six
            // partials at full weight reach 31000 and still fit 16 bits. Each is truncated before
            // it is added, which is why the tolerance allows one count per partial.
            expected +=
                static_cast<int>(std::sin(f * j * w + start) * (62000.0 / 1200.0 * settings.harmonicAmplitude[k]));
        }
        worst = std::max(worst, std::abs(left[j] - static_cast<int>(expected)));
    }
    EXPECT_LE(worst, 6);
    EXPECT_EQ(right[0], left[0]) << "both outputs carry the tone";

    // Many refills keep the phases within one turn, where single precision still resolves them.
    Frames block(frames * 2);
    // Blocks of 2205 frames pass 20 times a second at 44100, so this makes as many refills as an
    // hour of playing. Each refill covers a single stereo frame to keep the test quick; unwrapped,
    // a 441 Hz phase would still grow to 441 x 72000 / 44100 = 720 turns.
    for (int r = 0; r < 3600 * 20; ++r) SynthesizeGeneratorRefill(settings, rate, std::span<int16_t>(block).first(2));
    ExpectWithinOneTurn(settings.harmonicPhase);
}

TEST(GeneratorSynthesis, MonoMixesAsTheFrequenciesAndAmplitudesDecide) {
    struct Case {
        const char* name;
        int frequency2;
        float amplitude1;
        float amplitude2;
    };
    const size_t frames = 4410;
    for (const Case& c : {Case{"equal frequencies", 500, 65535, 32767}, Case{"channel 1 silent", 500, 0, 32767},
                          Case{"both silent", 500, 0, 0}, Case{"different frequencies", 700, 65535, 32767}}) {
        GeneratorSettings stereo = SineSettings(500, c.frequency2, c.amplitude1, c.amplitude2);
        // The copy is taken before either object is synthesized, so both runs start from the same
        // phases and differ only in the mono flag.
        GeneratorSettings mono = stereo;
        mono.mono = 1;
        Frames stereoBlock(frames * 2), monoBlock(frames * 2);
        std::vector<GeneratorFrames> stereoBuffers{stereoBlock}, monoBuffers{monoBlock};
        SynthesizeGeneratorStart(stereo, 44100, stereoBuffers);
        SynthesizeGeneratorStart(mono, 44100, monoBuffers);
        for (size_t i = 0; i < frames; ++i) {
            const int left = stereoBlock[2 * i];
            const int right = stereoBlock[2 * i + 1];
            int expected;
            // Different frequencies cannot be expressed as one scaled wave, so the two outputs are
            // averaged sample by sample.
            if (c.frequency2 != 500) {
                // With equal frequencies one channel's wave is scaled to the mean amplitude.
                // Channel 1 normally supplies it, but when it is silent the wave has to come from
                // channel 2, here at half its level: (32767 + 0) / (2 x 32767).
                expected = (left + right) / 2;
            } else if (c.amplitude1 == 0) {
                // Both amplitudes at zero would make the scale 0 / 0, so silence is a case of its
                // own.
                expected = c.amplitude2 == 0
                               ? 0
                               : static_cast<int>(right * (c.amplitude2 + c.amplitude1) / (2 * c.amplitude2));
            } else {
                // The amplitudes are floats, so this product is formed in single precision and
                // then truncated. The comparison below is exact, and a different precision or
                // order of operations could move a sample by one.
                expected = static_cast<int>(left * (c.amplitude2 + c.amplitude1) / (2 * c.amplitude1));
            }
            ASSERT_EQ(monoBlock[2 * i], expected) << c.name << " frame " << i;
            ASSERT_EQ(monoBlock[2 * i + 1], expected) << c.name << " frame " << i;
        }
    }
    // The first case scales channel 1's wave by (32767 + 65535) / (2 x 65535), about 0.75.
    GeneratorSettings settings = SineSettings(500, 500, 65535, 32767);
    settings.mono = 1;
    Frames block(2 * 4410);
    std::vector<GeneratorFrames> buffers{block};
    SynthesizeGeneratorStart(settings, 44100, buffers);
    // At 500 Hz the 4410 frames hold 50 turns, so some sample lies close to the crest of 32767 x
    // 0.75, about 24575.
    EXPECT_NEAR(*std::max_element(block.begin(), block.end()), 32767 * 0.75, 30);
}

TEST(GeneratorSynthesis, PulsePlaysOneDecayingBurstUnlessRepeated) {
    GeneratorSettings settings = SineSettings(3000, 3000, 65535, 65535);
    settings.waveform = {1, 1};
    const size_t frames = 1000;
    Frames first(frames * 2), second(frames * 2);
    std::vector<GeneratorFrames> start{first, second};
    SynthesizeGeneratorStart(settings, 44100, start);

    const double w = kTwoPi / 44100;
    for (size_t i = 0; i < frames; ++i) {
        int expected = 0;
        // The burst starts one pulse width into the buffer and lasts one pulse width, so with a
        // width of 160 it fills frames 160 to 319. Its sine starts at zero, which makes frame 160
        // itself 0 as well.
        if (i >= 160 && i < 320) {
            const size_t k = i - 160;
            expected = static_cast<int>(std::sin(3000 * w * k) * (65535 * 0.5) * settings.pulseEnvelope[k]);
        }
        ASSERT_EQ(first[2 * i], expected) << "frame " << i;
        ASSERT_EQ(first[2 * i + 1], expected) << "frame " << i;
        ASSERT_EQ(second[2 * i], 0) << "the second buffer is silent";
    }
    // This check writes the decay out instead of reading it from the settings: frame 165 is step 5
    // of the burst, where the envelope is exp(-3 x 5 / 159), about 0.91. The index is doubled
    // because of the interleaved channels.
    EXPECT_NEAR(first[2 * 160 + 2 * 5], static_cast<int>(std::sin(3000 * w * 5) * 32767.5 * std::exp(-15.0 / 159)), 1);

    struct Case {
        int repeat;
        bool channel1;
        bool channel2;
    };
    // The repeat value decides who gets a new burst on a refill: 0 nobody, 1 both channels, 2 only
    // channel 1.
    for (const Case& c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}}) {
        settings.pulseRepeat = c.repeat;
        // The buffer starts full of 123 so that anything the refill fails to clear stands out, as
        // it would in a buffer that has already been played.
        Frames block(frames * 2, 123);
        SynthesizeGeneratorRefill(settings, 44100, block);
        int peak1 = 0, peak2 = 0;
        for (size_t i = 0; i < frames; ++i) {
            peak1 = std::max(peak1, std::abs(int{block[2 * i]}));
            peak2 = std::max(peak2, std::abs(int{block[2 * i + 1]}));
        }
        EXPECT_EQ(peak1 > 0, c.channel1) << "repeat " << c.repeat;
        EXPECT_EQ(peak2 > 0, c.channel2) << "repeat " << c.repeat;
        EXPECT_EQ(block[0], 0) << "no leftovers outside the burst";
    }
}

TEST(GeneratorSynthesis, FadeInRampsTheFirstBufferOnly) {
    const int rate = 8000;
    const size_t frames = 2000;
    GeneratorSettings plain = SineSettings(400, 400, 65535, 65535);
    // Copying before the first synthesis gives both runs the same starting phases, so the gain is
    // the only difference between their samples.
    GeneratorSettings faded = plain;
    faded.fadeInOut = 1;
    Frames plain1(frames * 2), plain2(frames * 2), faded1(frames * 2), faded2(frames * 2);
    std::vector<GeneratorFrames> plainBuffers{plain1, plain2}, fadedBuffers{faded1, faded2};
    SynthesizeGeneratorStart(plain, rate, plainBuffers);
    SynthesizeGeneratorStart(faded, rate, fadedBuffers);
    // The ramp lasts a tenth of a second, 800 of the 2000 frames here. Frame 400 has gain 0.5, and
    // from frame 800 on the wave is unchanged.
    const double ramp = rate * 0.1;
    for (size_t i = 0; i < frames; ++i) {
        const double gain = i < ramp ? i / ramp : 1.0;
        ASSERT_NEAR(faded1[2 * i], plain1[2 * i] * gain, 1.0) << "frame " << i;
    }
    EXPECT_EQ(faded1[0], 0);
    // The second buffer is compared exactly, since playing has passed the ramp by then and no gain
    // may touch it.
    EXPECT_EQ(faded2, plain2);
}

TEST(GeneratorSynthesis, FadedRefillFadesSinesOutAndKeepsPulses) {
    const int rate = 8000;
    const size_t frames = 2000;
    GeneratorSettings settings = SineSettings(400, 400, 65535, 65535);
    // Channel 1 is a sine and channel 2 a pulse, so one refill shows both treatments side by side.
    settings.waveform = {0, 1};
    GeneratorSettings plainSettings = settings;
    Frames faded(frames * 2), plain(frames * 2);
    // The pulse channel gets a distinct value in each frame, so that overwriting, clearing or
    // scaling it would fail the comparison below.
    for (size_t i = 0; i < frames; ++i) faded[2 * i + 1] = static_cast<int16_t>(i);
    SynthesizeGeneratorFadedRefill(settings, rate, faded);
    SynthesizeGeneratorRefill(plainSettings, rate, plain);
    const double ramp = rate * 0.1;
    for (size_t i = 0; i < frames; ++i) {
        // The gain falls from 1 to 0 over the 800 frames of the ramp, 0.75 at frame 200, and the
        // rest of the buffer is silent.
        const double gain = i < ramp ? 1.0 - i / ramp : 0.0;
        ASSERT_NEAR(faded[2 * i], plain[2 * i] * gain, 1.0) << "frame " << i;
        ASSERT_EQ(faded[2 * i + 1], static_cast<int16_t>(i)) << "the pulse channel keeps its content";
    }
    // A faded refill advances the phases just as a plain one does; the fade changes only the
    // samples.
    EXPECT_EQ(settings.phase, plainSettings.phase);

    // In harmonics mode the whole tone fades out the same way.
    GeneratorSettings harmonics;
    SetGeneratorMode(harmonics, GeneratorMode::Harmonics);
    SetGeneratorHarmonics(harmonics, 200, {100, 50, 0, 0, 0, 0});
    Frames tone(frames * 2);
    SynthesizeGeneratorFadedRefill(harmonics, rate, tone);
    // Frame 10 lies early in the ramp, at gain 0.9875. Without this check a buffer that was never
    // filled would pass the silence loop.
    EXPECT_NE(tone[2 * 10], 0);
    for (size_t i = static_cast<size_t>(ramp); i < frames; ++i) ASSERT_EQ(tone[2 * i], 0) << "frame " << i;
}

// --- The generator, the capture start, the duplex check and the playback on ALSA file PCMs ---

std::string ReadBytes(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty string, which the capture test relies on to
    // detect that sox produced nothing.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

platform::SoundDevice FilePcm(const std::filesystem::path& infile, const std::filesystem::path& outfile) {
    // The configuration defines a PCM named test on top of ALSA's null device: what is played is
    // written to the output file and what is recorded comes from the input file. The raw format
    // adds no header, so file bytes are sample bytes. An empty input path leaves out the infile
    // line, as playback needs none.
    std::string config =
        "pcm.test {\n type file\n slave.pcm { type null }\n format \"raw\"\n file \"" + outfile.string() + "\"\n";
    if (!infile.empty()) config += " infile \"" + infile.string() + "\"\n";
    return platform::SoundDevice{"test", config + "}\n"};
}

// No configuration defines this name, so opening it fails. The tests also search the message text
// for it.
const platform::SoundDevice kMissingDevice{"no_such_pcm_here", ""};

// Headers handed back by a device, queued for the test thread as the view's posted messages are.
class ReturnedHeaders {
public:
    // The callback holds a pointer to this object, so the object has to outlive the device that
    // calls it. The tests declare it before the output or input for that reason.
    platform::WaveCallback Callback() {
        return [this](platform::WaveHeader& header) {
            std::lock_guard lock(m_mutex);
            m_headers.push_back(&header);
            m_changed.notify_all();
        };
    }
    platform::WaveHeader* Next() {
        std::unique_lock lock(m_mutex);
        // The predicate also covers a header queued before the wait began and ignores spurious
        // wake-ups. After five seconds the result is null, so a device that never returns a buffer
        // fails the test instead of hanging it.
        if (!m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return !m_headers.empty(); })) return nullptr;
        platform::WaveHeader* header = m_headers.front();
        m_headers.pop_front();
        return header;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<platform::WaveHeader*> m_headers;
};

// Two buffers with their headers, tied together by slots that point at both. The slots refer into
// this very object, so a copy would still point at the original's headers and bytes. Sizes are in
// bytes, four to a 16-bit stereo frame: 1600 bytes hold 400 frames.
struct WaveSet {
    std::array<std::vector<uint8_t>, 2> bytes;
    std::array<platform::WaveHeader, 2> headers;
    std::array<platform::WaveSlot, 2> slots;
    explicit WaveSet(size_t size) {
        for (size_t b = 0; b < 2; ++b) {
            bytes[b].assign(size, 0);
            slots[b] = platform::WaveSlot{&headers[b], bytes[b]};
        }
    }
    // Headers are matched by address, and a header from elsewhere gives null. Callers first assert
    // that the header belongs to the set before they use the result.
    const platform::WaveSlot* SlotOf(const platform::WaveHeader* header) const {
        for (const platform::WaveSlot& slot : slots) {
            if (slot.header == header) return &slot;
        }
        return nullptr;
    }
};

std::vector<int16_t> Samples(const std::string& bytes) {
    // An odd last byte would be dropped by the division. The copy takes the bytes in the machine's
    // own order.
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST(GeneratorDevice, PlaysTheFirstFillAndTheRefillsAsOneContinuousTone) {
    testing_support::MessageBoxRecorder boxes;
    testing_support::TempFolder folder;
    const auto out = folder.Path() / "generator.raw";
    const int rate = 8000;
    const size_t frames = 400;
    GeneratorSettings settings = SineSettings(440, 440, 65535, 65535);
    WaveSet set(frames * 4);
    ReturnedHeaders returned;
    platform::WaveOutput output;
    ASSERT_TRUE(StartGenerator(settings, rate, output, FilePcm({}, out), platform::StereoPcm16(rate), set.slots,
                               returned.Callback()));
    // The two starting blocks and these two refills add up to the four blocks expected in the
    // file.
    for (int r = 0; r < 2; ++r) {
        platform::WaveHeader* header = returned.Next();
        ASSERT_NE(header, nullptr);
        ASSERT_EQ(header, &set.headers[r]) << "buffers come back in order";
        ASSERT_TRUE(RefillGeneratorBuffer(settings, rate, output, *set.SlotOf(header)));
    }
    // Both refilled buffers must come back before the reset, which would otherwise cut off
    // whatever was still queued.
    ASSERT_NE(returned.Next(), nullptr);
    ASSERT_NE(returned.Next(), nullptr);
    ASSERT_TRUE(output.Reset().Ok());
    ASSERT_TRUE(output.Close().Ok());
    EXPECT_TRUE(boxes.Boxes().empty());

    std::vector<int16_t> samples = Samples(ReadBytes(out));
    ASSERT_EQ(samples.size(), 4 * frames * 2);
    const double w = kTwoPi / rate;
    // 440 Hz makes exactly 22 turns in 400 frames at 8000, so the blocks meet at phase zero and
    // this comparison is mainly about every block reaching the file once and in order.
    const double start = std::fmod(440.0 * frames * w, kTwoPi);
    for (size_t j = 0; j < 4 * frames; ++j) {
        const int expected = static_cast<int>(std::sin(440.0 * j * w + start) * 32767.5);
        ASSERT_NEAR(samples[2 * j], expected, 2) << "frame " << j;
        ASSERT_EQ(samples[2 * j + 1], samples[2 * j]);
    }
}

TEST(GeneratorDevice, FailuresShowTheirSystemErrorAndReleaseTheDevice) {
    testing_support::MessageBoxRecorder boxes;
    GeneratorSettings settings = SineSettings(440, 440, 65535, 65535);
    WaveSet set(1600);
    platform::WaveOutput output;
    EXPECT_FALSE(StartGenerator(settings, 8000, output, kMissingDevice, platform::StereoPcm16(8000), set.slots, {}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "System Error S11");
    EXPECT_NE(boxes.Boxes()[0].text.find("no_such_pcm_here"), std::string::npos);
    EXPECT_FALSE(output.IsOpen());

    // A buffer without bytes fails its preparation; the device opened for it is closed again.
    WaveSet broken(1600);
    // Only the second slot loses its bytes, so the failure comes after the device is open and the
    // first buffer has been handled.
    broken.slots[1].bytes = {};
    EXPECT_FALSE(StartGenerator(settings, 8000, output, FilePcm({}, "/dev/null"), platform::StereoPcm16(8000),
                                broken.slots, {}));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].caption, "System Error S12");
    EXPECT_FALSE(output.IsOpen());

    // A refill on a closed output reports the preparation failure.
    EXPECT_FALSE(RefillGeneratorBuffer(settings, 8000, output, set.slots[0]));
    // The plain and the faded refill report the same failure under codes of their own, S14 and
    // S16, so the order of these calls fixes the order of the boxes.
    EXPECT_FALSE(RefillGeneratorBufferFaded(settings, 8000, output, set.slots[0]));
    ASSERT_EQ(boxes.Boxes().size(), 4u);
    EXPECT_EQ(boxes.Boxes()[2].caption, "System Error S14");
    EXPECT_EQ(boxes.Boxes()[3].caption, "System Error S16");
}

TEST(GeneratorDevice, RefillNeverRewritesABufferTheDeviceStillHolds) {
    testing_support::MessageBoxRecorder boxes;
    GeneratorSettings settings = SineSettings(440, 440, 65535, 65535);
    WaveSet set(1600);
    platform::WaveOutput output;
    // These flags alone mark the buffer as held; no device is opened. The busy check must come
    // before anything that needs the output, since the box below says S15 and not the S14 of a
    // closed output.
    set.headers[0].flags.store(platform::WHDR_PREPARED | platform::WHDR_INQUEUE);
    // Assigning the same size reuses the storage, so the slot still refers to these bytes. The
    // value 7 exposes any write.
    set.bytes[0].assign(1600, 7);
    EXPECT_FALSE(RefillGeneratorBuffer(settings, 8000, output, set.slots[0]));
    EXPECT_EQ(set.bytes[0], std::vector<uint8_t>(1600, 7));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "System Error S15");
}

TEST(SoundCapture, StartQueuesBothBuffersAndCapturesTheFile) {
    testing_support::MessageBoxRecorder boxes;
    testing_support::TempFolder folder;
    const auto raw = folder.Path() / "in.raw";
    platform::RunAndCapture({"sox", "-D", "-n", "-r", "8000", "-c", "2", "-b", "16", "-e", "signed-integer", "-t",
                             "raw", raw.string(), "synth", "0.2", "sine", "300"});
    const std::string expected = ReadBytes(raw);
    // 0.2 seconds at 8000 frames of 4 bytes are 6400 bytes; any other length skips the test.
    if (expected.size() != 6400) GTEST_SKIP() << "sox is not installed";

    WaveSet set(1600);
    set.headers[0].flags.store(0);
    ReturnedHeaders returned;
    platform::WaveInput input;
    ASSERT_TRUE(StartSoundCapture(input, FilePcm(raw, "/dev/null"), platform::StereoPcm16(8000), set.slots,
                                  returned.Callback()));
    for (size_t b = 0; b < 2; ++b) {
        platform::WaveHeader* header = returned.Next();
        ASSERT_EQ(header, &set.headers[b]);
        EXPECT_EQ(header->bytesRecorded.load(), 1600u);
        // Buffer b has to match the file from byte 1600 b on, which shows that nothing was lost or
        // repeated between the two buffers.
        EXPECT_EQ(0, std::memcmp(set.bytes[b].data(), expected.data() + b * 1600, 1600)) << "buffer " << b;
    }
    input.Reset();
    input.Close();
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(SoundCapture, FailuresShowTheirSystemErrorAndReleaseTheInput) {
    testing_support::MessageBoxRecorder boxes;
    WaveSet set(1600);
    platform::WaveInput input;
    EXPECT_FALSE(StartSoundCapture(input, kMissingDevice, platform::StereoPcm16(8000), set.slots, {}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "System Error S01");
    EXPECT_EQ(boxes.Boxes()[0].flags, platform::MB_OK | platform::MB_ICONWARNING);
    EXPECT_NE(boxes.Boxes()[0].text.find("no_such_pcm_here"), std::string::npos);

    ReturnedHeaders returned;
    int callbacks = 0;
    // The first buffer is still sound, so the start fails only at the second and has to take back
    // the one it already gave to the input.
    set.slots[1].bytes = {};
    EXPECT_FALSE(StartSoundCapture(input, FilePcm("/dev/zero", "/dev/null"), platform::StereoPcm16(8000), set.slots,
                                   [&](platform::WaveHeader&) { ++callbacks; }));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].caption, "System Error S02");
    EXPECT_FALSE(input.IsOpen());
    EXPECT_EQ(callbacks, 0) << "the released buffer does not come back as filled";
    // A buffer left marked as queued would count as held by the device and could not be used
    // again.
    EXPECT_FALSE(set.headers[0].flags.load() & platform::WHDR_INQUEUE);
}

TEST(DuplexCheck, ResultFollowsWhichDevicesOpen) {
    struct Case {
        bool outputOpens;
        bool inputOpens;
        int result;
        const char* caption;
    };
    // One definition serves both directions: recording reads endless zeros and playback is
    // discarded.
    const platform::SoundDevice good = FilePcm("/dev/zero", "/dev/null");
    // The output's failure has its own result and caption, while a failing input counts as missing
    // simultaneous use. A null caption means that no box may appear.
    for (const Case& c : {Case{false, true, kNoSoundOutput, "System Error S21"},
                          Case{true, false, kNoSimultaneousInput, "Vantiro System Check Warning - ERROR CODE 007"},
                          Case{true, true, kFullDuplex, nullptr}}) {
        testing_support::MessageBoxRecorder boxes;
        EXPECT_EQ(CheckFullDuplex(c.outputOpens ? good : kMissingDevice, c.inputOpens ? good : kMissingDevice, 44100),
                  c.result);
        if (!c.caption) {
            EXPECT_TRUE(boxes.Boxes().empty());
            continue;
        }
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].caption, c.caption);
    }
    testing_support::MessageBoxRecorder boxes;
    CheckFullDuplex(good, kMissingDevice, 44100);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "WARNING: You may not be able to SIMULTANEOUSLY turn on the GENERATOR and SCOPE.\n\n(Reason: The "
              "soundcard may not be FULL DUPLEX, the CD Player may be on, etc..)");
    EXPECT_EQ(boxes.Boxes()[0].flags, platform::MB_OK | platform::MB_ICONWARNING);
}

TEST(Playback, RateAndLengthFollowTheInputAndTheTimeBase) {
    // The logger plays at its own sampling rate and the sound inputs at the view's rate, but never
    // below 22050: 11025 is raised to it.
    EXPECT_EQ(PlaybackRate(InputType::UsbLogger, 100.0, 44100), 100);
    EXPECT_EQ(PlaybackRate(InputType::SoundSensor, 100.0, 22050), 22050);
    EXPECT_EQ(PlaybackRate(InputType::SoundSensor, 100.0, 11025), 22050);
    EXPECT_EQ(PlaybackRate(InputType::LineInput, 100.0, 44100), 44100);
    struct Case {
        int index;
        int ms;
    };
    // The cases sit on both sides of each change of unit: index 2 is the last in milliseconds, 3
    // to 14 count in seconds and 15 starts the minutes.
    for (const Case& c : {Case{0, 1}, Case{2, 1}, Case{3, 1000}, Case{14, 1000}, Case{15, 60000}, Case{18, 60000}}) {
        EXPECT_EQ(ShownDurationMs(c.index), c.ms) << c.index;
    }
    // The length is the factor times the index's duration times the rate: 2.0 x 1000 ms at 44100
    // gives 88200, and 0.5 x 1 ms gives 22.05, cut to 22.
    EXPECT_EQ(PlaybackLength(3, 2.0, 44100), 88200);
    EXPECT_EQ(PlaybackLength(1, 0.5, 44100), 22);
}

TEST(Playback, AutoAmplifyScalesOnlyPeaksUpTo32000) {
    struct Case {
        int peak;
        double factor;
    };
    // The factor is 32000 / peak, so 16000 doubles and 12000 grows by 8/3. A peak above 32000 is
    // left as it is and not turned down, and silence keeps factor 1 because there is no peak to
    // divide by.
    for (const Case& c :
         {Case{32500, 1.0}, Case{16000, 2.0}, Case{0, 1.0}, Case{32000, 1.0}, Case{12000, 32000.0 / 12000}}) {
        testing_support::MessageBoxRecorder boxes;
        testing_support::TempFolder folder;
        const auto out = folder.Path() / "played.raw";
        std::vector<int16_t> channel(100);
        // The values cycle through sevenths from -peak to +peak, so both extremes occur and the
        // peak is exactly the one named in the case.
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] = static_cast<int16_t>(c.peak * (static_cast<int>(i % 7) - 3) / 3);
        ReturnedHeaders returned;
        platform::WaveOutput output;
        SoundPlayback playback;
        PlaybackRequest request;
        request.channel = CapturedChannel{channel, 100, 100, 0};
        request.normalise = true;
        request.viewRate = 100;  // one second of the time base: 100 samples, played at 22050
        request.timeBaseIndex = 3;
        ASSERT_TRUE(PlayCapturedChannel(output, FilePcm({}, out), returned.Callback(), request, playback));
        // The header lives inside playback, so that object has to stay in place until the device
        // has returned it.
        ASSERT_EQ(returned.Next(), &playback.header);
        output.Reset();
        output.Close();
        std::vector<int16_t> played = Samples(ReadBytes(out));
        ASSERT_EQ(played.size(), 200u) << c.peak;
        for (size_t i = 0; i < channel.size(); ++i) {
            const int expected = static_cast<int>(channel[i] * c.factor);
            ASSERT_NEAR(played[2 * i], expected, 1) << c.peak << " sample " << i;
            ASSERT_EQ(played[2 * i + 1], played[2 * i]);
        }
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

TEST(Playback, StartsAtTheShownDataAndStopsAtTheEndOfTheBuffer) {
    testing_support::MessageBoxRecorder boxes;
    testing_support::TempFolder folder;
    const auto out = folder.Path() / "played.raw";
    std::vector<int16_t> channel(50);
    for (size_t i = 0; i < channel.size(); ++i) channel[i] = static_cast<int16_t>(i);
    ReturnedHeaders returned;
    platform::WaveOutput output;
    SoundPlayback playback;
    // 40 samples behind the screen, 30 valid: the first played is 40 - 30 + 5 = 15; 1000 asked, 35 there.
    ASSERT_TRUE(PlayBufferThroughSoundcard(output, FilePcm({}, out), returned.Callback(), false, 8000,
                                           CapturedChannel{channel, 40, 30, 5}, 1000, playback));
    ASSERT_EQ(returned.Next(), &playback.header);
    output.Close();
    std::vector<int16_t> played = Samples(ReadBytes(out));
    // 35 samples, each written to both outputs, make 70 values.
    ASSERT_EQ(played.size(), 70u);
    EXPECT_EQ(played.front(), 15);
    EXPECT_EQ(played.back(), 49);

    EXPECT_FALSE(PlayBufferThroughSoundcard(output, FilePcm({}, out), {}, false, 8000,
                                            CapturedChannel{channel, 100, 30, 0}, 1000, playback))
        << "nothing left to play";
    EXPECT_FALSE(PlayBufferThroughSoundcard(output, kMissingDevice, {}, false, 8000,
                                            CapturedChannel{channel, 40, 30, 5}, 10, playback));
    // The single box belongs to the missing device: asking for playback with a start of 100 - 30 =
    // 70, beyond the 50 samples, returned false without showing one.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "System Error S18");
}

TEST(Playback, ARateTheDeviceCannotPlayIsExplainedInTheBox) {
    testing_support::MessageBoxRecorder boxes;
    // Like the system's default device: a rate converter in front of a fixed-rate card.
    const platform::SoundDevice converter{"test", "pcm.test { type plug slave { pcm { type null } rate 44100 } }\n"};
    std::vector<int16_t> channel(100, 1000);
    platform::WaveOutput output;
    SoundPlayback playback;
    PlaybackRequest request;
    request.channel = CapturedChannel{channel, 100, 100, 0};
    request.inputType = InputType::UsbLogger;
    // For the logger this rate, and not the view's, becomes the playback rate.
    request.loggerSamplingRate = 30;
    request.viewRate = 30;
    request.timeBaseIndex = 3;
    EXPECT_FALSE(PlayCapturedChannel(output, converter, {}, request, playback));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "System Error S18");
    // S18 also stands for a device that cannot be opened, so the text has to name the rate for the
    // user to tell the two apart.
    EXPECT_NE(boxes.Boxes()[0].text.find("cannot play at 30 samples per second"), std::string::npos)
        << boxes.Boxes()[0].text;
    EXPECT_FALSE(output.IsOpen());
}

}  // namespace
