// Translating between sensor codes and the group codes the logger box uses for catalogue slots.
#include "sensors/sensor_codes.h"

int SensorIdToGroupCode(std::span<const int> sensorCodeBySlot, int sensorCode) {
    int result = 0;
    for (int group = 1; group <= 12; ++group) {
        for (int position = 1; position < 300; ++position) {
            const size_t slot = static_cast<size_t>(group * 300 + position);
            if (slot >= sensorCodeBySlot.size()) return result;
            const int code = sensorCodeBySlot[slot];
            if (code != 0 && code == sensorCode) result = group * 256 + position;
        }
    }
    return result;
}
