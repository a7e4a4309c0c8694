// Shared state of the soundcard inputs: the E.M.F. demodulator, the camera flag and the switch back to USB.
#include "state/globals_sound_input.h"

float g_EmfFrequency;
float g_EmfValue;
int g_EmfFirstBlockDone;
double g_EmfBandFrequency;
int g_EmfAutoCentreCountdown;
int g_EmfAutoCentre = 1;
int g_EmfCalibrationCounter;
double g_EmfPeakCarry;
double g_EmfPeakReadout;
int g_CameraInput;
int g_SwitchedToUsb;

void RestoreSoundInputGlobals() {
    g_EmfFrequency = 0.0f;
    g_EmfValue = 0.0f;
    g_EmfFirstBlockDone = 0;
    g_EmfBandFrequency = 0.0;
    g_EmfAutoCentreCountdown = 0;
    g_EmfAutoCentre = 1;
    g_EmfCalibrationCounter = 0;
    g_EmfPeakCarry = 0.0;
    g_EmfPeakReadout = 0.0;
    g_CameraInput = 0;
    g_SwitchedToUsb = 0;
}
