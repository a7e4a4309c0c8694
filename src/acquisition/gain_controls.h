// What the gain dialogs and the small mixer commands do to the mixer and the levels: slider positions of
// levels, the Gain Control panel's lines, the slider dialog's start, the auxiliary input and full scale.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Sliders run 0 (top) to 20 (bottom): level L sits at 20 - trunc(L x 20 / 100); a level above 100 (a
// missing line's 999) sits at the top.
int SliderPositionOfLevel(int level);
// A position's level in steps of 5 %.
int LevelOfSliderPosition(int position);

// The Gain Control panel: its four sliders, each on one mixer line.
struct GainControlLine {
    int sliderId;
    const char* destination;
    const char* line;
};
inline constexpr GainControlLine kGainControlLines[] = {
    {1117, "Playback", "Wave"},
    {1118, "Playback", "Volume"},
    {1119, "Record", "Volume"},
    {1120, "Record", "Microphone"},
};

// The slider dialog's generator and scope paths: each level goes to both lines of its path.
void SetGeneratorGain(int level);
void SetScopeGain(int level);
// What the slider dialog sets on opening in its mode (1 to 4) with the generator and scope start levels.
void ApplyGainSliderStart(int mode, int generatorLevel, int scopeLevel);

// The recording side's auxiliary line (else its line-in) at 10280 of 65535 of its range; false when
// neither is there.
bool SetAuxInputVolume();

// The full scale of one channel (0 or 1) of interleaved stereo samples: twice the mean of the positive
// samples less the mean of the negative ones; 65535 when it is below 100 or a sign is missing.
float MeasureFullScale(std::span<const int16_t> interleaved, int channel);
