// Shared state of the sensor set-ups, the calibrations and the sensor identification: what the set-up
// commands, the calibration dialogs, the view's timers and the block processing hand each other.
#pragma once

#include <array>
#include <string>

// CalibrationState: replaces g_ReferenceMeasurement, g_ReferenceReadingTaken, g_SystemFileSaveSwitch, g_FixedDisplaySwitch.
struct CalibrationState {
    // The box's first set-up (its reference check is g_ReferenceCheckDone of the quick settings).
    int referenceMeasurement = 0;   // the first box set-up measures the box's reference with sensor 654
    int referenceReadingTaken = 0;  // a block of the box arrived while it measured
    // The box calibration's agt.ini switches.
    int systemFileSaveSwitch = 0;  // agt.ini: write kpx.ini after a box calibration
    int fixedDisplaySwitch = 0;    // agt.ini: a box calibration keeps the current display mode
    bool operator==(const CalibrationState&) const = default;
};
