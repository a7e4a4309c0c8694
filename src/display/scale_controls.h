// The rules behind the form's scale and generator controls: where each scroll bar moves for a scroll
// code, which time-base steps the logger's rate allows, and the Best Y-Scale search.
#pragma once

#include <cstdint>
#include <span>

struct ProgramState;

// Scroll codes of the form's bars; any other code keeps the position.
enum ScrollCode {
    kScrollLineLeft = 0,
    kScrollLineRight = 1,
    kScrollPageLeft = 2,
    kScrollPageRight = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollLeftEnd = 6,
    kScrollRightEnd = 7,
    kScrollOther = 8,
};

// The generator amplitude bar (0 to 20 steps of 5 %).
int AmplitudeBarPosition(int code, int position, int thumb);
// The generator frequency bar (1 Hz to `maximum`); a page is 10 Hz.
int FrequencyBarPosition(int code, int position, int thumb, int maximum);
// The horizontal-position bar (0 to `range`); a page is worth two divisions of `timePerDivision`.
int PositionBarPosition(int code, int position, int thumb, double timePerDivision, int range = 10000);

// A channel's first sample for position-bar value p: (F - S) x p x N / (range x F); 0 for an empty span.
float PositionBarStart(double fullSpan, double span, int position, double sampleCount, int range = 10000);

// True when time-base step k (0 to 9) may not be shown: outside 0..9, or with the logger input when the
// span of preset k is no longer than two sampling periods.
bool TimeBaseStepRefused(const ProgramState& state, int k);

// The extremes, in physical units of channel 1..6, of the samples from `start` over `count` places that
// hold data (the last `acquired` of `displayCount`); false (and the results untouched) when none does.
bool FindVisibleMinMax(const ProgramState& state, int channel, std::span<const int16_t> buffer, double start, int count,
                       int displayCount, int acquired, double& minimum, double& maximum);

// Chooses channel 1..6's amp/div step and vertical position so that lo..hi fills its 16 divisions;
// nothing changes unless hi > lo.
void ChooseBestYScale(ProgramState& state, int channel, double lo, double hi);
