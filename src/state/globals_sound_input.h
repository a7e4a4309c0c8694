// Shared state of the soundcard inputs: the E.M.F. demodulator, the camera flag and the switch back to USB.
#pragma once

// E.M.F. demodulator (the induced E.M.F. sensor, input type 1). The signal flag is g_EmfSensorPresent
// and the calibration request g_EmfCalibrationRunning (display/globals_painters.h); channel 1's zeroing
// uses g_ZeroArmed, g_ZeroState, g_ZeroMeanCode and g_ZeroReading like the other inputs.
extern float g_EmfFrequency;          // the smoothed tone frequency (Hz)
extern float g_EmfValue;              // the smoothed demodulated value: the meter value
extern int g_EmfFirstBlockDone;       // 0 after a reset: the next block picks the band
extern double g_EmfBandFrequency;     // tone frequency counted on the first block after a reset (Hz)
extern int g_EmfAutoCentreCountdown;  // 0 after a reset; 2 once a block without signal was seen
extern int g_EmfAutoCentre;           // agt.ini's switch: re-centre on the first block with signal
extern int g_EmfCalibrationCounter;   // blocks since the calibration request; the request ends at 1
extern double g_EmfPeakCarry;         // the later extreme of the previous block (display mode 30)
extern double g_EmfPeakReadout;       // the dial gauges' peak readout of the last block, in full scales

// Input sources.
extern int g_CameraInput;    // the camera-input flag of the input resets
extern int g_SwitchedToUsb;  // a USB-input command turned USB input on from a soundcard input

// Restores every global above to its load-time value.
void RestoreSoundInputGlobals();
