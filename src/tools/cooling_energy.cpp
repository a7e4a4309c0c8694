// Cooling curve alignment and the energy graphs' numbers.
#include "tools/cooling_energy.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Finds where a cooling curve crosses a reference value, turns a sample index into a scroll
// position, and computes motion energies with one range for all three curves. The functions keep
// no state between calls. CommonEnergyRange reads the channels that ComputeEnergyChannels fills
// and sizes its window by the total alone, so the three vectors must stay equally long.
int FindAlignmentCrossing(double reference, std::span<const double> moving) {
    if (moving.empty()) return -1;
    // A curve that starts on the reference counts as above it, so only a drop below ends the
    // search: reference 50 with 50, 55, 49 gives 2.
    const int side = reference <= moving[0] ? 1 : -1;
    for (size_t i = 1; i < moving.size(); ++i) {
        const double u = moving[i];
        if ((side == 1 && reference > u) || (side == -1 && u > reference)) return static_cast<int>(i);
    }
    return -1;
}

int AlignmentScrollPosition(int start, int scrollRange, int sampleCount, double timeBase) {
    // Keeps the divisors above zero. Otherwise, start 100, range 1000, 2000 samples and time base
    // 500 give 100 * 0.5 * 2 = 100.
    if (sampleCount <= 0 || timeBase >= 1000) return 0;
    return static_cast<int>(
        std::lround(start * (static_cast<double>(scrollRange) / sampleCount) * 1000.0 / (1000.0 - timeBase)));
}

EnergyChannels ComputeEnergyChannels(std::span<const double> heights, std::span<const double> velocities, double mass) {
    EnergyChannels e;
    const size_t n = std::min(heights.size(), velocities.size());
    e.potential.resize(n);
    e.kinetic.resize(n);
    e.total.resize(n);
    for (size_t i = 0; i < n; ++i) {
        e.potential[i] = 9.8 * mass * heights[i];
        e.kinetic[i] = 0.5 * mass * velocities[i] * velocities[i];
        // Every sample is summed, whatever part of the record is shown or selected.
        e.total[i] = e.potential[i] + e.kinetic[i];
    }
    return e;
}

EnergyRange CommonEnergyRange(const EnergyChannels& energies, int first, int count) {
    const int n = static_cast<int>(energies.total.size());
    const int lo = std::clamp(first, 0, n);
    const int hi = std::clamp(lo + std::max(count, 0), lo, n);
    EnergyRange range{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (const std::vector<double>* values : {&energies.potential, &energies.kinetic, &energies.total}) {
        for (int i = lo; i < hi; ++i) {
            range.min = std::min(range.min, (*values)[static_cast<size_t>(i)]);
            range.max = std::max(range.max, (*values)[static_cast<size_t>(i)]);
        }
    }
    // An empty window would leave the extreme starting values in place, so it becomes 0 to 0.
    if (hi <= lo) range = {};
    return range;
}
