// Sample codes back to physical values: the inverse of the per-channel scale and offset.
#include "sensors/channel_codes.h"

#include "state/globals_acquisition.h"

double RawToPhysical(int16_t code, int channel) {
    if (channel < 1 || channel > static_cast<int>(g_ChannelScale.size())) return 0;
    const auto i = static_cast<size_t>(channel - 1);
    if (g_ChannelScale[i] == 0) return 0;
    return (code - g_ChannelOffset[i]) / g_ChannelScale[i];
}
