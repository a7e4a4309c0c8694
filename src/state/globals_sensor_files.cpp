// Shared state read from the sensor-set files: versions, calibration points, the auto-ID tables.
#include "state/globals_sensor_files.h"

#include "state/program_state.h"


void RestoreSensorFileGlobals() { Program().sensorFiles = SensorFileState{}; }
