// The program's one IIR filter routine, run block by block with the previous block as history, and the
// zero-phase low-pass that runs it forward and then backward over a whole channel.
#pragma once

#include <span>
#include <vector>

#include "analysis/work_memory.h"

// Direct-form IIR over one block: output[i] = b[0] x[i] + sum_k (b[k] x[i-k] - a[k] y[i-k]) for k = 1..m-1,
// where x and y before the block come from the ends of previousInputs and previousOutputs. a[0] is taken
// as 1. All four arrays hold `length` entries and length must be at least coefficientCount - 1.
void FilterSignal(const double* b, const double* a, const double* previousInputs, const double* previousOutputs,
                  const double* input, double* output, int coefficientCount, int length);

// The same over spans; the histories must be as long as the input.
void FilterSignal(std::span<const double> b, std::span<const double> a, std::span<const double> previousInputs,
                  std::span<const double> previousOutputs, std::span<const double> input, std::span<double> output);

// The same filter with short histories: the m - 1 inputs and outputs before the block, oldest first.
void FilterWithHistory(std::span<const double> b, std::span<const double> a, std::span<const double> inputsBefore,
                       std::span<const double> outputsBefore, std::span<const double> input, std::span<double> output);

// The values filtered with no phase delay: X followed by `tail` copies of its last value is filtered
// forward from the steady state of X[0], the result reversed is filtered again from rest, and the first
// X.size() values of that, reversed back, are returned. The tail absorbs the start of the backward pass.
// Empty for empty X or fewer than two coefficients.
WorkArray FilterZeroPhase(std::span<const double> b, std::span<const double> a, std::span<const double> x, int tail);
