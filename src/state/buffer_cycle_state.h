// Shared state of the view's buffer cycle and of the logger block processing in the view.
#pragma once

#include <array>

struct WaveBuffer;

// BufferCycleState: replaces g_CaptureHeader, g_LoggerSetupBusy, g_SoundPlaybackActive, g_GeneratorFadeOutPending, g_GeneratorOutputOpen, g_DecimationCounter, g_ChannelReading, g_ChannelSubReadings, g_RunBlockCount, g_EcgNoiseRemoval, g_DropCounterMode, g_DropCount, g_DropInProgress, g_EqualizationOn, g_EqualizationStarted, g_EqualizationOffset, g_InvertChannel, g_PhotogateTiming, g_CalibrationRequest, g_CalibrationKind, g_CalibrationMode, g_CalibrationReference.
// g_RepaintPending is gone: the logger set-up repaints the view itself.
struct BufferCycleState {
    // Capture and output buffers of the cycle.
    WaveBuffer* captureHeader = nullptr;  // header of the capture buffer being processed; kept between messages
    int loggerSetupBusy = 0;              // re-entry guard of the logger channel set-up (0x81D2)
    int soundPlaybackActive = 0;          // a captured channel is being played through the soundcard
    int generatorFadeOutPending = 0;      // the next returned output buffer gets the fade-out ramp
    int generatorOutputOpen = 0;          // the generator's output device is open
    // Display step of the sensor box and logger blocks.
    int decimationCounter = 9999;  // blocks since the last 1-sample step; 9999 at load
    // Readings of channels 1 to 5 (index 0 to 4) in physical units; six sub-readings per block.
    std::array<double, 5> channelReading{};
    std::array<std::array<double, 6>, 5> channelSubReadings{};
    // Per-block corrections of the logger channels.
    int runBlockCount = 0;        // logger blocks since the run start
    int ecgNoiseRemoval = 0;      // "Noise Removal (ECG)"
    int dropCounterMode = 0;      // a drop counter is set up
    int dropCount = 0;            // drops counted since the last reset
    int dropInProgress = 0;       // a drop is passing (counting hysteresis)
    int equalizationOn = 0;       // "Sensors Equalization"
    int equalizationStarted = 0;  // the offsets of the current equalization were taken
    std::array<double, 5> equalizationOffset{};
    std::array<int, 4> invertChannel{};  // "Invert Sensors' Readings", channels 1 to 4
    int photogateTiming = 0;             // photogate kinematics timing is on
    // Calibration step state (the calibration dialog sets it; the block processing takes the point).
    int calibrationRequest = 0;       // 2: take the point on the next block
    int calibrationKind = 0;          // 1 one point, 2 first of two, 3 the third point
    int calibrationMode = 0;          // 2: a one-point calibration shifts the sensor's offset
    double calibrationReference = 0;  // the reference value of the point
    bool operator==(const BufferCycleState&) const = default;
};
