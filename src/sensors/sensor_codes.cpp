// Translating between sensor codes and the group codes the logger box uses for catalogue slots.
#include "sensors/sensor_codes.h"

#include "state/sensor_catalogue.h"
#include "state/program_state.h"

int SensorIdToGroupCode(int sensorCode) {
    int result = 0;
    for (int group = 1; group <= 12; ++group) {
        for (int position = 1; position < 300; ++position) {
            const int code = Program().sensors.sensorCodeBySlot[group * 300 + position];
            if (code != 0 && code == sensorCode) result = group * 256 + position;
        }
    }
    return result;
}
