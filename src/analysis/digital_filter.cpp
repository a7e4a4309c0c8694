// The block IIR filter shared by the live inputs and the analysis commands.
#include "analysis/digital_filter.h"

#include <algorithm>
#include <cassert>

namespace {

// Filters `length` samples; histIn and histOut hold the m - 1 samples before the block, oldest first.
// The terms are added in increasing k as (sum + b[k] x) - a[k] y.
void FilterRun(const double* b, const double* a, int m, const double* histIn, const double* histOut,
               const double* input, double* output, int length) {
    // Only the first m - 1 outputs reach back before the block, so only they pay for the test on
    // j. With m = 3 and 10 samples head is 2; a block shorter than m - 1 stays wholly in this
    // loop.
    const int head = std::min(length, m - 1);
    for (int i = 0; i < head; ++i) {
        double sum = b[0] * input[i];
        for (int k = 1; k < m; ++k) {
            const int j = i - k;
            // A negative j counts back from the newest history entry: with m = 3, j = -1 reads
            // index 1 and j = -2 reads index 0, the oldest.
            const double x = j >= 0 ? input[j] : histIn[m - 1 + j];
            const double y = j >= 0 ? output[j] : histOut[m - 1 + j];
            sum = (sum + b[k] * x) - a[k] * y;
        }
        output[i] = sum;
    }
    for (int i = head; i < length; ++i) {
        double sum = b[0] * input[i];
        // The feedback terms read outputs written earlier in this same call, so samples must be
        // computed in increasing order. Input and output must be separate buffers, or input[i - k]
        // would already hold a filtered value.
        for (int k = 1; k < m; ++k) sum = (sum + b[k] * input[i - k]) - a[k] * output[i - k];
        output[i] = sum;
    }
}

}  // namespace

void FilterSignal(const double* b, const double* a, const double* previousInputs, const double* previousOutputs,
                  const double* input, double* output, int coefficientCount, int length) {
    const int m = coefficientCount;
    // A shorter block would put the history start below index 0: length 3 with m = 5 gives offset
    // -1.
    assert(length >= m - 1);
    if (m < 1 || length <= 0) return;
    // Whole previous blocks are passed in, but only their last m - 1 entries count: with m = 9 and
    // length 100 the history starts at index 92.
    FilterRun(b, a, m, previousInputs + (length - (m - 1)), previousOutputs + (length - (m - 1)), input, output,
              length);
}

void FilterSignal(std::span<const double> b, std::span<const double> a, std::span<const double> previousInputs,
                  std::span<const double> previousOutputs, std::span<const double> input, std::span<double> output) {
    const size_t m = std::min(b.size(), a.size());
    const size_t length = input.size();
    // A refused call leaves output untouched and reports nothing. Empty input with one coefficient
    // gets past this test and is stopped by the pointer version.
    if (m == 0 || length + 1 < m || previousInputs.size() < length || previousOutputs.size() < length ||
        output.size() < length)
        return;
    FilterSignal(b.data(), a.data(), previousInputs.data(), previousOutputs.data(), input.data(), output.data(),
                 static_cast<int>(m), static_cast<int>(length));
}

void FilterWithHistory(std::span<const double> b, std::span<const double> a, std::span<const double> inputsBefore,
                       std::span<const double> outputsBefore, std::span<const double> input, std::span<double> output) {
    const size_t m = std::min(b.size(), a.size());
    // The history lengths are tested on their own, not against the input, so a block here may be
    // shorter than m - 1, even a single sample.
    if (m == 0 || inputsBefore.size() + 1 < m || outputsBefore.size() + 1 < m || output.size() < input.size()) return;
    FilterRun(b.data(), a.data(), static_cast<int>(m), inputsBefore.data() + (inputsBefore.size() - (m - 1)),
              outputsBefore.data() + (outputsBefore.size() - (m - 1)), input.data(), output.data(),
              static_cast<int>(input.size()));
}

// The backward pass cancels the phase delay of the forward pass, and the filter's gain at each
// frequency is applied twice.
WorkArray FilterZeroPhase(std::span<const double> b, std::span<const double> a, std::span<const double> x, int tail) {
    const int m = static_cast<int>(std::min(b.size(), a.size()));
    if (x.empty() || m < 2) return {};
    const size_t n = x.size();
    const size_t total = n + static_cast<size_t>(std::max(tail, 0));
    // Filling with the last value first makes the signal run on flat through the tail, with no
    // step where the data ends.
    WorkArray input(total, x[n - 1]);
    std::copy(x.begin(), x.end(), input.begin());
    WorkArray output(total, 0.0);
    // The forward pass starts in the steady state of the first value.
    const std::vector<double> steady(static_cast<size_t>(m - 1), x[0]);
    // Using x[0] as both past input and past output is a steady state only for a filter that
    // passes a constant unchanged, that is, when the b and a coefficients have equal sums.
    FilterRun(b.data(), a.data(), m, steady.data(), steady.data(), input.data(), output.data(),
              static_cast<int>(total));
    // The input buffer is reused for the reversed forward result, so the second pass can overwrite
    // output without reading its own results as input.
    std::reverse_copy(output.begin(), output.end(), input.begin());
    // Starting from zeros makes the backward pass build up over its first samples. These fall in
    // the tail; with a tail of 0 they fall on the last values of the result.
    const std::vector<double> rest(static_cast<size_t>(m - 1), 0.0);
    FilterRun(b.data(), a.data(), m, rest.data(), rest.data(), input.data(), output.data(), static_cast<int>(total));
    WorkArray result(n);
    // With n = 4 and a tail of 2, result[0] is output[5] and result[3] is output[2]; output[0] and
    // output[1] belong to the tail and are dropped.
    for (size_t i = 0; i < n; ++i) result[i] = output[total - 1 - i];
    return result;
}
