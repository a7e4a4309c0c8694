// Switches the user-interface thread sets for the logger reader, and the flags of the block handover.
#include "state/globals_logger_stream.h"

#include "state/program_state.h"

LoggerStreamSwitches g_LoggerStreamSwitches;
std::atomic<int> g_LoggerHalf{0};
std::atomic<int> g_DrawnHalf{2};
std::atomic<int> g_SweepBlockCount{0};
std::array<std::atomic<int16_t>, 5> g_LoggerManualCodes{};

void RestoreLoggerStreamGlobals() {
    Program().loggerStream = LoggerStreamState{};
    LoggerStreamSwitches& s = g_LoggerStreamSwitches;
    s.loggerVariant = 5;
    s.loggingRuns = false;
    s.uploadRuns = false;
    s.manualSampling = false;
    s.startArmed = false;
    s.oscMode = false;
    s.oscRunning = false;
    s.rateIndex = 3;
    s.samplingRate = 100.0;
    s.slowRateOversampling = 1;
    for (auto& v : s.channelSensor) v = 0;
    for (auto& v : s.channelCategory) v = 0;
    for (auto& v : s.channelEnabled) v = false;
    s.channelCount = 0;
    s.samplesPerBlock = 0;
    s.dataMode = 0;
    for (auto& v : s.logicChannels) v = 0;
    s.mixedAnalogChannel = 0;
    g_LoggerHalf = 0;
    g_DrawnHalf = 2;
    g_SweepBlockCount = 0;
    for (auto& v : g_LoggerManualCodes) v = 0;
}
