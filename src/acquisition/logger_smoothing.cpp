// ECG noise removal and slow-sensor smoothing of the newest logger block of one channel.
#include "acquisition/logger_smoothing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/digital_filter.h"

namespace {

int16_t ClampCode(double value) { return static_cast<int16_t>(std::clamp(value, -32767.0, 32767.0)); }

// Runs the IIR filter over the block with the previous block's last inputs and outputs in front.
template <size_t N>
void FilterContinuing(const std::array<double, N>& b, const std::array<double, N>& a,
                      std::span<const double> previousIn, std::span<const double> previousOut,
                      std::span<const double> input, std::span<double> output) {
    // FilterSignal reads the history from the ends of block-long arrays.
    std::vector<double> historyIn(input.size(), 0.0), historyOut(input.size(), 0.0);
    const size_t kept = std::min(previousIn.size(), input.size());
    std::copy(previousIn.end() - static_cast<std::ptrdiff_t>(kept), previousIn.end(),
              historyIn.end() - static_cast<std::ptrdiff_t>(kept));
    std::copy(previousOut.end() - static_cast<std::ptrdiff_t>(kept), previousOut.end(),
              historyOut.end() - static_cast<std::ptrdiff_t>(kept));
    FilterSignal(b, a, historyIn, historyOut, input, output);
}

}  // namespace

int FindEcgPeaks(std::span<const int16_t> w, std::array<EcgPeak, kEcgMostPeaks>& peaks) {
    const int last = static_cast<int>(w.size()) - 2;  // positions 1 to size - 2 have a next code
    int count = 0;
    int i = 1;
    while (i <= last && count < kEcgMostPeaks) {
        while (i <= last && w[i] >= w[i - 1]) ++i;  // a descent
        if (i > last) break;
        while (i <= last && w[i + 1] <= w[i]) ++i;  // its bottom: the next code is higher
        if (i > last) break;
        const int t1 = i;
        i = t1 + 1;
        while (i <= last && w[i + 1] >= w[i]) ++i;  // the climb's top: the next code is lower
        if (i > last) break;
        const int p = i;
        while (i <= last && w[i + 1] <= w[i]) ++i;  // the descent's bottom
        if (i > last) break;
        int t2 = i;
        while (t2 > p + 1 && w[t2 - 1] <= w[t2 + 1]) --t2;
        if (t2 - t1 >= 32 && t2 - t1 <= 199 && w[p] - w[t1] > 300 && w[p] - w[t2] > 300) {
            peaks[static_cast<size_t>(count++)] = EcgPeak{t1, p, t2};
        }
        i = t2 + 1;
    }
    return count;
}

void RemoveEcgNoise(std::span<int16_t> screen, int blockLength, EcgChannelFilter& filter, int& firstBlock) {
    const int L = blockLength;
    if (L <= kEcgDelay || L > kEcgLongestBlock || static_cast<int>(screen.size()) < L) return;
    const auto length = static_cast<size_t>(L);
    const std::span<int16_t> block = screen.last(length);

    // 1. Raw history: the previous block moves down, the new one is kept unfiltered.
    std::copy(filter.rawHistory.begin() + L, filter.rawHistory.begin() + 2 * L, filter.rawHistory.begin());
    std::copy(block.begin(), block.end(), filter.rawHistory.begin() + L);

    // 2. Low-pass, continuing from the previous block. A run starts in the steady state of its first
    // code; the last run's state would start it with a transient.
    if (firstBlock) {
        filter.lastInputs.fill(block[0]);
        filter.lastOutputs.fill(block[0]);
    }
    std::vector<double> input(block.begin(), block.end()), output(length);
    FilterContinuing(kEcgFilterB, kEcgFilterA, filter.lastInputs, filter.lastOutputs, input, output);
    std::copy(input.end() - 3, input.end(), filter.lastInputs.begin());
    std::copy(output.end() - 3, output.end(), filter.lastOutputs.begin());
    for (size_t i = 0; i < length; ++i) block[i] = ClampCode(output[i]);

    // 3. The filter's delay is taken back by moving the block left.
    if (!firstBlock && screen.size() >= length + kEcgDelay) {
        std::copy(block.begin(), block.begin() + kEcgDelay, block.begin() - kEcgDelay);
    }
    std::copy(block.begin() + kEcgDelay, block.end(), block.begin());
    std::fill(block.end() - kEcgDelay, block.end(), block[length - kEcgDelay - 1]);
    if (firstBlock) {
        firstBlock = 0;
        return;
    }
    if (screen.size() < 2 * length) return;

    // 4. R waves in the two newest blocks; 5. those reaching into the new block regain the height of
    // the raw R wave that the low-pass flattened.
    const std::span<int16_t> window = screen.last(2 * length);
    std::array<EcgPeak, kEcgMostPeaks> peaks{};
    const int found = FindEcgPeaks(window, peaks);
    for (int k = 0; k < found; ++k) {
        const EcgPeak& peak = peaks[static_cast<size_t>(k)];
        if (peak.t2 <= L - 21) continue;
        const int m = *std::max_element(filter.rawHistory.begin() + peak.t1, filter.rawHistory.begin() + peak.t2 + 1);
        const int P = window[static_cast<size_t>(peak.p)];
        const int left = window[static_cast<size_t>(peak.t1)];
        const int right = window[static_cast<size_t>(peak.t2)];
        const auto leftRatio = static_cast<float>(static_cast<double>(m - left) / static_cast<double>(P - left));
        const auto rightRatio = static_cast<float>(static_cast<double>(m - right) / static_cast<double>(P - right));
        for (int i = peak.t1 + 1; i < peak.t2; ++i) {
            const int e = i <= peak.p ? left : right;
            const float ratio = i <= peak.p ? leftRatio : rightRatio;
            const int x = window[static_cast<size_t>(i)];
            const float scaled = static_cast<float>(e) + static_cast<float>(x - e) * ratio;
            window[static_cast<size_t>(i)] = ClampCode(std::trunc(scaled));
        }
    }
}

void SmoothSlowSensor(std::span<int16_t> screen, int blockLength, int runBlock, SlowSensorWindows& windows) {
    if (blockLength != 2 || screen.size() < 2 || runBlock < 1) return;
    const std::span<int16_t> block = screen.last(2);
    if (runBlock == 1) windows.runFirstCode = block[0];
    const double first = windows.runFirstCode;
    auto setPair = [first](std::array<double, 6>& window, size_t at) { window[at] = window[at + 1] = first; };
    switch (runBlock) {
        case 1:
            setPair(windows.previousInputs, 0);
            setPair(windows.previousOutputs, 0);
            break;
        case 2:
            setPair(windows.previousInputs, 4);
            setPair(windows.previousOutputs, 4);
            break;
        case 3:
        case 4:
        case 5:
            setPair(windows.inputs, 2 * static_cast<size_t>(runBlock - 3));
            setPair(windows.outputs, 2 * static_cast<size_t>(runBlock - 3));
            break;
        default: break;
    }
    if (runBlock <= 5) {
        block[0] = block[1] = windows.runFirstCode;
        return;
    }
    auto slide = [](std::array<double, 6>& window, double a, double b) {
        std::copy(window.begin() + 2, window.end(), window.begin());
        window[4] = a;
        window[5] = b;
    };
    slide(windows.previousInputs, windows.inputs[0], windows.inputs[1]);
    slide(windows.previousOutputs, windows.outputs[0], windows.outputs[1]);
    slide(windows.inputs, block[0], block[1]);
    FilterSignal(kSlowSensorFilterB, kSlowSensorFilterA, windows.previousInputs, windows.previousOutputs,
                 windows.inputs, windows.outputs);
    block[0] = ClampCode(windows.outputs[4]);
    block[1] = ClampCode(windows.outputs[5]);
}
