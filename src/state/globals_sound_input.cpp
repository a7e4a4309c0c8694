// Shared state of the soundcard inputs: the E.M.F. demodulator, the camera flag and the switch back to USB.
#include "state/globals_sound_input.h"

#include "state/program_state.h"

float& g_EmfFrequency = state_detail::theProgramState.soundInput.emfFrequency;
float& g_EmfValue = state_detail::theProgramState.soundInput.emfValue;
int& g_EmfFirstBlockDone = state_detail::theProgramState.soundInput.emfFirstBlockDone;
double& g_EmfBandFrequency = state_detail::theProgramState.soundInput.emfBandFrequency;
int& g_EmfAutoCentreCountdown = state_detail::theProgramState.soundInput.emfAutoCentreCountdown;
int& g_EmfAutoCentre = state_detail::theProgramState.soundInput.emfAutoCentre;
int& g_EmfCalibrationCounter = state_detail::theProgramState.soundInput.emfCalibrationCounter;
double& g_EmfPeakCarry = state_detail::theProgramState.soundInput.emfPeakCarry;
double& g_EmfPeakReadout = state_detail::theProgramState.soundInput.emfPeakReadout;
int& g_CameraInput = state_detail::theProgramState.soundInput.cameraInput;
int& g_SwitchedToUsb = state_detail::theProgramState.soundInput.switchedToUsb;

void RestoreSoundInputGlobals() { Program().soundInput = SoundInputState{}; }
