// Shared state of the document and the acquisition buffers: format of the last file, block sizes, manual sampling.
#pragma once

#include <array>
#include <string>

#include "state/tool_state.h"  // g_KinematicsGraphMode, g_EnergyGraphMode

// DocumentState: replaces g_ChannelCount, g_BlockSamples, g_BoxBlockSamples, g_BlocksPerSample, g_SamplingRateF, g_ManualSampling, g_ManualPointCount, g_StoppedByLogger, g_ProcessedDataFlags, g_ChannelStatistics, g_TimeBasePerDivision, g_ImportReplacedSetup, g_KyrsetSaved, g_InstantFrequencyShown.
// g_FormatCode and g_FormatParameter are the document's own m_FormatCode and m_FormatParameter.
struct DocumentState {
    int channelCount = 0;        // displayed channels; also which set of buffers was allocated last (1, 2, 3, 5, 9)
    int blockSamples = 0;        // samples per block (a fifth of a second); each processed block sets its display step
    int boxBlockSamples = 0;     // samples per block of the sensor box and logger (the decimated count)
    int blocksPerSample = 0;     // blocks per sample when fewer than five samples a second are taken
    float samplingRateF = 0.0f;  // the sampling rate as a float
    int manualSampling = 0;      // the "Manual" radio (1133) is chosen rather than "Auto" (1132)
    int manualPointCount = 0;    // points taken so far in manual sampling
    int stoppedByLogger = 0;     // the last run was stopped by the logger's stop reply
    std::array<int, 3> processedDataFlags{};                   // the three fit-overlay flags
    std::array<std::array<double, 6>, 5> channelStatistics{};  // per-channel statistics, channels 1 to 5
    std::array<float, 10> timeBasePerDivision{50.0f, 25.0f, 10.0f, 5.0f, 2.5f, 1.0f,
                                              0.5f,  0.25f, 0.1f,  0.05f};  // a twentieth of each of g_TimeBaseSteps
    int importReplacedSetup = 0;  // an import or replay of recorded logger data replaced the live set-up
    int kyrsetSaved = 0;          // the logger set-up was parked in the kyrset file before an open
    // Display flag of the instantaneous frequency (the kinematics and energy flags are the tools').
    int instantFrequencyShown = 0;
    bool operator==(const DocumentState&) const = default;
};
