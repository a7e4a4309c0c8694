// Shared state of the soundcard inputs: the E.M.F. demodulator, the camera flag and the switch back to USB.
#pragma once

// SoundInputState: replaces g_EmfAutoCentre, g_EmfCalibrationCounter, g_SwitchedToUsb.
struct SoundInputState {
    // E.M.F. demodulator (the induced E.M.F. sensor, input type 1). The signal flag is g_EmfSensorPresent
    // and the calibration request g_EmfCalibrationRunning (state/painter_state.h); channel 1's zeroing
    // uses g_ZeroArmed, g_ZeroState, g_ZeroMeanCode and g_ZeroReading like the other inputs.
    int emfAutoCentre = 1;          // agt.ini's switch: re-centre on the first block with signal
    int emfCalibrationCounter = 0;  // blocks since the calibration request; the request ends at 1
    // Input sources.
    int switchedToUsb = 0;  // a USB-input command turned USB input on from a soundcard input
    bool operator==(const SoundInputState&) const = default;
};
