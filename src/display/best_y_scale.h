// Best Y-Scale: each shown channel's amp/div step and vertical position chosen so that the visible part
// of its trace fills the plot, or one common scale for the channels that measure in the same unit.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct ProgramState;

// The channels' sample buffers and the counts the commands read.
struct BestYScaleInputs {
    std::array<std::span<const int16_t>, 4> buffers;  // channels 1 to 4
    int displayCount = 0;                             // samples behind the whole screen
    int acquired = 0;                                 // of them, those holding data (at the end)
    int channelCount = 0;                             // displayed channels
};

// The samples on screen: the display count times channel 1's share of the whole record (its span over
// the whole record's span), never more than the display count.
int VisibleSampleCount(int displayCount, double channel1Span, double wholeRecordSpan);

// Best Y-Scale of every shown channel (1 to 3, or 4 in the USB-logger variant; a USB input's channel
// without a sensor keeps its scale).
void ApplyBestYScale(ProgramState& state, const BestYScaleInputs& in);

// The channels that share one scale, channels 1 to 3 by their units (case-sensitive); the first one is
// the one scaled. Empty when no two units match.
std::vector<int> DataComparisonGroup(const std::array<std::string, 3>& units, int channelCount);

// One common scale for the group of DataComparisonGroup; false (nothing scaled) when there is none.
bool ApplyBestYScaleForComparison(ProgramState& state, const BestYScaleInputs& in);

inline constexpr const char* kOnlyOneChannelMessage =
    "Only 1 Channel is present, cannot do automatic y-scaling for data comparison.\n\nTo set to the best "
    "available Y-Scale (or V/div), please use 'Best Y-Scale'.";
inline constexpr const char* kBestYScaleComparisonTitle = "Best Y-Scale for Data Comparison";
