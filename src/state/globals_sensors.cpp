// Shared state of the sensor catalogue: names, units, ranges and slots by sensor code.
#include "state/globals_sensors.h"

#include "state/program_state.h"


void RestoreSensorGlobals() { Program().sensors = SensorCatalogue{}; }
