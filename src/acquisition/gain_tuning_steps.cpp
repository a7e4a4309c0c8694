// The automatic gain tuning: its start, and the one step it takes in each buffer cycle on the block just
// captured, moving the microphone or wave level until the signal is right, then storing the levels.
#include "acquisition/gain_tuning_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "state/globals_acquisition.h"
#include "state/globals_gain_tuning.h"
#include "state/globals_painters.h"

namespace {

constexpr double kToneTarget = 1.4;  // volts peak to peak on channel 1
constexpr double kToneSilence = 0.05;
constexpr int kVoiceQuiet = 20;    // a first block this quiet means no sensor
constexpr int kVoiceLoud = 13106;  // 40 % of full scale
constexpr int kVoiceSteps = 30;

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

void StoreMicrophoneLevel(int tone, int level) {
    const auto [first, second] = MicrophoneElements(tone);
    g_AcqSettings[first] = level;
    g_AcqSettings[second] = level;
}

// The tuned wave level: the playback master level and the playback wave level of gain tuning.
constexpr size_t kWaveElements[] = {18, 20};

void StoreWaveLevel(int level) {
    for (size_t element : kWaveElements) g_AcqSettings[element] = level;
}

void LowerStoredWaveLevel(int level) {
    for (size_t element : kWaveElements) g_AcqSettings[element] = std::min<double>(g_AcqSettings[element], level);
}

void SetMicrophone(GainTuningHost& host, int level) {
    host.SetMixerLineVolume("Record", "Microphone", level);
    host.SetMixerLineVolume("Record", "Volume", level);
}

void SetWave(GainTuningHost& host, int level) {
    host.SetMixerLineVolume("Playback", "Volume", level);
    host.SetMixerLineVolume("Playback", "Wave", level);
}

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

std::string VoiceStep(GainTuningHost& host, std::span<const int16_t> block) {
    int peak = 0;
    const size_t first = block.size() > kVoiceTuningBlock ? block.size() - kVoiceTuningBlock : 0;
    for (size_t i = first; i < block.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(block[i])));
    g_TuningPeak = peak;
    ++g_TuningStep;
    // A line that vanished mid-run keeps the level last read.
    if (const int level = host.GetMixerLineVolume("Record", "Microphone"); level >= 0 && level <= 100) {
        g_TuningMicLevel = level;
    }
    char status[40];
    std::snprintf(status, sizeof status, "(%3d,%7d)", g_TuningMicLevel, g_TuningPeak);

    if (g_TuningStep == 1 && g_TuningPeak <= kVoiceQuiet) {
        StopAndSave(host, "TuningSpeech");
        host.WriteTuningText("FAILED: Please ensure that", 0.30, TuningTextStyle::Failure);
        host.WriteTuningText("the Sound Sensor is properly connected.", 0.35, TuningTextStyle::Failure);
        host.BlankCaptionLine();
        host.BlankLine(0.06);
        g_VoiceTuningActive = 0;
    } else if (g_TuningStep > kVoiceSteps) {
        g_VoiceTuningActive = 0;
        StopAndSave(host, "TuningSpeech");
        host.WriteTuningText("Automatic Gain Tuning for Voice Completed!", 0.30, TuningTextStyle::Done);
        host.BlankCaptionLine();
        host.BlankLine(0.06);
        StoreMicrophoneLevel(0, g_TuningMicLevel);
        host.SaveAutoGainParameters();
    } else if (g_TuningPeak > kVoiceLoud && g_TuningMicLevel >= 5) {
        g_TuningMicLevel -= 5;
        SetMicrophone(host, g_TuningMicLevel);
    }
    return status;
}

std::string ToneStep(GainTuningHost& host) {
    const double a = g_StatsPeakToPeak;
    ++g_TuningStep;
    char status[40];
    std::snprintf(status, sizeof status, "(%3d,%3d)", g_TuningMicLevel, g_TuningWaveLevel);

    if (a < kToneTarget && g_TuningMicLevel <= 95) {
        g_TuningMicLevel += 5;
        SetMicrophone(host, g_TuningMicLevel);
    } else if (a >= kToneTarget && g_TuningMicLevel <= 20 && g_TuningWaveLevel >= 10) {
        g_TuningWaveLevel -= 5;
        SetWave(host, g_TuningWaveLevel);
        LowerStoredWaveLevel(g_TuningWaveLevel);
    } else if (a < kToneTarget && g_TuningMicLevel == 100 && g_TuningWaveLevel < g_GainTuningLimit) {
        g_TuningWaveLevel += 1;
        SetWave(host, g_TuningWaveLevel);
        LowerStoredWaveLevel(g_TuningWaveLevel);
    } else if (a <= kToneSilence) {
        StopAndSave(host, ToneCaptureName(g_TuningTone));
        if (host.GeneratorRunning()) host.OnGeneratorOnOff();
        host.WriteTuningText("FAILED: Please ensure that the Sound Sensor", 0.30, TuningTextStyle::Failure);
        host.WriteTuningText("and the Loudspeaker are properly connected.", 0.35, TuningTextStyle::Failure);
        host.WriteTuningText("(Use batteries for the loudspeaker if playback sound is too soft.)", 0.40,
                             TuningTextStyle::Hint);
        host.BlankCaptionLine();
        g_ToneTuningActive = 0;
    } else {
        // Completion: a little below the level that reached the target, never below 0.
        if (a >= kToneTarget) g_TuningMicLevel = std::max(0, g_TuningMicLevel - 2);
        StoreMicrophoneLevel(g_TuningTone, g_TuningMicLevel);
        StopAndSave(host, ToneCaptureName(g_TuningTone));
        if (host.GeneratorRunning()) {
            host.OnGeneratorOnOff();
            host.WriteTuningText("Automatic Gain Tuning for Tone Completed!", 0.30, TuningTextStyle::Done);
            host.BlankCaptionLine();
        }
        SetMicrophone(host, g_TuningMicLevel);
        StoreWaveLevel(g_TuningWaveLevel);
        host.SaveAutoGainParameters();
        g_ToneTuningActive = 0;
    }
    return status;
}

}  // namespace

bool StartAutomaticGainTuning(GainTuningHost& host, AutomaticTuning tuning) {
    if (host.GetMixerLineVolume("Record", "Microphone") == 999) {
        host.ShowMessage(
            "The sound card has no microphone level that the gain tuning could set.\n"
            "Please check the sound card's mixer, or choose its lines in the settings.");
        return false;
    }
    g_TuningStep = 0;
    g_VoiceTuningActive = 0;
    g_ToneTuningActive = 0;
    g_AutoStatistics = 1;
    if (tuning == AutomaticTuning::Voice) {
        g_TuningTone = 0;
        g_TuningMicLevel = 95;
        SetMicrophone(host, g_TuningMicLevel);
        g_VoiceTuningActive = 1;
    } else {
        g_TuningTone = static_cast<int>(tuning);
        g_TuningMicLevel = 0;
        g_TuningWaveLevel = std::clamp(static_cast<int>(g_AcqSettings[20]), 0, 100);
        SetMicrophone(host, g_TuningMicLevel);
        SetWave(host, g_TuningWaveLevel);
        g_ToneTuningActive = 1;
    }
    if (!host.CaptureRunning()) host.OnScopeOnOff();
    if (tuning != AutomaticTuning::Voice && !host.GeneratorRunning()) host.OnGeneratorOnOff();
    return true;
}

std::string RunGainTuningSteps(GainTuningHost& host, std::span<const int16_t> newestBlock) {
    if (g_VoiceTuningActive) return VoiceStep(host, newestBlock);
    if (g_ToneTuningActive) return ToneStep(host);
    return {};
}
