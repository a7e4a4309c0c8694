// The user's own sensors and the group names as the own-sensor dialogs keep them between runs.
#include "state/globals_own_sensors.h"

#include "state/program_state.h"


void RestoreOwnSensorGlobals() { Program().ownSensors = OwnSensorState{}; }
