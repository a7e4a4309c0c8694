// The user's own sensors and the group names as the own-sensor dialogs keep them between runs.
#include "state/globals_own_sensors.h"

OwnSensorTable g_OwnSensors;
GroupNameTable g_GroupNames;
int g_ThermometerSensorCode;
int g_ThermometerCodeFound;

void RestoreOwnSensorGlobals() {
    g_OwnSensors = {};
    g_GroupNames = {};
    g_ThermometerSensorCode = 0;
    g_ThermometerCodeFound = 0;
}
