// Cooling curve alignment and the kinetic, potential and total energy of a motion recording.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The first sample after the first where the moving curve crosses the reference value (equality is no
// crossing); -1 when it never does.
int FindAlignmentCrossing(double reference, std::span<const double> moving);

// The horizontal-position scroll value that shows sample `start` first, for a scroll range of scrollRange
// over sampleCount samples at channel 1's time base (below 1000: part of the record on screen).
int AlignmentScrollPosition(int start, int scrollRange, int sampleCount, double timeBase);

// Potential (m g h), kinetic (m v^2 / 2) and total energy of every sample, with g = 9.8.
struct EnergyChannels {
    std::vector<double> potential;
    std::vector<double> kinetic;
    std::vector<double> total;
};
EnergyChannels ComputeEnergyChannels(std::span<const double> heights, std::span<const double> velocities, double mass);

// The smallest and largest value of the three energies over the span shown (first sample, count),
// clamped to the arrays.
struct EnergyRange {
    double min = 0, max = 0;
};
EnergyRange CommonEnergyRange(const EnergyChannels& energies, int first, int count);
