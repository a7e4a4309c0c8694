// Shared state of the view's buffer cycle and of the logger block processing in the view.
#pragma once

#include <array>

struct WaveBuffer;

// Capture and output buffers of the cycle.
extern WaveBuffer* g_CaptureHeader;    // header of the capture buffer being processed; kept between messages
extern int g_BoxControlMode;           // 0, 2: re-queue before processing; 1: after; other: never
extern int g_RefreshCounter;           // counter of the Low refresh rate
extern int g_RunFirstBuffer;           // set by the run start, cleared after the first buffer
extern int g_RepaintPending;           // a repaint is owed; the poll timer serves it
extern int g_LoggerSetupBusy;          // re-entry guard of the logger channel set-up (0x81D2)
extern int g_SoundPlaybackActive;      // a captured channel is being played through the soundcard
extern int g_GeneratorFadeOutPending;  // the next returned output buffer gets the fade-out ramp
extern int g_OutputBuffersAfterFade;   // output buffers returned since the fade-out buffer
extern int g_GeneratorOutputOpen;      // the generator's output device is open
extern int g_GeneratorBurstPhase;      // burst phase read by the generator refill

// Display step of the sensor box and logger blocks.
extern int g_DecimationCounter;  // blocks since the last 1-sample step; 9999 at load

// Readings of channels 1 to 5 (index 0 to 4) in physical units; six sub-readings per block.
extern std::array<double, 5> g_ChannelReading;
extern std::array<std::array<double, 6>, 5> g_ChannelSubReadings;

// Zeroing record of channels 1 to 5 beside g_ZeroArmed (globals_logger_services.h) and g_ZeroState.
extern std::array<double, 5> g_ZeroMeanCode;
extern std::array<double, 5> g_ZeroReading;

// Per-block corrections of the logger channels.
extern int g_RunBlockCount;        // logger blocks since the run start
extern int g_EcgNoiseRemoval;      // "Noise Removal (ECG)"
extern int g_DropCounterMode;      // a drop counter is set up
extern int g_DropCount;            // drops counted since the last reset
extern int g_DropInProgress;       // a drop is passing (counting hysteresis)
extern int g_EqualizationOn;       // "Sensors Equalization"
extern int g_EqualizationStarted;  // the offsets of the current equalization were taken
extern std::array<double, 5> g_EqualizationOffset;
extern std::array<int, 4> g_InvertChannel;  // "Invert Sensors' Readings", channels 1 to 4
extern std::array<int, 5> g_BlockAveragingRestart;
extern std::array<double, 5> g_BlockAveragingPrevMean;
extern int g_PhotogateTiming;                    // photogate kinematics timing is on
extern std::array<int, 5> g_ManualKeyedChannel;  // channels whose manual readings are typed in

// Calibration step state (the calibration dialog sets it; the block processing takes the point).
extern int g_CalibrationRequest;       // 2: take the point on the next block
extern int g_CalibrationKind;          // 1 one point, 2 first of two, 3 the third point
extern int g_CalibrationMode;          // 2: a one-point calibration shifts the sensor's offset
extern double g_CalibrationReference;  // the reference value of the point

// Restores every global above to its load-time value.
void RestoreBufferCycleGlobals();
