// The ECG and slow-sensor filters of logger blocks, checked against scipy.signal on the same codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/logger_smoothing.h"
#include "support/python_reference.h"
#include "support/temp_folder.h"

namespace {

// Runs a scipy script on the codes (one a line in sys.argv[1], read as `x`) and returns what it prints.
std::vector<double> Scipy(const std::string& script, const std::vector<int16_t>& codes = {}) {
    testing_support::TempFolder folder;
    const std::string input = (folder.Path() / "codes.txt").string();
    const std::string program = (folder.Path() / "reference.py").string();
    {
        std::ofstream file(input);
        for (int16_t v : codes) file << v << "\n";
        if (codes.empty()) file << "0\n";
        std::ofstream code(program);
        code << "import sys\nimport numpy as np\nfrom scipy import signal\n"
                "x = np.atleast_1d(np.loadtxt(sys.argv[1], dtype=np.float64))\n"
             << script;
    }
    return testing_support::RunPythonReference(program, input);
}

constexpr int kL = 200;  // ECG block at 1000 samples per second

// Feeds the signal block by block into a channel buffer of `blocks` blocks, as the logger block
// processing does: the buffer scrolls left by a block and the new block goes to its end.
std::vector<int16_t> RunEcg(const std::vector<int16_t>& signal, EcgChannelFilter& filter) {
    const size_t blocks = signal.size() / kL;
    std::vector<int16_t> screen(signal.size(), 0);
    int firstBlock = 1;
    for (size_t b = 0; b < blocks; ++b) {
        std::copy(screen.begin() + kL, screen.end(), screen.begin());
        std::copy(signal.begin() + static_cast<long>(b * kL), signal.begin() + static_cast<long>((b + 1) * kL),
                  screen.end() - kL);
        RemoveEcgNoise(std::span<int16_t>(screen), kL, filter, firstBlock);
        EXPECT_EQ(firstBlock, 0);
    }
    return screen;
}

// scipy's lfilter from the steady state of the first code, delayed by 20 and truncated: the codes a
// run leaves in the buffer (the last 20 hold the last output).
const char* kEcgReference =
    "b, a = signal.butter(2, 10 / 500)\n"
    "y = signal.lfilter(b, a, x, zi=signal.lfilter_zi(b, a) * x[0])[0]\n"
    "d = np.concatenate([y[20:], np.full(20, y[-1])])\n"
    "print('\\n'.join('%d' % v for v in np.trunc(d)))\n";

TEST(LoggerSmoothing, CoefficientsAreScipysButterworths) {
    const std::vector<double> expected = Scipy(
        "for n, w in ((2, 10 / 500), (4, 0.2 / 5)):\n"
        "    b, a = signal.butter(n, w)\n"
        "    print('\\n'.join('%.17g' % v for v in np.concatenate([b, a])))\n");
    ASSERT_EQ(expected.size(), 16u) << "python3 with scipy is needed";
    std::vector<double> ours(kEcgFilterB.begin(), kEcgFilterB.end());
    ours.insert(ours.end(), kEcgFilterA.begin(), kEcgFilterA.end());
    ours.insert(ours.end(), kSlowSensorFilterB.begin(), kSlowSensorFilterB.end());
    ours.insert(ours.end(), kSlowSensorFilterA.begin(), kSlowSensorFilterA.end());
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i], expected[i], 1e-9 * (1 + std::fabs(expected[i]))) << i;
}

TEST(LoggerSmoothing, EcgInBlocksEqualsOneLfilterFromTheFirstCode) {
    // A slow wave with no R wave in it (no rise of 300 codes), on an offset far from 0.
    std::vector<int16_t> signal(6 * kL);
    for (size_t i = 0; i < signal.size(); ++i) {
        signal[i] = static_cast<int16_t>(5000 + 120 * std::sin(0.013 * i) + (i % 5) * 17);
    }
    // The filter state left by an earlier run does not reach this run.
    EcgChannelFilter filter;
    filter.lastInputs = {-9000, -9000, -9000};
    filter.lastOutputs = {-9000, -9000, -9000};
    const std::vector<int16_t> screen = RunEcg(signal, filter);
    const std::vector<double> expected = Scipy(kEcgReference, signal);
    ASSERT_EQ(expected.size(), signal.size()) << "python3 with scipy is needed";
    for (size_t i = 0; i < screen.size(); ++i) EXPECT_NEAR(screen[i], expected[i], 1) << i;
}

// A run of four blocks on a baseline of 1000 with one heartbeat from `start`: a Q dip to 800, an R
// wave up to 4000 and down to an S trough of 700, then back to the baseline.
std::vector<int16_t> EcgWithRWave(int start) {
    std::vector<int16_t> signal(4 * kL, 1000);
    auto at = [&](int i) -> int16_t& { return signal[static_cast<size_t>(start + i)]; };
    for (int i = 0; i < 10; ++i) at(i) = static_cast<int16_t>(1000 - 20 * i);         // Q
    for (int i = 0; i <= 20; ++i) at(10 + i) = static_cast<int16_t>(800 + 160 * i);   // R up to 4000
    for (int i = 1; i <= 22; ++i) at(30 + i) = static_cast<int16_t>(4000 - 150 * i);  // down to 700
    for (int i = 1; i <= 30; ++i) at(52 + i) = static_cast<int16_t>(700 + 10 * i);    // back to 1000
    return signal;
}

TEST(LoggerSmoothing, EcgRWaveRegainsItsRawHeight) {
    // The wave lies in the third block: the window of blocks 2 and 3 rescales it.
    const std::vector<int16_t> signal = EcgWithRWave(2 * kL + 40);
    EcgChannelFilter filter;
    std::vector<int16_t> first3(signal.begin(), signal.begin() + 3 * kL);
    const std::vector<int16_t> screen = RunEcg(first3, filter);
    const std::vector<double> flattened = Scipy(kEcgReference, first3);
    ASSERT_EQ(flattened.size(), first3.size()) << "python3 with scipy is needed";
    const double flatPeak = *std::max_element(flattened.begin(), flattened.end());
    EXPECT_LT(flatPeak, 2600) << "the low-pass flattens the wave";
    const int16_t peak = *std::max_element(screen.begin(), screen.end());
    EXPECT_NEAR(peak, 4000, 1);
    // Outside the wave the codes stay the filtered ones.
    for (size_t i = 0; i < 2 * kL; ++i) EXPECT_NEAR(screen[i], flattened[i], 1) << i;
}

TEST(LoggerSmoothing, EcgRWaveEndingInTheOlderBlockIsNotRescaled) {
    // Left in place by the first block's window, the wave's right end lies at most at L - 21 of the
    // window of blocks 1 and 2.
    const std::vector<int16_t> signal = EcgWithRWave(30);
    std::vector<int16_t> first2(signal.begin(), signal.begin() + 2 * kL);
    EcgChannelFilter filter;
    const std::vector<int16_t> screen = RunEcg(first2, filter);
    std::array<EcgPeak, kEcgMostPeaks> peaks{};
    ASSERT_EQ(FindEcgPeaks(screen, peaks), 1);
    EXPECT_LE(peaks[0].t2, kL - 21);
    const std::vector<double> expected = Scipy(kEcgReference, first2);
    ASSERT_EQ(expected.size(), first2.size()) << "python3 with scipy is needed";
    for (size_t i = 0; i < screen.size(); ++i) EXPECT_NEAR(screen[i], expected[i], 1) << i;
}

TEST(LoggerSmoothing, EcgPeakSearchNeedsWidthAndHeight) {
    const struct {
        const char* name;
        int width, height;
        int found;
    } cases[] = {
        {"R wave", 40, 3000, 1},
        {"too narrow", 30, 3000, 0},
        {"too low", 40, 290, 0},
        {"too wide", 210, 3000, 0},
    };
    for (const auto& c : cases) {
        std::vector<int16_t> window(2 * kL, 0);
        window[0] = 10;  // a descent into the left trough at 1
        for (int i = 0; i <= c.width; ++i) {
            const int rise = c.height - 2 * c.height * std::abs(i - c.width / 2) / c.width;
            window[static_cast<size_t>(1 + i)] = static_cast<int16_t>(rise);
        }
        window[static_cast<size_t>(c.width + 2)] = 5;  // the right end rises again after it
        std::array<EcgPeak, kEcgMostPeaks> peaks{};
        EXPECT_EQ(FindEcgPeaks(window, peaks), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(peaks[0].t1, 1) << c.name;
            EXPECT_EQ(peaks[0].p, 1 + c.width / 2) << c.name;
            EXPECT_EQ(peaks[0].t2, 1 + c.width) << c.name;
        }
    }
}

TEST(LoggerSmoothing, SlowSensorIsFlatForFiveBlocksThenLfiltersFromTheFirstCode) {
    std::vector<int16_t> signal;
    for (int i = 0; i < 60; ++i) signal.push_back(static_cast<int16_t>(2000 + 40 * i + (i % 3) * 250));
    SlowSensorWindows windows;
    windows.previousInputs.fill(-7777);  // an earlier run's windows
    windows.previousOutputs.fill(-7777);
    std::vector<int16_t> screen(signal.size(), 0), shown;
    for (size_t b = 0; b * 2 < signal.size(); ++b) {
        std::copy(screen.begin() + 2, screen.end(), screen.begin());
        screen[screen.size() - 2] = signal[2 * b];
        screen[screen.size() - 1] = signal[2 * b + 1];
        SmoothSlowSensor(std::span<int16_t>(screen), 2, static_cast<int>(b) + 1, windows);
        shown.push_back(screen[screen.size() - 2]);
        shown.push_back(screen[screen.size() - 1]);
    }
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(shown[i], 2000) << i;
    // Blocks 2 to 5 never reach the filter: it runs on the first code there.
    std::vector<int16_t> seen = signal;
    std::fill(seen.begin(), seen.begin() + 10, signal[0]);
    const std::vector<double> expected = Scipy(
        "b, a = signal.butter(4, 0.2 / 5)\n"
        "y = signal.lfilter(b, a, x, zi=signal.lfilter_zi(b, a) * x[0])[0]\n"
        "print('\\n'.join('%d' % v for v in np.trunc(y)))\n",
        seen);
    ASSERT_EQ(expected.size(), signal.size()) << "python3 with scipy is needed";
    for (size_t i = 10; i < shown.size(); ++i) EXPECT_NEAR(shown[i], expected[i], 1) << i;
    EXPECT_GT(shown.back(), 2200) << "the output follows the rising input";
}

TEST(LoggerSmoothing, OtherBlockLengthsPassUnchanged) {
    std::vector<int16_t> codes(400, 123), before = codes;
    EcgChannelFilter filter;
    int firstBlock = 1;
    RemoveEcgNoise(std::span<int16_t>(codes), 20, filter, firstBlock);
    RemoveEcgNoise(std::span<int16_t>(codes), 201, filter, firstBlock);
    SlowSensorWindows windows;
    SmoothSlowSensor(std::span<int16_t>(codes), 3, 1, windows);
    EXPECT_EQ(codes, before);
    EXPECT_EQ(firstBlock, 1);
}

}  // namespace
