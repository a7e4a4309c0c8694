// Sample codes back to physical values: the inverse of the per-channel scale and offset.
#pragma once

#include <cstdint>

struct AcquisitionState;
struct ProgramState;

// The physical value of a sample code on channel 1 to 6; 0 when the channel's scale is 0 or the channel
// lies outside 1 to 6.
double RawToPhysical(const AcquisitionState& acquisition, int16_t code, int channel);
double RawToPhysical(const ProgramState& state, int16_t code, int channel);
double RawToPhysical(int16_t code, int channel);
