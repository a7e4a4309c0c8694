// Time-base and amplitude scale state of the channels: step lookup, new starts, amp/div tables, sample counts.
#pragma once

#include <array>
#include <string>

struct DocumentSettings;
struct ProgramState;

// The last index whose table value matches `value` within a relative tolerance, or -1: values read back
// from an edit box or computed again differ from the table in their last bits.
int FindScaleStep(double value, const float* table, int count);
int FindScaleStep(double value, const double* table, int count);

// Where a channel's window starts after a change of span, keeping the screen's middle sample in the
// middle (or centring on the bar position when centreOnBar).
struct TimeBaseChange {
    float start = 0;
    int scrollPos = 0;
};
TimeBaseChange ComputeTimeBaseChange(double newSpan, double fullSpan, double previousSpan, int barPos,
                                     double sampleCount, bool centreOnBar, int barRange = 10000);
// Applies a new time-base step to all six channels (spans, starts, bar positions, previous spans).
void ApplyTimeBaseStep(ProgramState& state, int step, bool centreOnBar, double sampleCount);

// The base amp/div step of a sensor range (the finest step code 1 gives it); 1.25e-4 for a range that
// is not positive.
double AmpDivBaseStep(double range);
// Rebuilds the six amp/div tables from the channels' sensor ranges and finds each channel's step index.
void RebuildAmpDivTables(ProgramState& state);
// The vertical offset of channel 1..6 as a fraction of the plot height; 0 outside 1..6.
double GetChannelOffsetFactor(const ProgramState& state, int channel);
// The value at the plot's vertical centre of channel 1..6, and its current amp/div step.
double ChannelCentreValue(const ProgramState& state, int channel);
double ChannelAmpStepValue(const ProgramState& state, int channel);

// The number of samples behind the whole screen for the current input; it changes no buffer size.
int GetDisplaySampleCount(const ProgramState& state, const DocumentSettings& document);
// Manual sampling: every point taken so far is on the screen, so the acquired count becomes the point count.
void TakeManualPointCount(ProgramState& state);

// Sets the captured channel count and the rate and block globals for the current input (after a load).
void SetChannelCountForInput(ProgramState& state);

// The unit of the time axis for a duration index: "ms", "s" or "min", and its milliseconds.
std::string DurationUnitName(int durationIndex);
int DurationUnitMs(int durationIndex);
// The caption of the time-base edit: "ms/div", "s/div" or "min/div".
std::string TimeBaseUnitCaption(int durationIndex);
