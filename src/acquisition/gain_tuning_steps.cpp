// The automatic gain tuning: its start, and the one step it takes in each buffer cycle on the block just
// captured, moving the microphone or wave level until the signal is right, then storing the levels.
#include "acquisition/gain_tuning_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "state/acquisition_state.h"
#include "state/gain_tuning_state.h"
#include "state/painter_state.h"
#include "state/program_state.h"

namespace {

constexpr double kToneTarget = 1.4;  // volts peak to peak on channel 1
// A reading at or below this counts as no signal, but ToneStep tests it only after the levels can
// be raised no further.
constexpr double kToneSilence = 0.05;
constexpr int kVoiceQuiet = 20;    // a first block this quiet means no sensor
constexpr int kVoiceLoud = 13106;  // 40 % of full scale
// The test is step > 30, so the run completes on its 31st block.
constexpr int kVoiceSteps = 30;
// g_GainTuningLimit: the highest wave level the tone tuning raises the wave to.
constexpr int kToneWaveLimit = 70;

const char* const kCaptureExtension = ".vq6";

// The g_AcqSettings elements of a tuning's microphone level, both copies.
std::pair<size_t, size_t> MicrophoneElements(int tone) {
    switch (tone) {
        case 1: return {12, 21};
        case 2: return {13, 22};
        case 3: return {14, 23};
        default: return {16, 25};  // the voice
    }
}

// The two elements are copies of one level and must change together, or the next reader could
// start from a stale one.
void StoreMicrophoneLevel(ProgramState& state, int tone, int level) {
    const auto [first, second] = MicrophoneElements(tone);
    state.acquisition.acqSettings[first] = level;
    state.acquisition.acqSettings[second] = level;
}

// The tuned wave level: the playback master level and the playback wave level of gain tuning.
constexpr size_t kWaveElements[] = {18, 20};

void StoreWaveLevel(ProgramState& state, int level) {
    for (size_t element : kWaveElements) state.acquisition.acqSettings[element] = level;
}

// Only ever lowers: a stored 60 becomes 55 for level 55 but stays 60 for level 65. The explicit
// double is needed because std::min takes one type and the setting is a double while the level is
// an int.
void LowerStoredWaveLevel(ProgramState& state, int level) {
    for (size_t element : kWaveElements)
        state.acquisition.acqSettings[element] = std::min<double>(state.acquisition.acqSettings[element], level);
}

void SetMicrophone(GainTuningHost& host, int level) {
    host.SetMixerLineVolume("Record", "Microphone", level);
    host.SetMixerLineVolume("Record", "Volume", level);
}

void SetWave(GainTuningHost& host, int level) {
    host.SetMixerLineVolume("Playback", "Volume", level);
    host.SetMixerLineVolume("Playback", "Wave", level);
}

// The capture is stopped before it is saved so that the data no longer changes. The running check
// matters because the scope call is a toggle.
void StopAndSave(GainTuningHost& host, const std::string& name) {
    if (host.CaptureRunning()) host.OnScopeOnOff();
    host.SaveCapture(name + kCaptureExtension);
}

std::string ToneCaptureName(int tone) {
    switch (tone) {
        case 1: return "TuningToneLow";
        case 2: return "TuningToneMid";
        default: return "TuningToneHigh";
    }
}

// One step of the voice tuning: measures the block's peak, reads the microphone level back, then
// fails, completes or lowers the level by 5. It never raises the level, which is why the run
// starts high, at 95.
std::string VoiceStep(ProgramState& state, AutomaticTuningRun& run, GainTuningHost& host,
                      std::span<const int16_t> block) {
    int peak = 0;
    // Only the newest kVoiceTuningBlock samples count; a shorter block is used whole. An empty
    // block gives a peak of 0, which on the first step is treated as a missing sensor.
    const size_t first = block.size() > kVoiceTuningBlock ? block.size() - kVoiceTuningBlock : 0;
    // Widening to int first lets the magnitude of -32768 be held as 32768, which does not fit in
    // 16 bits.
    for (size_t i = first; i < block.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(block[i])));
    run.peak = peak;
    ++run.step;
    // A line that vanished mid-run keeps the level last read.
    if (const int level = host.GetMixerLineVolume("Record", "Microphone"); level >= 0 && level <= 100) {
        run.micLevel = level;
    }
    char status[40];
    // Formatted before any change, so the text shows the level read for this block rather than the
    // one set for the next.
    std::snprintf(status, sizeof status, "(%3d,%7d)", run.micLevel, run.peak);

    // Tested on the first step alone: later on, a quiet block may just be a pause between words
    // and must not end the run.
    if (run.step == 1 && run.peak <= kVoiceQuiet) {
        StopAndSave(host, "TuningSpeech");
        host.WriteTuningText("FAILED: Please ensure that", 0.30, TuningTextStyle::Failure);
        host.WriteTuningText("the Sound Sensor is properly connected.", 0.35, TuningTextStyle::Failure);
        host.BlankCaptionLine();
        host.BlankLine(0.06);
        state.gainTuning.voiceTuningActive = 0;
    } else if (run.step > kVoiceSteps) {
        state.gainTuning.voiceTuningActive = 0;
        StopAndSave(host, "TuningSpeech");
        host.WriteTuningText("Automatic Gain Tuning for Voice Completed!", 0.30, TuningTextStyle::Done);
        host.BlankCaptionLine();
        host.BlankLine(0.06);
        StoreMicrophoneLevel(state, 0, run.micLevel);
        host.SaveAutoGainParameters();
    } else if (run.peak > kVoiceLoud && run.micLevel >= 5) {
        run.micLevel -= 5;
        SetMicrophone(host, run.micLevel);
    }
    return status;
}

// Each call makes one adjustment or ends the run, and the branch order matters: raise the
// microphone first, lower the wave if the tone is too strong at a low microphone level, raise the
// wave only once the microphone is at its top, and then fail or complete.
std::string ToneStep(ProgramState& state, AutomaticTuningRun& run, GainTuningHost& host) {
    // Comes from the painter's statistics and not from the captured block, which is why
    // StartAutomaticGainTuning switches automatic statistics on.
    const double a = state.painters.statsPeakToPeak;
    ++run.step;
    char status[40];
    std::snprintf(status, sizeof status, "(%3d,%3d)", run.micLevel, run.waveLevel);

    // The level starts at 0 and moves in fives, so the 95 limit lets the last raise land exactly
    // on 100, the value the wave-raising branch tests for.
    if (a < kToneTarget && run.micLevel <= 95) {
        run.micLevel += 5;
        SetMicrophone(host, run.micLevel);
    } else if (a >= kToneTarget && run.micLevel <= 20 && run.waveLevel >= 10) {
        run.waveLevel -= 5;
        SetWave(host, run.waveLevel);
        LowerStoredWaveLevel(state, run.waveLevel);
    } else if (a < kToneTarget && run.micLevel == 100 && run.waveLevel < kToneWaveLimit) {
        run.waveLevel += 1;
        SetWave(host, run.waveLevel);
        LowerStoredWaveLevel(state, run.waveLevel);
    } else if (a <= kToneSilence) {
        StopAndSave(host, ToneCaptureName(run.tone));
        if (host.GeneratorRunning()) host.OnGeneratorOnOff();
        host.WriteTuningText("FAILED: Please ensure that the Sound Sensor", 0.30, TuningTextStyle::Failure);
        host.WriteTuningText("and the Loudspeaker are properly connected.", 0.35, TuningTextStyle::Failure);
        host.WriteTuningText("(Use batteries for the loudspeaker if playback sound is too soft.)", 0.40,
                             TuningTextStyle::Hint);
        host.BlankCaptionLine();
        state.gainTuning.toneTuningActive = 0;
    } else {
        // Completion: a little below the level that reached the target, never below 0.
        if (a >= kToneTarget) run.micLevel = std::max(0, run.micLevel - 2);
        StoreMicrophoneLevel(state, run.tone, run.micLevel);
        StopAndSave(host, ToneCaptureName(run.tone));
        // The message depends on the generator still running, but the levels below are set and
        // stored either way.
        if (host.GeneratorRunning()) {
            host.OnGeneratorOnOff();
            host.WriteTuningText("Automatic Gain Tuning for Tone Completed!", 0.30, TuningTextStyle::Done);
            host.BlankCaptionLine();
        }
        // The reduced level has not been sent to the mixer yet, so it is set here to make the
        // mixer agree with what is stored.
        SetMicrophone(host, run.micLevel);
        StoreWaveLevel(state, run.waveLevel);
        host.SaveAutoGainParameters();
        state.gainTuning.toneTuningActive = 0;
    }
    return status;
}

}  // namespace

// Begins a run: checks for a microphone level, resets the step count and flags, sets the start
// levels, and then switches the devices on. RunGainTuningSteps does the rest, one block at a time.
bool StartAutomaticGainTuning(ProgramState& state, AutomaticTuningRun& run, GainTuningHost& host,
                              AutomaticTuning tuning) {
    // A result of 999 stands for a missing line. Returning here leaves the run, the flags and the
    // mixer untouched.
    if (host.GetMixerLineVolume("Record", "Microphone") == 999) {
        host.ShowMessage(
            "The sound card has no microphone level that the gain tuning could set.\n"
            "Please check the sound card's mixer, or choose its lines in the settings.");
        return false;
    }
    run.step = 0;
    // Both flags are cleared before one is set, so a new start replaces a running tuning and the
    // two are never active together.
    state.gainTuning.voiceTuningActive = 0;
    state.gainTuning.toneTuningActive = 0;
    state.painters.autoStatistics = 1;
    if (tuning == AutomaticTuning::Voice) {
        run.tone = 0;
        // Voice starts high and works downwards, whereas a tone starts at 0 and works upwards.
        run.micLevel = 95;
        SetMicrophone(host, run.micLevel);
        state.gainTuning.voiceTuningActive = 1;
    } else {
        run.tone = static_cast<int>(tuning);
        run.micLevel = 0;
        // The stored level may carry a fraction or lie outside the range, so it is cut to a whole
        // number and held within 0 to 100 before it reaches the mixer.
        run.waveLevel = std::clamp(static_cast<int>(state.acquisition.acqSettings[20]), 0, 100);
        SetMicrophone(host, run.micLevel);
        SetWave(host, run.waveLevel);
        state.gainTuning.toneTuningActive = 1;
    }
    // Switched on after the levels are set, so that a newly started capture begins at the start
    // levels. Each call is a toggle and is skipped when its device already runs; voice does not
    // start the generator.
    if (!host.CaptureRunning()) host.OnScopeOnOff();
    if (tuning != AutomaticTuning::Voice && !host.GeneratorRunning()) host.OnGeneratorOnOff();
    return true;
}

// Called once per buffer cycle; the flags select the step, and the steps clear them when they
// finish or fail. The block is used by voice only. With no tuning active the result is an empty
// string.
std::string RunGainTuningSteps(ProgramState& state, AutomaticTuningRun& run, GainTuningHost& host,
                               std::span<const int16_t> newestBlock) {
    if (state.gainTuning.voiceTuningActive) return VoiceStep(state, run, host, newestBlock);
    if (state.gainTuning.toneTuningActive) return ToneStep(state, run, host);
    return {};
}
