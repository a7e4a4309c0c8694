// Shared state of the sensor set-ups, the calibrations and the sensor identification.
#include "state/globals_calibration.h"

#include "state/program_state.h"


void RestoreCalibrationGlobals() { Program().calibration = CalibrationState{}; }
