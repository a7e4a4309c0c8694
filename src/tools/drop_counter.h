// The drop counter's settings and calibration checks, and the titration endpoint's sliding slope.
#pragma once

#include <span>
#include <string>
#include <vector>

inline constexpr const char* kDropMaxVolumeItems[7] = {"5", "10", "25", "50", "100", "150", "200"};

// The refusal of "Drop Counter Settings" ("WARNING" boxes), empty when the dialog may close: "Yes"
// (calibrate) checks the maximum volume, "No" (accept) the volume per drop too.
std::string CheckDropCounterSettings(const std::string& maxVolume, double volumePerDrop, bool accept);

// The calibration's state after Start/Stop: 0 -> 1, 1 -> 2, 2 -> 1, else 1.
int NextCalibrationState(int state);

// "Update" of the calibration: the refusal text, or the volume per drop to four decimals.
struct CalibrationUpdate {
    std::string refusal;
    double volumePerDrop = 0;
};
CalibrationUpdate UpdateDropCalibration(int state, int drops, double totalVolume);

// The sliding least-squares slope of values (one per sample, time step d) against time: centres every
// `step` samples from `first`, each over the points lo, lo + step, ... < hi around it (half-width
// halfWidth steps); each slope lands on its centre and the samples between centres ramp linearly; the
// samples before `first` stay 0. A window of one point has slope 0.
std::vector<double> SlidingSlope(std::span<const double> values, int first, int step, int halfWidth, double d);

// The samples [s0, s1) the endpoint channel shows: the selection's columns mapped to samples, moved by
// the first sample holding data, clamped to [first, count]; the whole record without a narrower selection.
struct SampleSpan {
    int s0 = 0, s1 = 0;
};
SampleSpan EndpointSpan(int selectionSample0, int selectionSample1, bool narrowerThanPlot, int first, int count);
