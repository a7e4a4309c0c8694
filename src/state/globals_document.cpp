// Shared state of the document and the acquisition buffers: format of the last file, block sizes, manual sampling.
#include "state/globals_document.h"

#include "state/program_state.h"

float& g_FormatCode = state_detail::theProgramState.document.formatCode;
int& g_FormatParameter = state_detail::theProgramState.document.formatParameter;
int& g_ChannelCount = state_detail::theProgramState.document.channelCount;
int& g_BlockSamples = state_detail::theProgramState.document.blockSamples;
int& g_BoxBlockSamples = state_detail::theProgramState.document.boxBlockSamples;
int& g_BlocksPerSample = state_detail::theProgramState.document.blocksPerSample;
float& g_SamplingRateF = state_detail::theProgramState.document.samplingRateF;
int& g_ManualSampling = state_detail::theProgramState.document.manualSampling;
int& g_ManualPointCount = state_detail::theProgramState.document.manualPointCount;
int& g_StoppedByLogger = state_detail::theProgramState.document.stoppedByLogger;
std::array<int, 3>& g_ProcessedDataFlags = state_detail::theProgramState.document.processedDataFlags;
int& g_SecondChannelFromFile = state_detail::theProgramState.document.secondChannelFromFile;
std::array<std::array<double, 6>, 5>& g_ChannelStatistics = state_detail::theProgramState.document.channelStatistics;
std::array<float, 10>& g_TimeBasePerDivision = state_detail::theProgramState.document.timeBasePerDivision;
std::array<int, 5>& g_TwoDecimals = state_detail::theProgramState.document.twoDecimals;
int& g_ImportReplacedSetup = state_detail::theProgramState.document.importReplacedSetup;
int& g_KyrsetSaved = state_detail::theProgramState.document.kyrsetSaved;
int& g_InstantFrequencyShown = state_detail::theProgramState.document.instantFrequencyShown;

void RestoreDocumentGlobals() { Program().document = DocumentState{}; }
