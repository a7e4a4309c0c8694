// The shared acquisition state: duration and time-base tables, channel buffers, scales, and the reset.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "state/document_data.h"
#include "state/view_hosts.h"
#include "state/input_type.h"

struct AcquisitionState;
struct ProgramState;
struct AcquisitionState;

inline constexpr int kDurationCount = 19;
// Monitor durations in seconds by duration index (1 s to 10 days).
inline constexpr std::array<int, kDurationCount> kMonitorDurations = {
    1, 2, 5, 10, 30, 60, 120, 300, 600, 1200, 1800, 3600, 7200, 18000, 36000, 86400, 172800, 432000, 864000};
inline constexpr int kRateIndexCount = 17;
// Samples per channel of one sweep in logger oscilloscope mode, by rate index.
inline constexpr std::array<int, kRateIndexCount> kSweepLengths = {1,    10,   50,   100,  1000, 4000, 4000, 5000, 4000,
                                                                   5000, 6000, 4800, 5000, 4800, 5000, 3200, 4000};
// Blocks of one logger oscilloscope sweep by rate index (the sweep length): the sweep on screen is
// complete when the sweep's block count reaches it.
inline constexpr std::array<int, kRateIndexCount> kSweepBlocks = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 1000};
// The ten screen spans of each duration index (ms for indexes 0-2, s for 3-14, min for 15-18).
extern const std::array<std::array<double, kDurationCount>, 10> kTimeBasePresets;
// The ten spans (ms) of each rate index in logger oscilloscope mode.
extern const std::array<std::array<double, kRateIndexCount>, 10> kOscTimeBasePresets;

// What the reset and the buffer allocation need of the view and of the other features.
class AcquisitionHost : public RepaintHost, public ScaleControlsHost {
public:
    virtual ~AcquisitionHost() = default;
    virtual void MakeInstallFolderCurrent() = 0;
    virtual void OnScopeOnOff() = 0;
    // Clears the shown fit results and empties the two fit-equation texts.
    virtual void ClearFitResults() = 0;
    // Leaves data-analysis mode after asking; false when the user refuses.
    virtual bool ExitDataAnalysis() = 0;
    virtual void ClearPhotogateMotion() = 0;
    virtual void ClearDropCounter() = 0;
    // The three per-channel values of channels 1 to 3 and the control panel's current readouts.
    virtual void ClearChannelReadouts() = 0;
    virtual void OnClearMeasurements() = 0;
    virtual void RestartLoggerPollTimer(int periodMs) = 0;
    // Checks "Auto" (1132) and unchecks "Manual" (1133), or the reverse.
    virtual void ShowSamplingRadios(bool autoSelected) = 0;
    // Writes the form's time-base values to its controls.
    virtual void WriteTimeBaseControls() = 0;
    // The logger's sampling rate held by the view (used while a recorded-data import runs).
    virtual int LoggerViewRate() = 0;
    // An opened data file's generator channel ("nChannel") and "SINC_INT", which the view keeps.
    virtual void KeepFileGeneratorSettings(int generatorChannel, int sincInt) = 0;

    // Replaces g_PaintersRestart: clearing the data asks the painters to start their traces afresh.
    int paintersRestart = 1;
};

// What the allocation decides, before any buffer is touched.
struct AcquisitionInputs {
    InputType inputType = InputType::SoundSensor;
    int maxIndex = 18;
    int index = 0;
    double rate = 0;    // g_AcqSettings element 9
    int rateIndex = 0;  // g_AcqSettings element 10
    bool usbInput = false;
    bool oscMode = false;
    bool importRunning = false;
    int loggerVariant = 5;
    int viewLoggerRate = 0;
};
struct AcquisitionBufferPlan {
    int durationIndex = 0;
    int duration = 1;
    bool allocates = false;                     // false: an input type without buffers
    int channelCount = 0;                       // 1, 2, 3, 5 or 9
    std::optional<int64_t> channelBufferBytes;  // the document's m_ChannelBufferBytes when it changes
    std::optional<int64_t> loggerBufferBytes;   // the document's m_LoggerBufferBytes when it changes
    int64_t bufferBytes = 0;                    // each allocated channel buffer and each further buffer
    double rate = 0;                            // the sampling rate as it ends up
    int soundRate = 44100;
    float samplingRateF = 0;
    int blockSamples = 0;
    std::optional<int> boxBlockSamples;  // not for the soundcard inputs
    std::optional<int> blocksPerSample;
    std::optional<int> displaySampleCount;
};
AcquisitionBufferPlan PlanAcquisitionBuffers(const AcquisitionInputs& in);

// The largest duration index an input type allows.
int MaxDurationIndex(InputType inputType);

// Frees and allocates the channel buffers for the current input and the smaller of the two duration
// indexes. A buffer that cannot be had leaves every buffer empty, shows "Memory allocation error" and
// returns false. filledNext names the channels (0 to 4) that the caller fills whole right after: one
// that has its size already is left as it is, one that has not is emptied for the caller to make.
bool AllocateAcquisitionBuffers(ProgramState& state, DocumentData& document, AcquisitionHost& host, int maxIndex,
                                int index, const std::array<bool, 5>& filledNext = {});

// The ten spans of a duration index (or of the rate index in logger oscilloscope mode).
void LoadTimeBasePresets(ProgramState& state, AcquisitionHost& host, int index);

// The shared reset after every set-up change.
void ClearAllData(ProgramState& state, DocumentData& document, AcquisitionHost& host);
// The reset's body: the "Clear All Data" button.
void OnClearAllData(ProgramState& state, DocumentData& document, AcquisitionHost& host);
// The "Auto" radio: leaves manual sampling.
void OnSamplingAuto(ProgramState& state, AcquisitionHost& host);

// The scale and offset rows 1 to 6 (CH1 to CH6) take from the input and the channels' sensors.
struct ChannelScaling {
    std::array<double, 6> scale{};
    std::array<double, 6> offset{};
    // A sample code of row 1 to 6 as a physical value, as RawToPhysical reads it with these scales.
    double Physical(int16_t code, int row) const {
        if (row < 1 || row > 6) return 0;
        const auto i = static_cast<size_t>(row - 1);
        return scale[i] == 0 ? 0 : (code - offset[i]) / scale[i];
    }
};
ChannelScaling CurrentChannelScaling(const ProgramState& state);
// Recomputes the scale and offset of rows 1 to 6 (CH1 to CH6).
void UpdateChannelScales(ProgramState& state);
// The 16-bit code of a physical value on a row (1 to 6), clamped to plus or minus 32767.
int ValueToSampleCode(const AcquisitionState& acquisition, double value, int row);
// Makes the display range of the sensor on channel row symmetric (rewrites g_SensorMin and g_SensorMax).
void MakeChannelRangeSymmetric(ProgramState& state, int row);
// The display name of channel 1 to 5.
std::string GetChannelName(const ProgramState& state, int channel);
