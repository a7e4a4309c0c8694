/*
 * Fits vertical scales to the part of the traces that is on screen. Both commands turn the current
 * view into a visible sample count, search each channel's buffer for its extremes, and hand these
 * to ChooseBestYScale, whose results are kept in the shared program state. One command scales its
 * channels separately. The other merges the extremes of a group with equal units, scales the
 * group's first channel and copies the outcome to the rest.
 */
#include "display/best_y_scale.h"

#include <algorithm>
#include <cmath>

#include "display/scale_controls.h"
#include "state/acquisition_setup.h"
#include "state/acquisition_state.h"
#include "state/display_state.h"
#include "state/painter_state.h"
#include "state/sensor_catalogue.h"
#include "state/program_state.h"

int VisibleSampleCount(int displayCount, double channel1Span, double wholeRecordSpan) {
    // Written as !(x > 0), the span test also turns away NaN, so the division below never sees
    // zero or NaN.
    if (displayCount <= 0 || !(wholeRecordSpan > 0) || !std::isfinite(channel1Span) || channel1Span <= 0) return 0;
    // A span is a share of the whole record, whatever the record's length.
    const double visible = std::trunc(static_cast<double>(displayCount) * channel1Span / wholeRecordSpan);
    // The limit is applied before the cast, so an oversized quotient never reaches int. With 999
    // samples and a span of 3 out of 10, 299.7 becomes 299; a span of 12 out of 10 gives 999.
    return static_cast<int>(std::min<double>(visible, displayCount));
}

namespace {

// Channel 1's span sets the count for every channel; only the start sample differs between them.
int VisibleOfCurrentView(ProgramState& state, const BestYScaleInputs& in) {
    return VisibleSampleCount(in.displayCount, state.display.channelTimeSpan[0], state.display.timeBaseSteps[0]);
}

bool ChannelExtremes(ProgramState& state, const BestYScaleInputs& in, int channel, int visible, double& minimum,
                     double& maximum) {
    // Channels are numbered from 1, the arrays from 0.
    const auto buffer = in.buffers[static_cast<size_t>(channel - 1)];
    return FindVisibleMinMax(state, channel, buffer,
                             state.painters.channelStartSample[static_cast<size_t>(channel - 1)], visible,
                             in.displayCount, in.acquired, minimum, maximum);
}

}  // namespace

void ApplyBestYScale(ProgramState& state, const BestYScaleInputs& in) {
    UpdateChannelScales(state);
    const int visible = VisibleOfCurrentView(state, in);
    const int last = state.acquisition.loggerVariant == 5 ? 4 : 3;
    for (int k = 1; k <= last; ++k) {
        if (k > in.channelCount) continue;
        if (state.acquisition.inputType == InputType::UsbLogger &&
            state.acquisition.channelSensor[static_cast<size_t>(k - 1)] == 0)
            continue;
        // When no extremes are found, the channel keeps its scale.
        double minimum = 0, maximum = 0;
        if (ChannelExtremes(state, in, k, visible, minimum, maximum)) ChooseBestYScale(state, k, minimum, maximum);
    }
}

std::vector<int> DataComparisonGroup(const std::array<std::string, 3>& units, int channelCount) {
    const bool three = channelCount >= 3;
    // The three-way match must come first, or three equal units would stop at the pair {1, 2}.
    // With only two channels, equal units do fall through to that pair.
    if (units[0] == units[1] && units[0] == units[2] && three) return {1, 2, 3};
    if (units[0] == units[1]) return {1, 2};
    if (units[1] == units[2] && three) return {2, 3};
    if (units[0] == units[2] && three) return {1, 3};
    return {};
}

bool ApplyBestYScaleForComparison(ProgramState& state, const BestYScaleInputs& in) {
    std::array<std::string, 3> units;
    // The clamp keeps a sensor code outside the catalogue from indexing past the unit table.
    for (size_t c = 0; c < 3; ++c)
        units[c] = state.sensors.sensorUnit[static_cast<size_t>(
            std::clamp(state.acquisition.channelSensor[c], 0, kSensorCodeCount - 1))];
    const std::vector<int> group = DataComparisonGroup(units, in.channelCount);
    if (group.empty()) return false;
    const int visible = VisibleOfCurrentView(state, in);
    bool found = false;
    double low = 0, high = 0;
    for (int k : group) {
        double minimum = 0, maximum = 0;
        if (!ChannelExtremes(state, in, k, visible, minimum, maximum)) continue;
        // The first channel found sets both limits, so the initial zeros never count: ranges 2 to
        // 5 and 3 to 9 give 2 to 9, not 0 to 9.
        low = found ? std::min(low, minimum) : minimum;
        high = found ? std::max(high, maximum) : maximum;
        found = true;
    }
    if (found) ChooseBestYScale(state, group.front(), low, high);
    const size_t first = static_cast<size_t>(group.front() - 1);
    // This runs even when no extremes were found; the group then takes over the first channel's
    // present scale.
    for (int k : group) {
        const size_t c = static_cast<size_t>(k - 1);
        state.painters.channelAmpStep[c] = state.painters.channelAmpStep[first];
        state.display.channelAmpCode[c] = state.display.channelAmpCode[first];
        state.painters.channelSliderPos[c] = state.painters.channelSliderPos[first];
    }
    return true;
}
