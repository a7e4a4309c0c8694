// Load-time values of the buffer cycle's shared state.
#include "state/globals_buffer_cycle.h"

#include "state/program_state.h"

WaveBuffer*& g_CaptureHeader = state_detail::theProgramState.bufferCycle.captureHeader;
int& g_BoxControlMode = state_detail::theProgramState.bufferCycle.boxControlMode;
int& g_RefreshCounter = state_detail::theProgramState.bufferCycle.refreshCounter;
int& g_RunFirstBuffer = state_detail::theProgramState.bufferCycle.runFirstBuffer;
int& g_RepaintPending = state_detail::theProgramState.bufferCycle.repaintPending;
int& g_LoggerSetupBusy = state_detail::theProgramState.bufferCycle.loggerSetupBusy;
int& g_SoundPlaybackActive = state_detail::theProgramState.bufferCycle.soundPlaybackActive;
int& g_GeneratorFadeOutPending = state_detail::theProgramState.bufferCycle.generatorFadeOutPending;
int& g_OutputBuffersAfterFade = state_detail::theProgramState.bufferCycle.outputBuffersAfterFade;
int& g_GeneratorOutputOpen = state_detail::theProgramState.bufferCycle.generatorOutputOpen;
int& g_GeneratorBurstPhase = state_detail::theProgramState.bufferCycle.generatorBurstPhase;
int& g_DecimationCounter = state_detail::theProgramState.bufferCycle.decimationCounter;
std::array<double, 5>& g_ChannelReading = state_detail::theProgramState.bufferCycle.channelReading;
std::array<std::array<double, 6>, 5>& g_ChannelSubReadings =
    state_detail::theProgramState.bufferCycle.channelSubReadings;
std::array<double, 5>& g_ZeroMeanCode = state_detail::theProgramState.bufferCycle.zeroMeanCode;
std::array<double, 5>& g_ZeroReading = state_detail::theProgramState.bufferCycle.zeroReading;
int& g_RunBlockCount = state_detail::theProgramState.bufferCycle.runBlockCount;
int& g_EcgNoiseRemoval = state_detail::theProgramState.bufferCycle.ecgNoiseRemoval;
int& g_DropCounterMode = state_detail::theProgramState.bufferCycle.dropCounterMode;
int& g_DropCount = state_detail::theProgramState.bufferCycle.dropCount;
int& g_DropInProgress = state_detail::theProgramState.bufferCycle.dropInProgress;
int& g_EqualizationOn = state_detail::theProgramState.bufferCycle.equalizationOn;
int& g_EqualizationStarted = state_detail::theProgramState.bufferCycle.equalizationStarted;
std::array<double, 5>& g_EqualizationOffset = state_detail::theProgramState.bufferCycle.equalizationOffset;
std::array<int, 4>& g_InvertChannel = state_detail::theProgramState.bufferCycle.invertChannel;
std::array<int, 5>& g_BlockAveragingRestart = state_detail::theProgramState.bufferCycle.blockAveragingRestart;
std::array<double, 5>& g_BlockAveragingPrevMean = state_detail::theProgramState.bufferCycle.blockAveragingPrevMean;
int& g_PhotogateTiming = state_detail::theProgramState.bufferCycle.photogateTiming;
std::array<int, 5>& g_ManualKeyedChannel = state_detail::theProgramState.bufferCycle.manualKeyedChannel;
int& g_CalibrationRequest = state_detail::theProgramState.bufferCycle.calibrationRequest;
int& g_CalibrationKind = state_detail::theProgramState.bufferCycle.calibrationKind;
int& g_CalibrationMode = state_detail::theProgramState.bufferCycle.calibrationMode;
double& g_CalibrationReference = state_detail::theProgramState.bufferCycle.calibrationReference;

void RestoreBufferCycleGlobals() { Program().bufferCycle = BufferCycleState{}; }
