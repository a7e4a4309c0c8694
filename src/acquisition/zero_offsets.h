// What a channel's zeroing took, which the block steps subtract while the channel's zeroing is armed.
#pragma once

#include <array>

// The zeroing record of channels 1 to 5 (index 0 to 4), one for every input: the sound-sensor, E.M.F.
// and logger steps share channel 1's entry, and a newly armed zeroing subtracts what is there until its
// own zero is taken. The view that runs these steps keeps it; arming is g_ZeroArmed
// (state/logger_service_state.h) and the state words g_ZeroState.
// ZeroOffsets: replaces g_ZeroMeanCode, g_ZeroReading.
struct ZeroOffsets {
    std::array<double, 5> meanCode{};  // mean code of the block the zero was taken on
    std::array<double, 5> reading{};   // the channel's reading in physical units then
};
