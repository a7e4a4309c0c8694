// What the logger's reader thread and the user-interface thread hand each other: switches, block halves, requests.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "state/sensor_conversion_tables.h"

// What the sample store and the decoder read on the reader thread. The user-interface thread copies its
// own settings in before a run starts (and when they change); every field is atomic, so the copy needs
// no lock.
struct LoggerStreamSwitches {
    std::atomic<int> loggerVariant{5};
    std::atomic<bool> loggingRuns{false};               // g_LoggerFlags element 12
    std::atomic<bool> uploadRuns{false};                // g_LoggerFlags element 13: a remote-log upload (import) runs
    std::atomic<bool> manualSampling{false};            // g_ManualSampling
    std::atomic<bool> startArmed{false};                // LoggerHandover::startArmed, the reader's copy
    std::atomic<bool> oscMode{false};                   // g_LoggerOscMode: the "Osc" check box
    std::atomic<bool> oscRunning{false};                // LoggerHandover::oscStreamRunning, the reader's copy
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

// The logger link's hand-over between its reader thread and the user-interface thread. The link owns
// it; the reader, the link control, the heartbeat, the buffer cycle, the view and the painters hold it
// by reference. A member is named after the global it replaced (g_LoggerHalf is loggerHalf). A store
// that publishes samples or settings is a release and its load an acquire; a request that the next
// tick serves is taken with exchange, so it is served once.
struct LoggerHandover {
    LoggerStreamSwitches switches;  // g_LoggerStreamSwitches: set by the user-interface thread, read by the reader

    // g_LoggerHalf: the half the reader fills, 0 first, 1 second. The reader flips it (release) once a
    // block is complete, before it tells the view; the view loads it (acquire) and draws the other half.
    std::atomic<int> loggerHalf{0};
    // g_DrawnHalf: the half the view drew last, 1 first, 2 second. The buffer cycle stores it (release)
    // after drawing; the reader waits for it (acquire) before it writes that half again.
    std::atomic<int> drawnHalf{2};
    // g_SweepBlockCount: blocks handed over since the screen start; the reader counts (acq_rel) and wraps
    // it at the blocks per screen, the view sets it at a screen start and the painters read it.
    std::atomic<int> sweepBlockCount{0};
    // g_LoggerManualCodes: the latest sample code of channels 1 to 5 in manual sampling; the reader
    // stores (release) before it sends the reading's message, the view loads (acquire) on it.
    std::array<std::atomic<int16_t>, 5> manualCodes{};

    // g_OscStreamRunning: the scope runs in logger oscilloscope mode (the scope switch sets it; the
    // heartbeat and the link control read it).
    std::atomic<int> oscStreamRunning{0};
    // g_StartArmed: a manual-sampling start is allowed (copied to switches.startArmed for the reader).
    std::atomic<int> startArmed{0};
    // g_FrameCounter: frames handed over, restarted or set to the rate's wrap point by the link control
    // and the scope switch.
    std::atomic<int> frameCounter{0};
    // g_ReArmRequest: re-arm the oscilloscope stream at the next timer-29 tick.
    std::atomic<int> reArmRequest{0};
    // g_FrameReceived: a sample of the running oscilloscope sweep arrived; the reader sets it (release),
    // timer 29 reads and clears it.
    std::atomic<int> frameReceived{0};
    // g_DropCounterCheck: check the drop-counter sensors at the next poll (taken by exchange).
    std::atomic<int> dropCounterCheck{0};
    // g_LoggerType99: the logger is of kind 99. Set at view set-up (1 outside the delivered build
    // variant), then by the information reply (1 for type 99, 0 for types 2 and 3); read by the
    // conversion, the dialogs and the legend and meter painters.
    std::atomic<int> loggerType99{0};
    // The conversion tables the reader and the replay convert with: the user-interface thread publishes
    // them whenever the originals differ from the copy (a run's start, a changed setting, each block).
    ConversionTablesHandover conversion;
};
