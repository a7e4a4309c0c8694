// Samples per sweep of the logger's oscilloscope mode, by rate.
#include <gtest/gtest.h>

#include "state/acquisition_setup.h"
#include "state/samples_per_sweep.h"

namespace {

TEST(SamplesPerSweepTest, EveryListedRateAndTheRest) {
    const std::pair<int, int> cases[] = {
        {1, 1},         {50, 50},      {100, 100},    {1000, 1000},  {4000, 4000},   {8000, 4000},  {16000, 4000},
        {200000, 4000}, {10000, 5000}, {20000, 5000}, {50000, 5000}, {100000, 5000}, {48000, 4800}, {96000, 4800},
        {160000, 3200}, {24000, 6000}, {10, 6000},    {0, 6000},     {-4000, 6000},
    };
    for (auto [rate, samples] : cases) EXPECT_EQ(SamplesPerSweep(rate), samples) << rate;
}

// The sweep-length table by rate index agrees with the rate table for the rates both list.
TEST(SamplesPerSweepTest, AgreesWithTheSweepLengthsByRateIndex) {
    const int rates[] = {1,     10,    50,    100,   1000,  4000,   8000,   10000, 16000,
                         20000, 24000, 48000, 50000, 96000, 100000, 160000, 200000};
    for (size_t i = 0; i < std::size(rates); ++i) {
        if (rates[i] == 10) continue;  // the rate table has no entry for 10/s
        EXPECT_EQ(SamplesPerSweep(rates[i]), kSweepLengths[i]) << rates[i];
    }
}

}  // namespace
