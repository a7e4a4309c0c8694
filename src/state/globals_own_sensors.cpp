// The user's own sensors and the group names as the own-sensor dialogs keep them between runs.
#include "state/globals_own_sensors.h"

#include "state/program_state.h"

OwnSensorTable& g_OwnSensors = state_detail::theProgramState.ownSensors.ownSensors;
GroupNameTable& g_GroupNames = state_detail::theProgramState.ownSensors.groupNames;
int& g_ThermometerSensorCode = state_detail::theProgramState.ownSensors.thermometerSensorCode;
int& g_ThermometerCodeFound = state_detail::theProgramState.ownSensors.thermometerCodeFound;

void RestoreOwnSensorGlobals() { Program().ownSensors = OwnSensorState{}; }
