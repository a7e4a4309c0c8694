// Switches the user-interface thread sets for the logger reader, and the flags of the block handover.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// What the sample store and the decoder read on the reader thread. The user-interface thread copies its
// own settings in before a run starts (and when they change); every field is atomic, so the copy needs
// no lock.
struct LoggerStreamSwitches {
    std::atomic<int> loggerVariant{5};
    std::atomic<bool> loggingRuns{false};               // g_LoggerFlags element 12
    std::atomic<bool> uploadRuns{false};                // g_LoggerFlags element 13: a remote-log upload (import) runs
    std::atomic<bool> manualSampling{false};            // g_ManualSampling
    std::atomic<bool> startArmed{false};                // g_StartArmed: a manual-sampling start is allowed
    std::atomic<bool> oscMode{false};                   // g_LoggerOscMode: the "Osc" check box
    std::atomic<bool> oscRunning{false};                // g_LoggerOscRunning
    std::atomic<int> rateIndex{3};                      // g_AcqSettings element 10
    std::atomic<double> samplingRate{100};              // g_AcqSettings element 9, samples per second
    std::atomic<int> slowRateOversampling{1};           // g_SlowRateOversampling: 10 in variant 1, else 1
    std::array<std::atomic<int>, 5> channelSensor{};    // g_ChannelSensor of channels 1 to 5
    std::array<std::atomic<int>, 5> channelCategory{};  // g_SensorCategory of each channel's sensor
    std::array<std::atomic<bool>, 5> channelEnabled{};  // g_LoggerChannelEnabled
    std::atomic<int> channelCount{0};                   // g_LoggerChannelCount
    std::atomic<int> samplesPerBlock{0};                // g_LoggerSamplesPerBlock: per channel of a displayed block
    std::atomic<int> dataMode{0};                       // g_LoggerDataMode: 0 to 7
    std::array<std::atomic<int>, 4> logicChannels{};    // g_LogicChannels: channel 1 to 4 of logic channel k, 0 unused
    std::atomic<int> mixedAnalogChannel{0};             // g_MixedAnalogChannel: the analog channel of data mode 5
};

extern LoggerStreamSwitches g_LoggerStreamSwitches;

// Half being filled by the reader: 0 first, 1 second.
extern std::atomic<int> g_LoggerHalf;
// Half the view has drawn last: 1 first, 2 second. The buffer cycle writes it after drawing a half.
extern std::atomic<int> g_DrawnHalf;
// Blocks handed over since the screen start; wraps at the blocks per screen of the rate.
extern std::atomic<int> g_SweepBlockCount;
// Latest sample code per channel 1 to 5 in manual sampling.
extern std::array<std::atomic<int16_t>, 5> g_LoggerManualCodes;

// LoggerStreamState: replaces g_SlowSensorPrevMedian.
struct LoggerStreamState {
    // Last segment median of each channel 1 to 5 for the slow-sensor ramps (reader thread; kept between runs).
    std::array<double, 5> slowSensorPrevMedian{};
    bool operator==(const LoggerStreamState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreLoggerStreamGlobals();
