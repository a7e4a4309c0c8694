// Sample codes back to physical values: the inverse of the per-channel scale and offset.
#include "sensors/channel_codes.h"

#include "state/acquisition_state.h"
#include "state/program_state.h"

// Undoes code = value * scale + offset: with scale 200 and offset 2048, code 2448 gives 2. The
// other overloads only find the acquisition state, the shortest through Program(), and end here. A
// zero scale returns before the division.
double RawToPhysical(const AcquisitionState& acquisition, int16_t code, int channel) {
    if (channel < 1 || channel > static_cast<int>(acquisition.channelScale.size())) return 0;
    const auto i = static_cast<size_t>(channel - 1);
    if (acquisition.channelScale[i] == 0) return 0;
    return (code - acquisition.channelOffset[i]) / acquisition.channelScale[i];
}

double RawToPhysical(const ProgramState& state, int16_t code, int channel) {
    return RawToPhysical(state.acquisition, code, channel);
}

double RawToPhysical(int16_t code, int channel) { return RawToPhysical(Program(), code, channel); }
