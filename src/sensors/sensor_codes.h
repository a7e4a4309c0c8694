// Translating between sensor codes and the group codes the logger box uses for catalogue slots.
#pragma once

#include <span>

// Group x 256 + position of the last catalogue slot (groups 1 to 12, positions 1 to 299) of the slot
// table (sensor code by group x 300 + position) that holds the sensor code, 0 when none does. This is
// the inverse of what the logger reports for slot group x 300 + position, so the set-up frame names the
// sensor the user chose.
int SensorIdToGroupCode(std::span<const int> sensorCodeBySlot, int sensorCode);
