// Shared state of acquisition: input, logger link flags, rates, durations, generator and channels.
#include "state/acquisition_state.h"

#include <cmath>
#include <ostream>

std::ostream& operator<<(std::ostream& out, InputType type) { return out << InputCode(type); }

std::vector<double> GeneratorDecayEnvelope(int n) {
    std::vector<double> envelope;
    if (n <= 0) return envelope;
    envelope.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) envelope.push_back(n == 1 ? 1.0 : std::exp(-3.0 * k / (n - 1)));
    return envelope;
}
