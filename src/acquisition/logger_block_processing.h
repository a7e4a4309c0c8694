// The view's processing of one block of input 30: channel buffers, readings and the per-block corrections.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "state/view_hosts.h"

class LoggerLink;
struct BoxBlockState;
struct DocumentData;
struct DocumentSettings;
struct ProgramState;
struct ZeroOffsets;

inline constexpr int kLoggerBlockChannels = 5;
inline constexpr int kPhotogateSensor = 83;
inline constexpr int kEcgSensor = 53;
inline constexpr std::array<int, 2> kSlowSensors = {79, 596};
inline constexpr std::array<int, 2> kDropSensors = {100, 313};

// What one block brings besides the program's state.
struct LoggerBlockInput {
    // The half of the logger block arrays the reader thread is not filling: per channel 1 to 5 the bytes
    // of its 16-bit codes (see CompletedLoggerHalf).
    std::array<std::span<const uint8_t>, kLoggerBlockChannels> completedHalf{};
    // The current capture buffer (interleaved stereo 16-bit) when the sensor box is on the soundcard;
    // empty: the buffer of the cycle's capture header.
    std::span<const uint8_t> captureBuffer;
    // The latest code of each channel in manual sampling (the hand-over's manualCodes).
    std::array<int16_t, kLoggerBlockChannels> manualCodes{};
    // The sensor-set system file waits to be saved (timer 16 runs).
    bool systemFileSavePending = false;
    // Channels 1 to 5 whose manual reading is typed in ("Input data") in place of the measured one.
    // keyedChannels: replaces g_ManualKeyedChannel.
    std::array<int, kLoggerBlockChannels> keyedChannels{};
};

// What the "Input data" dialog is shown with, and which channels it asks for.
struct InputDataRequest {
    std::array<double, kLoggerBlockChannels> measured{};
    std::array<std::string, 3> units;
    std::array<int, kLoggerBlockChannels> keyed{};
};

// What the block processing asks of the view and of the other features.
class LoggerBlockHost : public ScopeSwitchHost {
public:
    virtual ~LoggerBlockHost() = default;
    // ECG noise removal of sensor 53 (channel 1 to 5). screen is the channel buffer up to the screen
    // length; its last blockLength codes are the new block.
    virtual void RemoveEcgNoise(int channel, std::span<int16_t> screen, int blockLength) = 0;
    // Smoothing of the slow sensors 79 and 596 (channel 1 to 4), over the same span.
    virtual void SmoothSlowSensor(int channel, std::span<int16_t> screen, int blockLength) = 0;
    // The alarm check on channel 1's newest block.
    virtual void CheckAlarms(std::span<const int16_t> block) = 0;
    virtual void ComputePhotogateMotion() = 0;
    virtual void SaveSystemFile() = 0;
    // The sensor's unit factor of the calibration formulas.
    virtual double SensorUnitFactor(int sensorCode) = 0;
    // The modal "Input data" dialog; true with the typed value of every keyed channel in values.
    virtual bool RunInputDataDialog(const InputDataRequest& request,
                                    std::array<double, kLoggerBlockChannels>& values) = 0;
};

// The bytes of the five block arrays of the half the reader is not filling while it fills loggerHalf
// (0 or 1); empty spans while the arrays are not allocated.
std::array<std::span<const uint8_t>, kLoggerBlockChannels> CompletedLoggerHalf(LoggerLink& link, int loggerHalf);

// Samples behind the screen in USB input mode, where the newest block of each channel ends.
int LoggerScreenLength(const ProgramState& state, const DocumentSettings& document);

// One block of input 30 in the buffer cycle. The zeroing of each armed channel takes and subtracts its
// entry of the zero record.
void ProcessLoggerBlock(ProgramState& state, DocumentData& document, BoxBlockState& boxState, ZeroOffsets& zero,
                        const LoggerBlockInput& input, LoggerBlockHost& host);
