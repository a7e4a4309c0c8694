// The block IIR filter shared by the live inputs and the analysis commands.
#include "analysis/digital_filter.h"

#include <algorithm>
#include <cassert>

void FilterSignal(const double* b, const double* a, const double* previousInputs, const double* previousOutputs,
                  const double* input, double* output, int coefficientCount, int length) {
    const int m = coefficientCount;
    assert(length >= m - 1);
    for (int i = 0; i < length; ++i) {
        double sum = b[0] * input[i];
        for (int k = 1; k < m; ++k) {
            const int j = i - k;
            const double x = j >= 0 ? input[j] : previousInputs[length + j];
            const double y = j >= 0 ? output[j] : previousOutputs[length + j];
            sum = (sum + b[k] * x) - a[k] * y;
        }
        output[i] = sum;
    }
}

void FilterSignal(std::span<const double> b, std::span<const double> a, std::span<const double> previousInputs,
                  std::span<const double> previousOutputs, std::span<const double> input, std::span<double> output) {
    const size_t m = std::min(b.size(), a.size());
    const size_t length = input.size();
    if (m == 0 || length + 1 < m || previousInputs.size() < length || previousOutputs.size() < length ||
        output.size() < length)
        return;
    FilterSignal(b.data(), a.data(), previousInputs.data(), previousOutputs.data(), input.data(), output.data(),
                 static_cast<int>(m), static_cast<int>(length));
}
