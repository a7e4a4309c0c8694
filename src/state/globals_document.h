// Shared state of the document and the acquisition buffers: format of the last file, block sizes, manual sampling.
#pragma once

#include <array>
#include <string>

#include "state/globals_tools.h"  // g_KinematicsGraphMode, g_EnergyGraphMode

extern float g_FormatCode;      // format code of the data file last pre-read or applied
extern int g_FormatParameter;   // its parameter (the code itself, or the logger's rate)
extern int g_ChannelCount;      // displayed channels; also which set of buffers was allocated last (1, 2, 3, 5, 9)
extern int g_BlockSamples;      // samples per block (a fifth of a second); each processed block sets its display step
extern int g_BoxBlockSamples;   // samples per block of the sensor box and logger (the decimated count)
extern int g_BlocksPerSample;   // blocks per sample when fewer than five samples a second are taken
extern float g_SamplingRateF;   // the sampling rate as a float
extern int g_ManualSampling;    // the "Manual" radio (1133) is chosen rather than "Auto" (1132)
extern int g_ManualPointCount;  // points taken so far in manual sampling
extern int g_StoppedByLogger;   // the last run was stopped by the logger's stop reply
extern std::array<int, 3> g_ProcessedDataFlags;  // the three fit-overlay flags
extern int g_SecondChannelFromFile;              // a second channel was loaded from a file (Open Special)
extern std::array<std::array<double, 6>, 5> g_ChannelStatistics;  // per-channel statistics, channels 1 to 5
extern std::array<float, 10> g_TimeBasePerDivision;               // a twentieth of each of g_TimeBaseSteps
extern std::array<int, 5> g_TwoDecimals;                          // channels 1 to 5 show their values with two decimals
extern int g_ImportReplacedSetup;  // an import or replay of recorded logger data replaced the live set-up
extern int g_KyrsetSaved;          // the logger set-up was parked in the kyrset file before an open

// Display flag of the instantaneous frequency (the kinematics and energy flags are the tools').
extern int g_InstantFrequencyShown;

// Restores every global above to its load-time value.
void RestoreDocumentGlobals();
