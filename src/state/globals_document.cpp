// Shared state of the document and the acquisition buffers: format of the last file, block sizes, manual sampling.
#include "state/globals_document.h"

float g_FormatCode;
int g_FormatParameter;
int g_ChannelCount;
int g_BlockSamples;
int g_BoxBlockSamples;
int g_BlocksPerSample;
float g_SamplingRateF;
int g_ManualSampling;
int g_ManualPointCount;
int g_StoppedByLogger;
std::array<int, 3> g_ProcessedDataFlags;
int g_SecondChannelFromFile;
std::array<std::array<double, 6>, 5> g_ChannelStatistics;
std::array<float, 10> g_TimeBasePerDivision;
std::array<int, 5> g_TwoDecimals;
int g_ImportReplacedSetup;
int g_KyrsetSaved;
int g_InstantFrequencyShown;

void RestoreDocumentGlobals() {
    g_FormatCode = 0.0f;
    g_FormatParameter = 0;
    g_ChannelCount = 0;
    g_BlockSamples = 0;
    g_BoxBlockSamples = 0;
    g_BlocksPerSample = 0;
    g_SamplingRateF = 0.0f;
    g_ManualSampling = 0;
    g_ManualPointCount = 0;
    g_StoppedByLogger = 0;
    g_ProcessedDataFlags.fill(0);
    g_SecondChannelFromFile = 0;
    for (auto& row : g_ChannelStatistics) row.fill(0.0);
    g_TimeBasePerDivision = {50.0f, 25.0f, 10.0f, 5.0f, 2.5f, 1.0f, 0.5f, 0.25f, 0.1f, 0.05f};
    g_TwoDecimals.fill(0);
    g_ImportReplacedSetup = 0;
    g_KyrsetSaved = 0;
    g_InstantFrequencyShown = 0;
}

namespace {
const bool kDocumentGlobalsLoaded = (RestoreDocumentGlobals(), true);
}  // namespace
