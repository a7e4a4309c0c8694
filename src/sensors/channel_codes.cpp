// Sample codes back to physical values: the inverse of the per-channel scale and offset.
#include "sensors/channel_codes.h"

#include "state/globals_acquisition.h"
#include "state/program_state.h"

double RawToPhysical(int16_t code, int channel) {
    if (channel < 1 || channel > static_cast<int>(Program().acquisition.channelScale.size())) return 0;
    const auto i = static_cast<size_t>(channel - 1);
    if (Program().acquisition.channelScale[i] == 0) return 0;
    return (code - Program().acquisition.channelOffset[i]) / Program().acquisition.channelScale[i];
}
