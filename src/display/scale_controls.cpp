// The rules behind the form's scale and generator controls: where each scroll bar moves for a scroll
// code, which time-base steps the logger's rate allows, and the Best Y-Scale search.
#include "display/scale_controls.h"

#include <algorithm>
#include <cmath>

#include "sensors/channel_codes.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/scale_state.h"
#include "state/program_state.h"

namespace {

// The result is not bounded here: each caller clamps it to its own bar, so a line step past an end
// or a stale thumb value cannot leave the range. `thumb` counts only for the two thumb codes.
int Step(int code, int position, int thumb, int line, int page, int leftEnd, int rightEnd) {
    switch (code) {
        case kScrollLineLeft: return position - line;
        case kScrollLineRight: return position + line;
        case kScrollPageLeft: return position - page;
        case kScrollPageRight: return position + page;
        case kScrollThumbPosition:
        case kScrollThumbTrack: return thumb;
        case kScrollLeftEnd: return leftEnd;
        case kScrollRightEnd: return rightEnd;
        default: return position;
    }
}

}  // namespace

int AmplitudeBarPosition(int code, int position, int thumb) {
    return std::clamp(Step(code, position, thumb, 1, 1, 0, 20), 0, 20);
}

int FrequencyBarPosition(int code, int position, int thumb, int maximum) {
    // A maximum below 1 counts as 1, because std::clamp needs a low bound no greater than its high
    // bound.
    const int top = std::max(1, maximum);
    return std::clamp(Step(code, position, thumb, 1, 10, 1, top), 1, top);
}

int PositionBarPosition(int code, int position, int thumb, double timePerDivision, int range) {
    // A NaN or infinite value counts as 0, and the cap of 1e6 keeps the cast to int in range. At
    // 2.5 per division the page is trunc(5) + 1 = 6; at 0 it is still 1, so a page step moves the
    // bar.
    const double twoDivisions = std::isfinite(timePerDivision) ? std::clamp(2 * timePerDivision, 0.0, 1e6) : 0.0;
    const int page = static_cast<int>(std::trunc(twoDivisions)) + 1;
    return std::clamp(Step(code, position, thumb, 1, page, 0, range), 0, std::max(0, range));
}

// With a full span of 100, a window of 20, 1000 samples and the bar at 5000 of 10000, the start is
// 80 x 5000 x 1000 / (10000 x 100) = 400. At 10000 it is 800, where the window just reaches the
// last sample.
float PositionBarStart(double fullSpan, double span, int position, double sampleCount, int range) {
    // The negated comparison refuses a NaN span as well as zero and negative ones.
    if (!(fullSpan > 0) || range <= 0) return 0;
    return static_cast<float>((fullSpan - span) * position * sampleCount / (range * fullSpan));
}

bool TimeBaseStepRefused(const ProgramState& state, int k) {
    // Tested first because k indexes timeBaseSteps below.
    if (k < 0 || k > 9) return true;
    if (state.acquisition.inputType != InputType::UsbLogger) return false;
    // Written without a division: a rate of 0 refuses every step rather than dividing by it.
    const double seconds =
        DurationUnitMs(state.acquisition.timeBaseIndex) * state.display.timeBaseSteps[static_cast<size_t>(k)] / 1000.0;
    // The product is the number of sampling periods in the span: 0.5 s at 4 samples per second
    // gives 2 and is refused.
    return seconds * state.acquisition.acqSettings[9] <= 2;
}

bool FindVisibleMinMax(const ProgramState& state, int channel, std::span<const int16_t> buffer, double start, int count,
                       int displayCount, int acquired, double& minimum, double& maximum) {
    if (!std::isfinite(start)) return false;
    const ChannelScaling scaling = CurrentChannelScaling(state);
    const long long n = std::min<long long>(displayCount, static_cast<long long>(buffer.size()));
    // The data sits at the right end of the display: with 300 samples acquired of 1000 displayed,
    // the places before 700 hold none and are skipped.
    const long long first = std::max<long long>(static_cast<long long>(std::trunc(start)),
                                                displayCount - static_cast<long long>(std::max(acquired, 0)));
    // The end keeps its fraction: from 10.5 over 4 places it is 14.5, so samples 10 to 14 are
    // read.
    const double end = start + count;
    bool found = false;
    for (long long i = std::max(first, 0LL); i < n && i < end; ++i) {
        const double v = scaling.Physical(buffer[static_cast<size_t>(i)], channel);
        if (!found) {
            minimum = maximum = v;
            found = true;
        } else {
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
        }
    }
    return found;
}

namespace {

// The slider positions (80 down to -79) whose window holds lo..hi at step index `step`: their mean.
bool FitPosition(const ProgramState& state, int channel, int step, double lo, double hi, int& position) {
    const size_t c = static_cast<size_t>(channel - 1);
    const double s = state.painters.channelAmpDivTable[c][static_cast<size_t>(step)];
    const double b = state.painters.channelAmpDivTable[c][0];
    if (!(s > 0)) return false;
    const int code = std::clamp(state.acquisition.channelSensor[c], 0, kSensorCodeCount - 1);
    const double mid =
        (state.sensors.sensorMin[static_cast<size_t>(code)] + state.sensors.sensorMax[static_cast<size_t>(code)]) / 2;
    // The formula for z reduces to mid - p x b / 10, so one position shifts the window by a tenth
    // of the channel's first table entry, whatever the step. Averaging the positions that fit
    // centres lo..hi in the window: 10 to 13 sum to 46 and give 11.
    long long sum = 0;
    int fitting = 0;
    for (int p = 80; p >= -79; --p) {
        const double z = mid - 2 * (p / 160.0) * (b / s) * 8 * s;
        if (z - 8 * s <= lo && hi <= z + 8 * s) {
            sum += p;
            ++fitting;
        }
    }
    if (fitting == 0) return false;
    position = static_cast<int>(sum / fitting);
    return true;
}

}  // namespace

void ChooseBestYScale(ProgramState& state, int channel, double lo, double hi) {
    if (channel < 1 || channel > 6 || !(hi > lo) || !std::isfinite(hi - lo)) return;
    const size_t c = static_cast<size_t>(channel - 1);
    const double perDivision = (hi - lo) / 16;
    int chosen = 5;
    // The scan relies on a descending table: it stops at the first entry that is too small and
    // takes the one before it. A range of 48 needs 3 per division; in a table 10, 5, 2 it stops at
    // 2 and chooses 5. When no entry is too small, step 5 stays chosen.
    for (int i = 0; i < 6; ++i) {
        if (state.painters.channelAmpDivTable[c][static_cast<size_t>(i)] < perDivision) {
            chosen = std::max(0, i - 1);
            break;
        }
    }
    state.painters.channelAmpStep[c] = chosen;
    state.display.channelAmpCode[c] = g_AmpDivSteps[static_cast<size_t>(chosen)];
    int position = 0;
    if (FitPosition(state, channel, chosen, lo, hi, position)) {
        state.painters.channelSliderPos[c] = position;
        return;
    }
    // No slider position held the range, so the next wider step is tried once. If that fails too,
    // the new step stays and the slider keeps its old position; step 0 has nothing wider.
    if (chosen == 0) return;
    --chosen;
    state.painters.channelAmpStep[c] = chosen;
    state.display.channelAmpCode[c] = g_AmpDivSteps[static_cast<size_t>(chosen)];
    if (FitPosition(state, channel, chosen, lo, hi, position)) state.painters.channelSliderPos[c] = position;
}
