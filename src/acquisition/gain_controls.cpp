// What the gain dialogs and the small mixer commands do to the mixer and the levels: slider positions of
// levels, the Gain Control panel's lines, the slider dialog's start, the auxiliary input and full scale.
#include "acquisition/gain_controls.h"

#include <algorithm>

#include "acquisition/mixer_control.h"
#include "acquisition/mixer_lines.h"

// Integer division drops the remainder before the subtraction, so levels within one 5 % step share
// a position. Level 37 gives 37 * 20 / 100 = 7 and position 13, and LevelOfSliderPosition(13)
// gives back 35, not 37.
int SliderPositionOfLevel(int level) {
    if (level > 100) return 0;
    if (level < 0) return 20;
    return 20 - level * 20 / 100;
}

// Clamping first keeps the result within 0 to 100 for any position: 25 counts as 20 and gives
// level 0, -3 counts as 0 and gives 100.
int LevelOfSliderPosition(int position) { return (20 - std::clamp(position, 0, 20)) * 100 / 20; }

void SetGeneratorGain(int level) {
    SetMixerLineVolume("Playback", "Wave", level);
    SetMixerLineVolume("Playback", "Volume", level);
}

void SetScopeGain(int level) {
    SetMixerLineVolume("Record", "Volume", level);
    SetMixerLineVolume("Record", "Microphone", level);
}

// Modes 1 and 2 open both record lines fully and ignore scopeLevel, while modes 3 and 4 use it.
// Any other mode returns before the playback lines are touched, so it changes nothing.
void ApplyGainSliderStart(int mode, int generatorLevel, int scopeLevel) {
    if (mode == 1 || mode == 2) {
        SetMixerLineVolume("Record", "Microphone", 100);
        SetMixerLineVolume("Record", "Volume", 100);
    } else if (mode == 3 || mode == 4) {
        SetMixerLineVolume("Record", "Microphone", scopeLevel);
        SetMixerLineVolume("Record", "Volume", scopeLevel);
    } else {
        return;
    }
    SetMixerLineVolume("Playback", "Wave", generatorLevel);
    SetMixerLineVolume("Playback", "Volume", generatorLevel);
}

bool SetAuxInputVolume() {
    const MixerLineTable table = LoadMixerLineTable();
    for (int m = 0; m < 2; ++m) {
        std::unique_ptr<MixerLines> mixer = OpenMixerLines(m, table);
        // Only a mixer that cannot be opened or has no record side is passed over. The first one
        // with a record side decides the result, even when its lines are missing.
        if (!mixer || !mixer->HasDestination(MixerDestination::Record)) continue;
        int element = mixer->ResolveEntry({"Aux", {"Aux"}}, MixerDestination::Record, LineControl::Volume);
        if (element < 0)
            element = mixer->FindLine(MixerDestination::Record, "Line-In", LineMatch::WholeName, LineControl::Volume);
        long minimum = 0, maximum = 0;
        if (element < 0 || !mixer->Mixer().VolumeRange(element, platform::MixerSide::Capture, minimum, maximum)) {
            return false;
        }
        return mixer->Mixer().SetVolume(element, platform::MixerSide::Capture,
                                        CopyVolumeToRaw(10280, minimum, maximum));
    }
    return false;
}

float MeasureFullScale(std::span<const int16_t> interleaved, int channel) {
    double positive = 0, negative = 0;
    long positives = 0, negatives = 0;
    // Left and right samples alternate, so channel 1 reads indexes 1, 3, 5 and so on. Zero samples
    // count towards neither mean.
    for (size_t i = static_cast<size_t>(channel); i < interleaved.size(); i += 2) {
        const int sample = interleaved[i];
        if (sample > 0) {
            positive += sample;
            ++positives;
        } else if (sample < 0) {
            negative += sample;
            ++negatives;
        }
    }
    // Silence, or a signal of one sign only, has no full scale to measure.
    if (positives == 0 || negatives == 0) return 65535.0f;
    // The negative mean is itself below zero, so subtracting it adds its size. Means of 1000 and
    // -1000 give 4000; means of 20 and -20 give 80, which is under 100 and returns 65535.
    const float fullScale = static_cast<float>((positive / positives - negative / negatives) * 2.0);
    return fullScale < 100 ? 65535.0f : fullScale;
}
