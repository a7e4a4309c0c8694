// ECG noise removal and slow-sensor smoothing of the newest logger block of one channel.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "state/logger_smoothing.h"

// Second-order Butterworth low-pass, 10 Hz at 1000 samples per second.
inline constexpr std::array<double, 3> kEcgFilterB = {0.00094469184384, 0.00188938368768, 0.00094469184384};
inline constexpr std::array<double, 3> kEcgFilterA = {1, -1.91119706743, 0.914975834801};
// Fourth-order Butterworth low-pass, 0.2 Hz at 10 samples per second.
inline constexpr std::array<double, 5> kSlowSensorFilterB = {1.32937289e-05, 5.31749156e-05, 7.97623734e-05,
                                                             5.31749156e-05, 1.32937289e-05};
inline constexpr std::array<double, 5> kSlowSensorFilterA = {1, -3.67172908916, 5.06799838673, -3.1159669252,
                                                             0.719910327292};

// The filter's delay that is taken back.
inline constexpr int kEcgDelay = 20;
inline constexpr int kEcgMostPeaks = 12;

// An R wave found in the window of the two newest blocks: left trough, peak, right end.
struct EcgPeak {
    int t1 = 0, p = 0, t2 = 0;
};

// The R waves of a window of codes, searched left to right (at most kEcgMostPeaks).
int FindEcgPeaks(std::span<const int16_t> window, std::array<EcgPeak, kEcgMostPeaks>& peaks);

// The ECG noise removal of one channel. screen ends with the newest block of blockLength codes;
// the codes before it are the channel's earlier blocks. firstBlock is set by the run start: the
// filter then starts from the block's first code (no transient), and it is cleared here.
void RemoveEcgNoise(std::span<int16_t> screen, int blockLength, EcgChannelFilter& filter, int& firstBlock);

// The smoothing of a slow sensor (two new codes per block at 10 samples per second): blocks 1 to 5
// of the run show the run's first code, then the low-pass filter runs on. runBlock counts the
// run's blocks from 1.
void SmoothSlowSensor(std::span<int16_t> screen, int blockLength, int runBlock, SlowSensorWindows& windows);
