// Shared state of the view's buffer cycle and of the logger block processing in the view.
#pragma once

#include <array>

struct WaveBuffer;

// The old names, bound to the members of the program state (program_state.h) until callers use it.
extern WaveBuffer*& g_CaptureHeader;
extern int& g_BoxControlMode;
extern int& g_RefreshCounter;
extern int& g_RunFirstBuffer;
extern int& g_RepaintPending;
extern int& g_LoggerSetupBusy;
extern int& g_SoundPlaybackActive;
extern int& g_GeneratorFadeOutPending;
extern int& g_OutputBuffersAfterFade;
extern int& g_GeneratorOutputOpen;
extern int& g_GeneratorBurstPhase;

extern int& g_DecimationCounter;

extern std::array<double, 5>& g_ChannelReading;
extern std::array<std::array<double, 6>, 5>& g_ChannelSubReadings;

extern std::array<double, 5>& g_ZeroMeanCode;
extern std::array<double, 5>& g_ZeroReading;

extern int& g_RunBlockCount;
extern int& g_EcgNoiseRemoval;
extern int& g_DropCounterMode;
extern int& g_DropCount;
extern int& g_DropInProgress;
extern int& g_EqualizationOn;
extern int& g_EqualizationStarted;
extern std::array<double, 5>& g_EqualizationOffset;
extern std::array<int, 4>& g_InvertChannel;
extern std::array<int, 5>& g_BlockAveragingRestart;
extern std::array<double, 5>& g_BlockAveragingPrevMean;
extern int& g_PhotogateTiming;
extern std::array<int, 5>& g_ManualKeyedChannel;

extern int& g_CalibrationRequest;
extern int& g_CalibrationKind;
extern int& g_CalibrationMode;
extern double& g_CalibrationReference;

// BufferCycleState: replaces g_CaptureHeader, g_BoxControlMode, g_RefreshCounter, g_RunFirstBuffer, g_RepaintPending, g_LoggerSetupBusy, g_SoundPlaybackActive, g_GeneratorFadeOutPending, g_OutputBuffersAfterFade, g_GeneratorOutputOpen, g_GeneratorBurstPhase, g_DecimationCounter, g_ChannelReading, g_ChannelSubReadings, g_ZeroMeanCode, g_ZeroReading, g_RunBlockCount, g_EcgNoiseRemoval, g_DropCounterMode, g_DropCount, g_DropInProgress, g_EqualizationOn, g_EqualizationStarted, g_EqualizationOffset, g_InvertChannel, g_BlockAveragingRestart, g_BlockAveragingPrevMean, g_PhotogateTiming, g_ManualKeyedChannel, g_CalibrationRequest, g_CalibrationKind, g_CalibrationMode, g_CalibrationReference.
struct BufferCycleState {
    // Capture and output buffers of the cycle.
    WaveBuffer* captureHeader = nullptr;  // header of the capture buffer being processed; kept between messages
    int boxControlMode = 0;               // 0, 2: re-queue before processing; 1: after; other: never
    int refreshCounter = 0;               // counter of the Low refresh rate
    int runFirstBuffer = 0;               // set by the run start, cleared after the first buffer
    int repaintPending = 0;               // a repaint is owed; the poll timer serves it
    int loggerSetupBusy = 0;              // re-entry guard of the logger channel set-up (0x81D2)
    int soundPlaybackActive = 0;          // a captured channel is being played through the soundcard
    int generatorFadeOutPending = 0;      // the next returned output buffer gets the fade-out ramp
    int outputBuffersAfterFade = 0;       // output buffers returned since the fade-out buffer
    int generatorOutputOpen = 0;          // the generator's output device is open
    int generatorBurstPhase = 0;          // burst phase read by the generator refill
    // Display step of the sensor box and logger blocks.
    int decimationCounter = 9999;  // blocks since the last 1-sample step; 9999 at load
    // Readings of channels 1 to 5 (index 0 to 4) in physical units; six sub-readings per block.
    std::array<double, 5> channelReading{};
    std::array<std::array<double, 6>, 5> channelSubReadings{};
    // Zeroing record of channels 1 to 5 beside g_ZeroArmed (globals_logger_services.h) and g_ZeroState.
    std::array<double, 5> zeroMeanCode{};
    std::array<double, 5> zeroReading{};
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
    std::array<int, 5> blockAveragingRestart{};
    std::array<double, 5> blockAveragingPrevMean{};
    int photogateTiming = 0;                  // photogate kinematics timing is on
    std::array<int, 5> manualKeyedChannel{};  // channels whose manual readings are typed in
    // Calibration step state (the calibration dialog sets it; the block processing takes the point).
    int calibrationRequest = 0;       // 2: take the point on the next block
    int calibrationKind = 0;          // 1 one point, 2 first of two, 3 the third point
    int calibrationMode = 0;          // 2: a one-point calibration shifts the sensor's offset
    double calibrationReference = 0;  // the reference value of the point
    bool operator==(const BufferCycleState&) const = default;
};

// Restores every global above to its load-time value.
void RestoreBufferCycleGlobals();
